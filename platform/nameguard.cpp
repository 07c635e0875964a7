/*
 * Finds the table names that files on one SQLite connection share, and has the engine refuse
 * statements that reach such a name outside the guarded file. The constructor installs authorize
 * as the connection's authorizer, which the engine calls while it prepares a statement, and the
 * destructor takes it out again. On a connection whose driver gives no SQLite handle, no name is
 * found shared and nothing is installed.
 */
#include "platform/nameguard.h"

#include <QSqlDriver>

#include <sqlite3.h>

namespace db::sqlite {

namespace {

sqlite3 *handleOf(const QSqlDatabase &base)
{
    // The variant holds the pointer itself, so its data is the address of that pointer; the type
    // name is checked before the cast relies on it.
    const QVariant handle = base.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

} // namespace

QSet<QString> NameGuard::sharedNames(const QSqlDatabase &base, const QStringList &tables, const QStringList &others)
{
    QSet<QString> shared;
    sqlite3 *connection = handleOf(base);
    if (!connection)
        return shared;
    for (const QString &table : tables) {
        const QByteArray name = table.toUtf8();
        // Without a column name the call only tells whether the table exists in that file; one hit
        // is enough.
        for (const QString &other : others)
            if (sqlite3_table_column_metadata(connection, other.toUtf8().constData(), name.constData(), nullptr, nullptr,
                                              nullptr, nullptr, nullptr, nullptr)
                == SQLITE_OK) {
                shared.insert(table.toUpper());
                break;
            }
    }
    return shared;
}

NameGuard::NameGuard(const QSqlDatabase &base, QString schema, QSet<QString> names)
    : m_schema(std::move(schema)), m_names(std::move(names))
{
    sqlite3 *connection = handleOf(base);
    // The engine keeps this object's address until the destructor clears it.
    if (connection && sqlite3_set_authorizer(connection, &NameGuard::authorize, this) == SQLITE_OK)
        m_connection = connection;
}

NameGuard::~NameGuard()
{
    if (m_connection)
        sqlite3_set_authorizer(static_cast<sqlite3 *>(m_connection), nullptr, nullptr);
}

int NameGuard::authorize(void *guard, int action, const char *table, const char *, const char *schema, const char *)
{
    switch (action) {
    case SQLITE_READ:
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        break;
    default:
        return SQLITE_OK;
    }
    auto *self = static_cast<NameGuard *>(guard);
    // The engine gives the file where it found the table, or none for a table named bare
    // whose columns are not read (SELECT COUNT(*) FROM T).
    if (!table || (schema && self->m_schema == QLatin1String(schema)))
        return SQLITE_OK;
    const QString name = QString::fromUtf8(table);
    if (!self->m_names.contains(name.toUpper()))
        return SQLITE_OK;
    // Keeps the first name only. With schema "b" and the name "T" guarded, reading a.t is denied
    // and "t" kept, while b.t passes.
    if (self->m_refused.isEmpty())
        self->m_refused = name;
    return SQLITE_DENY;
}

} // namespace db::sqlite
