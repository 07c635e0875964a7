// The plan grid DBG_PLA: its columns and cell settings, the look of each row drawn from
// its cells and its article (nothing is stored per cell, so a long plan costs only the
// rows on screen), the rules of typing, leaving a row and the keys. Changed rows are
// written together, in one transaction, when the cursor leaves a row.

#include "workbench/fplan.h"
#include "workbench/listearticlesplan.h"

#include "forms/f_calendar.h"
#include "platform/griddelegate.h"
#include "platform/gridview.h"
#include "platform/keycodes.h"
#include "platform/prompts.h"
#include "shell/etat.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "stock/article.h"
#include "stock/ouvre_stock.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace workbench {

using namespace col_pla;
using shell::TRAD;

namespace {

// Paints each cell with the colours its row computes and refuses the priority of a
// dependent row, which follows its direct need.
class DelegueGrillePlan : public grid::GridDelegate {
public:
    DelegueGrillePlan(grid::GridView *vue, const FPLAN *fenetre) : grid::GridDelegate(vue), m_vue(vue), m_fenetre(fenetre) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int col = index.column() + 1, row = index.row() + 1;
        const Aspect_Ligne aspect = m_fenetre->aspectLigne(row);
        QStyleOptionViewItem opt = option;
        const QColor fond = Fond_Cellule(aspect, col, m_vue->text(Col_Numaff, row), m_fenetre->surlignage());
        if (fond.isValid() && !(option.state & QStyle::State_Selected))
            painter->fillRect(option.rect, fond);
        const QColor texte = col == Col_Detail ? aspect.texteDetail : col == Col_DatLivr ? aspect.texteDatLivr : QColor();
        if (texte.isValid())
            opt.palette.setColor(QPalette::Text, texte);
        grid::GridDelegate::paint(painter, opt, index);
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() + 1 == Col_Prior && m_fenetre->aspectLigne(index.row() + 1).prioriteVerrouillee)
            return nullptr;
        return grid::GridDelegate::createEditor(parent, option, index);
    }

private:
    grid::GridView *m_vue;
    const FPLAN *m_fenetre;
};

bool colonneControlee(int col)
{
    return col == Col_Numaff || col == Col_Qte || col == Col_DatLivr || col == Col_Prior;
}

} // namespace

QWidget *FPLAN::construireGrille()
{
    Frm_pla = new QFrame;
    Frm_pla->setObjectName(QStringLiteral("Frm_pla"));
    DBG_PLA = new grid::GridView(Frm_pla);
    DBG_PLA->setObjectName(QStringLiteral("DBG_PLA"));
    const int decimales = stock::Stock.Par_NbrDec;
    grid::Column qte = grid::floatColumn(QStringLiteral("Quantité"), QStringLiteral("TPLA_Qte"), decimales, 9);
    qte.min = -99999999;
    qte.max = 99999999;
    grid::Column qteEco = grid::floatColumn(QStringLiteral("Qté éco."), QStringLiteral("TPLA_QteEco"), decimales, 8);
    // The delay is shown whole; the cell keeps the stored days so that writing the row
    // back does not round them.
    grid::Column delai = grid::floatColumn(QStringLiteral("Délai mat"), QStringLiteral("TPLA_DelaiComp"), 0, 6);
    grid::Column prior = grid::integerColumn(QStringLiteral("Pr."), QStringLiteral("TPLA_PRIOR"), 5);
    prior.min = -99999999;
    grid::Column compteur = grid::integerColumn({}, QStringLiteral("TPLA_COMPTEUR"));
    grid::Column affNumlig = grid::integerColumn(QStringLiteral("P"), QStringLiteral("TPLA_AffNumlig"));
    grid::Column orig = grid::textColumn({}, QStringLiteral("TPLA_ORIG"), 1);
    for (grid::Column *c : {&affNumlig, &compteur, &orig})
        c->hidden = true;
    DBG_PLA->setColumns({grid::textColumn(QStringLiteral("Article (F4)"), QStringLiteral("TPLA_CodArt"), 20, 16),
                         grid::textColumn(QStringLiteral("V.Nom."), QStringLiteral("TPLA_VarNom"), 2, 5),
                         grid::textColumn(QStringLiteral("V.Gam."), QStringLiteral("TPLA_VarGam"), 2, 5),
                         grid::textColumn(QStringLiteral("Affaire"), QStringLiteral("TPLA_Numaff"), 5, 7),
                         qte, qteEco, delai,
                         grid::dateColumn(QStringLiteral("Déb. fab."), QStringLiteral("TPLA_DebPrev")),
                         grid::dateColumn(QStringLiteral("Fin fab."), QStringLiteral("TPLA_FinPrev")),
                         grid::dateColumn(QStringLiteral("A livrer le"), QStringLiteral("TPLA_DatLivr")),
                         grid::integerColumn(QStringLiteral("Ni"), QStringLiteral("TPLA_Niv"), 3),
                         prior,
                         grid::textColumn(QStringLiteral("?"), {}, 1, 2),
                         affNumlig, compteur, orig});
    DBG_PLA->setFitColumns(true);
    DBG_PLA->setProtect(true);
    for (int col : {Col_QteEco, Col_DelaiComp, Col_Niv})
        DBG_PLA->setLock(col, -1, true);
    // Changed rows are written together when the cursor leaves a row: a direct need with
    // the dependent rows that took its priority or date.
    DBG_PLA->setAutoSave(false);
    DBG_PLA->setItemDelegate(new DelegueGrillePlan(DBG_PLA, this));
    CTL_LIBART = new QLabel(QStringLiteral("Libellé article:"), Frm_pla);
    CTL_LIBART->setObjectName(QStringLiteral("CTL_LIBART"));
    auto *layout = new QVBoxLayout(Frm_pla);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBG_PLA, 1);
    layout->addWidget(CTL_LIBART);
    return Frm_pla;
}

