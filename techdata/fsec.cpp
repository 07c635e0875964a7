#include "techdata/fsec.h"

#include "platform/gridview.h"
#include "platform/keycodes.h"
#include "platform/prompts.h"
#include "shell/traduction.h"
#include "techdata/section.h"
#include "tools/outil_grille.h"

namespace techdata {

namespace {

// A rate or a capacity: 2 decimals, and no more typed than shown, so that the cell shows
// what the table keeps.
grid::Column montant(const QString &entete, const QString &champ, double largeur)
{
    grid::Column c = grid::numberColumn(entete, champ, 2, largeur, true);
    c.exactDecimals = true;
    return c;
}

// Bound to the fields of TSEC, in order.
QList<grid::Column> colonnesTSEC()
{
    using namespace grid;
    return {
        textColumn(QStringLiteral("Code"), QStringLiteral("TSEC_CodSec"), 3, 5.62),
        textColumn(QStringLiteral("Libellé"), QStringLiteral("TSEC_LibSec"), 20, 27.25),
        montant(QStringLiteral("Cout h. revient"), QStringLiteral("TSEC_CoutHRevient"), 11.12),
        montant(QStringLiteral("Cout h. vente"), QStringLiteral("TSEC_CoutHVente"), 10.37),
        montant(QStringLiteral("Capacité en H/Jour"), QStringLiteral("TSEC_capa"), 9.5),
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
    : forms::FenetreTable(descriptionFSEC(), etat, etat.Bases.Base_Plan, parent), m_plan(etat.Bases.Base_Plan)
{
    setFixedSize(size());
    tools::Brancher_Outils(etat, grille);
    // The routings are read again inside the delete's own transaction: one saved by
    // another station since the question cannot name the section deleted.
    grille->grid()->setDeleteCheck([plan = m_plan](qint64 rowid) { return Refus_Suppression_Section(plan, rowid); });
    // So are they inside the write of a row given a new code: the check made when its code
    // cell was left may be long past.
    grille->grid()->setUpdateCheck(Controle_Ecriture_Section(m_plan, *grille->grid()));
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

void FSEC::keyDownGrille(int *key)
{
    // The operations of a routing keep the code of their section: without it, no save of
    // that routing would pass and its cost and load would have no rate or capacity. The
    // code that counts is the stored one: a row not stored yet deletes nothing.
    // Seen before the question, so that none is asked in vain; the delete checks again.
    const int ligne = grille->activeRow();
    const qint64 rowid = ligne > 0 ? grille->grid()->rowId(ligne) : -1;
    if (*key == keys::Delete && grille->isBlockSelected() && rowid >= 0
        && grille->text(1, ligne) != Section_Protegee) {
        try {
            if (const QString refus = Refus_Suppression_Section(m_plan, rowid); !refus.isEmpty()) {
                *key = 0;
                grille->clearBlock();
                ui::msg(shell::TRAD(QStringLiteral("Cette fiche ne peut pas être supprimée")) + QLatin1Char('\r')
                        + refus);
                return;
            }
        } catch (const db::Error &e) {
            *key = 0;
            ui::msg(e.userMessage());
            return;
        }
    }
    forms::FenetreTable::keyDownGrille(key);
}

void FSEC::leaveCellGrille(int col, int row, int newCol, int newRow, bool *cancel)
{
    // A stored section that a routing names keeps its code: the one typed over it goes
    // back before the row is written.
    const qint64 rowid = col == 1 && row > 0 ? grille->grid()->rowId(row) : -1;
    if (rowid >= 0) {
        try {
            QString stocke;
            const QString refus = Refus_Changement_Code_Section(m_plan, rowid, grille->text(1, row).trimmed(), &stocke);
            if (!refus.isEmpty()) {
                grille->setText(1, row, stocke);
                ui::msg(refus);
            }
        } catch (const db::Error &e) {
            ui::msg(e.userMessage());
            *cancel = true;
            return;
        }
    }
    forms::FenetreTable::leaveCellGrille(col, row, newCol, newRow, cancel);
}

} // namespace techdata
