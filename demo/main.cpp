// vestramo-demo FOLDER [--scale N] [--sites]: writes a demo family that the program can start in.

#include "demo/demodata_cli.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream sortie(stdout);
    QTextStream erreurs(stderr);
    return demo::executerDemo(application.arguments().mid(1), sortie, erreurs);
}
