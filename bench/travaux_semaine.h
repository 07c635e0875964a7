#pragma once
// The planner's jobs of the week, each through the procedures its window calls, the
// questions answered as the planner pressing Enter (the benches set the scripted prompts):
// on the family opened as the program starts in it (shell::Bases).
#include "app/stock_run.h"
#include "orders/cloture_multiple.h"
#include "requirements/besoins_induits.h"
#include "requirements/import_afs.h"
#include "requirements/lancement.h"
#include "requirements/simulation.h"
#include "scheduling/options_plan.h"
#include "scheduling/plan_lignes.h"
#include "stock/choix_lots.h"
#include "techdata/parametres.h"
#include "tests/support/basesof.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

[[noreturn]] inline void echec(const QString &texte)
{
    std::fprintf(stderr, "%s\n", qPrintable(texte));
    std::exit(1);
}

inline QStringList colonne(const db::Database &base, const QString &sql)
{
    QStringList valeurs;
    db::Query q = base.query(sql);
    while (q.next())
        valeurs << q.value(0).toString();
    return valeurs;
}

inline scheduling::Options_Plan Options_Semaine()
{
    return scheduling::Options_Initiales(techdata::Lire_Parametres(shell::Bases.Base_Plan), true);
}

// The job lines imported into the empty plan and exploded.
inline void Import_Explosion(const QDate &jour)
{
    const shell::EtatBases &b = shell::Bases;
    const scheduling::Options_Plan options = Options_Semaine();
    const requirements::Resultat_Import import = requirements::Import_AFS(b.Base_Plan, b.Base_Commune, b.Base_Stock, jour);
    const requirements::Resultat_Induits induits = requirements::Calcul_Induits(
        b.Base_Plan, b.Base_Stock, requirements::Regroupement_Choisi(options.regrAffaire, options.regrPriorite));
    if (!import.ecrit || !induits.ecrit)
        echec(QStringLiteral("import or explosion failed: ") + induits.erreur);
    requirements::Annonce_Messages(induits.messages);
}

// The plan scheduled in finite capacity, forward or backward.
inline void Planifie(bool avant, const QDate &jour)
{
    const shell::EtatBases &b = shell::Bases;
    const requirements::Bases_Simulation simulation{b.Base_Plan, b.Base_Stock, b.Base_Achat};
    const requirements::Choix_Simulation choix{avant ? scheduling::Type_Plan::AuPlusTot : scheduling::Type_Plan::AuPlusTard,
                                               scheduling::Capacite::Finie};
    if (requirements::Cmd_Simu(simulation, choix, jour) != requirements::Fin_Simulation::Confirmee)
        echec(QStringLiteral("the schedule stopped"));
}

// Every line of the plan launched, its routings checked first; the orders made.
inline int Lance_Semaine(const QDate &jour)
{
    const shell::EtatBases &b = shell::Bases;
    const scheduling::Options_Plan options = Options_Semaine();
    const requirements::Bases_Lancement bases{b.Base_Plan, b.Base_Stock, b.Base_Commune, b.Base_Achat, b.Base_Locale};
    QList<requirements::Ligne_Controlee> rangees;
    for (const scheduling::Ligne_Plan &l :
         scheduling::Lit_Lignes(b.Base_Plan, scheduling::Clause_Select(), scheduling::Ordre_Plan::Grille))
        rangees.append({l.codArt, l.varGam, l.niv});
    requirements::Resultat_Controle c = requirements::Controle_Gammes(bases, rangees, options.sansGamme);
    if (c.rang >= 0)
        echec(c.message);
    requirements::Options_Lancement o;
    o.aujourdhui = jour;
    o.controle = std::move(c.lu);
    o.reservManu = shell::Parametres.Par_ReservManu;
    o.demandes = requirements::Parametres_DA_Programme(shell::Parametres, app::Stock_Run().Parametres);
    const requirements::Resultat_Lancement r = requirements::Lance_Plan(bases, app::Stock_Run(), o);
    if (!r.echec.isEmpty())
        echec(r.echec);
    return r.ordres;
}

// The orders given closed together; how many were closed.
// The planner's answer to each lot choice of the closing: the lots in the order listed, each
// as far as it goes. Without it every choice is cancelled, and a cancelled choice leaves
// its order out of the closing.
class Lots_Dans_L_Ordre : public stock::ChoixLots {
public:
    void choisir(stock::Tab_Lots &lots, const stock::Sortie_A_Repartir &sortie) override
    {
        double reste = sortie.Qte;
        for (int i = 1; lots.Lot_Etat[i] != -1; ++i) {
            const double pris = std::clamp(lots.Lot_Qte[i], 0.0, std::max(reste, 0.0));
            lots.Lot_Qte[i] = pris;
            reste -= pris;
        }
    }
};

inline int Ferme_Semaine(const QStringList &ordres, const QDate &jour)
{
    const orders::Bilan_Cloture_Multiple bilan = orders::Cloture_Multiple(fixture::Bases_OF_Run(), ordres, QString(), jour);
    if (bilan.closes.isEmpty())
        echec(QStringLiteral("no order closed"));
    return int(bilan.closes.size());
}

} // namespace bench
