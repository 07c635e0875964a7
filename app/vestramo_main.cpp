#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow menu;
    menu.setWindowTitle(QStringLiteral("VESTRAMO   V9.5.09"));
    menu.show();
    return app.exec();
}
