/*
 * Binds a choice list to the query of the articles a plan can make, puts the filter buttons under
 * it, and hands back the active row as an Article_Plan. The economic quantity is loaded with each
 * row in a hidden column, so picking an article needs no second query.
 */
#include "workbench/listearticlesplan.h"

#include "platform/gridview.h"
#include "stock/article.h"
#include "stock/ouvre_stock.h"
#include "tools/boutons_filtre.h"

namespace workbench {

namespace {
// Position, counted from 1, of TARTI_QTEECO among the columns given in lierListe; it must follow
// any change to their order.
constexpr int Colonne_QteEco = 8; // read, not shown
}

ListeArticlesPlan::ListeArticlesPlan(const db::Database &stock, QWidget *parent)
    : ListeChoix(QStringLiteral("FRM1_ListeArti"), QStringLiteral("Liste des articles"), parent)
{
    grille()->setObjectName(QStringLiteral("DBG_ListeArti"));
    boutonFermer()->setObjectName(QStringLiteral("Cmd_Fermer_ListeArti"));
    // A list that cannot be read opens empty: the window's activation has told why.
    try {
        lierListe(stock);
    } catch (const db::Error &) {
    }
    // Reached whether or not the list could be read, so m_boutons is set in both cases.
    m_boutons = new tools::BoutonsFiltre(grille(), this);
    ajouterSousListe(m_boutons);
}

void ListeArticlesPlan::lierListe(const db::Database &stock)
{
    // Both quantities take their number of decimals from the run's stock parameters, read once at
    // binding.
    lier(stock, stock::Requete_Articles_Plan,
         {{QStringLiteral("TARTI_CODART"), QStringLiteral("Code article"), 14},
          {QStringLiteral("TARTI_LIBART"), QStringLiteral("Libellé"), 28},
          {QStringLiteral("TARTI_TYPE"), QStringLiteral("Type"), 4},
          {QStringLiteral("TARTI_SOUS_TYPE"), QStringLiteral("Sous Type"), 5},
          {QStringLiteral("TARTI_NumPlan"), QStringLiteral("N° de plan"), 12},
          {QStringLiteral("TARTI_QTEDISP"), QStringLiteral("Qté dispo."), 8, false, stock::Stock_Run().Parametres.Par_NbrDec},
          {QStringLiteral("TARTI_UNST_LIB"), QStringLiteral("Unité"), 6},
          {QStringLiteral("TARTI_QTEECO"), {}, 8, true, stock::Stock_Run().Parametres.Par_NbrDec}});
}

std::optional<stock::Article_Plan> ListeArticlesPlan::articleCourant() const
{
    const int row = grille()->activeRow();
    // Covers a list that is empty or has no active row, as after a failed read.
    if (row < 1 || codeCourant().isEmpty())
        return std::nullopt;
    return stock::Article_Plan{codeCourant(), libelleCourant(), grille()->grid()->cell(Colonne_QteEco, row).toDouble()};
}

} // namespace workbench
