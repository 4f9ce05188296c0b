#pragma once

#include <string>

namespace quillory {

// What the system error `error_number` (an errno value) means, in Finnish
// words a user can act on: "levy on täynnä", "ei käyttöoikeutta", … Errors
// a user rarely meets keep the system's own wording.
[[nodiscard]] std::string system_error_text(int error_number);

}  // namespace quillory
