/*
 * Turns user text into an int with std::from_chars, after trimming and sign handling that
 * from_chars does not do itself.
 */
#include "base/count_text.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace quillory {
namespace {

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view blanks = " \t\n\r\f\v";
    // Text of blanks alone has no first character to keep and becomes empty, which parse_count
    // refuses.
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

}  // namespace

int parse_count(std::string_view text)
{
    std::string_view digits = trimmed(text);
    // from_chars takes a minus but no plus, so "+5" is read as "5".
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Reading must reach the last character: "12a" yields 12 but stops early. The error covers
    // values outside int.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        throw std::invalid_argument("Ei kelvollinen kokonaisluku: \"" + std::string(text) + "\"");
    }
    return value;
}

}  // namespace quillory
