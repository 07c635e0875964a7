#include "plansession.h"

#include "shell/menu_marks.h"
#include "shell/startstate.h"

namespace fixture {

PlanSession::PlanSession(const FixtureFamily &famille)
{
    shell::Base_Plan = db::Database::open(famille.family().planPath);
    shell::Profil_Courant = QStringLiteral("*");
    shell::Marques_Menu().effacer();
}

PlanSession::~PlanSession()
{
    shell::Base_Plan.close();
}

} // namespace fixture
