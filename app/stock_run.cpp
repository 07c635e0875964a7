/*
 * Keeps one stock opening for the whole run, built on first use, which every function here goes
 * through.
 */
#include "app/stock_run.h"

#include "shell/demarrage.h"
#include "shell/etat.h"
#include "stock/ouvre_stock.h"

namespace app {

namespace {

stock::Ouverture_Stock &ouverture()
{
    static stock::Ouverture_Stock run{Ouvre_Stock};
    return run;
}

} // namespace

bool Ouvre_Stock()
{
    // Registered before the attempt, so an opening that fails halfway is also closed at the end.
    shell::Inscrire_Fin_Execution(Ferme_Stock);
    return ouverture().Ouvre(shell::Chemins.Chemin_Stock, shell::Chemins.Fichier_Stock, shell::Bases.Base_Stock);
}

bool Stock_Ouvert()
{
    return ouverture().contexte().Ouverture_Complete;
}

const stock::Contexte &Stock_Run()
{
    return ouverture().contexte();
}

void Ferme_Stock()
{
    ouverture().Ferme();
}

} // namespace app
