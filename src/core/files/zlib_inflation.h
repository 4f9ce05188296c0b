#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quillory {

// The start of the zlib stream `compressed` inflated: all of it when it ends
// within `max_bytes`, else its first `max_bytes` bytes, never more in
// memory. Nothing when the stream breaks or ends early before either.
[[nodiscard]] std::optional<std::string> inflated_start(std::string_view compressed,
                                                        std::size_t max_bytes);

}  // namespace quillory
