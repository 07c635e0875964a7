#include "stock/mouvements_of.h"

#include "platform/sqlspelling.h"

namespace stock {

QList<Mouvement_OF> Mouvements_OF(const db::Database &stock, const QString &numOF,
                                  const std::optional<QDate> &jusquA)
{
    // Through the index on the first reference; a movement stored with a time of day
    // stays on its day, so the bound is the next day, excluded.
    QString sql = QStringLiteral("SELECT TMVTS_CODART, TMVTS_CODMVT, TMVTS_QTE FROM TMVTS WHERE TMVTS_IMP1 = ?");
    db::Values valeurs{numOF};
    if (jusquA) {
        sql += QStringLiteral(" AND %1 < ?").arg(db::sql::offIndex(QStringLiteral("TMVTS_DATE")));
        valeurs << jusquA->addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
    }
    db::Query q = stock.query(sql + QStringLiteral(" ORDER BY ") + db::sql::rowId(), valeurs);
    QList<Mouvement_OF> mouvements;
    while (q.next())
        mouvements.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble()});
    return mouvements;
}

} // namespace stock
