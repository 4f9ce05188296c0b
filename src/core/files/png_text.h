#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quillory {

// The text of the first tEXt, zTXt or iTXt chunk named `key` in a PNG file,
// wherever it lies among the chunks (tools that copy a PNG put chunks of
// their own before it, or move it after the pixels), as UTF-8. Nothing when
// no such chunk is there or the file is no PNG; a file cut short ends the
// search. Throws std::length_error, before inflating more of it, when that
// text is longer than `max_bytes`.
[[nodiscard]] std::optional<std::string> png_text(std::span<const unsigned char> file,
                                                  std::string_view key, std::size_t max_bytes);

}  // namespace quillory
