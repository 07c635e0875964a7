#include "workbench/fenetres.h"

#include "shell/registre_fenetres.h"
#include "workbench/fplan.h"

namespace workbench {

void Enregistrer_Fenetres()
{
    shell::Enregistrer_Fenetre(QStringLiteral("M_PLANN_PREV"), shell::Fabrique<FPLAN>(QStringLiteral("(Load): ")));
}

} // namespace workbench
