// The order window's finished lots: the lots tab beside the component tab, its grid of the
// order's lots, read-only but while the closing panel is open, and the checks of the
// quantities typed there (lots_finis.h).

#include "orders/forfa.h"

#include "orders/lots_finis.h"
#include "orders/proposition_cloture.h"
#include "platform/gridformat.h"
#include "platform/gridview.h"
#include "platform/keycodes.h"
#include "platform/prompts.h"
#include "shell/traduction.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orders {

using namespace grid;
using shell::TRAD;

QWidget *FORFA::construireComposantsLots(QWidget *parent)
{
    SST_Composants = new QTabWidget(parent);
    SST_Composants->setObjectName(QStringLiteral("SST_Composants"));
    SST_Composants->addTab(construireMatieres(SST_Composants), QStringLiteral("Composants"));

    FRM_LOTS = new QFrame(SST_Composants);
    FRM_LOTS->setObjectName(QStringLiteral("FRM_LOTS"));
    DBG_FINIS = new GridView(FRM_LOTS);
    DBG_FINIS->setObjectName(QStringLiteral("DBG_FINIS"));
    const short dec = m_stock.contexte.Parametres.Par_NbrDec;
    Column numOF = textColumn(QStringLiteral("N° OF"), {}, 6);
    numOF.hidden = true;
    Column reprise = numberColumn(QStringLiteral("A ressortir"), {}, dec);
    reprise.hidden = true;
    // A lot and a take-back are booked as the stock keeps them: no more decimals typed
    // than shown.
    Column qte = numberColumn(QStringLiteral("Qté"), {}, dec);
    qte.exactDecimals = reprise.exactDecimals = true;
    DBG_FINIS->setColumns({numOF, textColumn(QStringLiteral("N° de lot"), {}, 15, 16), qte, reprise});
    // The lots are written by the closing, never by the grid itself.
    DBG_FINIS->setAutoSave(false);
    DBG_FINIS->setProtect(true);
    DBG_FINIS->setEditModePermanent(true);
    DBG_FINIS->setLock(-1, -1, true);
    auto *layout = new QVBoxLayout(FRM_LOTS);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(DBG_FINIS, 1);
    SST_Composants->addTab(FRM_LOTS, QStringLiteral("Lots fabriqués"));
    return SST_Composants;
}

bool FORFA::composantsValides(GridView *g)
{
    if (g->commitEditorOrHold())
        return true;
    // The grid may lie on the tab not shown: the focus reaches it only once it is.
    for (int i = 0; i < SST_Composants->count(); ++i)
        if (SST_Composants->widget(i)->isAncestorOf(g))
            SST_Composants->setCurrentIndex(i);
    if (QWidget *f = QApplication::focusWidget(); f != g && !g->isAncestorOf(f))
        g->setFocus();
    return false;
}

void FORFA::connecterLots()
{
    DBG_FINIS->installEventFilter(this);
    connect(DBG_FINIS, &GridView::editError, this, [this](int col, int, int code) {
        if ((col != col_lot::Qte && col != col_lot::ARessortir) || code != editerr::InvalidValue)
            return;
        // A quantity refused for its size alone is told its range, by its own name.
        const short dec = m_stock.contexte.Parametres.Par_NbrDec;
        if (beyondRange(DBG_FINIS->column(col), DBG_FINIS->editorText()))
            ui::msg(Refus_Limites_Cloture(col == col_lot::Qte ? Qte_Saisie_Cloture::Lot : Qte_Saisie_Cloture::A_Ressortir,
                                          dec));
        else
            ui::msg(Refus_Saisie_Cloture(dec));
    });
    connect(DBG_FINIS, &GridView::change, this, [this](int, int row) {
        DBG_FINIS->setText(col_lot::NumOF, row, CTX_OFA_NumOF->text());
        DBG_FINIS->grid()->setRowChanged(row, true);
        DBG_FINIS->setChangeMade(true);
    });
    connect(DBG_FINIS, &GridView::leaveCell, this,
            [this](int col, int row, int newCol, int, bool *cancel) { lotQuitte(col, row, newCol, cancel); });
    connect(DBG_FINIS, &GridView::keyDown, this, [this](int *keyCode, Qt::KeyboardModifiers) {
        if (!m_cloture) {
            *keyCode = 0;
            CTX_OFA_NumOF->setFocus();
            return;
        }
        if (*keyCode != keys::Enter)
            return;
        *keyCode = 0;
        // A quantity refused as typed waits in its cell: no lot follows it.
        if (!DBG_FINIS->commitEditor())
            return;
        GridModel *g = DBG_FINIS->grid();
        const int row = DBG_FINIS->activeRow();
        // A lot more for this closing, after the last one typed.
        if (row >= 1 && row == g->rowCount() && DBG_FINIS->activeCol() == col_lot::Qte
            && !g->text(col_lot::NumLot, row).trimmed().isEmpty() && valeurChamp(CTX_QteCloture) > 0) {
            DBG_FINIS->setMaxRows(row + 1);
            DBG_FINIS->setLock(-1, row + 1, false);
            m_idsLots.append(0);
        }
    });
}

