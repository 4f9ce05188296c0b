#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillory {

// UTF-8 text from a file as a message may quote it: control and format
// characters (escape sequences, bidirectional overrides) written as \xHH or
// \uHHHH so that none reaches a terminal raw, bytes that are no UTF-8 as
// U+FFFD, and anything past `max_characters` cut off with "…".
[[nodiscard]] std::string shown_text(std::string_view text, std::size_t max_characters = 40);

}  // namespace quillory
