#include "workbench/fenetres.h"

#include "shell/registre_fenetres.h"
#include "workbench/fplan.h"
// Load analysis and material search
#include "workbench/fchar.h"
#include "workbench/frechmat.h"

namespace workbench {

void Enregistrer_Fenetres()
{
    shell::Enregistrer_Fenetre(QStringLiteral("M_PLANN_PREV"), shell::Fabrique<FPLAN>(QStringLiteral("(Load): ")));
    // Load analysis and material search
    shell::Enregistrer_Fenetre(QStringLiteral("M_PLANN_CHAR"), shell::Fabrique<FCHAR>());
    shell::Enregistrer_Fenetre(QStringLiteral("M_LANC_RECHMAT"), shell::Fabrique<FRECHMAT>());
}

} // namespace workbench
