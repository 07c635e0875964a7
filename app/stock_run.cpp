#include "app/stock_run.h"

#include "shell/demarrage.h"
#include "shell/etat.h"
#include "stock/ouvre_stock.h"

namespace app {

namespace {

// Declared the run's to the stock, for the windows that complete it without being handed it.
struct Stock_Du_Run {
    stock::Ouverture_Stock ouverture{Ouvre_Stock};
    Stock_Du_Run() { stock::Declarer_Stock_Run(ouverture.contexte()); }
};

stock::Ouverture_Stock &ouverture()
{
    static Stock_Du_Run run;
    return run.ouverture;
}

} // namespace

bool Ouvre_Stock()
{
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
