#include "analyses/fenetres_analyses.h"

#include "analyses/fdifcons.h"
#include "shell/registre_fenetres.h"

namespace analyses {

void Enregistrer_Fenetres_Analyses()
{
    shell::Enregistrer_Fenetre(QStringLiteral("M_LANC_DIFCONS"), shell::Fabrique<FDIFCONS>());
}

} // namespace analyses
