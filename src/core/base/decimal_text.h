#pragma once

#include <charconv>
#include <cmath>
#include <string>

namespace quillory {
namespace decimal_text_detail {

// Writes `value` at `out` as an integer when it is a whole number below
// `limit` in size (and not −0), the very digits to_chars gives it, at a
// fraction of its cost: most of a drawing's coordinates and widths are
// whole. Returns the end, or nullptr for any other value.
inline char* whole_number(char* out, char* end, double value, double limit)
{
    if (!(std::fabs(value) < limit)) return nullptr;
    const auto whole = static_cast<long long>(value);
    if (static_cast<double>(whole) != value || (whole == 0 && std::signbit(value))) return nullptr;
    return std::to_chars(out, end, whole).ptr;
}

}  // namespace decimal_text_detail

// Appends `value` in its shortest exact decimal form, as PostScript and SVG
// read numbers: "12", "0.5", "1e-07".
inline void append_shortest(std::string& out, double value)
{
    // From 100000 up, "1e+05" can be shorter than the digits.
    constexpr double WHOLE_DIGITS_LIMIT = 1e5;
    char digits[32];
    char* end = decimal_text_detail::whole_number(digits, digits + sizeof digits, value,
                                                  WHOLE_DIGITS_LIMIT);
    if (end == nullptr) end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// Appends `value` in its shortest exact form without an exponent, as PDF
// reads numbers: "12", "0.5", "0.0000001".
inline void append_plain(std::string& out, double value)
{
    // Below 2^53 every whole double is a long long; above, to_chars writes it.
    constexpr double WHOLE_DIGITS_LIMIT = 9007199254740992.0;
    char digits[400];  // room for the longest double written out in full
    char* end = decimal_text_detail::whole_number(digits, digits + sizeof digits, value,
                                                  WHOLE_DIGITS_LIMIT);
    if (end == nullptr) {
        end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed).ptr;
    }
    out.append(digits, end);
}

}  // namespace quillory
