// The plan grid DBG_PLA in the planning window (its columns and looks: VueGrillePlan): the
// rules of typing, leaving a row, the keys, the blank row, the article list and the
// article label. Changed rows are written together, in one transaction, when the cursor
// leaves a row.

#include "workbench/fplan.h"
#include "stock/liste_articles.h"
#include "workbench/vuegrilleplan.h"

#include "forms/f_calendar.h"
#include "platform/gridview.h"
#include "platform/keycodes.h"
#include "platform/prompts.h"
#include "requirements/lignes_affaire.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "stock/article.h"

#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace workbench {

using namespace col_pla;
using shell::TRAD;

namespace {

bool colonneControlee(int col)
{
    return col == Col_Numaff || col == Col_Qte || col == Col_DatLivr || col == Col_Prior;
}

bool colonneDate(int col)
{
    return col == Col_DebPrev || col == Col_FinPrev || col == Col_DatLivr;
}

} // namespace

QWidget *FPLAN::construireGrille()
{
    Frm_pla = new QFrame;
    Frm_pla->setObjectName(QStringLiteral("Frm_pla"));
    DBG_PLA = new grid::GridView(Frm_pla);
    DBG_PLA->setObjectName(QStringLiteral("DBG_PLA"));
    m_vue = std::make_unique<VueGrillePlan>(DBG_PLA, m_bases.stock, m_stock.Parametres.Par_NbrDec);
    DBG_PLA->setFitColumns(true);
    // Changed rows are written together when the cursor leaves a row: a direct need with
    // the dependent rows that took its priority or date.
    DBG_PLA->setAutoSave(false);
    CTL_LIBART = new QLabel(QStringLiteral("Libellé article:"), Frm_pla);
    CTL_LIBART->setObjectName(QStringLiteral("CTL_LIBART"));
    auto *layout = new QVBoxLayout(Frm_pla);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBG_PLA, 1);
    layout->addWidget(CTL_LIBART);
    return Frm_pla;
}

Aspect_Ligne FPLAN::aspectLigne(int row) const
{
    return m_vue->aspectLigne(row);
}

void FPLAN::connecterGrille()
{
    connect(DBG_PLA, &grid::GridView::change, this, [this](int c, int r) { celluleChangee(c, r); });
    connect(DBG_PLA, &grid::GridView::leaveCell, this,
            [this](int c, int r, int nc, int nr, bool *annule) { celluleQuittee(c, r, nc, nr, annule); });
    connect(DBG_PLA, &grid::GridView::keyDown, this, [this](int *touche, Qt::KeyboardModifiers) { toucheGrille(touche); });
    connect(DBG_PLA, &grid::GridView::click, this, [this](int c, int) {
        if (c != 0) {
            DBG_PLA->setEditMode(true);
            if (DBG_PLA->isBlockSelected())
                DBG_PLA->clearBlock();
        }
    });
    connect(DBG_PLA, &grid::GridView::editError, this, [this](int c, int r, int code) {
        if (colonneDate(c) && code == grid::editerr::InvalidValue) {
            ui::msg(TRAD(QStringLiteral("Date invalide")));
            // A planned start or end keeps the line's own date: the cursor waits in the
            // cell until the date is corrected or given up with Escape.
            if (c == Col_DatLivr)
                DBG_PLA->setText(c, r, {});
        } else if (c == Col_Qte && code == grid::editerr::InvalidValue) {
            ui::msg(Refus_Qte_Plan(DBG_PLA->column(Col_Qte).decimals));
        } else if (code > 100) {
            // A row the plan could not take (a full or read-only data base, another
            // station's change, lock or deletion): the planner is told what was not
            // written, wherever the writing was asked.
            ui::msg(DBG_PLA->lastErrorText(), ui::Icon::Warning);
        }
    });
    forms::Calendrier_F4(DBG_PLA);
    DBG_PLA->installEventFilter(this);
    DBG_PLA->viewport()->installEventFilter(this);
    DBG_PLA->verticalHeader()->viewport()->installEventFilter(this);
    // A cell editor is part of the grid: the focus coming back from it is no arrival, and
    // leaving it for another control of the window is leaving the grid, for a message box
    // or another window lending the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *apres) {
        if (apres && apres != DBG_PLA && DBG_PLA->isAncestorOf(apres)) {
            m_focusEditeur = true;
            return;
        }
        if (!m_focusEditeur || apres == DBG_PLA)
            return;
        m_focusEditeur = false;
        if (apres && apres->window() == window())
            focusGrille(QEvent::FocusOut);
        else
            Focus_Pretee = true;
    });
    connect(FRM1_ListeArti, &forms::ListeChoix::choisi, this, [this] {
        if (const auto article = stock::Article_Plan_Courant(*FRM1_ListeArti); article && DBG_PLA->activeRow() > 0)
            Init_Arti(*article, DBG_PLA->activeRow());
        FRM1_ListeArti->hide();
        DBG_PLA->setFocus();
    });
    connect(FRM1_ListeArti, &forms::ListeChoix::ferme, this, [this] { DBG_PLA->setFocus(); });
    connect(DBG_PLA->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { libelleArticle(); });
}

