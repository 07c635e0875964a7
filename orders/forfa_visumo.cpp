// The order window's labour detail: a panel over the record tab whose grid shows, per work
// section, the routing's time beside the hours booked for the order.

#include "orders/forfa.h"

#include "orders/visu_mo.h"
#include "platform/gridformat.h"
#include "platform/gridview.h"
#include "platform/keycodes.h"
#include "platform/prompts.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orders {

using namespace grid;

namespace {

constexpr int Col_Libelle = 1, Col_Gamme = 2, Col_Releve = 3, Col_Section = 4;

} // namespace

QWidget *FORFA::construireVisuMO(QWidget *page)
{
    FRM_VisuMO = new QFrame(page);
    FRM_VisuMO->setObjectName(QStringLiteral("FRM_VisuMO"));
    FRM_VisuMO->setFrameShape(QFrame::Box);
    FRM_VisuMO->setAutoFillBackground(true);
    DBG_VisuMO = new GridView(FRM_VisuMO);
    DBG_VisuMO->setObjectName(QStringLiteral("DBG_VisuMO"));
    Column section = textColumn(QString(), {}, 0, 4);
    section.hidden = true;
    DBG_VisuMO->setColumns({textColumn(QStringLiteral("Section"), {}, 0, 24),
                            floatColumn(QStringLiteral("Temps gamme"), {}, 2, 12),
                            floatColumn(QStringLiteral("Temps relevé"), {}, 2, 12), section});
    DBG_VisuMO->setProtect(true);
    DBG_VisuMO->setLock(-1, -1, true);
    DBG_VisuMO->setAutoSave(false);
    connect(DBG_VisuMO, &GridView::keyDown, this, [this](int *keyCode, Qt::KeyboardModifiers) {
        if (*keyCode == keys::Escape) {
            *keyCode = 0;
            Ferme_VisuMO();
        }
    });
    CMD_FermerVisuMO = new QPushButton(QStringLiteral("Fermer"), FRM_VisuMO);
    CMD_FermerVisuMO->setObjectName(QStringLiteral("CMD_FermerVisuMO"));
    CMD_FermerVisuMO->setToolTip(QStringLiteral("Fermer la fenêtre"));
    CMD_FermerVisuMO->setAutoDefault(false);
    connect(CMD_FermerVisuMO, &QPushButton::clicked, this, [this] { Ferme_VisuMO(); });
    auto *layout = new QVBoxLayout(FRM_VisuMO);
    layout->addWidget(new QLabel(QStringLiteral("Détail main d'oeuvre"), FRM_VisuMO));
    layout->addWidget(DBG_VisuMO, 1);
    layout->addWidget(CMD_FermerVisuMO, 0, Qt::AlignRight);
    FRM_VisuMO->hide();
    return FRM_VisuMO;
}

void FORFA::Detail_MO()
{
    DBG_VisuMO->setMaxRows(0);
    QList<Ligne_VisuMO> lignes;
    try {
        lignes = Detail_Main_Oeuvre(bases().plan, CTX_OFA_NumOF->text(), CTX_OFA_CodArt->text(),
                                    CTX_OFA_VarGam->text(), CTX_OFA_Qte->text());
    } catch (const db::Error &e) {
        // The window stays as it was, the panel closed.
        ui::msg(QStringLiteral("Cmd_DetMDO : ") + e.userMessage());
        return;
    }
    GridModel *g = DBG_VisuMO->grid();
    // A time is held as shown, with its two decimals, so that a copy of the cell gives
    // what the user reads.
    const auto temps = [g](int col, int r, double heures) {
        g->setText(col, r, displayText(g->column(col), heures));
    };
    DBG_VisuMO->setMaxRows(int(lignes.size()));
    for (int r = 1; r <= lignes.size(); ++r) {
        const Ligne_VisuMO &l = lignes.at(r - 1);
        g->setCell(Col_Libelle, r, l.libelle);
        if (l.tempsGamme)
            temps(Col_Gamme, r, *l.tempsGamme);
        if (l.tempsReleve)
            temps(Col_Releve, r, *l.tempsReleve);
        g->setCell(Col_Section, r, l.codSec);
    }
    DBG_VisuMO->setChangeMade(false);
    // Wide enough for its three columns whatever the font: no sideways scrolling.
    const QMargins marges = FRM_VisuMO->layout()->contentsMargins();
    const int largeur = DBG_VisuMO->verticalHeader()->sizeHint().width() + DBG_VisuMO->horizontalHeader()->length()
                        + 2 * DBG_VisuMO->frameWidth() + DBG_VisuMO->verticalScrollBar()->sizeHint().width()
                        + marges.left() + marges.right();
    FRM_VisuMO->resize(qMax(FRM_VisuMO->width(), largeur), FRM_VisuMO->height());
    FRM_VisuMO->show();
    FRM_VisuMO->raise();
    DBG_VisuMO->setFocus();
}

void FORFA::Ferme_VisuMO()
{
    FRM_VisuMO->lower();
    FRM_VisuMO->hide();
}

} // namespace orders
