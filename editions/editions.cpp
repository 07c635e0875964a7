/*
 * Gives the orders subsystem the function that prepares one order's print.
 */
#include "editions/editions.h"

#include "editions/prepa_tmp.h"
#include "orders/impression_of.h"

namespace editions {

void Enregistrer_Editions(const shell::VueEtat &etat)
{
    // Captured by copy, as calls come later.
    orders::Definir_Preparation_OF([etat](const QString &numOF, qint32 numLig) {
        return Prepa_TMP_Seul(Bases_Edition_Vue(etat), etat.Parametres, numOF, numLig);
    });
}

} // namespace editions
