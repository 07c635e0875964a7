/*
 * Registers the FDIFCONS window under the menu entry M_LANC_DIFCONS; the factory keeps a reference
 * to the stock, not a copy.
 */
#include "analyses/fenetres_analyses.h"

#include "analyses/fdifcons.h"
#include "shell/registre_fenetres.h"

namespace analyses {

void Enregistrer_Fenetres_Analyses(const stock::Contexte &stock)
{
    shell::Enregistrer_Fenetre(
        QStringLiteral("M_LANC_DIFCONS"),
        shell::Fabrique([&stock](const shell::VueEtat &etat) -> QWidget * { return new FDIFCONS(etat, stock); }));
}

} // namespace analyses
