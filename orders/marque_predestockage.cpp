/*
 * Flags one order as prepared for issue; an unknown number updates no row.
 */
#include "orders/marque_predestockage.h"

namespace orders {

void Marque_Pre_Destockage(const db::Database &plan, const QString &numOF)
{
    plan.execute(QStringLiteral("UPDATE TOFA SET TOFA_PREDSTK = ? WHERE TOFA_NumOF = ?"), {true, numOF});
}

} // namespace orders
