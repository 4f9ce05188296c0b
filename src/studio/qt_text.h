#pragma once

#include <QString>

#include <string_view>

namespace quillory {

// A UTF-8 text of the core (style names, size keys) as Qt shows it.
[[nodiscard]] inline QString to_qstring(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace quillory
