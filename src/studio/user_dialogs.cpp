#include "user_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace quillory {

QtUserDialogs::QtUserDialogs(QWidget* parent) : parent_(parent)
{
}

QString QtUserDialogs::choose_image_path()
{
    return QFileDialog::getOpenFileName(parent_, QString(), QString(),
                                        QStringLiteral("Image files (*.jpg *.jpeg *.png)"));
}

void QtUserDialogs::show_error(const QString& message)
{
    QMessageBox::critical(parent_, QStringLiteral("Virhe"), message);
}

}  // namespace quillory
