/*
 * Ties three menu entries to factories for their windows, two of which also pass the stock on.
 */
#include "workbench/fenetres.h"

#include "shell/registre_fenetres.h"
#include "workbench/fplan.h"
// Load analysis and material search
#include "workbench/fchar.h"
#include "workbench/frechmat.h"

namespace workbench {

void Enregistrer_Fenetres(const stock::Contexte &stock)
{
    // The lambda holds a reference, not a copy, so a window opened later sees the stock as it
    // stands then.
    shell::Enregistrer_Fenetre(
        QStringLiteral("M_PLANN_PREV"),
        shell::Fabrique([&stock](const shell::VueEtat &etat) -> QWidget * { return new FPLAN(etat, stock); },
                        QStringLiteral("(Load): ")));
    // Load analysis and material search
    shell::Enregistrer_Fenetre(QStringLiteral("M_PLANN_CHAR"), shell::Fabrique<FCHAR>());
    shell::Enregistrer_Fenetre(
        QStringLiteral("M_LANC_RECHMAT"),
        shell::Fabrique([&stock](const shell::VueEtat &etat) -> QWidget * { return new FRECHMAT(etat, stock); }));
}

} // namespace workbench
