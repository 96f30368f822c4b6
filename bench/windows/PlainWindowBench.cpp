// The baseline of the start-up benchmark: a plain Qt main window with one label.
#include "ShownClock.h"

#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("すみれ舎")));
    window.resize(800, 600);
    window.show();
    reportWhenShown([&] { return inFirstFrame(&window); });
    return QApplication::exec();
}
