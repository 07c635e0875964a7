// The order window's multiple closing: a frame of the list tab with every order not
// closed in full, a tick per order, and the closing of the ticked ones in one run
// (cloture_multiple.h).

#include "orders/forfa.h"

#include "forms/controles.h"
#include "orders/cloture_multiple.h"
#include "orders/ordre.h"
#include "platform/gridview.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "shell/traduction.h"
#include "users/droits.h"

#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace orders {

using namespace grid;

namespace {

// Columns count from 1 and the hidden one counts too: with Var. GAM. fourth, the tick comes
// eighth. Adding or moving a column in construireClotureMultiple means changing this number.
constexpr int Colonne_Selection = 8;
const QColor Couleur_Cochee(255, 255, 0);

} // namespace

// Builds the frame hidden, with its grid and two buttons; Cloture_Mult fills and shows it. The
// decimals of the quantity column are read from m_stock at this point, so a later change of that
// setting does not reach the column.
QWidget *FORFA::construireClotureMultiple(QWidget *parent)
{
    FRM_Cloture_Mult = new QFrame(parent);
    FRM_Cloture_Mult->setObjectName(QStringLiteral("FRM_Cloture_Mult"));
    FRM_Cloture_Mult->setFrameShape(QFrame::Box);
    auto *titre = forms::Etiquette(FRM_Cloture_Mult, {}, QStringLiteral("Clôture multiple"));
    titre->setStyleSheet(QStringLiteral("font-weight: bold"));
    DBG_OF_NonClot = new GridView(FRM_Cloture_Mult);
    DBG_OF_NonClot->setObjectName(QStringLiteral("DBG_OF_NonClot"));
    Column varGam = textColumn(QStringLiteral("Var. GAM."), QStringLiteral("TOFA_VarGam"), 2, 6);
    varGam.hidden = true;
    // Cloture_Mult_OK reads the order number in column 1 and paints columns 1 to 6, so their order
    // matters. The tick column is the one without a field name.
    DBG_OF_NonClot->setColumns(
        {textColumn(QStringLiteral("N° d'OF"), QStringLiteral("TOFA_NumOF"), 6, 8),
         dateColumn(QStringLiteral("Date"), QStringLiteral("TOFA_Date")),
         textColumn(QStringLiteral("Code article"), QStringLiteral("TOFA_CodArt"), 20, 16), varGam,
         floatColumn(QStringLiteral("Qte"), QStringLiteral("TOFA_Qte"), m_stock.contexte.Parametres.Par_NbrDec, 9),
         textColumn(QStringLiteral("Imputation"), QStringLiteral("TOFA_IMPUT"), 15, 12),
         textColumn(QStringLiteral("Etat"), QStringLiteral("TOFA_EtatCloture"), 1, 5),
         checkColumn(QStringLiteral("Sél."))});
    DBG_OF_NonClot->setAutoSave(false);
    DBG_OF_NonClot->setProtect(true);
    DBG_OF_NonClot->setMinimumHeight(160);
    CMD_Cloture_Mult_OK =
        forms::Bouton(FRM_Cloture_Mult, QStringLiteral("CMD_Cloture_Mult_OK"), QStringLiteral("Clôturer la sélection"));
    CMD_Cloture_Mult_Annul =
        forms::Bouton(FRM_Cloture_Mult, QStringLiteral("CMD_Cloture_Mult_Annul"), QStringLiteral("Annuler"));
    auto *boutons = new QHBoxLayout;
    boutons->addWidget(titre);
    boutons->addStretch(1);
    boutons->addWidget(CMD_Cloture_Mult_OK);
    boutons->addWidget(CMD_Cloture_Mult_Annul);
    auto *layout = new QVBoxLayout(FRM_Cloture_Mult);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(boutons);
    layout->addWidget(DBG_OF_NonClot, 1);
    FRM_Cloture_Mult->hide();
    return FRM_Cloture_Mult;
}

// Needs the controls of both the button bar and the frame. The right to write sets the button's
// state here, and Cloture_Mult checks it again at the click.
void FORFA::connecterClotureMultiple()
{
    CMD_Cloture_Mult->setEnabled(users::Ecriture_Permise(Niveau_Droits));
    connect(CMD_Cloture_Mult, &QPushButton::clicked, this, [this] { Cloture_Mult(); });
    connect(CMD_Cloture_Mult_OK, &QPushButton::clicked, this, [this] { Cloture_Mult_OK(); });
    connect(CMD_Cloture_Mult_Annul, &QPushButton::clicked, this, [this] { Cloture_Mult_Annul(); });
    // A tick is a choice, never a change waiting to be saved.
    connect(DBG_OF_NonClot->grid(), &GridModel::changeMadeChanged, this, [this](bool fait) {
        // Reacts to true alone, so the reset made here does not set off another one.
        if (fait)
            DBG_OF_NonClot->setChangeMade(false);
    });
    // The mark of the row is separate from the grid's own change flag and has to be cleared as
    // well.
    connect(DBG_OF_NonClot, &GridView::change, this,
            [this](int, int row) { DBG_OF_NonClot->grid()->setRowChanged(row, false); });
}

