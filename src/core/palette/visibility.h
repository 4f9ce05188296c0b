#pragma once

#include "base/colour.h"

namespace quillory {

// How far apart in Oklab a colour must lie from the background to be seen
// at a glance as a thin line or a small dot on it: 0.05, two and a half
// just-noticeable differences (≈ 0.02). Below it lie the near-whites and the
// lightest greys on the canvas's "#fffaf0"; #e0e0e0 (0.08) is well clear.
inline constexpr float HARD_TO_SEE_DISTANCE = 0.05f;

// Whether `colour` is hard to see drawn on `background`.
[[nodiscard]] bool hard_to_see_on(Rgb colour, Rgb background);

}  // namespace quillory
