#pragma once

#include <QString>

namespace quillory {

// system_error_text (system_error.h) as Qt text.
[[nodiscard]] QString system_error_reason(int error_number);

// Throws std::runtime_error whose what() is `description` in UTF-8: a
// failure for the user action to show after its fixed sentence.
[[noreturn]] void fail(const QString& description);

}  // namespace quillory
