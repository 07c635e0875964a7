#include "stock/lien.h"

namespace stock {

QList<Lien> Liens_Nomenclature(const db::Database &stock, const QString &pere, const QString &varPere)
{
    db::Query q = stock.query(QStringLiteral("SELECT TLIEN_FILS, TLIEN_QteUni, TLIEN_Poste, TLIEN_DebApplic, TLIEN_finApplic "
                                             "FROM TLIEN WHERE TLIEN_PERE = ? AND TLIEN_VARPERE = ? "
                                             "ORDER BY TLIEN_FILS, TLIEN_Poste"),
                              {pere, varPere});
    QList<Lien> liens;
    while (q.next())
        liens.append({q.value(0).toString(), q.value(1).isNull() ? 0.0 : q.value(1).toDouble(), q.value(2).toString(),
                      q.value(3).toDate(), q.value(4).toDate()});
    return liens;
}

} // namespace stock
