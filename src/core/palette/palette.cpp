/*
 * Turns a photo's extracted colours into a palette, keeping their order and dropping repeats.
 */
#include "palette/palette.h"

#include <algorithm>

#include "palette/colour_extractor.h"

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
        if (brightness(colour) < brightness_threshold &&
            std::ranges::find(palette, colour) == palette.end()) {
            palette.push_back(colour);
        }
        // Checked after each colour, so the loop stops at exactly PALETTE_CAP entries; the cap
        // also keeps the linear search for repeats short.
        if (palette.size() >= PALETTE_CAP) break;
    }
    return palette;
}

Palette extract_palette(const Photo& photo, int colour_count)
{
    return palette_from_colours(extract_colours(photo.pixels, colour_count));
}

}  // namespace quillory
