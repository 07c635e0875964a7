#include "stock/article.h"

namespace stock {

std::optional<Article> Cherche_Article_Stock(const db::Database &stock, const QString &code)
{
    if (!stock.isOpen())
        return std::nullopt;
    db::Query q = stock.query(
        QStringLiteral("SELECT TARTI_CODART, TARTI_LIBART, TARTI_SOUS_TYPE FROM TARTI WHERE TARTI_CODART = ?"), {code});
    if (!q.next())
        return std::nullopt;
    return Article{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

} // namespace stock
