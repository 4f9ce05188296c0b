#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "photo/pixel_image.h"

namespace quillory {

inline constexpr int PREVIEW_WIDTH = 290;
// A preview never grows taller than this. A phone's screenshot (about 1:2.2)
// or a tall poster keeps the full width; beyond 6:1 the preview would be a
// strip taller than any screen, and a sliver of an image (16 × 9996) one of
// hundreds of thousands of pixels, so such images are narrowed to fit.
inline constexpr int MAX_PREVIEW_HEIGHT = 6 * PREVIEW_WIDTH;

// Photos beyond this many pixels are refused as decompression bombs.
inline constexpr long long MAX_PHOTO_PIXELS = 200'000'000;

// What decoding one photo may take; a photo that would need more is refused
// before its pixels are decoded. The defaults keep any decode on this kind of
// machine to a few seconds and half a gigabyte.
struct DecodeLimits {
    long long max_pixels = MAX_PHOTO_PIXELS;
    // Memory held at once: a progressive JPEG's coefficients, an interlaced
    // PNG's whole image.
    std::uint64_t max_held_bytes = 512ULL << 20;
    // Image data a PNG decoder inflates (about 100 MB a second here).
    std::uint64_t max_inflated_bytes = 512ULL << 20;
    // Blocks a progressive JPEG's scans visit in all (about 10 ns each here):
    // a few normal scans of 200 megapixels, not thousands of crafted ones.
    std::uint64_t max_scanned_blocks = 150'000'000;
};

// The preview size of an upright width × height image: PREVIEW_WIDTH wide,
// the height scaled and cut toward zero, but at least 1 pixel. An image more
// than six times as tall as wide is fitted to MAX_PREVIEW_HEIGHT instead,
// keeping its proportions.
[[nodiscard]] ImageSize preview_size(int width, int height);

// A photo decoded once, upright and in sRGB, at a reduced size that is still
// at least as large as its preview: both the palette and the preview are
// taken from these pixels.
struct Photo {
    ImageSize upright_size;  // of the file's full image, after its EXIF orientation
    PixelImage pixels;       // 3 channels (RGB), or 4 (RGBA) when the file has transparency
};

// A photo that cannot be used; what() tells the user why, in Finnish.
class PhotoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace quillory
