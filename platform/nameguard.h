#pragma once
// Internal to the data-access layer: while a guard lives, a statement prepared on its
// connection may not name one of `names` (tables that the file known as `schema` shares
// with other files on the connection) bare, nor reach that name in another file. A file
// attached with qualified names shares table names with other files on its connection: a
// statement of its own that named such a table bare would silently reach the other file
// (the first attached one holding it).

#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace db::sqlite {

class NameGuard {
public:
    // names: in capitals.
    NameGuard(const QSqlDatabase &base, QString schema, QSet<QString> names);
    ~NameGuard();
    NameGuard(const NameGuard &) = delete;
    NameGuard &operator=(const NameGuard &) = delete;

    // Those of tables that a file of others also holds, in capitals. Read from the
    // descriptions the connection holds: no file is read, so no lock is taken.
    static QSet<QString> sharedNames(const QSqlDatabase &base, const QStringList &tables, const QStringList &others);

    // The first table refused, as the statement names it; empty when none was.
    QString refused() const { return m_refused; }

private:
    static int authorize(void *guard, int action, const char *table, const char *, const char *schema, const char *);
    void *m_connection = nullptr;
    QString m_schema;
    QSet<QString> m_names;
    QString m_refused;
};

} // namespace db::sqlite
