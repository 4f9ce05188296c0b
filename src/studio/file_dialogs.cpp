/*
 * Runs Qt's file dialogs one at a time and hands the choice back as text, empty on cancel. Opening
 * and saving share set_up(), which turns the native dialog off and puts a proxy model over the
 * file list to rewrite its size, type and date cells. Each dialog lives on the stack for one call,
 * so no state carries over from one question to the next.
 */
#include "file_dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStandardPaths>

namespace quillory {
namespace {

constexpr QSize DIALOG_SIZE(900, 560);

// The values must stay in the column order of QFileSystemModel, 0 to 3, since data() compares them
// with index.column().
enum FileColumn { NAME, SIZE, TYPE, DATE_MODIFIED };

// The file list's sizes and dates in Finnish. Qt writes them in the system's
// locale alone, which the program does not change; folder types take the
// translation Qt has for them.
class FinnishFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Only the displayed text is replaced; icons, alignment and other roles pass through, as
        // does everything when the source is another kind of model.
        if (role != Qt::DisplayRole || files == nullptr) {
            return QIdentityProxyModel::data(index, role);
        }
        // The file system model understands only its own indexes, so the proxy's index is mapped
        // before isDir(), size() or lastModified() sees it.
        const QModelIndex file = mapToSource(index);
        const QLocale finnish(QLocale::Finnish, QLocale::Finland);
        switch (index.column()) {
            case SIZE:
                // A folder breaks out to the base class here, as a plain file does under TYPE, and
                // keeps the text Qt gives it.
                if (!files->isDir(file)) return finnish.formattedDataSize(files->size(file));
                break;
            case TYPE:
                if (files->isDir(file)) return QCoreApplication::translate("QFileDialog", "Folder");
                break;
            case DATE_MODIFIED:
                return finnish.toString(files->lastModified(file), QLocale::ShortFormat);
            default:
                break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Qt's own dialog in Finnish, of `mode`, at a size that shows its columns.
void set_up(QFileDialog& dialog, QFileDialog::FileMode mode, QFileDialog::AcceptMode accept)
{
    // Comes before the other settings, as Qt asks, and is what lets the proxy model take effect: a
    // native dialog would not use it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    // The dialog is the proxy's parent and deletes it; Qt itself sets the file system model as its
    // source.
    dialog.setProxyModel(new FinnishFileColumns(&dialog));
    dialog.resize(DIALOG_SIZE);
}

QString ask_for_existing_file(QWidget* parent, const QString& folder, const QString& filter)
{
    QFileDialog dialog(parent, QString(), folder, filter);
    set_up(dialog, QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
    // exec() blocks in its own event loop until the dialog closes.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
}

}  // namespace

QString photo_folder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // writableLocation() can name a folder that does not exist, hence the check on disk.
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return pictures;
    return QDir::homePath();
}

QString ask_for_photo_path(QWidget* parent)
{
    return ask_for_existing_file(parent, photo_folder(),
                                 QStringLiteral("Image files (*.jpg *.jpeg *.png)"));
}

QString ask_for_picture_path(QWidget* parent, const QString& folder)
{
    return ask_for_existing_file(
        parent, folder,
        QStringLiteral("Quillory-kuvat (*.png *.jpg *.jpeg *.ps *.eps *.svg *.pdf)"));
}

SaveAnswer ask_where_to_save(QWidget* parent, const QString& proposed, const QString& filters)
{
    // With Pictures at /home/a/Pictures, "x.svg" starts as /home/a/Pictures/x.svg, while
    // "/tmp/x.svg" stays as it is.
    const QString start =
        QFileInfo(proposed).isAbsolute() ? proposed : QDir(photo_folder()).filePath(proposed);
    QFileDialog dialog(parent, QString(), start, filters);
    // AnyFile accepts a name that does not exist yet; with AcceptSave, Qt asks before an existing
    // file is taken.
    set_up(dialog, QFileDialog::AnyFile, QFileDialog::AcceptSave);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return {dialog.selectedFiles().front(), dialog.selectedNameFilter()};
}

}  // namespace quillory