void FPLAN::libelleArticle()
{
    CTL_LIBART->clear();
    // Before the cursor is set in a list just bound, the grid stands on its first line.
    const int row = DBG_PLA->activeRow() > 0 ? DBG_PLA->activeRow() : DBG_PLA->grid()->rowCount() > 0 ? 1 : 0;
    if (row < 1)
        return;
    const QString code = DBG_PLA->text(Col_CodArt, row);
    if (code.isEmpty())
        return;
    try {
        const auto article = stock::Premier_Article_Plan(m_bases.stock, code);
        if (article && article->code.compare(code, Qt::CaseInsensitive) == 0)
            CTL_LIBART->setText(article->code + QStringLiteral(" : ") + article->libelle);
    } catch (const db::Error &) {
        // The label is a help only: it stays empty.
    }
}

void FPLAN::Montre_ListeArti(const QString &debut)
{
    FRM1_ListeArti->ouvrir();
    if (!debut.isEmpty())
        FRM1_ListeArti->positionner(debut);
}

void FPLAN::Init_Arti(const stock::Article_Plan &article, int r)
{
    grid::GridModel *m = DBG_PLA->grid();
    m->setText(Col_CodArt, r, article.code);
    m->setText(Col_VarNom, r, QStringLiteral("00"));
    m->setCell(Col_QteEco, r, article.qteEco);
    m->setText(Col_VarGam, r, QStringLiteral("00"));
    m->setCell(Col_AffNumlig, r, 0);
    if (m->text(Col_Niv, r).isEmpty())
        m->setCell(Col_Niv, r, 0);
    m->setCell(Col_Prior, r, r == 1 ? 1 : Priorite_Saisie(m->cell(Col_Prior, r - 1).toDouble()) + 1);
    m->setRowChanged(r, true);
    CTL_LIBART->setText(article.code + QStringLiteral(" : ") + article.libelle);
    for (QWidget *w : std::initializer_list<QWidget *>{Cmd_AddInduit, CHK_REGR_AFS, CHK_REGR_PRIOR})
        w->setEnabled(true);
}

void FPLAN::celluleChangee(int c, int r)
{
    grid::GridModel *m = DBG_PLA->grid();
    const auto niveau = [m](int row) { return m->cell(Col_Niv, row).toInt(); };
    try {
        switch (c) {
        case Col_CodArt: {
            const QString s = m->text(c, r).trimmed();
            if (s.isEmpty())
                break;
            const auto article = stock::Premier_Article_Plan(m_bases.stock, s);
            if (article && article->code == s) {
                Init_Arti(*article, r);
                break;
            }
            // Not an exact code: the planner picks in the article list.
            CTL_LIBART->clear();
            Montre_ListeArti(article ? article->code : s);
            return;
        }
        case Col_Numaff: {
            const QString t = m->text(c, r);
            if (m_etat.Chemins.Chemin_Commune.isEmpty() || t.isEmpty())
                break;
            if (!shell::Controle_NumAffaire(t)) {
                m->setText(Col_Orig, r, scheduling::Orig_Saisie_Sans_Affaire);
                break;
            }
            if (!requirements::Affaire_Existe(m_bases.commune, t)) {
                ui::msg(TRAD(QStringLiteral("Ce code affaire n'existe pas")));
                m->setText(c, r, QString());
                QMetaObject::invokeMethod(this, [this, c, r] { DBG_PLA->setActiveCell(c, r); }, Qt::QueuedConnection);
                return;
            }
            m->setText(Col_Orig, r, scheduling::Orig_Saisie_Affaire);
            break;
        }
        case Col_Prior: {
            const int p = Priorite_Saisie(m->cell(c, r).toDouble());
            for (int row : Lignes_Dependantes(r, niveau)) {
                m->setCell(Col_Prior, row, p);
                m->setRowChanged(row, true);
            }
            break;
        }
        case Col_DatLivr: {
            const QVariant date = m->cell(c, r);
            if (!date.isNull())
                Cmd_Simu->setEnabled(true);
            // Written with them: a copy left unmarked would be lost at the next refill.
            for (int row : Lignes_Dependantes(r, niveau)) {
                m->setCell(Col_DatLivr, row, date);
                m->setRowChanged(row, true);
            }
            break;
        }
        default:
            break;
        }
        m->setRowChanged(r, true);
    } catch (const std::exception &e) {
        ui::msg(QStringLiteral("(DBG_PLA change): ") + QString::fromUtf8(e.what()));
    }
}

