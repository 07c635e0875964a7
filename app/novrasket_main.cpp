#include "platform/frenchlocale.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ui::installFrench(app);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("NOVRASKET"));
    window.show();
    return app.exec();
}
