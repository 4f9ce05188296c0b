#pragma once

#include "base/colour.h"

namespace quillory {

// A colour in the Oklab perceptual space: L in 0..1, a and b roughly -0.4..0.4.
// Euclidean distance here follows perceived difference (about 0.02 is just noticeable).
struct Oklab {
    float l = 0;
    float a = 0;
    float b = 0;
};

// sRGB components as real numbers 0..255 to Oklab.
[[nodiscard]] Oklab oklab_from_srgb(float red, float green, float blue);
[[nodiscard]] Oklab oklab_from_srgb(Rgb colour);

// The nearest 8-bit sRGB colour, components clamped to the gamut.
[[nodiscard]] Rgb srgb_from_oklab(const Oklab& colour);

[[nodiscard]] inline float squared_distance(const Oklab& first, const Oklab& second)
{
    const float dl = first.l - second.l;
    const float da = first.a - second.a;
    const float db = first.b - second.b;
    return dl * dl + da * da + db * db;
}

}  // namespace quillory