bool FORFA::filtreLots(QObject *objet, QEvent *event)
{
    if (objet != DBG_FINIS || event->type() != QEvent::FocusIn)
        return false;
    if (!m_cloture) {
        QTimer::singleShot(0, CTX_OFA_NumOF, [this] { CTX_OFA_NumOF->setFocus(); });
        return false;
    }
    if (DBG_FINIS->grid()->rowCount() == 0) {
        DBG_FINIS->setMaxRows(1);
        DBG_FINIS->setLock(-1, 1, false);
        m_idsLots = {0};
    }
    return false;
}

void FORFA::chargeLots(const QString &numOF)
{
    montreLots(numOF.isEmpty() ? QList<Lot_Fini>() : Lots_Finis_OF(bases().plan, numOF), false);
    DBG_FINIS->setLock(-1, -1, true);
}

void FORFA::montreLots(const QList<Lot_Fini> &lots, bool colonneReprise)
{
    GridModel *g = DBG_FINIS->grid();
    DBG_FINIS->setMaxRows(0);
    DBG_FINIS->setMaxRows(int(lots.size()));
    DBG_FINIS->setLock(-1, -1, true);
    m_idsLots.clear();
    for (int r = 1; r <= lots.size(); ++r) {
        const Lot_Fini &l = lots.at(r - 1);
        m_idsLots << l.id;
        // The row of the lot to come shows empty.
        if (l.id != 0 || !l.numLot.isEmpty()) {
            g->setText(col_lot::NumOF, r, CTX_OFA_NumOF->text());
            g->setText(col_lot::NumLot, r, l.numLot);
            g->setCell(col_lot::Qte, r, l.qte);
        }
        if (colonneReprise)
            g->setCell(col_lot::ARessortir, r, l.aRessortir);
        if (!l.verrouille) {
            DBG_FINIS->setLock(col_lot::NumLot, r, false);
            DBG_FINIS->setLock(col_lot::Qte, r, false);
        }
        g->setRowChanged(r, false);
    }
    if (colonneReprise) {
        DBG_FINIS->setColWidth(col_lot::ARessortir, DBG_FINIS->colWidth(col_lot::Qte));
        DBG_FINIS->setLock(col_lot::ARessortir, -1, false);
    }
    DBG_FINIS->setColHidden(col_lot::ARessortir, !colonneReprise);
    DBG_FINIS->setChangeMade(false);
}

QList<Lot_Fini> FORFA::lotsGrille() const
{
    QList<Lot_Fini> lots;
    GridModel *g = DBG_FINIS->grid();
    for (int r = 1; r <= g->rowCount(); ++r) {
        Lot_Fini l;
        l.id = m_idsLots.value(r - 1);
        l.numLot = g->text(col_lot::NumLot, r).trimmed();
        l.qte = g->cell(col_lot::Qte, r).toDouble();
        l.aRessortir = g->cell(col_lot::ARessortir, r).toDouble();
        l.verrouille = g->lock(col_lot::Qte, r);
        lots << l;
    }
    return lots;
}

void FORFA::lotQuitte(int col, int row, int newCol, bool *cancel)
{
    if (!m_cloture || row < 1)
        return;
    if (newCol == col_lot::Qte || newCol == col_lot::ARessortir)
        Doublon_Signale = false;
    const QList<Lot_Fini> lots = lotsGrille();
    const double produit = valeurChamp(CTX_OFA_QteReel);
    const double q = valeurChamp(CTX_QteCloture);
    GridModel *g = DBG_FINIS->grid();
    const auto refus = [&](const QString &message) {
        Doublon_Signale = true;
        ui::msg(TRAD(message));
        g->setCell(col, row, 0.0);
        DBG_FINIS->setFocus();
        *cancel = true;
    };
    // A lot of a closing of 0 or more, or a take-back, below 0 would enter against the
    // closing's sign.
    const bool nouveauLot = col == col_lot::Qte && !g->lock(col_lot::Qte, row) && q >= 0;
    if ((nouveauLot || col == col_lot::ARessortir) && g->cell(col, row).toDouble() < 0) {
        refus(Msg_Qte_Lot);
        return;
    }
    if (col == col_lot::Qte) {
        if (!g->lock(col_lot::Qte, row) && !Doublon_Signale && Cumul_Lots_Depasse(lots, produit, q))
            refus(Msg_Cumul_Lots);
    } else if (col == col_lot::ARessortir) {
        if (Reprise_Depasse_Lot(lots.at(row - 1))) {
            ui::prompts().beep();
            g->setCell(col, row, 0.0);
            *cancel = true;
        } else if (!Doublon_Signale && Cumul_Reprises_Depasse(lots, q)) {
            refus(Msg_Cumul_Reprises);
        }
    }
}

} // namespace orders
