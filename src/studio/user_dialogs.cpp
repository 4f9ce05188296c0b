/*
 * Puts each of the studio's questions to the user over one parent widget and turns the answer into
 * a plain value. The path questions go straight to the functions of file_dialogs.h, while the
 * message boxes and the print dialog are built here on the stack and block in exec until answered.
 * Nothing but the parent is kept between calls, so the questions may come in any order.
 */
#include "user_dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>

#include "file_dialogs.h"

namespace quillory {

QtUserDialogs::QtUserDialogs(QWidget* parent) : parent_(parent)
{
}

QString QtUserDialogs::choose_image_path()
{
    return ask_for_photo_path(parent_);
}

QString QtUserDialogs::choose_picture_path(const QString& folder)
{
    return ask_for_picture_path(parent_, folder);
}

SaveAnswer QtUserDialogs::choose_save_path(const QString& proposed, const QString& filters)
{
    return ask_where_to_save(parent_, proposed, filters);
}

bool QtUserDialogs::confirm_replacing(const QString& path)
{
    // The save dialog's own question and title, in its translation.
    const QString question =
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
            .arg(QFileInfo(path).fileName());
    // No is the default button and, as the only one of its kind, also what Escape gives: a hasty
    // key press keeps the existing file.
    const auto answer =
        QMessageBox::warning(parent_, QCoreApplication::translate("QFileDialog", "Save As"),
                             question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

void QtUserDialogs::show_error(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Virhe"), message, QMessageBox::Ok,
                    parent_);
    // The text can be copied: a reason to look up, a path to open elsewhere.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

UnsavedPictureChoice QtUserDialogs::ask_about_unsaved_picture()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Quillory"),
                    QStringLiteral("Kuvaa ei ole tallennettu."), QMessageBox::NoButton, parent_);
    box.setInformativeText(QStringLiteral("Tallennetaanko kuva ennen sulkemista?"));
    QPushButton* save = box.addButton(QStringLiteral("Tallenna ja sulje"), QMessageBox::AcceptRole);
    QPushButton* discard =
        box.addButton(QStringLiteral("Sulje tallentamatta"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Peruuta"), QMessageBox::RejectRole);
    // Enter saves, while Escape and the title bar's close button count as a click on "Peruuta", so
    // dismissing the box never discards the picture.
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save) return UnsavedPictureChoice::SAVE_AND_CLOSE;
    if (box.clickedButton() == discard) return UnsavedPictureChoice::CLOSE_WITHOUT_SAVING;
    // Whatever is neither of the two closing buttons cancels, which leaves the picture as it was.
    return UnsavedPictureChoice::CANCEL;
}

bool QtUserDialogs::choose_printer(QPrinter& printer)
{
    // Qt's own dialog, in Finnish with the toolkit's translation (see Studio).
    QPrintDialog dialog(&printer, parent_);
    // Both options must be set before exec, so that the dialog does not offer a selection or a
    // page range.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    // The dialog works on the caller's own printer object, so an accepted choice is already in it
    // when this returns.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace quillory
