#include "techdata/fsec.h"

#include "platform/gridview.h"
#include "techdata/section.h"
#include "tools/outil_grille.h"

namespace techdata {

namespace {

// Bound to the fields of TSEC, in order.
QList<grid::Column> colonnesTSEC()
{
    using namespace grid;
    return {
        textColumn(QStringLiteral("Code"), QStringLiteral("TSEC_CodSec"), 3, 5.62),
        textColumn(QStringLiteral("Libellé"), QStringLiteral("TSEC_LibSec"), 20, 27.25),
        numberColumn(QStringLiteral("Cout h. revient"), QStringLiteral("TSEC_CoutHRevient"), 2, 11.12, true),
        numberColumn(QStringLiteral("Cout h. vente"), QStringLiteral("TSEC_CoutHVente"), 2, 10.37, true),
        numberColumn(QStringLiteral("Capacité en H/Jour"), QStringLiteral("TSEC_capa"), 2, 9.5, true),
        integerColumn(QStringLiteral("% max. par OF"), QStringLiteral("TSEC_pcmax"), 7.12),
        textColumn(QStringLiteral("Observations"), QStringLiteral("TSEC_Note"), 50, 23.25),
    };
}

forms::DescriptionTable descriptionFSEC()
{
    forms::DescriptionTable d;
    d.fenetre = QStringLiteral("FSEC");
    d.legende = QStringLiteral("Table des sections");
    d.grille = QStringLiteral("DBG_TSEC");
    d.source = Requete_TSEC;
    d.cleDroits = QStringLiteral("M_SECTION");
    d.codeProtege = Section_Protegee;
    d.erreurMin = 101;
    d.largeur = 11940;
    d.hauteur = 8550;
    d.colonnes = colonnesTSEC();
    return d;
}

} // namespace

FSEC::FSEC(const shell::VueEtat &etat, QWidget *parent)
    : forms::FenetreTable(descriptionFSEC(), etat, etat.Bases.Base_Plan, parent)
{
    setFixedSize(size());
    tools::Brancher_Outils(etat, grille);
    // A new code starts with zero rates, capacity and share instead of empty values.
    connect(grille, &grid::GridView::change, this, [this](int col, int row) {
        if (col != 1)
            return;
        bool rempli = false;
        for (int c : Colonnes_Zero_TSEC) {
            if (grille->text(c, row).isEmpty()) {
                grille->setText(c, row, QStringLiteral("0"));
                rempli = true;
            }
        }
        if (rempli)
            grille->grid()->setRowChanged(row, true);
    });
}

} // namespace techdata
