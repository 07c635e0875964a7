// The rules of the routing editor's entry grid: operation-number and section checks,
// times made 0, subcontractor check, row marker, deletion and insertion of rows, and the
// section and subcontractor pick lists that fill its cells.

#include "platform/gridview.h"
#include "platform/keycodes.h"
#include "platform/prompts.h"
#include "purchase/fournisseur.h"
#include "shell/traduction.h"
#include "techdata/fgamm.h"
#include "techdata/listes.h"
#include "techdata/section.h"

#include <QApplication>
#include <QLineEdit>
#include <cmath>

namespace techdata {

using namespace grid;
using shell::TRAD;

void FGAMM::connecterGrille()
{
    connect(DBG_SaisieGam, &GridView::click, this, [this](int c, int r) {
        // The cursor cannot leave its cell while a list shows: the keys stay with the list.
        if (forms::ListeChoix *liste = listeGrille()) {
            liste->grille()->setFocus();
            return;
        }
        if (c == 0) {
            DBG_SaisieGam->setEditModePermanent(false);
            DBG_SaisieGam->selectBlock(0, r, DBG_SaisieGam->maxCols(), r);
        } else {
            DBG_SaisieGam->clearBlock();
            if (Niveau_Acces == 2)
                DBG_SaisieGam->setEditModePermanent(true);
        }
        marqueur(r);
    });
    connect(DBG_SaisieGam, &GridView::change, this, [this](int c, int r) { changeCellule(c, r); });
    // The labour cost shown is the one of the rows shown: any change of them (a cell typed,
    // rows inserted, deleted, renumbered or loaded) clears it.
    GridModel *g = DBG_SaisieGam->grid();
    const auto efface = [this] { CTX_VALMO->clear(); };
    connect(g, &QAbstractItemModel::dataChanged, this, efface);
    connect(g, &QAbstractItemModel::rowsInserted, this, efface);
    connect(g, &QAbstractItemModel::rowsRemoved, this, efface);
    connect(g, &QAbstractItemModel::modelReset, this, efface);
    connect(DBG_SaisieGam, &GridView::keyDown, this,
            [this](int *key, Qt::KeyboardModifiers shift) { toucheGrille(key, shift); });
    connect(DBG_SaisieGam, &GridView::leaveCell, this,
            [this](int c, int r, int c2, int r2, bool *cancel) { quitteCellule(c, r, c2, r2, cancel); });
    connect(DBG_SaisieGam, &GridView::editError, this, [this](int c, int r, int code) {
        if (code == editerr::InvalidValue)
            saisieRefusee(c, r);
    });
    // The marker is where the cursor is, wherever a move ends: a move that a check refused
    // (with a message or a beep) leaves it on the row the cursor stayed in.
    connect(DBG_SaisieGam->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &courant) {
                if (courant.isValid())
                    marqueur(courant.row() + 1);
            });
}

// A typed value that the cell does not take (beyond its range, not a number) is told as
// the other refused entries of the grid are; the grid keeps the cell's value and the cursor.
void FGAMM::saisieRefusee(int c, int)
{
    ui::msg(c == col::NumOpe ? Message_NumOpe_Hors_Limites() : TRAD(QStringLiteral("Saisie incorrecte.")));
}

forms::ListeChoix *FGAMM::listeGrille() const
{
    for (forms::ListeChoix *liste : std::initializer_list<forms::ListeChoix *>{FRM1_ListeSec, Frm_Fou})
        if (liste->isVisible())
            return liste;
    return nullptr;
}

void FGAMM::retourListe(int colonne)
{
    // An editor left open behind the list would take the next keys for its own cell,
    // wherever the user clicks next: it closes, and the cell gets a new one.
    DBG_SaisieGam->setEditMode(false);
    DBG_SaisieGam->setFocus();
    if (DBG_SaisieGam->activeRow() > 0)
        DBG_SaisieGam->setActiveCell(colonne, DBG_SaisieGam->activeRow());
}

void FGAMM::ouvreListeSections()
{
    FRM1_ListeSec->setGeometry(DBG_SaisieGam->geometry().adjusted(40, 20, -400, -20));
    FRM1_ListeSec->ouvrir();
}

void FGAMM::marqueur(int row)
{
    GridModel *g = DBG_SaisieGam->grid();
    for (int r = 1; r <= g->fetchedRows(); ++r)
        g->setRowHeaderText(r, r == row ? QStringLiteral(">>") : QString());
}

