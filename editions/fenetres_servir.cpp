/*
 * Registers the factory of the FIMPServ window under the menu name that opens it.
 */
#include "editions/fenetres_servir.h"

#include "editions/fimpserv.h"
#include "shell/registre_fenetres.h"

namespace editions {

void Enregistrer_Fenetre_Servir()
{
    shell::Enregistrer_Fenetre(QStringLiteral("M_LANC_EDISERV"), shell::Fabrique<FIMPServ>());
}

} // namespace editions
