#pragma once
// Internal to the data-access layer: the statements of one connection kept prepared, so
// that a statement run again (a look-up per line of a save) is neither translated nor
// prepared again. A statement is lent to one user at a time: two live readers of the same
// text (nested reads) each get their own. Given back, it is reset, so that it holds no
// read open; the least recently given back go first beyond the bound.

#include "platform/sqlitestatement.h"

#include <QHash>
#include <QString>

#include <functional>
#include <list>
#include <memory>

namespace db {

// Held by a shared pointer: a statement lent out outlives neither its cache nor needs it.
class StatementCache : public std::enable_shared_from_this<StatementCache> {
public:
    static constexpr qsizetype DefaultCapacity = 64;
    explicit StatementCache(qsizetype capacity = DefaultCapacity) : m_capacity(capacity) {}
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // A statement lent out, given back to its cache when the last copy ends (dropped when
    // the cache has been cleared since it was lent).
    class Lease {
    public:
        sqlite::Statement &statement() { return m_entry->statement; }
        const sqlite::Statement &statement() const { return m_entry->statement; }
        QSqlQuery &query() { return m_entry->statement.query(); }
        const QSqlQuery &query() const { return m_entry->statement.query(); }

    private:
        friend class StatementCache;
        struct Entry {
            // Made around its statement: a statement made empty first would ask the driver
            // for its default connection, at a cost that shows on every call.
            explicit Entry(sqlite::Statement s) : statement(std::move(s)) {}
            std::weak_ptr<StatementCache> cache;
            quint64 generation = 0;
            QString sql;
            sqlite::Statement statement;
            ~Entry(); // gives the statement back
        };
        std::shared_ptr<Entry> m_entry;
    };

    // The statement for sql as given, free for the caller: a kept one, else one prepared
    // now on the connection that base() gives (sqlite::prepare: translated, then prepared;
    // throws Error). The connection is asked for only then: finding it by its name costs
    // more than handing out a kept statement.
    Lease take(const std::function<QSqlDatabase()> &base, const QString &sql);
    // Lets every kept statement go; those lent out are dropped when given back. Needed when
    // the connection closes and after a change of its schema.
    void clear();
    qsizetype size() const { return qsizetype(m_free.size()); } // statements kept free
    bool holds(const QString &sql) const { return m_bySql.contains(sql); } // kept free, prepared

private:
    struct Kept {
        QString sql;
        sqlite::Statement statement;
    };
    void giveBack(QString sql, sqlite::Statement statement, quint64 generation);

    qsizetype m_capacity;
    quint64 m_generation = 0;
    std::list<Kept> m_free; // most recently given back first
    QMultiHash<QString, std::list<Kept>::iterator> m_bySql;
};

} // namespace db
