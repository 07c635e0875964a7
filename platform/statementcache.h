#pragma once
// Internal to the data-access layer: the statements of one connection kept prepared, so
// that a statement run again (a look-up per line of a save) is neither translated nor
// prepared again. A statement is lent to one user at a time: two live readers of the same
// text (nested reads) each get their own. Given back, it is reset, so that it holds no
// read open; the least recently given back go first beyond the bound.
//
// A statement is taken and given back for every call of the data layer, so neither makes
// nor frees anything: a kept statement stays indexed while it is lent and moves between
// the free and the lent lists, and its texts are indexed by a hash cheaper than the
// general one (the texts are long; see its qHash). Most calls give the very text the
// statement was kept for (a literal of the caller's): those find it by the text's address
// first, with no hash of the text at all.

#include "platform/sqlitestatement.h"

#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <list>
#include <memory>
#include <optional>

namespace db {

// Held by a shared pointer: a statement lent out keeps its cache.
class StatementCache : public std::enable_shared_from_this<StatementCache> {
    struct Kept {
        QString sql;
        sqlite::Statement statement;
        quint64 generation = 0;
        int leases = 0; // copies of the lease that holds it; none while it is kept free
    };
    using Slot = std::list<Kept>::iterator;

public:
    static constexpr qsizetype DefaultCapacity = 64;
    explicit StatementCache(qsizetype capacity = DefaultCapacity) : m_capacity(capacity) {}
    StatementCache(const StatementCache &) = delete;
    StatementCache &operator=(const StatementCache &) = delete;

    // A statement lent out, given back to its cache when the last copy ends (dropped when
    // the cache has been cleared since it was lent).
    class Lease {
    public:
        Lease(const Lease &other);
        Lease(Lease &&other) noexcept;
        Lease &operator=(Lease other) noexcept;
        ~Lease();

        sqlite::Statement &statement() { return m_slot->statement; }
        const sqlite::Statement &statement() const { return m_slot->statement; }
        QSqlQuery &query() { return m_slot->statement.query(); }
        const QSqlQuery &query() const { return m_slot->statement.query(); }

    private:
        friend class StatementCache;
        Lease(std::shared_ptr<StatementCache> cache, Slot slot);
        std::shared_ptr<StatementCache> m_cache; // none once moved from
        Slot m_slot;
    };

    // The statement for sql as given, free for the caller: a kept one (lend), else one
    // prepared now on the connection that base() gives (sqlite::prepare: translated, then
    // prepared; throws Error). The connection is asked for only then: finding it by its
    // name costs more than handing out a kept statement.
    Lease take(const std::function<QSqlDatabase()> &base, const QString &sql);
    // A kept statement for sql, free; none when every one is lent or none was prepared.
    std::optional<Lease> lend(const QString &sql);
    // Lets every kept statement go; those lent out are dropped when given back. Needed when
    // the connection closes and after a change of its schema.
    void clear();
    qsizetype size() const { return qsizetype(m_free.size()); } // statements kept free

private:
    // An index key: equal texts, or the same text's storage, which is equal at once.
    struct Key {
        QString sql;
        bool operator==(const Key &other) const
        {
            return (sql.constData() == other.sql.constData() && sql.size() == other.sql.size()) || sql == other.sql;
        }
    };
    friend size_t qHash(const Key &key, size_t seed) noexcept;

    void giveBack(Slot slot);
    // The statement last kept for a text at that address, if any; the entry a slot may be in.
    struct Recent {
        const QChar *text = nullptr;
        qsizetype size = 0;
        Slot slot;
    };
    static constexpr size_t RecentCount = 128;
    Recent &recent(const QString &sql) { return m_recent[(quintptr(sql.constData()) >> 4) % RecentCount]; }
    void forget(Slot slot); // its entry, before the slot goes

    qsizetype m_capacity;
    quint64 m_generation = 0;
    std::list<Kept> m_free; // most recently given back first
    std::list<Kept> m_lent;
    QMultiHash<Key, Slot> m_bySql; // every statement of this generation, free or lent
    // Per address of a text, the statement kept for it that holds that same text, so that
    // the address cannot be another text's while the entry lasts.
    std::array<Recent, RecentCount> m_recent{};
};

} // namespace db
