/*
 * Ties the menu entry M_LANC_AVANC to a factory that builds the Favanc window.
 */
#include "analyses/fenetres_avancement.h"

#include "analyses/favanc.h"
#include "shell/registre_fenetres.h"

namespace analyses {

void Enregistrer_Fenetre_Avancement()
{
    shell::Enregistrer_Fenetre(QStringLiteral("M_LANC_AVANC"), shell::Fabrique<Favanc>(QStringLiteral("(Load): ")));
}

} // namespace analyses
