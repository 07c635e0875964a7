/*
 * Writes, clears and reads the rows of TPLA_DETAIL. Ecrivain_Charge keeps one insert statement for
 * a whole run: ligne sets the columns that describe the plan line, then each ajoute completes them
 * and inserts a row. The reading functions return the load per day, the placements of all lines or
 * those under one cell of a line, while Requete_Detail_Ligne hands over a statement and its value
 * without running it.
 */
#include "scheduling/charge_planifiee.h"

#include "platform/sqlspelling.h"

namespace scheduling {

void Vide_Charge(const db::Database &plan)
{
    // The needs requested stay marked: a schedule computed again finds the same needs, and
    // their requests stand.
    plan.execute(QStringLiteral("DELETE FROM TPLA_DETAIL"));
}

// The order of the columns fixes the parameter numbers: 1 to 5 are bound by ligne, 6 to 10 by
// ajoute. A column inserted in the middle shifts the numbers in both.
Ecrivain_Charge::Ecrivain_Charge(const db::Database &plan)
    : m_insertion(plan, QStringLiteral("INSERT INTO TPLA_DETAIL (TPLA_DETAIL_NUMLIG, TPLA_DETAIL_CODART, TPLA_DETAIL_NUMAFF, "
                               "TPLA_DETAIL_VARNOM, TPLA_DETAIL_VARGAM, TPLA_DETAIL_CODSEC, TPLA_DETAIL_DATE, "
                               "TPLA_DETAIL_DUREE, TPLA_DETAIL_FRACDEB, TPLA_DETAIL_FRACFIN) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))
{
}

// Must be called before the first ajoute of each plan line; otherwise the rows would be stored
// under the line bound before.
void Ecrivain_Charge::ligne(const Ligne_Plan &ligne)
{
    // Bound once for all the line's rows.
    m_insertion.bind(1, ligne.compteur);
    m_insertion.bind(2, ligne.codArt);
    m_insertion.bind(3, ligne.numaff);
    m_insertion.bind(4, ligne.varNom);
    m_insertion.bind(5, ligne.varGam);
}

void Ecrivain_Charge::ajoute(const QString &codSec, const QDate &jour, double duree, double fracDeb, double fracFin)
{
    m_insertion.bind(6, codSec);
    m_insertion.bind(7, jour);
    m_insertion.bind(8, duree);
    m_insertion.bind(9, fracDeb);
    m_insertion.bind(10, fracFin);
    m_insertion.run();
}

// --- Load analysis

QList<Charge_Jour> Charge_Section_Periode(const db::Database &plan, const QString &codSec, const QDate &debut,
                                          const QDate &fin)
{
    // The bounds are compared as text, with the day after the end excluded. For a period ending on
    // the 3rd the test is "< the 4th", so a stored value that carries a time on the 3rd still
    // counts.
    const auto jour = [](const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); };
    QList<Charge_Jour> charge;
    // Cutting the text to 10 characters groups a day's rows even if their times differ. A day
    // without rows is absent from the result, not returned as 0.
    db::Query q = plan.query(QStringLiteral("SELECT substr(TPLA_DETAIL_DATE, 1, 10) AS jour, "
                                            "COALESCE(SUM(TPLA_DETAIL_DUREE), 0) "
                                            "FROM TPLA_DETAIL WHERE TPLA_DETAIL_CODSEC = ?1 "
                                            "AND TPLA_DETAIL_DATE >= ?2 AND TPLA_DETAIL_DATE < ?3 "
                                            "GROUP BY jour ORDER BY jour"),
                             {codSec, jour(debut), jour(fin.addDays(1))});
    while (q.next())
        charge.append({QDate::fromString(q.value(0).toString(), Qt::ISODate), q.value(1).toDouble()});
    return charge;
}

Placements_Graphe Placements_Par_Ligne(const db::Database &plan)
{
    Placements_Graphe placements;
    // The day as its julian number: a whole year of placements is read without parsing a
    // date text for each.
    db::Query q = plan.query(QStringLiteral("SELECT TPLA_DETAIL_NUMLIG, TPLA_DETAIL_CODSEC, %1, "
                                            "TPLA_DETAIL_FRACDEB, TPLA_DETAIL_FRACFIN FROM TPLA_DETAIL "
                                            "ORDER BY TPLA_DETAIL_NUMLIG, TPLA_DETAIL_DATE, TPLA_DETAIL_FRACDEB")
                                 .arg(db::sql::julianDay(QStringLiteral("TPLA_DETAIL_DATE"))));
    // Points at the range of the line being read. It is taken afresh whenever a line is inserted,
    // so it is never used across an insertion.
    std::pair<qsizetype, qsizetype> *courante = nullptr;
    qint64 numCourant = 0;
    while (q.next()) {
        const qint64 numLig = q.value(0).toLong();
        if (!courante || numLig != numCourant) {
            numCourant = numLig;
            courante = &placements.lignes[numLig];
            *courante = {placements.liste.size(), 0};
        }
        const db::Value jour = q.value(2);
        // A row without a day is kept with an invalid date, so the counts still match the list.
        placements.liste.append({q.value(1).toString(), jour.isNull() ? QDate() : QDate::fromJulianDay(jour.toLong()),
                                 q.value(3).toDouble(), q.value(4).toDouble()});
        ++courante->second;
    }
    return placements;
}

QList<Placement_Cellule> Placements_Cellule(const db::Database &plan, qint64 numLig, const QDate &jour, double fracDeb,
                                            double fracFin)
{
    QList<Placement_Cellule> placements;
    // Two spans overlap unless one begins after the other ends, hence fracFin is bound before
    // fracDeb. Touching counts: for a cell from 0.25 to 0.5, a row from 0.5 to 0.75 is returned
    // and one from 0.6 to 1 is not.
    db::Query q = plan.query(QStringLiteral("SELECT TPLA_DETAIL_CODSEC, TPLA_DETAIL_DUREE FROM TPLA_DETAIL "
                                            "WHERE TPLA_DETAIL_NUMLIG = ? AND TPLA_DETAIL_DATE = ? "
                                            "AND NOT (TPLA_DETAIL_FRACDEB > ? OR TPLA_DETAIL_FRACFIN < ?) "
                                            "ORDER BY %1")
                                 .arg(db::sql::rowId()),
                             {numLig, jour, fracFin, fracDeb});
    while (q.next())
        placements.append({q.value(0).toString(), q.value(1).toDouble()});
    return placements;
}

Requete_Detail Requete_Detail_Ligne(qint64 numLig)
{
    // The left join keeps load rows whose section is not in TSEC; their label is then null.
    return {QStringLiteral("SELECT TPLA_DETAIL_DATE, TPLA_DETAIL_CODSEC, TSEC_LibSec, TPLA_DETAIL_DUREE "
                           "FROM TPLA_DETAIL LEFT JOIN TSEC ON TPLA_DETAIL.TPLA_DETAIL_CODSEC = TSEC.TSEC_CodSec "
                           "WHERE TPLA_DETAIL_NUMLIG = ? ORDER BY TPLA_DETAIL_DATE"),
            {numLig}};
}

QList<Charge_Planifiee_Jour> Charge_Par_Section_Jour(const db::Database &plan, const QDate &depuis)
{
    QList<Charge_Planifiee_Jour> charges;
    // Groups on the stored date as it is and has no end bound: everything from the given day on is
    // summed.
    db::Query q = plan.query(QStringLiteral("SELECT TPLA_DETAIL_CODSEC, TPLA_DETAIL_DATE, SUM(TPLA_DETAIL_DUREE) "
                                            "FROM TPLA_DETAIL WHERE TPLA_DETAIL_DATE >= ? "
                                            "GROUP BY TPLA_DETAIL_CODSEC, TPLA_DETAIL_DATE "
                                            "ORDER BY TPLA_DETAIL_CODSEC, TPLA_DETAIL_DATE"),
                             {depuis});
    while (q.next())
        charges.append({q.value(0).toString(), q.value(1).toDate(), q.value(2).toDouble()});
    return charges;
}

} // namespace scheduling
