#include "platform/statementcache.h"

#include "platform/sqlitedialect.h"

namespace db {

StatementCache::Lease::Entry::~Entry()
{
    if (const std::shared_ptr<StatementCache> owner = cache.lock())
        owner->giveBack(std::move(sql), std::move(statement), generation);
}

StatementCache::Lease StatementCache::take(const std::function<QSqlDatabase()> &base, const QString &sql)
{
    Lease lease;
    if (const auto found = m_bySql.constFind(sql); found != m_bySql.cend()) {
        const std::list<Kept>::iterator kept = *found;
        lease.m_entry = std::make_shared<Lease::Entry>(std::move(kept->statement));
        m_bySql.erase(found);
        m_free.erase(kept);
    } else {
        lease.m_entry = std::make_shared<Lease::Entry>(sqlite::Statement(sqlite::prepare(base(), sql)));
    }
    Lease::Entry &entry = *lease.m_entry;
    entry.sql = sql;
    entry.generation = m_generation;
    entry.cache = weak_from_this();
    return lease;
}

void StatementCache::giveBack(QString sql, sqlite::Statement statement, quint64 generation)
{
    statement.finish(); // no read stays open: the connection must see other stations' writes
    if (generation != m_generation || m_capacity <= 0)
        return;
    m_free.push_front({std::move(sql), std::move(statement)});
    m_bySql.insert(m_free.front().sql, m_free.begin());
    while (qsizetype(m_free.size()) > m_capacity) {
        const std::list<Kept>::iterator oldest = std::prev(m_free.end());
        m_bySql.remove(oldest->sql, oldest);
        m_free.erase(oldest);
    }
}

void StatementCache::clear()
{
    ++m_generation;
    m_bySql.clear();
    m_free.clear();
}

} // namespace db
