#include "demo/demodata_planif.h"

#include "platform/database.h"
#include "scheduling/calcul_tard.h"

namespace demo {

void echelonnerPlan(const QString &planPath)
{
    using namespace scheduling;
    const db::Database plan = db::Database::open(planPath);
    Donnees_Planif donnees = Lit_Donnees_Planif(plan, Sens_Planif::Arriere, Mode_Capa::Finie);
    if (!donnees.erreur.isEmpty())
        throw db::Error(db::err::General, donnees.erreur);
    db::Transaction ecriture(plan);
    Planification planif;
    Ecrit_Planification(
        plan,
        [&](Sortie_Charge &charge, Planification &p) { Calcul_Tard(donnees, Mode_Capa::Finie, charge, p); },
        planif);
    // The warnings about the subcontracting section, which has no capacity of its own, are
    // the planner's: the generator has no one to show them to.
    if (!planif.arret.isEmpty())
        throw db::Error(db::err::General, planif.arret);
    // The options frame opens on the run that made the schedule, as a simulation stores
    // the choices it ran with.
    plan.execute(QStringLiteral("UPDATE TPAR SET TPAR_Typeplan = 'A', TPAR_capa = 'F'"));
    ecriture.commit();
}

} // namespace demo
