/*
 * Ties the menu entry M_HISTO to a factory that builds the FIMPHTPS window.
 */
#include "analyses/fenetres_historique.h"

#include "analyses/fimphtps.h"
#include "shell/registre_fenetres.h"

namespace analyses {

void Enregistrer_Fenetre_Historique()
{
    shell::Enregistrer_Fenetre(QStringLiteral("M_HISTO"), shell::Fabrique<FIMPHTPS>());
}

} // namespace analyses
