/*
 * Turns the rows of a single TSITE query into a list, empty when none match.
 */
#include "stock/site.h"

namespace stock {

QList<Site> Sites_Actifs(const db::Database &stock)
{
    QList<Site> sites;
    // A Null TSITE_Inactif is taken as 0, so that site is listed.
    db::Query q = stock.query(QStringLiteral("SELECT TSITE_Code, TSITE_LIBELLE FROM TSITE "
                                             "WHERE NOT COALESCE(TSITE_Inactif, 0) ORDER BY TSITE_Code"));
    while (q.next())
        sites.append({q.value(0).toString(), q.value(1).toString()});
    return sites;
}

} // namespace stock
