#include "scheduling/charge_lancement.h"

namespace scheduling {

bool Charge_Existe(const db::Database &plan)
{
    return !plan.scalar(QStringLiteral("SELECT 1 FROM TPLA_DETAIL LIMIT 1")).isNull();
}

QHash<qint64, QList<Charge_Ligne_Jour>> Charges_Par_Ligne(const db::Database &plan)
{
    QHash<qint64, QList<Charge_Ligne_Jour>> charges;
    db::Query q = plan.query(QStringLiteral(
        "SELECT TPLA_DETAIL_NUMLIG, TPLA_DETAIL_DATE, TPLA_DETAIL_CODSEC, SUM(TPLA_DETAIL_DUREE) FROM TPLA_DETAIL "
        "WHERE TPLA_DETAIL_DUREE <> 0 GROUP BY TPLA_DETAIL_NUMLIG, TPLA_DETAIL_DATE, TPLA_DETAIL_CODSEC "
        "ORDER BY TPLA_DETAIL_NUMLIG, TPLA_DETAIL_DATE, TPLA_DETAIL_CODSEC"));
    while (q.next())
        charges[q.value(0).toLong()].append({q.value(1).toDate(), q.value(2).toString(), q.value(3).toDouble()});
    return charges;
}

int Supprime_Charge_Ligne(const db::Database &plan, qint64 compteur)
{
    return plan.execute(QStringLiteral("DELETE FROM TPLA_DETAIL WHERE TPLA_DETAIL_NUMLIG = ?"), {compteur});
}

} // namespace scheduling
