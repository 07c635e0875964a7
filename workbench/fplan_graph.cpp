// The load chart tab of the planning window and the overload command: the chart draws
// the lines the grid shows; the overloads gather the sums into TMP_SCH and list them in
// FSCH.

#include "workbench/fplan.h"
#include "workbench/fsch.h"

#include "platform/gridview.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "scheduling/graphe_charge.h"
#include "scheduling/plan_lignes.h"
#include "scheduling/semaines.h"
#include "scheduling/surcharges.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace workbench {

// Needs Pic_Graph and SST_GRAPH already created. The chart is worked out again at each change to
// its tab, so it follows the job filter in force at that moment.
void FPLAN::construireGraphe()
{
    DBG_PLANGRAPH = new scheduling::GrapheCharge(Pic_Graph);
    // This is the chart's own frame under a second name, not a new widget.
    Frm_back_fwd = DBG_PLANGRAPH->Pic_Cadre1;
    Frm_back_fwd->setObjectName(QStringLiteral("Frm_back_fwd"));
    auto *layout = new QVBoxLayout(Pic_Graph);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DBG_PLANGRAPH);
    connect(SST_GRAPH, &QTabWidget::currentChanged, this, [this](int onglet) {
        if (onglet == onglet::Graphique)
            Affiche_Graph();
        else
            DBG_PLA->setFocus();
    });
}

// The job condition is added to a result of its own; m_clause stays as it was, so lifting the
// filter needs no undoing.
scheduling::Clause_Select FPLAN::clauseGrille() const
{
    return m_filtreAffaire.isEmpty() ? m_clause : scheduling::Clause_Affaire(m_clause, m_filtreAffaire);
}

// The lines are read again from the plan with the grid's clause and order, not taken from its
// cells: a change typed but not yet written is not drawn.
void FPLAN::Affiche_Graph()
{
    const ui::BusyPointer attente;
    try {
        QList<scheduling::Ligne_Vue> lignes;
        for (const scheduling::Ligne_Plan &l : scheduling::Lit_Lignes(m_bases.plan, clauseGrille(), m_ordre))
            lignes.append({l.codArt, l.numaff, l.compteur, l.debPrev});
        // The three settings are read from their boxes at each drawing, so a new value counts from
        // the next one.
        const scheduling::Reglages_Graphe reglages = scheduling::Lit_Reglages_Graphe(
            CTX_Graph_MaxJours->text(), CTX_Graph_NbrFrac->text(), CTX_Graph_LargFrac->text());
        if (DBG_PLANGRAPH->Affiche_Graph(m_bases.plan, lignes, reglages))
            Cmd_Quitter->setFocus();
    } catch (const std::exception &e) {
        const auto *erreur = dynamic_cast<const db::Error *>(&e);
        ui::msg(QStringLiteral("Proc. Affiche_Graph : ")
                + (erreur ? erreur->userMessage() : QString::fromUtf8(e.what())));
    }
}

void FPLAN::Charges()
{
    // Each step told on its own failure; the window opens on what TMP_SCH then holds.
    try {
        const ui::BusyPointer attente;
        // The loads are read from the plan data base, from today's date, and stored in the local
        // one, the same that FSCH is given below.
        scheduling::Remplit_TMP_SCH(m_bases.locale,
                                    scheduling::Charges_Sections_Jours(m_bases.plan, QDate::currentDate()));
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("Charges : ") + e.userMessage());
    }
    try {
        FSCH fenetre(m_etat, m_bases.locale, this);
        // exec() returns only when the window is closed, so the local object lives as long as it
        // is shown.
        fenetre.exec();
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("Charges : ") + e.userMessage());
    }
}

} // namespace workbench
