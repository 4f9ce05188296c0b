#pragma once

#include <QByteArray>
#include <QImage>

#include <string_view>

namespace quillory {

// What a file says about its picture besides the pixels.
struct ImageNotes {
    // A screen's 72 dpi unless told; libvips' own default would be 25.4 dpi,
    // and a 974-pixel picture would print 97 cm wide.
    double dots_per_inch = 72.0;
    std::string_view recipe;  // one line of recipe JSON, or nothing
};

// `image` as a PNG file's bytes (8-bit RGB). Throws std::runtime_error on failure.
[[nodiscard]] QByteArray encode_png(const QImage& image, const ImageNotes& notes = {});

// `image` as a JPEG file's bytes at `quality` (1..100), without chroma
// subsampling so that thin coloured lines keep their colour.
// Throws std::runtime_error on failure.
[[nodiscard]] QByteArray encode_jpeg(const QImage& image, int quality,
                                     const ImageNotes& notes = {});

}  // namespace quillory
