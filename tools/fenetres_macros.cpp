/*
 * Ties the window name M_MACROS to the factory that builds the FMACRO editor.
 */
#include "tools/fenetres_macros.h"

#include "shell/registre_fenetres.h"
#include "tools/fmacro.h"

namespace tools {

void Enregistrer_Fenetre_Macros()
{
    shell::Enregistrer_Fenetre(QStringLiteral("M_MACROS"), shell::Fabrique<FMACRO>());
}

} // namespace tools
