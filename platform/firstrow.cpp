#include "platform/firstrow.h"

namespace db {

std::optional<QHash<QString, Value>> firstRow(const Database &base, const QString &table)
{
    try {
        Query q = base.query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid LIMIT 1").arg(base.table(table)));
        if (!q.next())
            return std::nullopt;
        return q.fieldsByName();
    } catch (const Error &e) {
        // Told as the field list of a missing table tells it.
        if (e.number() == err::NoSuchTable)
            throw noSuchTable(table);
        throw;
    }
}

} // namespace db
