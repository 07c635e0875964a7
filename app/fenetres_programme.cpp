/*
 * Registers the windows of each module in turn and hands over the state they work on: the run's
 * stock context, the view of the shell's state, or nothing. It opens no stock itself. The program
 * calls it before the menu's start-up steps, so the stock context still holds its default
 * parameters at that point.
 */
#include "app/fenetres_programme.h"

#include "analyses/fenetres_analyses.h"
#include "analyses/fenetres_avancement.h"
#include "analyses/fenetres_historique.h"
#include "app/stock_run.h"
#include "editions/editions.h"
#include "editions/fenetres_fimpof.h"
#include "editions/fenetres_servir.h"
#include "orders/factmat.h"
#include "orders/forfa.h"
#include "relnotes/f_evolution.h"
#include "shell/etat.h"
#include "shell/registre_fenetres.h"
#include "stock/fchxlots.h"
#include "techdata/fanagamm.h"
#include "techdata/fenetres.h"
#include "techdata/fgamm.h"
#include "tools/fenetres_macros.h"
#include "users/f_inimdp.h"
#include "workbench/fenetres.h"

namespace app {

void Enregistrer_Fenetres_Programme()
{
    techdata::Enregistrer_Fenetres();
    techdata::Enregistrer_Analyse_Gammes(Stock_Run());
    techdata::Enregistrer_Fenetres_Gamme(Stock_Run());
    users::Enregistrer_Fenetres();
    stock::Enregistrer_Choix_Lots(shell::Vue_Etat());
    // The order windows and procedures open the run's stock when they need it.
    const orders::Stock_OF stockRun{Stock_Run(), [] { return Stock_Ouvert() || Ouvre_Stock(); }};
    // The order windows get the context together with a way to open it. The function tests
    // Stock_Ouvert first, so Ouvre_Stock runs only while the opening is incomplete, and it yields
    // false when that attempt fails.
    orders::Enregistrer_Fenetres_OF(stockRun);
    // order prints in series
    editions::Enregistrer_Fenetres_Fimpof(Stock_Run());
    orders::Enregistrer_Fenetre_Consommations(stockRun);
    editions::Enregistrer_Editions(shell::Vue_Etat());
    analyses::Enregistrer_Fenetres_Analyses(Stock_Run());
    workbench::Enregistrer_Fenetres(Stock_Run());
    analyses::Enregistrer_Fenetre_Avancement();
    relnotes::Enregistrer_Evolutions();
    // Keystroke macros, time history, pick lists.
    tools::Enregistrer_Fenetre_Macros();
    analyses::Enregistrer_Fenetre_Historique();
    editions::Enregistrer_Fenetre_Servir();
}

} // namespace app
