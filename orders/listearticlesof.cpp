/*
 * Builds the article chooser on the ListeChoix base: lier binds the stock query to the ten
 * columns, a row-fill callback adjusts what a row shows, and the filter buttons are attached as a
 * sub-list working on the same grid.
 */
#include "orders/listearticlesof.h"

#include "platform/gridview.h"
#include "stock/article.h"
#include "stock/ouvre_stock.h"
#include "tools/boutons_filtre.h"

#include <QPushButton>

namespace orders {

namespace col_art {
// Positions in the column list given to lier below, counted from 1: TARTI_TYPE is third and
// TARTI_FOURN seventh. Inserting or moving a column there means changing these.
constexpr int Type = 3, Fournisseur = 7;
}

ListeArticlesOF::ListeArticlesOF(const db::Database &stock, const QString &labArt1, const QString &labArt2,
                                 QWidget *parent)
    : ListeChoix(QStringLiteral("FRM1_ListeArti"), QStringLiteral("Liste des articles"), parent)
{
    grille()->setObjectName(QStringLiteral("DBG_ListeArti"));
    boutonFermer()->setObjectName(QStringLiteral("Cmd_FermerArti"));
    // The supplier means something for bought articles only.
    grille()->grid()->setRowFill([this](int row) {
        // Only the displayed cell is emptied; the article's stored supplier is not written.
        if (grille()->text(col_art::Type, row) != QLatin1String("A"))
            grille()->grid()->setCell(col_art::Fournisseur, row, QString());
    });
    // The number of decimals is read from the stock settings when the list is built.
    lier(stock, stock::Requete_Articles_OF,
         {{QStringLiteral("TARTI_CODART"), QStringLiteral("Code article"), 14},
          {QStringLiteral("TARTI_LIBART"), QStringLiteral("Libellé"), 28},
          {QStringLiteral("TARTI_TYPE"), QStringLiteral("Type"), 4},
          {QStringLiteral("TARTI_SOUS_TYPE"), QStringLiteral("S/type"), 5},
          {QStringLiteral("TARTI_QTEDISP"), QStringLiteral("Qte disp."), 8, false, stock::Stock_Run().Parametres.Par_NbrDec},
          {QStringLiteral("TARTI_UNST_LIB"), QStringLiteral("Unité"), 6},
          {QStringLiteral("TARTI_FOURN"), QStringLiteral("Fournisseur"), 10},
          {QStringLiteral("TARTI_DL"), QStringLiteral("Délai"), 5},
          {QStringLiteral("TARTI_USER1"), labArt1, 10, labArt1.isEmpty()},
          {QStringLiteral("TARTI_USER2"), labArt2, 10, labArt2.isEmpty()}});
    m_boutons = new tools::BoutonsFiltre(grille(), this);
    ajouterSousListe(m_boutons);
}

} // namespace orders
