#include <QApplication>

#include "studio.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    quillory::Studio studio;
    studio.show();
    return QApplication::exec();
}
