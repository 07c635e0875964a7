#include "scheduling/charge_planifiee.h"

namespace scheduling {

void Vide_Charge(const db::Database &plan)
{
    plan.execute(QStringLiteral("DELETE FROM TPLA_DETAIL"));
}

} // namespace scheduling
