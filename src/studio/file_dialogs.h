#pragma once

#include <QString>

class QWidget;

namespace quillory {

// The folder the photo dialog opens in: the user's Pictures folder (as the
// desktop's user folders name it) where there is one, else the home folder.
[[nodiscard]] QString photo_folder();

// Asks for a JPEG or PNG file in Qt's own open-file dialog, the same on
// every desktop: in Finnish whatever the system's language (its dates and
// sizes too), at a size that shows its columns whole, opening in
// photo_folder(). Returns the path, or an empty text when cancelled.
[[nodiscard]] QString ask_for_photo_path(QWidget* parent);

}  // namespace quillory
