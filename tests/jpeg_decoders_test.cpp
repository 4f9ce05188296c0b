// The two JPEG decoders side by side: the core's (libjpeg-turbo and
// LittleCMS) and the imaging module's (libvips), which decodes the JPEGs the
// core leaves to it. Given the same file, both must give the same photo, or
// refuse it with the same words.

#include <gtest/gtest.h>

#include <vips/vips8>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "drawing/qt_pixel_image.h"
#include "module_table.h"
#include "palette/palette.h"
#include "photo/decode_rules.h"
#include "photo/jpeg_decoding.h"
#include "test_support.h"
#include "vips_runtime.h"

namespace quillory {
namespace {

// What a decoder made of a file: a photo, or the reason it refused it.
struct Decoded {
    // Empty when the decoder refused the file. On success `refusal` stays an empty string instead,
    // so comparing two refusals also shows whether both decoders gave a photo.
    std::optional<Photo> photo;
    std::string refusal;
};

Decoded decoded_by_core(std::vector<unsigned char> jpeg)
{
    // The bytes are taken by value because this changes them, and the caller passes the same file
    // to the other decoder afterwards.
    end_with_end_marker(jpeg);  // as the program does before either decoder
    try {
        // An empty result is no refusal: the core declines the file without throwing. It is given
        // words of its own here, so that if the module then decodes the file, the two refusals
        // differ and the test fails rather than skipping the comparison.
        std::optional<Photo> photo = decode_common_jpeg(jpeg, {});
        if (!photo) return {std::nullopt, "left to the module"};
        return {std::move(photo), {}};
    } catch (const PhotoError& refused) {
        return {std::nullopt, refused.what()};
    }
}

Decoded decoded_by_module(std::vector<unsigned char> jpeg)
{
    Photo photo;
    std::string refusal;
    // The module reports a refusal by returning false and filling in the words, where the core
    // throws. Both end up in the same `Decoded` form.
    if (!photo_module().decode_photo(jpeg, {}, photo, refusal)) return {std::nullopt, refusal};
    return {std::move(photo), {}};
}

vips::VImage flat(int width, int height, std::vector<double> colour)
{
    // The new image has as many bands as `colour` has values, so three values turn the one-band
    // black image into a three-band one of the same size.
    return vips::VImage::black(width, height).new_from_image(colour).cast(VIPS_FORMAT_UCHAR);
}

// Four quadrants of different colours, `width` × `height` pixels: odd sizes
// leave a partial block at the right and bottom once reduced.
vips::VImage quadrants(int width, int height)
{
    // Integer division leaves the odd pixel to the right and bottom quadrants: 1203 × 807 splits
    // into widths 601 and 602 and heights 403 and 404.
    const int left = width / 2, top = height / 2;
    const auto row = [&](int rows, std::vector<double> first, std::vector<double> second) {
        return flat(left, rows, std::move(first))
            .join(flat(width - left, rows, std::move(second)), VIPS_DIRECTION_HORIZONTAL);
    };
    return row(top, {220, 30, 40}, {30, 200, 40})
        .join(row(height - top, {30, 40, 220}, {240, 240, 240}), VIPS_DIRECTION_VERTICAL)
        .copy();
}

std::vector<unsigned char> saved(const vips::VImage& image, vips::VOption* options)
{
    // libvips allocates the encoded bytes and `owned` frees them on return, after the vector has
    // copied them. The call also uses up `options`, so each save needs a fresh set.
    void* bytes = nullptr;
    std::size_t size = 0;
    image.write_to_buffer(".jpg", &bytes, &size, options->set("Q", 90));
    const VipsBuffer owned(bytes);
    const auto* begin = static_cast<const unsigned char*>(owned.get());
    return {begin, begin + size};
}

vips::VOption* options()
{
    return vips::VImage::option();
}

// 1203 × 807 is decoded at 1/2, 2411 × 1613 at 1/4, each with a partial last
// block; 100 × 80 whole.
vips::VImage odd_photo()
{
    return quadrants(1203, 807);
}

vips::VImage turned(int orientation)
{
    vips::VImage image = odd_photo();
    // Only the orientation tag changes, not the pixels, so a decoder has to do the turning itself.
    // `odd_photo` builds a new image each time, which keeps the tag out of the other cases.
    image.set(VIPS_META_ORIENTATION, orientation);
    return image;
}

std::vector<unsigned char> cut(std::vector<unsigned char> jpeg, std::size_t end)
{
    // `end` must not exceed the size, or the file would grow by zero bytes instead of being cut.
    jpeg.resize(end);
    return jpeg;
}

int colour_difference(Rgb first, Rgb second)
{
    // The largest difference of the three channels, not their sum: (10, 20, 30) against (12, 20,
    // 27) gives 3.
    return std::max({std::abs(first.red - second.red), std::abs(first.green - second.green),
                     std::abs(first.blue - second.blue)});
}

struct JpegKind {
    std::string name;
    // A function rather than the bytes, because the kinds are listed while tests are registered,
    // before the fixture has started libvips. The file is encoded only once its test runs.
    std::function<std::vector<unsigned char>()> make;
    int tolerance = 0;  // per channel: colour management may round differently
};

// googletest finds this by the argument's type and prints the name for a failed case instead of
// the raw bytes of the struct.
void PrintTo(const JpegKind& kind, std::ostream* out)
{
    *out << kind.name;
}

std::vector<JpegKind> jpeg_kinds()
{
    std::vector<JpegKind> kinds{
        {"baseline_420",
         [] {
             return saved(odd_photo(), options()->set("subsample_mode", VIPS_FOREIGN_SUBSAMPLE_ON));
         }},
        {"baseline_444",
         [] {
             return saved(odd_photo(),
                          options()->set("subsample_mode", VIPS_FOREIGN_SUBSAMPLE_OFF));
         }},
        {"progressive", [] { return saved(odd_photo(), options()->set("interlace", true)); }},
        {"quarter_size", [] { return saved(quadrants(2411, 1613), options()); }},
        {"smaller_than_its_preview", [] { return saved(quadrants(100, 80), options()); }},
        {"grey", [] { return saved(odd_photo().colourspace(VIPS_INTERPRETATION_B_W), options()); }},
        {"display_p3_profile",
         [] {
             // Converts the pixels to libvips' built-in P3 profile and embeds it, so both decoders
             // have to convert the colours back. Their arithmetic may differ by the 1 allowed
             // below.
             return saved(odd_photo().icc_export(options()->set("output_profile", "p3")),
                          options());
         },
         1},
        {"without_end_marker",
         [] {
             std::vector<unsigned char> jpeg = saved(odd_photo(), options());
             // The last two bytes are the end marker FF D9. All the image data stays, unlike in
             // the two cuts below.
             return cut(jpeg, jpeg.size() - 2);
         }},
        {"cut_in_its_data",
         [] {
             std::vector<unsigned char> jpeg = saved(odd_photo(), options());
             // Multiplied before dividing, since 3 / 5 alone would be 0 in integers: 1000 bytes
             // are cut to 600.
             return cut(jpeg, jpeg.size() * 3 / 5);
         }},
        {"progressive_cut_in_its_data",
         [] {
             std::vector<unsigned char> jpeg =
                 saved(odd_photo(), options()->set("interlace", true));
             return cut(jpeg, jpeg.size() * 3 / 5);
         }},
    };
    // All eight Exif orientations, of which 5 to 8 swap width and height. The lambda copies
    // `orientation`, as it runs long after the loop variable is gone.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        kinds.push_back({"orientation_" + std::to_string(orientation),
                         [orientation] { return saved(turned(orientation), options()); }});
    }
    return kinds;
}