void FPLAN::celluleQuittee(int c, int r, int nc, int nr, bool *annule)
{
    if (FRM1_ListeArti->isVisible() || FRM1_DET->isVisible())
        return;
    grid::GridModel *m = DBG_PLA->grid();
    if (colonneControlee(nc))
        Message_Ligne = false;
    const bool quitteLigne = r > 0 && nr != r;
    if (quitteLigne) {
        const Controle_Ligne controle = controleRangee(r);
        if (controle.col != 0) {
            const bool tenue = DBG_PLA->hasFocus() || DBG_PLA->isAncestorOf(QApplication::focusWidget());
            if (!Message_Ligne) {
                Message_Ligne = true;
                ui::msg(TRAD(controle.message));
            }
            *annule = true;
            QMetaObject::invokeMethod(
                this, [this, controle, r, tenue] { retourCelluleFautive(controle.col, r, tenue); },
                Qt::QueuedConnection);
            return;
        }
        if (nr > 0 && m->text(Col_CodArt, nr).isEmpty())
            CTL_LIBART->clear();
    }
    defautsCellule(c, r);
    Affaire_Quittee = m->text(Col_Numaff, r);
    Ligne_Quittee = r;
    m_vue->setSurlignage(Surlignage_Apres(m_vue->surlignage(), nc, nr > 0 ? m->text(Col_Numaff, nr) : QString()));
    if (quitteLigne && DBG_PLA->changeMade() && !DBG_PLA->writeChanges())
        *annule = true;
}

// The default of the empty cell (c, r) that the cursor leaves on a typed line; a blank row
// stays blank, so that it is never written.
void FPLAN::defautsCellule(int c, int r)
{
    grid::GridModel *m = DBG_PLA->grid();
    if (m->text(Col_CodArt, r).isEmpty() || !m->text(c, r).isEmpty())
        return;
    if (c == Col_Numaff) {
        m->setText(Col_Numaff, r, scheduling::Affaire_Aucune);
        m->setText(Col_Orig, r, scheduling::Orig_Saisie_Sans_Affaire);
        m->setRowChanged(r, true);
    } else if (c == Col_VarNom || c == Col_VarGam) {
        m->setText(c, r, QStringLiteral("00"));
        m->setRowChanged(r, true);
    }
}

// The row checks of the grid's row r, on the texts it shows.
Controle_Ligne FPLAN::controleRangee(int r) const
{
    const grid::GridModel *m = DBG_PLA->grid();
    return Controle_Ligne_Plan({m->text(Col_CodArt, r), m->text(Col_Numaff, r), m->text(Col_Qte, r),
                                m->text(Col_DatLivr, r), m->text(Col_Prior, r), m->cell(Col_Niv, r).toInt()});
}

// What is typed in the grid reaches the plan before the window closes and before a
// command reads the plan or fills the grid again (a refill would drop it unsaid): the
// cell's text is taken (a refused one stays in its cell) with the default of an empty
// cell, the row's checks run, told each time, and the changes still in the grid are
// written. False keeps the window open, or the command from running, on the faulty cell
// or with the writing's refusal told.
bool FPLAN::ecritSaisie()
{
    if (!DBG_PLA->grid()->bound())
        return true;
    if (!DBG_PLA->commitEditor())
        return false;
    grid::GridModel *m = DBG_PLA->grid();
    const int r = DBG_PLA->activeRow();
    if (r > 0)
        defautsCellule(DBG_PLA->activeCol(), r);
    if (!DBG_PLA->changeMade())
        return true;
    if (r > 0 && m->rowChanged(r)) {
        const Controle_Ligne controle = controleRangee(r);
        if (controle.col != 0) {
            Message_Ligne = true;
            ui::msg(TRAD(controle.message));
            retourCelluleFautive(controle.col, r, true);
            return false;
        }
    }
    // A refusal is told by the grid's error handler.
    return DBG_PLA->writeChanges();
}

// After a row check the cursor stands on the faulty cell and the keys go there, to
// open its editor as on any cell. A message box gave the focus back to the window only:
// the editor it left may be gone, and the window's first control would take the keys.
// The grid takes the focus back as a borrowed one, which is no arrival on the grid.
void FPLAN::retourCelluleFautive(int col, int r, bool tenue)
{
    if (DBG_PLA->activeCol() != col || DBG_PLA->activeRow() != r)
        DBG_PLA->setActiveCell(col, r);
    if (!tenue || DBG_PLA->editMode() || DBG_PLA->hasFocus())
        return;
    Focus_Pretee = true;
    DBG_PLA->setFocus(Qt::PopupFocusReason);
}

