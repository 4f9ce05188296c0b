/*
 * Builds the studio and runs Qt's event loop, with the font configuration object constructed
 * before QApplication and outliving it.
 */
#include <QApplication>

#include "font_configuration_load.h"
#include "studio.h"

int main(int argc, char* argv[])
{
    const quillory::FontConfigurationLoad font_configuration;
    QApplication application(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("quillory"));
    quillory::Studio studio;
    studio.show();
    return QApplication::exec();
}
