// The planning window's launch: site, schedule and confirmation, the progress frame, the
// check of the routings of the rows shown, then the launch itself and the plan shown again.

#include "workbench/fplan.h"

#include "forms/controles.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "requirements/lancement.h"
#include "scheduling/charge_lancement.h"
#include "scheduling/plan_lignes.h"
#include "shell/traduction.h"
#include "users/droits.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace workbench {

using shell::TRAD;

void FPLAN::Lance_OF()
{
    if (Frm_CREOF->enCours() || !users::Controle_Ecriture(Niveau_Acces))
        return;
    // A quantity refused as typed waits in its cell to be corrected or given up: launched,
    // the line would make an order of the quantity it held before.
    if (!DBG_PLA->commitEditorOrHold())
        return;
    // What is typed in the grid is part of the plan that is checked and launched.
    if (!ecritSaisie())
        return;
    QString site;
    if (m_stock.Parametres.Multi_Site) {
        if (DBC_SITE->currentIndex() < 0) {
            ui::msg(TRAD(QStringLiteral("Vous devez choisir un site")));
            return;
        }
        site = DBC_SITE->currentData().toString();
    }
    const bool visiblesSeules = BXO_LANCVIS.at(0)->isChecked();
    try {
        if (!scheduling::Charge_Existe(m_bases.plan)) {
            ui::msg(TRAD(QStringLiteral("Le planning n'est pas échelonné : aucun OF ne peut être créé. "
                                        "Echelonnez-le avant de le lancer.")));
            return;
        }
        // Launching nothing would still clear the schedule of every line.
        if (!Sans_Selection && visiblesSeules && scheduling::Compte_Lignes(m_bases.plan, m_clause) == 0) {
            ui::msg(TRAD(QStringLiteral("Aucune ligne visible à l'écran : rien n'est lancé.")));
            return;
        }
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("(OF): ") + e.userMessage());
        return;
    }
    QString question = QStringLiteral("Confirmation de lancement du planning simulé");
    if (!Sans_Selection)
        question += u'\r' + (visiblesSeules ? TRAD(QStringLiteral(" (lignes visibles seulement) "))
                                            : TRAD(QStringLiteral("ATTENTION : Même les lignes cachées vont être lancées")));
    if (!ui::askYesNo(question))
        return;

    const ui::BusyPointer attente;
    // The frame lets events through between the lines: no window closes under the launch.
    const ui::WorkShield bouclier;
    Frm_CREOF->Debut();
    // The rows of the grid, whatever the launch takes; with the job filter on, those it
    // hides too: they are launched all the same, and checked as if shown.
    QList<requirements::Ligne_Controlee> rangees;
    requirements::Resultat_Controle controle;
    try {
        if (m_filtreAffaire.isEmpty())
            for (int r = 1; r <= DBG_PLA->maxRows(); ++r)
                rangees.append({DBG_PLA->text(col_pla::Col_CodArt, r), DBG_PLA->text(col_pla::Col_VarGam, r),
                                DBG_PLA->grid()->cell(col_pla::Col_Niv, r).toInt()});
        else
            for (const scheduling::Ligne_Plan &l : scheduling::Lit_Lignes(m_bases.plan, m_clause, m_ordre))
                rangees.append({l.codArt, l.varGam, l.niv});
        controle = requirements::Controle_Gammes(m_bases, rangees, CHK_SansGamme->isChecked());
    } catch (const db::Error &e) {
        Frm_CREOF->Abandon();
        ui::msg(QStringLiteral("(OF): ") + e.userMessage());
        return;
    }
    if (controle.rang >= 0) {
        Frm_CREOF->Abandon();
        ui::msg(controle.message);
        // A row the job filter hides is shown again to be pointed at, with all the others,
        // all read: the faulty one may lie beyond the first rows fetched.
        if (!m_filtreAffaire.isEmpty()) {
            m_filtreAffaire.clear();
            montreFiltre(false);
            try {
                lieGrille();
                DBG_PLA->grid()->fetchAll();
            } catch (const db::Error &e) {
                ui::msg(QStringLiteral("(OF): ") + e.userMessage());
                return;
            }
        }
        const int r = controle.rang + 1;
        DBG_PLA->setActiveCell(col_pla::Col_CodArt, r);
        DBG_PLA->grid()->setBackColor(col_pla::Col_CodArt, r, couleur_pla::Rouge);
        return;
    }
    Frm_CREOF->tell(1, QStringLiteral("Contrôle des gammes terminé"));

    requirements::Options_Lancement options;
    options.portee = Sans_Selection || !visiblesSeules ? scheduling::Clause_Select() : m_clause;
    options.selection = m_clause;
    options.ordreGrille = m_ordre;
    options.site = site;
    options.aujourdhui = QDate::currentDate();
    options.controle = std::move(controle.lu);
    options.reservManu = m_etat.Parametres.Par_ReservManu;
    options.demandes = requirements::Parametres_DA_Programme(m_etat.Parametres, m_stock.Parametres);
    options.progression = Frm_CREOF;
    const requirements::Resultat_Lancement resultat = requirements::Lance_Plan(m_bases, m_stock, options);
    Frm_CREOF->Fin();
    if (!resultat.echec.isEmpty())
        ui::msg(resultat.echec);
    if (resultat.lignesSansHeures > 0)
        ui::msg(QString::number(resultat.lignesSansHeures)
                + TRAD(QStringLiteral(" ligne(s) sans heures échelonnées restent au planning, sans OF.")));
    apresEffacement();
    Cache_Boutons();
}

} // namespace workbench
