/*
 * Gathers references into the run's state and stock context, which must outlive the result; an
 * empty Chemin_Achat gives a null `achat`.
 */
#include "orders/bases_of.h"

namespace orders {

Bases_OF Bases_Vue(const shell::VueEtat &etat, const Stock_OF &stock)
{
    return {etat.Bases.Base_Plan,
            etat.Bases.Base_Stock,
            etat.Chemins.Chemin_Achat.isEmpty() ? nullptr : &etat.Bases.Base_Achat,
            stock.contexte,
            stock.ouverture,
            etat.Parametres};
}

} // namespace orders