class JpegDecoders : public ::testing::TestWithParam<JpegKind> {
protected:
    JpegDecoders() { ensure_vips_started(); }
};

TEST_P(JpegDecoders, AgreeOnSizeOrientationPixelsAndPalette)
{
    const std::vector<unsigned char> jpeg = GetParam().make();
    const Decoded core = decoded_by_core(jpeg);
    const Decoded module = decoded_by_module(jpeg);
    ASSERT_EQ(core.refusal, module.refusal);
    if (!core.photo) return;  // both refused it, in the same words

    EXPECT_EQ(core.photo->upright_size, module.photo->upright_size);
    // Must stop the test on a mismatch, because the loops below use the core's width and height to
    // read both images.
    ASSERT_EQ(core.photo->pixels.size(), module.photo->pixels.size());
    const QImage core_pixels = qimage_view(core.photo->pixels);
    const QImage module_pixels = qimage_view(module.photo->pixels);
    // One worst value is kept and checked after the loops, so a mismatch gives one failure rather
    // than one for each pixel.
    int worst = 0;
    for (int y = 0; y < core_pixels.height(); ++y) {
        for (int x = 0; x < core_pixels.width(); ++x) {
            worst = std::max(worst, std::ranges::max(testing::channel_differences(
                                        core_pixels.pixel(x, y), module_pixels.pixel(x, y))));
        }
    }
    EXPECT_LE(worst, GetParam().tolerance);
    const Palette core_palette = extract_palette(*core.photo);
    const Palette module_palette = extract_palette(*module.photo);
    ASSERT_EQ(core_palette.size(), module_palette.size());
    for (std::size_t index = 0; index < core_palette.size(); ++index) {
        // Colours are compared by position, so both palettes must also come in the same order.
        EXPECT_LE(colour_difference(core_palette[index], module_palette[index]),
                  GetParam().tolerance)
            << "colour " << index;
    }
}

INSTANTIATE_TEST_SUITE_P(EachKind, JpegDecoders, ::testing::ValuesIn(jpeg_kinds()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quillory
