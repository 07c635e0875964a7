#include "platform/statementcache.h"

#include "platform/sqlitedialect.h"

#include <cstring>

namespace db {

// The general string hash is a keyed hash at a few cycles a byte, and a statement's text
// runs to hundreds of characters: that was most of the cost of lending a statement. The
// index is this connection's own, built from the program's texts: a multiplicative hash
// over eight bytes at a time spreads them as well. A long text is hashed on its size and
// on words spread over it, the first and the last ones included, not on every word: texts
// that differ only between those words share a hash, and the index tells them apart by
// comparing them, as it does any two texts of one hash.
size_t qHash(const StatementCache::Key &key, size_t seed) noexcept
{
    constexpr quint64 Odd = 0x9e3779b97f4a7c15ull;
    constexpr size_t Words = 24; // hashed at most
    const char *bytes = reinterpret_cast<const char *>(key.sql.constData());
    const size_t size = size_t(key.sql.size()) * sizeof(QChar);
    quint64 h = (quint64(seed) ^ size) * Odd;
    const auto add = [&](size_t at) {
        quint64 word;
        std::memcpy(&word, bytes + at, 8);
        h = (h ^ word) * Odd;
        h ^= h >> 29;
    };
    if (size > Words * 8) {
        const size_t step = (size - 8) / (Words - 1);
        for (size_t i = 0; i + 1 < Words; ++i)
            add(i * step);
        add(size - 8); // the last word ends the text
        return size_t(h ^ (h >> 32));
    }
    size_t i = 0;
    for (; i + 8 <= size; i += 8)
        add(i);
    if (i < size) {
        quint64 word = 0;
        std::memcpy(&word, bytes + i, size - i);
        h = (h ^ word) * Odd;
    }
    return size_t(h ^ (h >> 32));
}

StatementCache::Lease::Lease(std::shared_ptr<StatementCache> cache, Slot slot) : m_cache(std::move(cache)), m_slot(slot)
{
    ++m_slot->leases;
}

StatementCache::Lease::Lease(const Lease &other) : m_cache(other.m_cache), m_slot(other.m_slot)
{
    if (m_cache)
        ++m_slot->leases;
}

StatementCache::Lease::Lease(Lease &&other) noexcept : m_cache(std::move(other.m_cache)), m_slot(other.m_slot) {}

StatementCache::Lease &StatementCache::Lease::operator=(Lease other) noexcept
{
    std::swap(m_cache, other.m_cache);
    std::swap(m_slot, other.m_slot);
    return *this;
}

StatementCache::Lease::~Lease()
{
    if (m_cache && --m_slot->leases == 0)
        m_cache->giveBack(m_slot);
}

std::optional<StatementCache::Lease> StatementCache::lend(const QString &sql)
{
    Recent &known = recent(sql);
    if (known.text && known.text == sql.constData() && known.size == sql.size() && known.slot->leases == 0) {
        m_lent.splice(m_lent.begin(), m_free, known.slot);
        return Lease(shared_from_this(), known.slot);
    }
    for (auto [it, end] = m_bySql.equal_range(Key{sql}); it != end; ++it)
        if (const Slot slot = *it; slot->leases == 0) {
            if (slot->sql.constData() == sql.constData()) // the same storage: kept alive by the slot
                known = {sql.constData(), sql.size(), slot};
            m_lent.splice(m_lent.begin(), m_free, slot);
            return Lease(shared_from_this(), slot);
        }
    return std::nullopt;
}

void StatementCache::forget(Slot slot)
{
    if (Recent &known = recent(slot->sql); known.text && known.slot == slot)
        known = {};
}

StatementCache::Lease StatementCache::take(const std::function<QSqlDatabase()> &base, const QString &sql)
{
    if (std::optional<Lease> kept = lend(sql))
        return std::move(*kept);
    m_lent.push_front({sql, sqlite::Statement(sqlite::prepare(base(), sql)), m_generation});
    const Slot slot = m_lent.begin();
    if (m_capacity > 0)
        m_bySql.insert(Key{sql}, slot);
    return Lease(shared_from_this(), slot);
}

void StatementCache::giveBack(Slot slot)
{
    slot->statement.finish(); // no read stays open: the connection must see other stations' writes
    if (slot->generation != m_generation || m_capacity <= 0) {
        forget(slot);
        m_lent.erase(slot); // not indexed: the index was cleared since, or never held it
        return;
    }
    m_free.splice(m_free.begin(), m_lent, slot);
    while (qsizetype(m_free.size()) > m_capacity) {
        const Slot oldest = std::prev(m_free.end());
        m_bySql.remove(Key{oldest->sql}, oldest);
        forget(oldest);
        m_free.erase(oldest);
    }
}

void StatementCache::clear()
{
    ++m_generation;
    m_bySql.clear();
    m_recent.fill({});
    m_free.clear();
}

} // namespace db
