#pragma once

#include <QString>

#include <functional>

class QObject;

namespace quillory {

// Shows `folder` in the desktop's file manager through xdg-open, without
// waiting for it. When xdg-open is missing, or ends saying that no file
// manager took the folder, `on_failure` runs later on this thread, unless
// `context` is gone by then. A file manager that xdg-open keeps running is
// never ended with the program.
void show_in_file_manager(const QString& folder, QObject* context,
                          std::function<void()> on_failure);

}  // namespace quillory
