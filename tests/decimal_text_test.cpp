/*
 * Compares two number writers with std::to_chars, one value at a time: append_shortest with the
 * form that picks its own notation, append_plain with the fixed one. Both append to a string, so
 * each check starts with an empty one.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <string>

#include "base/decimal_text.h"

namespace quillory {
namespace {

std::string library_text(double value, std::chars_format format)
{
    // Room for the longest fixed text of a double, whose whole part alone can take 309 digits.
    char digits[400];
    return {digits, std::to_chars(digits, digits + sizeof digits, value, format).ptr};
}

std::string library_text(double value)
{
    char digits[400];
    return {digits, std::to_chars(digits, digits + sizeof digits, value).ptr};
}

// Whole numbers take a shortcut: it must give the library's very digits
// (the documents are compared byte for byte), at the limits of the shortcut
// and beyond them.
TEST(DecimalText, WritesWhatToCharsWritesForEveryKindOfNumber)
{
    // The shorter notation wins: 100000 becomes 1e+05, yet 120000 stays as it is because 1.2e+05
    // is longer. From 9007199254740992, which is 2^53, neighbouring doubles are 2 apart, and
    // negative zero must keep its sign.
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -12.0,
                             0.5,
                             -123.5,
                             0.5019607843137255,
                             1e-7,
                             9999.0,
                             99999.0,
                             -99999.0,
                             100000.0,
                             120000.0,
                             1e7,
                             9007199254740991.0,
                             9007199254740992.0,
                             -9007199254740994.0,
                             1e22,
                             std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (const double value : values) {
        std::string shortest;
        append_shortest(shortest, value);
        EXPECT_EQ(shortest, library_text(value)) << library_text(value);
        std::string plain;
        append_plain(plain, value);
        EXPECT_EQ(plain, library_text(value, std::chars_format::fixed)) << library_text(value);
    }
}

}  // namespace
}  // namespace quillory
