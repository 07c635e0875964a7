/*
 * The PromptsScope and RunState bases are built first; the plan base then becomes the shell's.
 */
#include "plansession.h"

#include "shell/etat.h"
#include "shell/marquesmenu.h"

namespace fixture {

PlanSession::PlanSession(const FixtureFamily &famille) : m_base(db::Database::open(famille.family().planPath))
{
    shell::Bases.Base_Plan = m_base;
    shell::Marques_Menu().effacer();
}

} // namespace fixture
