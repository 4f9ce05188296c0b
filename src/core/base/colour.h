#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <vector>

namespace quillory {

// A colour as three 8-bit sRGB components.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend auto operator<=>(const Rgb&, const Rgb&) = default;
};

// The colour as "#rrggbb", as style sheets and palette tools write it.
[[nodiscard]] std::string hex_code(Rgb colour);

// Distinct colours in the order they were first met; never changed in place.
using Palette = std::vector<Rgb>;

}  // namespace quillory
