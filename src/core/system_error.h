#pragma once

#include <QString>

#include <string>

namespace quillory {

// What the system error `error_number` (an errno value) means, in Finnish
// words a user can act on: "levy on täynnä", "ei käyttöoikeutta", … Errors
// a user rarely meets keep the system's own wording.
[[nodiscard]] std::string system_error_text(int error_number);

// system_error_text as Qt text.
[[nodiscard]] QString system_error_reason(int error_number);

// Throws std::runtime_error whose what() is `description` in UTF-8: a
// failure for the user action to show after its fixed sentence.
[[noreturn]] void fail(const QString& description);

}  // namespace quillory
