/*
 * Registers the factories of two menu windows; FIMPOF needs a lambda of its own because its
 * constructor takes the stock as well as the view.
 */
#include "editions/fenetres_fimpof.h"

#include "editions/fimpof.h"
#include "editions/fimpsuiv.h"
#include "shell/registre_fenetres.h"

namespace editions {

void Enregistrer_Fenetres_Fimpof(const stock::Contexte &stock)
{
    shell::Enregistrer_Fenetre(
        QStringLiteral("M_LANC_EDIOF"),
        shell::Fabrique([&stock](const shell::VueEtat &etat) -> QWidget * { return new FIMPOF(etat, stock); }));
    shell::Enregistrer_Fenetre(QStringLiteral("M_LANC_EDISUIV"), shell::Fabrique<FIMPSUIV>());
}

} // namespace editions