// Runs the query again at each opening, so the list is fresh and ticks left from an earlier
// opening are dropped. With no order to close, the frame is hidden and the focus returns to the
// list without a message.
void FORFA::Cloture_Mult()
{
    if (!users::Controle_Ecriture(Niveau_Droits))
        return;
    try {
        DBG_OF_NonClot->bind(std::make_shared<RecordSource>(bases().plan, Requete_OF_Non_Clotures));
        // Loads the rows to the end, so that rowCount covers the whole list for the test below and
        // for the loops of Cloture_Mult_OK.
        DBG_OF_NonClot->grid()->fetchAll();
        if (DBG_OF_NonClot->grid()->rowCount() == 0) {
            FRM_Cloture_Mult->hide();
            DBG_Liste->setFocus();
            return;
        }
        // Everything is locked first and the tick column opened afterwards; the reverse order
        // would lock the ticks.
        DBG_OF_NonClot->setLock(-1, -1, true);
        DBG_OF_NonClot->setLock(Colonne_Selection, -1, false);
        DBG_OF_NonClot->setChangeMade(false);
        FRM_Cloture_Mult->show();
        FRM_Cloture_Mult->raise();
        DBG_OF_NonClot->setFocus();
        DBG_OF_NonClot->setActiveCell(Colonne_Selection, 1);
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("Clôture multiple: ") + e.userMessage());
    }
}

// Collects the ticked orders, has them closed in one run and shows the progress on the rows. The
// frame closes only if the run was really asked for.
void FORFA::Cloture_Mult_OK()
{
    // Tests whether the frame is hidden within the window, whatever the state of the window
    // itself.
    if (!FRM_Cloture_Mult->isVisibleTo(this))
        return;
    // A tick still held by the cell editor must reach its cell before the loop reads it.
    DBG_OF_NonClot->commitEditor();
    GridModel *g = DBG_OF_NonClot->grid();
    QStringList coches;
    // Paints columns 1 to 6 and leaves the state and the tick, 7 and 8, as they are.
    const auto peindre = [g](int row, bool cochee) {
        for (int c = 1; c <= 6; ++c)
            g->setBackColor(c, row, cochee ? Couleur_Cochee : QColor(Qt::white));
    };
    for (int r = 1; r <= g->rowCount(); ++r) {
        const bool cochee = g->cell(Colonne_Selection, r).toBool();
        peindre(r, cochee);
        // Trimmed here as in the comparison of the callback below, otherwise the row of an order
        // would not be found.
        if (cochee)
            coches << g->text(1, r).trimmed();
    }
    // The count shows once the question is answered, and goes before the end message.
    std::optional<ui::Progress> avancement;
    // Today's date and the site of the displayed order apply to the whole run, not a date or site
    // per order.
    const Bilan_Cloture_Multiple b =
        Cloture_Multiple(bases(), coches, ordreAffiche().site, QDate::currentDate(), [&](int rang) {
            // Ranks count from 0. With three orders ticked, 0, 1 and 2 point to an order, while 3
            // is past the list and takes the progress away.
            if (rang >= coches.size()) {
                avancement.reset();
                return;
            }
            if (!avancement)
                avancement.emplace(shell::TRAD("Clôture des OF : %1 sur %2"), coches.size(), false, this);
            avancement->step(rang);
            // The order about to be closed is no longer shown as waiting.
            for (int r = 1; r <= g->rowCount(); ++r)
                if (g->text(1, r).trimmed() == coches.at(rang))
                    peindre(r, false);
        });
    // Clears the colour left on rows the run did not reach. The ticks themselves stay, so after a
    // refusal the choice is still there.
    for (int r = 1; r <= g->rowCount(); ++r)
        peindre(r, false);
    if (!b.demandee) {
        // Nothing ticked, or not confirmed: the frame stays open.
        DBG_OF_NonClot->setFocus();
        return;
    }
    // An error while refreshing the list is shown, and the frame is closed all the same, since the
    // run has taken place.
    try {
        repositionne(numeroCourant());
    } catch (const db::Error &e) {
        ui::msg(e.userMessage());
    }
    Cloture_Mult_Annul();
}

// Also ends a completed run. The ticks are not cleared here; the next opening binds a new list.
void FORFA::Cloture_Mult_Annul()
{
    FRM_Cloture_Mult->hide();
    DBG_Liste->setFocus();
}

} // namespace orders
