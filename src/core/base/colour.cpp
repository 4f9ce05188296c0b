/*
 * Builds a colour's hex text, two lower-case digits per component.
 */
#include "base/colour.h"

#include <array>

namespace quillory {

std::string hex_code(Rgb colour)
{
    constexpr std::array<char, 16> DIGITS{'0', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    std::string code = "#";
    for (const std::uint8_t component : {colour.red, colour.green, colour.blue}) {
        // The high four bits come first: 250 is 0xfa, so "fa".
        code += DIGITS[component >> 4];
        code += DIGITS[component & 0xf];
    }
    return code;
}

}  // namespace quillory