bool FGAMM::Controle_NumOpe(int row)
{
    const double n = std::nearbyint(valeur(col::NumOpe, row));
    // Numbers are 16-bit: one beyond the field's range is refused, not cut.
    if (!NumOpe_Valide(n) && n != 0) {
        ui::prompts().beep();
        ui::msg(Message_NumOpe_Hors_Limites());
        DBG_SaisieGam->grid()->setCell(col::NumOpe, row, QVariant());
        return false;
    }
    for (int i = 1; i <= DBG_SaisieGam->grid()->fetchedRows(); ++i) {
        if (i != row && std::nearbyint(valeur(col::NumOpe, i)) == n) {
            ui::prompts().beep();
            ui::msg(TRAD(QStringLiteral("Attention !! Ce n° d'opération est déjà utilisé.")));
            // Told while the cursor leaves the cell: the move that follows is refused.
            m_celluleRefusee = QPoint(col::NumOpe, row);
            DBG_SaisieGam->setActiveCell(col::NumOpe, row);
            return false;
        }
    }
    return true;
}

void FGAMM::changeCellule(int c, int r)
{
    if (m_celluleRefusee == QPoint(c, r))
        m_celluleRefusee = {}; // corrected
    if (Niveau_Acces != 2)
        return;
    GridModel *g = DBG_SaisieGam->grid();
    const QString n = g->text(col::NumOpe, r).trimmed();
    if (c == col::NumOpe) {
        if (g->text(col::NumOpe, r).trimmed().isEmpty())
            return;
        Controle_NumOpe(r);
    } else if (c == col::CodSec) {
        const QString code = g->text(col::CodSec, r).trimmed();
        if (code.isEmpty() && (n.isEmpty() || n == QLatin1String("0")))
            return;
        Section_Saisie = true;
        std::optional<Section> s;
        try {
            s = Cherche_Section(m_bases.plan, code);
        } catch (const db::Error &e) {
            ui::msg(e.userMessage());
        }
        if (!s) {
            g->setCell(col::CodSec, r, QString());
            m_sectionCourante.clear();
            ouvreListeSections();
            return;
        }
        m_sectionCourante = s->code;
        g->setCell(col::CodSec, r, s->code);
        if (g->text(col::LibOpe, r).isEmpty())
            g->setCell(col::LibOpe, r, s->libelle);
        DBG_SaisieGam->setFocus();
    }
    g->setRowChanged(r, true);
    DBG_SaisieGam->setChangeMade(true);
}

void FGAMM::toucheGrille(int *key, Qt::KeyboardModifiers shift)
{
    if (Niveau_Acces != 2)
        return;
    const int c = DBG_SaisieGam->activeCol();
    const int r = DBG_SaisieGam->activeRow();
    const int dernier = DBG_SaisieGam->grid()->fetchedRows();
    const bool shiftSeul = shift == Qt::ShiftModifier;
    switch (*key) {
    case keys::F4:
        *key = 0;
        // The list opens for the cell being typed, whose text is taken first: no editor
        // stays open behind the list.
        DBG_SaisieGam->setEditMode(false);
        if (c == col::CodSec) {
            ouvreListeSections();
        } else if (c == col::CodFourn && m_bases.achat.isOpen()) {
            Frm_Fou->setGeometry(DBG_SaisieGam->geometry().adjusted(20, 20, -20, -20));
            Frm_Fou->ouvrir();
        }
        QApplication::processEvents();
        return; // the list has the focus now
    case keys::Delete:
        if (!DBG_SaisieGam->isBlockSelected() && !shiftSeul)
            return;
        *key = 0;
        supprimeLignes(shift);
        break;
    case keys::Insert:
        if (!DBG_SaisieGam->isBlockSelected() && !shiftSeul)
            return;
        *key = 0;
        insereLigne();
        break;
    case keys::Enter:
    case keys::Down:
        if (r != dernier || r < 1 || (*key == keys::Enter && c != col::Note))
            return;
        *key = 0;
        if (!DBG_SaisieGam->text(col::NumOpe, r).trimmed().isEmpty()) {
            DBG_SaisieGam->setMaxRows(dernier + 1);
            DBG_SaisieGam->setActiveCell(col::NumOpe, dernier + 1);
            marqueur(dernier + 1);
        } else {
            DBG_SaisieGam->setActiveCell(col::NumOpe, r);
        }
        break;
    default:
        return;
    }
    DBG_SaisieGam->clearBlock();
    DBG_SaisieGam->setEditModePermanent(true);
}

void FGAMM::supprimeLignes(Qt::KeyboardModifiers)
{
    int premier = DBG_SaisieGam->blockRow();
    int dernier = DBG_SaisieGam->blockRow2();
    if (!DBG_SaisieGam->isBlockSelected()) {
        premier = dernier = DBG_SaisieGam->activeRow();
        if (premier < 1)
            return;
        DBG_SaisieGam->selectBlock(1, premier, DBG_SaisieGam->maxCols(), premier);
    }
    const int nombre = qAbs(dernier - premier) + 1;
    premier = qMin(premier, dernier);
    const bool sansQuestion = nombre > 1 && DBG_SaisieGam->text(col::NumOpe, premier).trimmed().isEmpty();
    if (sansQuestion || ui::askYesNo(TRAD(QStringLiteral("Confirmez-vous la suppression?")))) {
        DBG_SaisieGam->setRedraw(false);
        for (int i = 0; i < nombre; ++i) {
            DBG_SaisieGam->grid()->deleteRow(premier, false);
            DBG_SaisieGam->setMaxRows(DBG_SaisieGam->grid()->fetchedRows() - 1);
        }
        DBG_SaisieGam->setChangeMade(true);
        DBG_SaisieGam->setRedraw(true);
        const int actif = qMin(premier, DBG_SaisieGam->grid()->fetchedRows());
        if (actif > 0) {
            DBG_SaisieGam->setActiveCell(col::NumOpe, actif);
            marqueur(actif);
        }
    }
}

