/*
 * Holds one temporary folder at a time and fills data base files in it. renew() must come first:
 * the other methods use m_dir without testing it.
 */
#include "tempfolder.h"

namespace fixture {

bool TempFolder::renew()
{
    m_dir = std::make_unique<QTemporaryDir>();
    return m_dir->isValid();
}

QString TempFolder::dir() const
{
    return m_dir->path();
}

QString TempFolder::path(const QString &name) const
{
    return m_dir->filePath(name);
}

db::Database TempFolder::create(const QString &name, const db::TableDef &table, const QList<db::Values> &rows) const
{
    db::Database base = db::Database::create(path(name));
    base.createTable(table);
    // Three fields give "?, ?, ?"; no columns are named, so values bind by position.
    QStringList marks(table.fields.size(), QStringLiteral("?"));
    const QString insert = QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table.name, marks.join(QStringLiteral(", ")));
    for (const db::Values &row : rows)
        base.execute(insert, row);
    return base;
}

int errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const db::Error &e) {
        return e.number();
    }
    return 0;
}

} // namespace fixture
