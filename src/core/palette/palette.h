#pragma once

#include <cstddef>
#include <span>

#include "base/colour.h"
#include "photo/photo.h"

namespace quillory {

// How many colours the palette asks of the photo.
inline constexpr int palette_amount = 50;
// The palette sizes a person can ask a photo for; palette_amount is the usual one.
inline constexpr int PALETTE_SIZES[] = {8, 12, 16, 24, 32, 50, 64};
// A colour is taken only when the mean of its components is below this; as
// that mean is at most 255, every colour passes.
inline constexpr double brightness_threshold = 400;
// The palette never grows beyond this many entries.
inline constexpr std::size_t PALETTE_CAP = 100;

// The palette made of `extracted`: bright enough colours, each once, in the
// order first met, no more than PALETTE_CAP. May be empty.
[[nodiscard]] Palette palette_from_colours(std::span<const Rgb> extracted);

// The palette of a decoded photo: `colour_count` colours asked of it
// (palette_amount unless the person chose another count), then filtered by
// palette_from_colours.
[[nodiscard]] Palette extract_palette(const Photo& photo, int colour_count = palette_amount);

}  // namespace quillory
