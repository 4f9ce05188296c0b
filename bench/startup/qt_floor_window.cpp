// The floor for start-up: the least a Qt 6 Widgets program does to show a
// window of the studio's size (1500 × 920) holding one coloured area of the
// canvas's size (980 × 700). Nothing of Quillory's own is linked in.

#include <QApplication>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Qt floor"));
    window.resize(1500, 920);
    auto* canvas = new QWidget(&window);
    canvas->setFixedSize(980, 700);
    canvas->setAutoFillBackground(true);
    QPalette colours = canvas->palette();
    colours.setColor(QPalette::Window, QColor(0xff, 0xfa, 0xf0));
    canvas->setPalette(colours);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(canvas, 0, Qt::AlignCenter);
    window.show();
    return QApplication::exec();
}
