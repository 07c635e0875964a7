#include "techdata/fope.h"

#include "platform/gridview.h"
#include "platform/keycodes.h"
#include "shell/procs_fenetres.h"
#include "techdata/operateurs.h"
#include "forms/lignes_grille.h"

#include <QKeyEvent>
#include <QTimer>

namespace techdata {

namespace {

// An hourly rate: a number with 2 decimals, and no more typed than shown, so that the
// cell shows what the table keeps.
grid::Column taux(const QString &entete, const QString &champ, double largeur)
{
    grid::Column c = grid::floatColumn(entete, champ, 2, largeur);
    c.exactDecimals = true;
    return c;
}

// The columns of the operators grid, in order. The two rates are number cells, so that a
// text that is not a number never reaches the table; the last column is the button that
// opens the operator's documents.
QList<grid::Column> colonnesTOPE()
{
    using namespace grid;
    return {
        textColumn(QStringLiteral("Code"), QStringLiteral("TOPE_CodOpe"), 4, 6),
        textColumn(QStringLiteral("Nom"), QStringLiteral("TOPE_NomOpe"), 60, 16.62),
        textColumn(QStringLiteral("Prénom"), QStringLiteral("TOPE_Prenom"), 60, 12),
        textColumn(QStringLiteral("Tel."), QStringLiteral("TOPE_Tel"), 15, 14),
        textColumn(QStringLiteral("Notes"), QStringLiteral("TOPE_Notes"), 50, 26.62),
        checkColumn(QStringLiteral("Actif"), QStringLiteral("TOPE_Actif"), 4.75),
        taux(QStringLiteral("Coût H revient"), QStringLiteral("TOPE_CoutHRevient"), 7),
        taux(QStringLiteral("Coût H vente"), QStringLiteral("TOPE_CoutHVente"), 7.75),
        buttonColumn(QStringLiteral("Img"), QStringLiteral("..."), 2.5),
    };
}

forms::DescriptionTable descriptionFOPE()
{
    forms::DescriptionTable d;
    d.fenetre = QStringLiteral("FOPE");
    d.legende = QStringLiteral("Table des opérateurs");
    d.grille = QStringLiteral("DBG_TOPE");
    d.source = Requete_TOPE;
    d.cleDroits = QStringLiteral("M_OPER");
    d.codeProtege = Operateur_Protege;
    d.erreurMin = 104;
    d.largeur = 11880;
    d.hauteur = 8550;
    d.colonnes = colonnesTOPE();
    return d;
}

} // namespace

FOPE::FOPE(const shell::VueEtat &etat, QWidget *parent)
    : forms::FenetreTable(descriptionFOPE(), etat, etat.Bases.Base_Plan, parent)
{
    setMinimumSize(size());
    connect(grille, &grid::GridView::buttonClicked, this, [this, etat](int, int row) {
        if (!m_chargement)
            shell::Lance_LiensDoc(etat.Chemins.Chemin_Stock, Liens_Operateur, grille->text(1, row));
    });
}

void FOPE::leaveCellGrille(int col, int row, int newCol, int newRow, bool *cancel)
{
    forms::FenetreTable::leaveCellGrille(col, row, newCol, newRow, cancel);
    if (newCol != Colonne_Bouton_TOPE)
        return;
    // The button column is never the active cell: moving right from the last rate goes
    // on to the next operator, or appends one after the last. A click on a row's button
    // only starts the documents; the cursor stays where it was.
    *cancel = true;
    if (grille->movingByMouse())
        return;
    QTimer::singleShot(0, this, [this, row] {
        if (row >= grille->maxRows()) {
            int bas = keys::Down;
            forms::Grille_AjoutLigne(grille, bas);
        } else {
            grille->setActiveCell(1, row + 1);
        }
    });
}

void FOPE::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12) {
        shell::Bascule_Agrandi(this);
        return;
    }
    forms::FenetreTable::keyPressEvent(event);
}

bool FOPE::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        m_chargement = false;
    return forms::FenetreTable::event(event);
}

} // namespace techdata
