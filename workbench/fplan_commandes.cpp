// The commands that change what the plan grid shows: the redisplay under the selection, and the three clearing commands.

#include "workbench/fplan.h"
#include "workbench/vuegrilleplan.h"

#include "platform/gridsource.h"
#include "platform/gridview.h"
#include "platform/prompts.h"
#include "scheduling/graphe_charge.h"
#include "scheduling/efface_planif.h"
#include "scheduling/plan_lignes.h"
#include "shell/traduction.h"
#include "users/droits.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace workbench {

using shell::TRAD;

void FPLAN::lieGrille()
{
    // At the load the grid shows the whole plan by priority, newest first; each redisplay
    // the selection's lines by priority, job and job line.
    m_ordre = En_Chargement ? scheduling::Ordre_Plan::Chargement : scheduling::Ordre_Plan::Grille;
    m_vue->oublie();
    const scheduling::Requete_Plan requete = scheduling::Requete_Lignes(clauseGrille(), m_ordre);
    DBG_PLA->bind(std::make_shared<grid::RecordSource>(m_bases.plan, requete.sql, requete.valeurs));
    // The rows are new: the grid shows them from the first, whatever was scrolled to
    // before, and the label tells the line it now stands on, or nothing.
    DBG_PLA->scrollToTop();
    libelleArticle();
}

void FPLAN::Reaffich()
{
    const scheduling::Selection_Plan selection = selectionSaisie();
    const scheduling::Resultat_Select resultat = scheduling::Calcul_Select(selection);
    if (!resultat.clause) {
        ui::msg(resultat.message);
        return;
    }
    m_selection = selection;
    m_clause = *resultat.clause;
    Sans_Selection = m_clause.Sans_Selection();
    // Job filter and load chart: a refill shows every row again, and the chart in view
    // follows the grid.
    m_filtreAffaire.clear();
    try {
        lieGrille();
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("Proc. reaffich : ") + e.userMessage());
        return;
    }
    Frm_Select->lower();
    Frm_Select->hide();
    Cache_Boutons();
    if (SST_GRAPH->currentIndex() == onglet::Graphique)
        Affiche_Graph();
}

void FPLAN::apresEffacement()
{
    // The schedule is gone: no overloads, shortages or launch until the next one.
    for (QPushButton *b : {Cmd_Charges, Cmd_Manque, Cmd_OF})
        b->setEnabled(false);
    DBG_PLANGRAPH->Efface(); // load chart
    Reaffich();
    appliqueOrdo(scheduling::Ordo_Defaut(Typeplan_Def, Capa_Def));
}

bool FPLAN::Efface_Planif()
{
    if (!users::Controle_Ecriture(Niveau_Acces) || !ecritSaisie())
        return false;
    if (const QString erreur = scheduling::Annule_Simu(m_bases.plan); !erreur.isEmpty()) {
        ui::msg(erreur);
        return false;
    }
    apresEffacement();
    return true;
}

void FPLAN::Vider()
{
    if (!users::Controle_Ecriture(Niveau_Acces))
        return;
    if (!ui::askYesNo(TRAD(QStringLiteral("Confirmez-vous l'effacement du planning ?"))))
        return;
    if (const QString erreur = scheduling::Vide_Plan(m_bases.plan); !erreur.isEmpty()) {
        ui::msg(erreur);
        return;
    }
    apresEffacement();
    Cache_Boutons();
    Init_TypeCapa();
}

void FPLAN::Efface_Induits()
{
    if (!users::Controle_Ecriture(Niveau_Acces) || !ecritSaisie())
        return;
    // Whatever the answer, the schedule goes: it was made with the dependent lines.
    const bool confirme = ui::askYesNo(TRAD(QStringLiteral("Confirmez-vous l'effacement des induits ?")));
    if (const QString erreur = scheduling::Efface_Induits(m_bases.plan, confirme); !erreur.isEmpty()) {
        ui::msg(erreur);
        return;
    }
    apresEffacement();
    Cache_Boutons();
}

void FPLAN::AnnulSimu()
{
    // The button stays while the schedule does.
    if (Efface_Planif())
        Cmd_AnnulSimu->setEnabled(false);
}

void FPLAN::Init_TypeCapa()
{
    // A grid without a current cell stands on its first row.
    const int ligne = qMax(1, DBG_PLA->activeRow());
    const bool aLignes = DBG_PLA->maxRows() > 0;
    const bool planifiee = ligne >= 1 && !DBG_PLA->text(col_pla::Col_FinPrev, ligne).trimmed().isEmpty();
    if (const std::optional<scheduling::Ordo_Plan> ordo =
            scheduling::Init_TypeCapa(aLignes, planifiee, Typeplan_Def, Capa_Def))
        appliqueOrdo(*ordo);
}

} // namespace workbench
