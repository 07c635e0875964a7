#include "platform/frenchlocale.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Message boxes without a title of their own carry the program's name.
    QApplication::setApplicationName(QStringLiteral("NOVRASKET"));
    ui::installFrench(app);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("NOVRASKET"));
    window.show();
    return app.exec();
}
