/*
 * Links four menu entry names to factories for their windows; registering an entry only stores the
 * means of creating its window, so no window is built here.
 */
#include "techdata/fenetres.h"

#include "shell/registre_fenetres.h"
#include "techdata/fcal.h"
#include "techdata/fope.h"
#include "techdata/fparplan.h"
#include "techdata/fsec.h"

namespace techdata {

void Enregistrer_Fenetres()
{
    shell::Enregistrer_Fenetre(QStringLiteral("M_SECTION"), shell::Fabrique<FSEC>());
    shell::Enregistrer_Fenetre(QStringLiteral("M_OPER"), shell::Fabrique<FOPE>());
    shell::Enregistrer_Fenetre(QStringLiteral("M_CAL"), shell::Fabrique<FCAL>());
    shell::Enregistrer_Fenetre(QStringLiteral("M_PARAM"), shell::Fabrique<FPARPLAN>());
}

} // namespace techdata
