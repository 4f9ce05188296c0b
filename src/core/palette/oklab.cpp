/*
 * Converts between sRGB on a 0..255 scale and Oklab. Forwards, each component is decoded to linear
 * light, mixed by a matrix, cube-rooted and mixed again; srgb_from_oklab undoes these steps in
 * reverse order, cubing where the other takes cube roots. The matrices and transfer curves of the
 * two directions must stay matched, or colours would shift on a round trip.
 */
#include "palette/oklab.h"

#include <algorithm>
#include <cmath>

namespace quillory {
namespace {

float linear_from_srgb(float component)
{
    const float c = component / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float srgb_from_linear(float linear)
{
    const float c =
        linear <= 0.0031308f ? 12.92f * linear : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
    return c * 255.0f;
}

std::uint8_t to_byte(float component)
{
    // Clamping comes before the cast, since a rounded 256 would wrap to 0 in a byte; 254.6 becomes
    // 255.
    return static_cast<std::uint8_t>(std::lround(std::clamp(component, 0.0f, 255.0f)));
}

}  // namespace

Oklab oklab_from_srgb(float red, float green, float blue)
{
    const float r = linear_from_srgb(red);
    const float g = linear_from_srgb(green);
    const float b = linear_from_srgb(blue);
    // Each row's factors add up to about 1, so a grey gives l = m = s and ends with a and b near
    // 0; white gives L near 1.
    const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

Oklab oklab_from_srgb(Rgb colour)
{
    return oklab_from_srgb(colour.red, colour.green, colour.blue);
}

Rgb srgb_from_oklab(const Oklab& colour)
{
    const float l_ = colour.l + 0.3963377774f * colour.a + 0.2158037573f * colour.b;
    const float m_ = colour.l - 0.1055613458f * colour.a - 0.0638541728f * colour.b;
    const float s_ = colour.l - 0.0894841775f * colour.a - 1.2914855480f * colour.b;
    const float l = l_ * l_ * l_;
    const float m = m_ * m_ * m_;
    const float s = s_ * s_ * s_;
    const float r = +4.0767416621f * l - 3.3077115913f * m + 0.2309699292f * s;
    const float g = -1.2684380046f * l + 2.6097574011f * m - 0.3413193965f * s;
    const float b = -0.0041960863f * l - 0.7034186147f * m + 1.7076147010f * s;
    return {to_byte(srgb_from_linear(std::max(r, 0.0f))),
            to_byte(srgb_from_linear(std::max(g, 0.0f))),
            to_byte(srgb_from_linear(std::max(b, 0.0f)))};
}

}  // namespace quillory
