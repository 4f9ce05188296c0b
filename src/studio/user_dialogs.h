#pragma once

#include <QString>

#include "file_dialogs.h"

class QPrinter;
class QWidget;

namespace quillory {

// What the user wants done with a picture never saved when closing.
enum class UnsavedPictureChoice { SAVE_AND_CLOSE, CLOSE_WITHOUT_SAVING, CANCEL };

// The dialogs the studio asks the user through, behind one seam so that tests
// can script a user's choices and read what would be shown.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // The path of the image the user picked, or an empty text when cancelled.
    virtual QString choose_image_path() = 0;

    // The path of the exported picture the user picked to open again, looking
    // first in `folder`, or an empty text when cancelled.
    virtual QString choose_picture_path(const QString& folder) = 0;

    // Where the user wants a file saved, offered `proposed` and `filters`
    // (joined by ";;"), and the filter chosen; an empty path when cancelled.
    virtual SaveAnswer choose_save_path(const QString& proposed, const QString& filters) = 0;

    // Whether the user wants the existing file `path` replaced: asked as the
    // save dialog asks of a name typed whole, for a name the program completed.
    virtual bool confirm_replacing(const QString& path) = 0;

    // Shows `message` in a modal error box titled "Virhe".
    virtual void show_error(const QString& message) = 0;

    // Asks, before closing, what to do with a picture never saved.
    virtual UnsavedPictureChoice ask_about_unsaved_picture() = 0;

    // Asks where and how to print, setting up `printer` as chosen (a printer,
    // or a PDF file); false when cancelled.
    virtual bool choose_printer(QPrinter& printer) = 0;
};

// The real dialogs: the photo dialog, Qt's message boxes and its print dialog.
class QtUserDialogs : public UserDialogs {
public:
    explicit QtUserDialogs(QWidget* parent);

    QString choose_image_path() override;
    QString choose_picture_path(const QString& folder) override;
    SaveAnswer choose_save_path(const QString& proposed, const QString& filters) override;
    bool confirm_replacing(const QString& path) override;
    void show_error(const QString& message) override;
    UnsavedPictureChoice ask_about_unsaved_picture() override;
    bool choose_printer(QPrinter& printer) override;

private:
    QWidget* parent_;
};

}  // namespace quillory
