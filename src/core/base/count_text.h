#pragma once

#include <string_view>

namespace quillory {

// Reads a decimal integer such as "225" or " -3 " (blanks around it allowed).
// Throws std::invalid_argument, naming the text, when it is anything else.
int parse_count(std::string_view text);

}  // namespace quillory
