/*
 * Turns the core's std::string error texts into QString and back, as UTF-8 both ways.
 */
#include "files/qt_failure.h"

#include <stdexcept>

#include "base/system_error.h"

namespace quillory {

QString system_error_reason(int error_number)
{
    return QString::fromStdString(system_error_text(error_number));
}

void fail(const QString& description)
{
    throw std::runtime_error(description.toStdString());
}

}  // namespace quillory
