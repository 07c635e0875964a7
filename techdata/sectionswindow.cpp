/*
 * Sets up the window that edits the sections table. A description record gives forms::FenetreTable
 * its title, query, rights key, protected code and columns; a free function builds it because the
 * base class needs it before the constructor's body runs. The body then connects the grid's change
 * signal, which fills empty numeric cells.
 */
#include "techdata/sectionswindow.h"

#include "platform/gridview.h"
#include "shell/startstate.h"
#include "techdata/section.h"

namespace techdata {

namespace {

forms::DescriptionTable descriptionFSEC()
{
    forms::DescriptionTable d;
    d.fenetre = QStringLiteral("FSEC");
    d.legende = QStringLiteral("Table des sections");
    d.grille = QStringLiteral("DBG_TSEC");
    d.source = QStringLiteral("SELECT * FROM TSEC ORDER BY TSEC_CodSec");
    d.cleDroits = QStringLiteral("M_SECTION");
    d.codeProtege = Section_Protegee;
    d.erreurMin = 101;
    d.largeur = 11940;
    d.hauteur = 8550;
    d.colonnes = Colonnes_TSEC();
    return d;
}

} // namespace

FSEC::FSEC(const db::Database &base, QWidget *parent) : forms::FenetreTable(descriptionFSEC(), base, parent)
{
    setFixedSize(size());
    // A new code starts with zero rates, capacity and share instead of empty values.
    connect(grille, &grid::GridView::change, this, [this](int col, int row) {
        // Column 1 holds the code; the cells filled below lie in other columns and would stop
        // here.
        if (col != 1)
            return;
        bool rempli = false;
        for (int c : Colonnes_Zero_TSEC) {
            if (grille->text(c, row).isEmpty()) {
                grille->setText(c, row, QStringLiteral("0"));
                rempli = true;
            }
        }
        // A row whose cells were already filled is not marked by this handler.
        if (rempli)
            grille->grid()->setRowChanged(row, true);
    });
}

FSEC::FSEC(QWidget *parent) : FSEC(shell::Base_Plan, parent) {}

} // namespace techdata
