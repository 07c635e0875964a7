/*
 * Two reads of TARTI by article code; the empty optional keeps an unknown article apart from one
 * whose fields are Null.
 */
#include "stock/article_edition.h"

namespace stock {

std::optional<QHash<QString, db::Value>> Champs_Article_Edition(const db::Database &stock, const QString &code)
{
    // Tested before the query, so a closed base gives the caller the same empty answer as an
    // unknown code, instead of an error to catch.
    if (!stock.isOpen())
        return std::nullopt;
    db::Query q = stock.query(QStringLiteral("SELECT TARTI_LIBART, TARTI_UNST_LIB, TARTI_USER1, TARTI_USER2, "
                                             "TARTI_USER3, TARTI_USER4, TARTI_ALLEE, TARTI_POSTE, TARTI_DESCR, "
                                             "TARTI_NUMPLAN FROM TARTI WHERE TARTI_CODART = ?"),
                              {code});
    if (!q.next())
        return std::nullopt;
    return q.fieldsByName();
}

std::optional<bool> Article_Non_Edit_OF(const db::Database &stock, const QString &code)
{
    db::Query q = stock.query(QStringLiteral("SELECT TARTI_NonEditOF FROM TARTI WHERE TARTI_CODART = ?"), {code});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toBool();
}

} // namespace stock
