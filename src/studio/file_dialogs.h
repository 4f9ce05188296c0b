#pragma once

#include <QString>

class QWidget;

namespace quillory {

// The folder the photo dialog opens in: the user's Pictures folder (as the
// desktop's user folders name it) where there is one, else the home folder.
[[nodiscard]] QString photo_folder();

// The file dialogs are Qt's own, the same on every desktop: in Finnish
// whatever the system's language (their dates and sizes too), at a size that
// shows their columns whole. Each returns an empty path when cancelled.

// Asks for a JPEG or PNG file, opening in photo_folder().
[[nodiscard]] QString ask_for_photo_path(QWidget* parent);

// Asks for a picture the program exported (PNG, JPEG, PostScript, SVG or
// PDF), opening in `folder`.
[[nodiscard]] QString ask_for_picture_path(QWidget* parent, const QString& folder);

// Where to save a file, and which of `filters` (joined by ";;") was chosen.
struct SaveAnswer {
    QString path;
    QString filter;
};

// Asks where to save, offering `proposed` (a path or a file name in
// photo_folder()) and `filters`.
[[nodiscard]] SaveAnswer ask_where_to_save(QWidget* parent, const QString& proposed,
                                           const QString& filters);

}  // namespace quillory
