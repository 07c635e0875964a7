/*
 * Finds a family's stored code from a text and reads that family's layout; the layout read needs
 * the code as the first lookup returns it, not as typed.
 */
#include "stock/famille.h"

namespace stock {

std::optional<QString> Code_Famille(const db::Database &stock, const QString &texte)
{
    if (texte.isEmpty() || !stock.isOpen())
        return std::nullopt;
    const db::Value code =
        stock.scalar(QStringLiteral("SELECT TFAM_CODE FROM TFAM WHERE TFAM_CODE = ?"), {texte});
    if (code.isNull())
        return std::nullopt;
    return code.toString();
}

QList<Segment> Definition_Code(const db::Database &stock, const QString &famille)
{
    QList<Segment> segments;
    db::Query q = stock.query(QStringLiteral("SELECT TFAM_DETAIL_CODE, TFAM_DETAIL_TYPE, TFAM_DETAIL_LONG, "
                                             "TFAM_DETAIL_NBRDEC, TFAM_DETAIL_TITRE FROM TFAM_DETAIL "
                                             "WHERE TFAM_DETAIL_CODE = ? ORDER BY TFAM_DETAIL_RANG"),
                              {famille});
    // With rows stored under "AB", asking for "ab" gives an empty list even if the query matches
    // them.
    while (q.next()) {
        // The layout belongs to the code spelled exactly as the family's.
        if (q.value(0).toString() != famille)
            continue;
        // Filled by position, all texts: the SELECT's columns 1 to 4 must keep the order of
        // Segment's fields.
        segments.append({q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                         q.value(4).toString()});
    }
    return segments;
}

} // namespace stock