void FGAMM::insereLigne()
{
    const int r = qMax(1, DBG_SaisieGam->activeRow());
    GridModel *g = DBG_SaisieGam->grid();
    g->setRowHeaderText(r, QString());
    DBG_SaisieGam->setMaxRows(g->fetchedRows() + 1);
    g->insertBlankRow(r);
    DBG_SaisieGam->setActiveCell(col::NumOpe, r);
    marqueur(r);
}

void FGAMM::quitteCellule(int c, int r, int c2, int, bool *cancel)
{
    // The unknown-subcontractor message shows once per entry into the column.
    if (c2 == col::CodFourn)
        Fourn_Signale = false;
    GridModel *g = DBG_SaisieGam->grid();
    if (FRM1_ListeSec->isVisible() || Frm_Fou->isVisible()) {
        *cancel = true;
        return;
    }
    if (m_celluleRefusee == QPoint(c, r)) {
        m_celluleRefusee = {};
        *cancel = true;
        return;
    }
    if (r <= 0 || c <= 0 || r > g->fetchedRows())
        return;
    const QString n = g->text(col::NumOpe, r).trimmed();
    if (n.isEmpty() || n == QLatin1String("0"))
        return;
    const QString t = g->text(c, r).trimmed();
    if (c == col::CodSec && (t.isEmpty() || Section_Saisie)) {
        if (m_sectionCourante != t || t.isEmpty()) {
            ui::prompts().beep();
            *cancel = true;
            return;
        }
        Section_Saisie = false;
    }
    if ((c == col::TmpPrep || c == col::TmpPie) && t.isEmpty())
        g->setCell(c, r, 0.0);
    if (c == col::CodFourn && m_bases.achat.isOpen() && !t.isEmpty() && !Fourn_Signale) {
        bool connu = true;
        try {
            connu = purchase::Fournisseur_Connu(m_bases.achat, t);
        } catch (const db::Error &) {
        }
        if (!connu) {
            Fourn_Signale = true;
            ui::msg(TRAD(QStringLiteral("Sous traitant inconnu au fichier fournisseurs")));
            g->setCell(col::CodFourn, r, QString());
            *cancel = true;
        }
    }
}

bool FGAMM::filtreListes(QObject *objet, QEvent *event)
{
    // A list hiding with the focus would pass it along the window's tab chain, through the
    // article field, whose leaving reloads the routing and drops what the grid holds: the
    // grid that the list fills takes it first (the article list gives it to its field).
    if (event->type() != QEvent::Hide)
        return false;
    if (objet != FRM1_ListeSec && objet != Frm_Fou)
        return false;
    if (static_cast<QWidget *>(objet)->isAncestorOf(QApplication::focusWidget()))
        DBG_SaisieGam->setFocus();
    return false;
}

void FGAMM::connecterListes()
{
    FRM1_ListeSec->installEventFilter(this);
    Frm_Fou->installEventFilter(this);
    connect(FRM1_ListeSec, &forms::ListeChoix::choisi, this, [this](const QString &code, const QString &) {
        const int r = DBG_SaisieGam->activeRow();
        FRM1_ListeSec->hide();
        if (r > 0) {
            DBG_SaisieGam->grid()->setCell(col::CodSec, r, code);
            changeCellule(col::CodSec, r);
            DBG_SaisieGam->grid()->setRowChanged(r, true);
        }
        DBG_SaisieGam->setFocus();
    });
    connect(FRM1_ListeSec, &forms::ListeChoix::ferme, this, [this] { retourListe(col::CodSec); });

    connect(Frm_Fou, &forms::ListeChoix::choisi, this, [this](const QString &code, const QString &) {
        const int r = DBG_SaisieGam->activeRow();
        Frm_Fou->hide();
        if (r > 0) {
            DBG_SaisieGam->grid()->setCell(col::CodFourn, r, code);
            DBG_SaisieGam->grid()->setRowChanged(r, true);
            DBG_SaisieGam->setChangeMade(true);
        }
        DBG_SaisieGam->setFocus();
        if (r > 0)
            DBG_SaisieGam->setActiveCell(col::CodFourn, r);
    });
    connect(Frm_Fou, &forms::ListeChoix::ferme, this, [this] { retourListe(col::CodFourn); });
}

} // namespace techdata
