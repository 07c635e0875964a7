#pragma once
// The scheduling run of the planning window ("Echelonnement"). Each plan line gets its
// component delay: the days from today until the purchased and subcontracted components
// it consumes are at hand, the free stock and then the open purchase lines of each
// component being handed to the lines in priority order. The planner confirms, and the
// chosen scheduler walks the lines with those delays. The delays, the schedule and the
// chosen options are written in one transaction once the planner has answered; a cancel
// writes the delays and the options over an emptied load.

#include "platform/database.h"
#include "platform/progressreport.h"
#include "purchase/commandes_achat.h"
#include "scheduling/options_plan.h"
#include "scheduling/plan_lignes.h"
#include "stock/article.h"
#include "stock/lien.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace requirements {

// One need of a plan line for one component of its bill of materials: a row of the walk.
struct Besoin_Composant {
    QString composant;
    double qte = 0;       // stock units: the line's quantity times the link's
    qint64 compteur = 0;  // the plan line
    int prior = 0;        // the line's order among the needs of the component...
    QString numaff;
    qint64 affNumlig = 0;
    int niv = 0;          // ... the deeper level first
    bool operator==(const Besoin_Composant &) const = default;
};

// The needs of the lines of non-zero quantity for the components of their bill of
// materials (the line's article under its bill index) through the links valid on the day,
// its bounds included: grouped by component, then by priority, job, job line, deeper
// level first. Codes are matched ignoring case. nomenclatures: by Cle_Nomenclature.
QList<Besoin_Composant> Besoins_Composants(const QList<scheduling::Ligne_A_Planifier> &lignes,
                                           const QHash<QString, QList<stock::Lien>> &nomenclatures,
                                           const QDate &jour);
QString Cle_Nomenclature(const QString &pere, const QString &varPere);

// The delays found, by plan-line counter (lines not there: 0), and the component that
// stopped the walk because the articles do not know it (empty when none): the delays of
// the components handled before it are kept.
struct Delais_Composants {
    QHash<qint64, double> delais;
    QString inconnu;
};

// The open purchase lines of an article, by expected date.
using Lignes_Achat = std::function<QList<purchase::Ligne_Achat_Ouverte>(const QString &)>;

// The walk, component by component in the order of the needs. article: the component's
// article, nothing when unknown; achats: its open purchase lines, asked at most once per
// component and only when a need is not covered by its stock.
Delais_Composants Calcul_Delais(const QList<Besoin_Composant> &besoins,
                                const std::function<std::optional<stock::Article_Appro>(const QString &)> &article,
                                const Lignes_Achat &achats, const QDate &aujourdhui);

// The data bases of the run; the purchasing one is not open when purchasing is not
// configured: the delays then count the free stock only.
struct Bases_Simulation {
    db::Database plan;
    db::Database stock;
    db::Database achat;
};

// The choices of the options frame; nothing when neither option of a pair is chosen.
struct Choix_Simulation {
    std::optional<scheduling::Type_Plan> typePlan;
    std::optional<scheduling::Capacite> capa;
};

// The confirmation asked of the planner for those choices.
QString Texte_Confirmation(scheduling::Type_Plan typePlan, scheduling::Capacite capa);

// How a run ended.
enum class Fin_Simulation {
    Arretee,    // stopped before anything was written, by a data base failure, or because
                // another station changed the plan lines since they were read: nothing written
    Inconnu,    // a component unknown: the delays so far written, the load emptied
    Annulee,    // the planner cancelled: delays and options written, load emptied (the dates stay)
    Confirmee,  // delays and options written, with the schedule the scheduler made (none,
                // the load emptied, when it refused the plan; cut short when it stopped)
};

// The whole run, its messages and question through the prompts; today: the day the
// delays count from and the forward scheduler starts on. suivi, when given, is told each
// phase on its line 1 (the reading of the plan, the delays with their count of components,
// the scheduling written as it goes, or the writing of the delays), always outside the
// unit of work, and paused before each box. A data base failure of the scheduler, reading
// its inputs or writing its load, is told after the warnings it gave, under its name
// ("Proc. Calcul_tot : "), as its stops are.
Fin_Simulation Cmd_Simu(const Bases_Simulation &bases, const Choix_Simulation &choix,
                        const QDate &aujourdhui = QDate::currentDate(), ui::ProgressReport *suivi = nullptr);

} // namespace requirements
