#include "techdata/heures_of.h"

#include "platform/sqlspelling.h"

namespace techdata {

namespace {

// The order's rows through the index on (THEU_NumAff, THEU_Date): a number padded on the
// right lies between the number and the number followed by "!", the first character after
// the blank; one padded on the left starts with a blank. Each range keeps only the rows
// whose trimmed number is the order's.
const QString Heures_Du_Numero = QStringLiteral(
    "((THEU_NumAff >= ?1 AND THEU_NumAff < ?2) OR (THEU_NumAff >= ' ' AND THEU_NumAff < '!')) "
    "AND trim(THEU_NumAff) = ?1");

} // namespace

QList<Heure_OF> Heures_OF(const db::Database &plan, const QString &numOF, const std::optional<QDate> &jusquA)
{
    QString sql = QStringLiteral("SELECT THEU_CodSec, THEU_CodOpe, THEU_NbrHPlan, THEU_NbrHRea FROM THEU WHERE ")
                  + Heures_Du_Numero;
    db::Values valeurs{numOF, numOF + u'!'};
    if (jusquA) {
        // A day as ISO text, the next one excluded: a row with a time of day stays on its day.
        sql += QStringLiteral(" AND %1 < ?3").arg(db::sql::offIndex(QStringLiteral("THEU_Date")));
        valeurs << jusquA->addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    }
    db::Query q = plan.query(sql + QStringLiteral(" ORDER BY THEU_Date, ") + db::sql::rowId(), valeurs);
    QList<Heure_OF> heures;
    while (q.next())
        heures.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(), q.value(3).toDouble()});
    return heures;
}

std::optional<double> Cout_Horaire_Operateur(const db::Database &plan, const QString &codOpe)
{
    db::Query q = plan.query(QStringLiteral("SELECT TOPE_CoutHRevient FROM TOPE WHERE TOPE_CodOpe = ?"), {codOpe});
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toDouble();
}

QList<Temps_Section> Temps_Gamme_Par_Section(const db::Database &plan, const QString &article)
{
    db::Query q = plan.query(QStringLiteral("SELECT TGAM_CodSec, TGAM_VarGam, COALESCE(SUM(TGAM_TmpPrep), 0), "
                                            "COALESCE(SUM(TGAM_TmpPie), 0) "
                                            "FROM TGAM WHERE TGAM_CodArt = ? GROUP BY TGAM_CodSec, TGAM_VarGam "
                                            "ORDER BY TGAM_CodSec, TGAM_VarGam"),
                             {article});
    QList<Temps_Section> temps;
    while (q.next())
        temps.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(), q.value(3).toDouble()});
    return temps;
}

} // namespace techdata
