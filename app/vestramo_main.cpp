#include "app/fenetres_programme.h"
#include "app/stock_run.h"
#include "platform/frenchlocale.h"
#include "platform/heapreuse.h"
#include "shell/entreebouton.h"
#include "shell/menupla.h"
#include "shell/demarrage.h"
#include "shell/etat.h"
#include "users/connexion.h"
#include "users/f_mdp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    rt::keepFreedMemory();
    QApplication app(argc, argv);
    // Message boxes without a title of their own carry the program's name.
    QApplication::setApplicationName(QStringLiteral("VESTRAMO"));
    ui::installFrench(app);
    shell::Installer_Entree_Boutons();
    app::Enregistrer_Fenetres_Programme();

    int code = 1;
    {
        shell::MENUPLA menu(shell::Vue_Etat());
        // Closing the bar ends the run at once: no other window is asked to close.
        QObject::connect(&menu, &shell::MENUPLA::finProgramme, &app, [] { QCoreApplication::exit(0); });

        shell::Etapes_Demarrage etapes;
        etapes.ouvreStock = app::Ouvre_Stock;
        etapes.controleMdp = [](const db::Database &base) {
            return users::Controle_MDP(base, shell::Session, shell::Chemins.Code_Appli, users::Afficher_F_MDP);
        };
        if (menu.Form_Load(etapes)) {
            menu.show();
            code = app.exec();
        }
    }
    shell::Fin_Execution();
    return code;
}