bool FPLAN::articleSansOF(const QString &code) const
{
    if (code.isEmpty())
        return false;
    auto trouve = m_sansOF.constFind(code);
    if (trouve != m_sansOF.cend())
        return *trouve;
    bool sansOF = false;
    try {
        const auto regles = stock::Cherche_Regles_Article(shell::Bases.Base_Stock, code);
        sansOF = regles && regles->pasdOF;
    } catch (const db::Error &) {
        // An article that cannot be read is drawn as an ordinary one.
    }
    m_sansOF.insert(code, sansOF);
    return sansOF;
}

Aspect_Ligne FPLAN::aspectLigne(int row) const
{
    const grid::GridModel *m = DBG_PLA->grid();
    Etat_Ligne l;
    l.niv = m->cell(Col_Niv, row).toInt();
    l.dates.datLivr = m->cell(Col_DatLivr, row).toDate();
    l.dates.debPrev = m->cell(Col_DebPrev, row).toDate();
    l.dates.finPrev = m->cell(Col_FinPrev, row).toDate();
    l.dates.delaiComp = m->cell(Col_DelaiComp, row).toDouble();
    l.dates.qte = m->cell(Col_Qte, row).toDouble();
    l.pasdOF = articleSansOF(m->text(Col_CodArt, row).trimmed());
    return Aspect_Ligne_Plan(l, QDate::currentDate());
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
        if (c == Col_DatLivr && code == grid::editerr::InvalidValue) {
            ui::msg(TRAD(QStringLiteral("Date invalide")));
            DBG_PLA->setText(c, r, {});
        }
    });
    forms::Calendrier_F4(DBG_PLA);
    connect(FRM1_ListeArti, &forms::ListeChoix::choisi, this, [this] {
        if (const auto article = FRM1_ListeArti->articleCourant(); article && DBG_PLA->activeRow() > 0)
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
    const int row = DBG_PLA->activeRow();
    if (row < 1)
        return;
    const QString code = DBG_PLA->text(Col_CodArt, row);
    if (code.isEmpty())
        return;
    try {
        const auto article = stock::Premier_Article_Plan(shell::Bases.Base_Stock, code);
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
            const auto article = stock::Premier_Article_Plan(shell::Bases.Base_Stock, s);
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
            if (shell::Chemins.Chemin_Commune.isEmpty() || t.isEmpty())
                break;
            if (!shell::Controle_NumAffaire(t)) {
                m->setText(Col_Orig, r, scheduling::Orig_Saisie_Sans_Affaire);
                break;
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
        const Controle_Ligne controle = Controle_Ligne_Plan({m->text(Col_CodArt, r), m->text(Col_Numaff, r),
                                                             m->text(Col_Qte, r), m->text(Col_DatLivr, r),
                                                             m->text(Col_Prior, r), m->cell(Col_Niv, r).toInt()});
        if (controle.col != 0) {
            if (!Message_Ligne) {
                Message_Ligne = true;
                ui::msg(TRAD(controle.message));
            }
            *annule = true;
            if (controle.col != c)
                QMetaObject::invokeMethod(this, [this, controle, r] { DBG_PLA->setActiveCell(controle.col, r); },
                                          Qt::QueuedConnection);
            return;
        }
        if (nr > 0 && m->text(Col_CodArt, nr).isEmpty())
            CTL_LIBART->clear();
    }
    // Defaults of a typed line; a blank row stays blank, so that it is never written.
    if (!m->text(Col_CodArt, r).isEmpty()) {
        if (c == Col_Numaff && m->text(c, r).isEmpty()) {
            m->setText(Col_Numaff, r, scheduling::Affaire_Aucune);
            m->setText(Col_Orig, r, scheduling::Orig_Saisie_Sans_Affaire);
            m->setRowChanged(r, true);
        } else if ((c == Col_VarNom || c == Col_VarGam) && m->text(c, r).isEmpty()) {
            m->setText(c, r, QStringLiteral("00"));
            m->setRowChanged(r, true);
        }
    }
    Affaire_Quittee = m->text(Col_Numaff, r);
    Ligne_Quittee = r;
    m_surlignage = Surlignage_Apres(m_surlignage, nc, nr > 0 ? m->text(Col_Numaff, nr) : QString());
    DBG_PLA->viewport()->update();
    if (quitteLigne && DBG_PLA->changeMade() && !DBG_PLA->writeChanges())
        *annule = true;
}

void FPLAN::toucheGrille(int *touche)
{
    const int row = DBG_PLA->activeRow(), col = DBG_PLA->activeCol();
    switch (*touche) {
    case keys::Enter:
        *touche = 0;
        if (col == Col_Prior && row == DBG_PLA->maxRows())
            DBG_PLA->setMaxRows(row + 1); // a blank row, pale yellow as every direct need
        else if (col == Col_Qte)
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
            DBG_PLA->deleteRow(row);
            DBG_PLA->writeChanges();
        } catch (const db::Error &e) {
            ui::msg(QStringLiteral("DBG_PLA KeyDown : ") + e.description());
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
