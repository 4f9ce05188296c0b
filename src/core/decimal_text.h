#pragma once

#include <charconv>
#include <string>

namespace quillory {

// Appends `value` in its shortest exact decimal form, as PostScript and SVG
// read numbers: "12", "0.5", "1e-07".
inline void append_shortest(std::string& out, double value)
{
    char digits[32];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// Appends `value` in its shortest exact form without an exponent, as PDF
// reads numbers: "12", "0.5", "0.0000001".
inline void append_plain(std::string& out, double value)
{
    char digits[400];  // room for the longest double written out in full
    out.append(digits,
               std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed).ptr);
}

}  // namespace quillory
