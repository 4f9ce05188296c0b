#include <QApplication>

#include "studio.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("quillory"));
    quillory::Studio studio;
    studio.show();
    return QApplication::exec();
}
