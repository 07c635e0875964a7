#include "analyses/fenetres_avancement.h"
#include "analyses/fenetres_analyses.h"
#include "analyses/fenetres_historique.h"
#include "editions/editions.h"
#include "editions/fenetres_servir.h"
#include "platform/frenchlocale.h"
#include "platform/heapreuse.h"
#include "relnotes/f_evolution.h"
#include "orders/factmat.h"
#include "orders/forfa.h"
#include "shell/entreebouton.h"
#include "shell/menupla.h"
#include "shell/demarrage.h"
#include "stock/fchxlots.h"
#include "stock/ouvre_stock.h"
#include "techdata/fanagamm.h"
#include "techdata/fenetres.h"
#include "techdata/fgamm.h"
#include "tools/fenetres_macros.h"
#include "users/connexion.h"
#include "users/f_mdp.h"
#include "users/f_inimdp.h"
// order prints in series
#include "editions/fenetres_fimpof.h"
#include "workbench/fenetres.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    rt::keepFreedMemory();
    QApplication app(argc, argv);
    // Message boxes without a title of their own carry the program's name.
    QApplication::setApplicationName(QStringLiteral("VESTRAMO"));
    ui::installFrench(app);
    shell::Installer_Entree_Boutons();
    techdata::Enregistrer_Fenetres();
    techdata::Enregistrer_Analyse_Gammes();
    techdata::Enregistrer_Fenetres_Gamme();
    users::Enregistrer_Fenetres();
    stock::Enregistrer_Choix_Lots();
    orders::Enregistrer_Fenetres_OF();
    // order prints in series
    editions::Enregistrer_Fenetres_Fimpof();
    orders::Enregistrer_Fenetre_Consommations();
    editions::Enregistrer_Editions();
    analyses::Enregistrer_Fenetres_Analyses();
    workbench::Enregistrer_Fenetres();
    analyses::Enregistrer_Fenetre_Avancement();
    relnotes::Enregistrer_Evolutions();
    // Keystroke macros, time history, pick lists.
    tools::Enregistrer_Fenetre_Macros();
    analyses::Enregistrer_Fenetre_Historique();
    editions::Enregistrer_Fenetre_Servir();

    int code = 1;
    {
        shell::MENUPLA menu;
        // Closing the bar ends the run at once: no other window is asked to close.
        QObject::connect(&menu, &shell::MENUPLA::finProgramme, &app, [] { QCoreApplication::exit(0); });

        shell::Etapes_Demarrage etapes;
        etapes.ouvreStock = stock::Ouvre_Stock;
        etapes.controleMdp = [](const db::Database &base) {
            return users::Controle_MDP(base, users::Afficher_F_MDP);
        };
        if (menu.Form_Load(etapes)) {
            menu.show();
            code = app.exec();
        }
    }
    shell::Fin_Execution();
    return code;
}
