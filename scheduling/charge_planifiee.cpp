#include "scheduling/charge_planifiee.h"

namespace scheduling {

void Vide_Charge(const db::Database &plan)
{
    plan.execute(QStringLiteral("DELETE FROM TPLA_DETAIL"));
}

void Ajoute_Charge(const db::Database &plan, const QList<Ligne_Detail> &lignes)
{
    static const QStringList champs = {
        QStringLiteral("TPLA_DETAIL_NUMLIG"), QStringLiteral("TPLA_DETAIL_CODART"),  QStringLiteral("TPLA_DETAIL_NUMAFF"),
        QStringLiteral("TPLA_DETAIL_VARNOM"), QStringLiteral("TPLA_DETAIL_VARGAM"),  QStringLiteral("TPLA_DETAIL_CODSEC"),
        QStringLiteral("TPLA_DETAIL_DATE"),   QStringLiteral("TPLA_DETAIL_DUREE"),   QStringLiteral("TPLA_DETAIL_FRACDEB"),
        QStringLiteral("TPLA_DETAIL_FRACFIN")};
    QList<db::Values> valeurs;
    valeurs.reserve(lignes.size());
    for (const Ligne_Detail &l : lignes)
        valeurs.append({l.numLig, l.codArt, l.numAff, l.varNom, l.varGam, l.codSec, l.date, l.duree, l.fracDeb,
                        l.fracFin});
    plan.insertRows(QStringLiteral("TPLA_DETAIL"), champs, valeurs);
}

// --- Load analysis

QList<Charge_Jour> Charge_Section_Periode(const db::Database &plan, const QString &codSec, const QDate &debut,
                                          const QDate &fin)
{
    const auto jour = [](const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); };
    QList<Charge_Jour> charge;
    db::Query q = plan.query(QStringLiteral("SELECT substr(TPLA_DETAIL_DATE, 1, 10) AS jour, total(TPLA_DETAIL_DUREE) "
                                            "FROM TPLA_DETAIL WHERE TPLA_DETAIL_CODSEC = ?1 "
                                            "AND TPLA_DETAIL_DATE >= ?2 AND TPLA_DETAIL_DATE < ?3 "
                                            "GROUP BY jour ORDER BY jour"),
                             {codSec, jour(debut), jour(fin.addDays(1))});
    while (q.next())
        charge.append({QDate::fromString(q.value(0).toString(), Qt::ISODate), q.value(1).toDouble()});
    return charge;
}

} // namespace scheduling
