#include "plansession.h"

#include "shell/menu_marks.h"
#include "shell/startstate.h"

namespace fixture {

PlanSession::PlanSession(const FixtureFamily &famille)
{
    shell::Bases.Base_Plan = db::Database::open(famille.family().planPath);
    shell::Session.Profil_Courant = QStringLiteral("*");
    shell::Marques_Menu().effacer();
}

PlanSession::~PlanSession()
{
    shell::Bases.Base_Plan.close();
}

} // namespace fixture
