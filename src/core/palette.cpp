/*
 * Reduces a photo's extracted colours to a short palette of distinct, sufficiently dark ones, and
 * can run the whole photo path once on a small generated picture ahead of real use.
 */
#include "palette.h"

#include <algorithm>

#include "colour_extractor.h"
#include "image_encoding.h"

namespace quillory {
namespace {

double brightness(Rgb colour)
{
    return (colour.red + colour.green + colour.blue) / 3.0;
}

}  // namespace

Palette palette_from_colours(std::span<const Rgb> extracted)
{
    Palette palette;
    for (const Rgb& colour : extracted) {
        // Input order is kept, and a repeated colour stays at its first place.
        if (brightness(colour) < brightness_threshold &&
            std::ranges::find(palette, colour) == palette.end()) {
            palette.push_back(colour);
        }
        if (palette.size() >= PALETTE_CAP) break;
    }
    return palette;
}

Palette extract_palette(const Photo& photo)
{
    return palette_from_colours(extract_colours(photo.pixels, palette_amount));
}

void warm_up_photo_analysis() noexcept
{
    try {
        QImage swatch(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < swatch.height(); ++y) {
            // Coordinates end at 63, so the channels reach 252 and fit a byte.
            for (int x = 0; x < swatch.width(); ++x) swatch.setPixel(x, y, qRgb(x * 4, y * 4, 128));
        }
        // Going through both formats exercises each encoder and its decoding.
        for (const QByteArray& file : {encode_jpeg(swatch, 90), encode_png(swatch)}) {
            const Photo photo = decode_photo({file.begin(), file.end()});
            (void)make_preview(photo);
            (void)extract_palette(photo);
        }
    } catch (...) {
    }
}

}  // namespace quillory
