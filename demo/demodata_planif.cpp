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
    // The warnings about the subcontracting section, which has no capacity of its own, are
    // the planner's: the generator has no one to show them to.
    const Planification planif = Echelonne_Au_Plus_Tard(donnees, Mode_Capa::Finie);
    if (!planif.arret.isEmpty())
        throw db::Error(db::err::General, planif.arret);
    db::Transaction ecriture(plan);
    Ecrit_Planification(plan, planif);
    // The options frame opens on the run that made the schedule, as a simulation stores
    // the choices it ran with.
    plan.execute(QStringLiteral("UPDATE TPAR SET TPAR_Typeplan = 'A', TPAR_capa = 'F'"));
    ecriture.commit();
}

} // namespace demo
