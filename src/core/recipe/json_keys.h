#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillory {

// The first key that appears twice in one object of `json` (a document a
// JSON reader accepted), its escapes decoded; nothing when every object's
// keys differ. Qt's reader keeps the last of equal keys without a word.
[[nodiscard]] std::optional<std::string> repeated_json_key(std::string_view json);

}  // namespace quillory