// A blank row at the end, pale yellow as every direct need.
void FPLAN::ajouteLigneVide()
{
    DBG_PLA->setMaxRows(DBG_PLA->grid()->rowCount() + 1);
}

// The grid offers a blank row for typing at its end when it gets the focus, and drops it
// when the focus leaves it still blank. The list is counted, not read: the row goes after
// the rows not read yet, and a last row not read is a stored line, which has its article.
// Reached by a click, the grid leaves its cursor to the click, on the cell under the
// pointer, and offers the blank row once the button is released: a row added at the end
// of a list scrolled to its end moves the rows up, and the press would land on another.
void FPLAN::focusGrille(QEvent::Type type, bool parLaSouris)
{
    if (!DBG_PLA->grid()->bound())
        return;
    grid::GridModel *m = DBG_PLA->grid();
    Ligne_Vide_Apres_Clic = false;
    try {
        if (type == QEvent::FocusIn) {
            if (Ignorer_Focus) {
                Ignorer_Focus = false;
                return;
            }
            if (parLaSouris) {
                Ligne_Vide_Apres_Clic = true;
                return;
            }
            if (const int n = offreLigneVide())
                DBG_PLA->setActiveCell(Col_CodArt, n);
            if (!Affaire_Quittee.isEmpty() && Ligne_Quittee > 1 && Ligne_Quittee <= m->rowCount())
                DBG_PLA->setActiveCell(Col_CodArt, Ligne_Quittee);
            return;
        }
        m->countRows();
        const int n = m->rowCount();
        if (FRM1_DET->isVisible())
            return;
        if (FRM1_ListeArti->isVisible()) {
            Ignorer_Focus = true;
            return;
        }
        if (n > 0 && m->isNewRow(n) && m->rowIsEmpty(n))
            DBG_PLA->setMaxRows(n - 1);
    } catch (const db::Error &e) {
        ui::msg((type == QEvent::FocusIn ? QStringLiteral("DBG_PLA GotFocus : ") : QStringLiteral("DBG_PLA LostFocus : "))
                + e.userMessage());
    }
}

// The blank row at the end, unless the last row is one already; its number, or 0.
int FPLAN::offreLigneVide()
{
    grid::GridModel *m = DBG_PLA->grid();
    m->countRows();
    const int n = m->rowCount();
    if (n > 0 && m->known(n) && m->text(Col_CodArt, n).isEmpty())
        return 0;
    ajouteLigneVide();
    return n + 1;
}

// The press that gave the grid the focus is over, its cell made active: the blank row
// comes now, after the view has taken the release as a click on that cell.
void FPLAN::clicTermine()
{
    if (!std::exchange(Ligne_Vide_Apres_Clic, false))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            try {
                if (DBG_PLA->grid()->bound())
                    offreLigneVide();
            } catch (const db::Error &e) {
                ui::msg(QStringLiteral("DBG_PLA GotFocus : ") + e.userMessage());
            }
        },
        Qt::QueuedConnection);
}

void FPLAN::toucheGrille(int *touche)
{
    const int row = DBG_PLA->activeRow(), col = DBG_PLA->activeCol();
    switch (*touche) {
    case keys::Enter:
        *touche = 0;
        if (col == Col_Prior) {
            DBG_PLA->grid()->countRows(); // the last row is known without reading the plan
            if (row == DBG_PLA->grid()->rowCount())
                ajouteLigneVide();
        } else if (col == Col_Qte)
            DBG_PLA->setActiveCell(Col_FinPrev, row);
        return;
    case keys::F4:
        if (col == Col_CodArt && row > 0)
            Montre_ListeArti(DBG_PLA->text(Col_CodArt, row).trimmed());
        return;
    case keys::Delete:
        if (!DBG_PLA->isBlockSelected())
            return;
        *touche = 0;
        try {
            // The line leaves the plan at once, in a unit of its own: refused, it stays in
            // the grid as in the plan, where a pending delete would hide it until a later
            // write, unsaid.
            DBG_PLA->setAutoSave(true);
            const auto differe = qScopeGuard([this] { DBG_PLA->setAutoSave(false); });
            DBG_PLA->deleteRow(row);
        } catch (const db::Error &e) {
            ui::msg(QStringLiteral("DBG_PLA KeyDown : ") + e.userMessage());
        }
        DBG_PLA->clearBlock();
        DBG_PLA->setEditMode(true);
        return;
    case keys::Insert:
        if (!DBG_PLA->isBlockSelected())
            return;
        DBG_PLA->setMaxRows(DBG_PLA->maxRows() + 1);
        DBG_PLA->insertRow(row);
        DBG_PLA->clearBlock();
        DBG_PLA->setActiveCell(Col_CodArt, row);
        return;
    default:
        return;
    }
}

} // namespace workbench
