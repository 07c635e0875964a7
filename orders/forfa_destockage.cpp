// The order window's issue preparation mode: the materials grid proposes in its working
// column what each line still has to issue, the user corrects it and confirms, and every
// line is saved with its issue in one go.

#include "orders/forfa.h"

#include "orders/destockage.h"
#include "platform/gridview.h"
#include "platform/prompts.h"
#include "shell/procs_fenetres.h"
#include "shell/traduction.h"

#include <QFrame>
#include <QPushButton>

namespace orders {

void FORFA::Destocker()
{
    if (m_destockage || m_cloture || !Cmd_Destocker->isEnabled())
        return;
    // A needed quantity refused as typed waits in its cell: the mode would lock it with
    // the text dropped.
    if (!composantsValides(DBG_MATS))
        return;
    // Its confirmation shows the order again as stored: what was typed and not saved would
    // go unseen.
    if (saisieEnAttente())
        return;
    QList<Proposition_Destockage> propositions;
    try {
        propositions = Propose_Destockage(bases().stock, lignesMatiere());
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("(Déstocker): ") + e.userMessage());
        return;
    }
    m_destockage = true;
    // What an earlier issue or closing noted is not this one's.
    m_travailLignes.clear();
    m_eteintsDestockage.clear();
    for (QPushButton *b : {Cmd_ADD, Cmd_Delete, Cmd_Update, CMD_REFRESH, Cmd_Destocker, Cmd_AjoutComp, CMD_Cloturer})
        if (b->isEnabled()) {
            b->setEnabled(false);
            m_eteintsDestockage << b;
        }
    etatImpression();
    Cmd_OKDestock->show();
    Cmd_AnnuleDestock->show();
    Cmd_Destocker->hide();
    couleursCadreMatieres(QColor(0, 128, 128), Qt::yellow);

    DBG_MATS->setFocus();
    DBG_MATS->setLock(col_mat::Qte, -1, true);
    for (int c : {col_mat::QteRes, col_mat::QteCons, col_mat::QteOut})
        DBG_MATS->setColHidden(c, true);
    DBG_MATS->setColWidth(col_mat::Releve, DBG_MATS->colWidth(col_mat::Qte));
    DBG_MATS->grid()->setHeaderText(col_mat::Releve, shell::TRAD("A déstocker"));
    DBG_MATS->setColHidden(col_mat::Releve, false);
    DBG_MATS->setLock(col_mat::Releve, -1, false);
    grid::GridModel *g = DBG_MATS->grid();
    for (int r = 1; r <= propositions.size(); ++r) {
        const Proposition_Destockage &p = propositions.at(r - 1);
        g->setCell(col_mat::QteTheo, r, g->cell(col_mat::Qte, r));
        g->setCell(col_mat::Releve, r, p.aDestocker);
        if (p.verrouillee)
            g->setLock(col_mat::Releve, r, true);
    }
    if (g->rowCount() > 0)
        DBG_MATS->setActiveCell(col_mat::Releve, 1);
    Cmd_AjoutComp->hide();
    Cmd_RAZReleve->show();
}

void FORFA::OK_Destock()
{
    if (!m_destockage)
        return;
    // A quantity refused as typed waits in its cell to be corrected or given up: the
    // issue would book the one the cell held before.
    if (!composantsValides(DBG_MATS))
        return;
    QList<double> aDestocker;
    for (int r = 1; r <= DBG_MATS->grid()->rowCount(); ++r)
        aDestocker << DBG_MATS->grid()->cell(col_mat::Releve, r).toDouble();
    const Destockage d = Effectue_Destockage(bases(), ordreAffiche(), lignesMatiere(), aDestocker);
    // Not confirmed: the quantities typed and the mode stay.
    if (d.issue == Issue_Destockage::Annulee)
        return;
    // Booked, in part or not at all: the order is shown as the stock now says.
    Annule_Destock();
    try {
        Affiche_OF();
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("(Déstocker): ") + e.userMessage());
    }
}

void FORFA::Annule_Destock()
{
    if (!m_destockage)
        return;
    m_destockage = false;
    Cmd_Destocker->show();
    Cmd_OKDestock->hide();
    Cmd_AnnuleDestock->hide();
    for (QPushButton *b : std::as_const(m_eteintsDestockage))
        b->setEnabled(true);
    m_eteintsDestockage.clear();
    etatImpression();
    couleursCadreMatieres(QColor(192, 192, 192), QColor(0, 0, 128));

    grid::GridModel *g = DBG_MATS->grid();
    DBG_MATS->setColHidden(col_mat::Releve, true);
    for (int r = 1; r <= g->rowCount(); ++r) {
        g->setCell(col_mat::Releve, r, 0.0);
        g->setRowChanged(r, false);
    }
    DBG_MATS->setChangeMade(false);
    DBG_MATS->setLock(col_mat::Releve, -1, true);
    DBG_MATS->setLock(col_mat::Qte, -1, !m_prevueModifiable);
    for (int c : {col_mat::QteRes, col_mat::QteCons, col_mat::QteOut}) {
        DBG_MATS->setColWidth(c, DBG_MATS->colWidth(col_mat::Qte));
        DBG_MATS->setColHidden(c, false);
    }
    Cmd_RAZReleve->hide();
    Cmd_AjoutComp->show();
}

} // namespace orders
