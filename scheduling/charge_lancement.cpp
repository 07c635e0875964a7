/*
 * Reads the scheduled hours summed by line, day and section, and deletes those of one line. Both
 * readers share one query and one row conversion, so a line read alone gives the same list as its
 * entry in the full map.
 */
#include "scheduling/charge_lancement.h"

namespace scheduling {

bool Charge_Existe(const db::Database &plan)
{
    // Rows of 0 hours count here, although the sums below leave them out.
    return !plan.scalar(QStringLiteral("SELECT 1 FROM TPLA_DETAIL LIMIT 1")).isNull();
}

namespace {

// The load of the lines under a condition, added up by line, day and section.
db::Query Charges(const db::Database &plan, const QString &condition, const db::Values &valeurs = {})
{
    // The condition is pasted straight after the first test, so it must be empty or begin with "
    // AND ". Two rows of 3 and 2 hours on the same line, day and section come out as one of 5.
    return plan.query(QStringLiteral("SELECT TPLA_DETAIL_NUMLIG, TPLA_DETAIL_DATE, TPLA_DETAIL_CODSEC, "
                                     "SUM(TPLA_DETAIL_DUREE) FROM TPLA_DETAIL WHERE TPLA_DETAIL_DUREE <> 0%1 "
                                     "GROUP BY TPLA_DETAIL_NUMLIG, TPLA_DETAIL_DATE, TPLA_DETAIL_CODSEC "
                                     "ORDER BY TPLA_DETAIL_NUMLIG, TPLA_DETAIL_DATE, TPLA_DETAIL_CODSEC")
                          .arg(condition),
                      valeurs);
}

Charge_Ligne_Jour Charge_Lue(const db::Query &q)
{
    return {q.value(1).toDate(), q.value(2).toString(), q.value(3).toDouble()};
}

} // namespace

QHash<qint64, QList<Charge_Ligne_Jour>> Charges_Par_Ligne(const db::Database &plan)
{
    QHash<qint64, QList<Charge_Ligne_Jour>> charges;
    db::Query q = Charges(plan, {});
    while (q.next())
        charges[q.value(0).toLong()].append(Charge_Lue(q));
    return charges;
}

QList<Charge_Ligne_Jour> Charge_De_Ligne(const db::Database &plan, qint64 compteur)
{
    QList<Charge_Ligne_Jour> charge;
    db::Query q = Charges(plan, QStringLiteral(" AND TPLA_DETAIL_NUMLIG = ?"), {compteur});
    while (q.next())
        charge.append(Charge_Lue(q));
    return charge;
}

int Supprime_Charge_Ligne(const db::Database &plan, qint64 compteur)
{
    return plan.execute(QStringLiteral("DELETE FROM TPLA_DETAIL WHERE TPLA_DETAIL_NUMLIG = ?"), {compteur});
}

} // namespace scheduling
