// The shortage command: every line of the grid is checked for a bill of materials (each
// line without one is told, and the command goes on), the shortages of the lines in view
// are computed, then shown in the shortage window (not after a computation that failed).

#include "workbench/fmat.h"
#include "workbench/fplan.h"

#include "platform/gridview.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "requirements/calc_manq.h"
#include "shell/traduction.h"
#include "stock/lien.h"

namespace workbench {

using shell::TRAD;

void FPLAN::Manque()
{
    if (!ecritSaisie())
        return;
    try {
        for (int r = 1; r <= DBG_PLA->maxRows(); ++r) {
            const QString article = DBG_PLA->text(col_pla::Col_CodArt, r);
            // The empty row a redisplay leaves is no line.
            if (article.isEmpty())
                continue;
            if (stock::Liens_Nomenclature(m_bases.stock, article, DBG_PLA->text(col_pla::Col_VarNom, r)).isEmpty())
                ui::msg(TRAD(QStringLiteral("L'article ")) + article + TRAD(QStringLiteral(" n'a pas de nomenclature.")));
        }
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("(Manque): ") + e.userMessage());
        return;
    }
    requirements::Resultat_Manq resultat;
    {
        const ui::BusyPointer attente;
        resultat = requirements::Calc_Manq({m_bases.plan, m_bases.stock, m_bases.achat, m_bases.locale}, m_clause,
                                           m_stock.Parametres.Par_NbrDec);
    }
    requirements::Annonce_Manq(resultat);
    // A failed computation leaves the shortages of an earlier one: shown here they would
    // pass for the plan's, and their requests be made from them.
    if (!resultat.erreur.isEmpty())
        return;
    // An empty selection leaves the last result, which the window shows all the same.
    FMAT fenetre(m_etat, {m_bases.stock, m_bases.achat, m_bases.locale, m_bases.plan}, m_stock, this);
    fenetre.exec();
}

} // namespace workbench
