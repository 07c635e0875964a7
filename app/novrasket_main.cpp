#include "platform/frenchlocale.h"
#include "relnotes/f_evolution.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Message boxes without a title of their own carry the program's name.
    QApplication::setApplicationName(QStringLiteral("NOVRASKET"));
    ui::installFrench(app);
    // The program is its window: closing it ends the run.
    relnotes::F_EVOLUTION fenetre(relnotes::Ouverture_Programme(relnotes::Ligne_Commande()));
    fenetre.show();
    return app.exec();
}
