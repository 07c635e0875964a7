#include "editions/fenetres_fimpof.h"

#include "editions/fimpof.h"
#include "shell/registre_fenetres.h"

namespace editions {

void Enregistrer_Fenetres_Fimpof()
{
    shell::Enregistrer_Fenetre(QStringLiteral("M_LANC_EDIOF"), shell::Fabrique<FIMPOF>());
}

} // namespace editions
