#include "platform/unitgroup.h"

namespace db {

namespace {

thread_local UnitGroup *openGroup = nullptr; // the innermost group open on this thread

} // namespace

UnitGroup::UnitGroup(const Database &base, Settled settled) : m_base(base), m_settled(std::move(settled)) {}

UnitGroup::~UnitGroup()
{
    if (!m_transaction)
        return;
    m_transaction.reset();
    openGroup = m_outer;
}

bool UnitGroup::full() const
{
    return m_transaction && (m_units >= MaxUnits || m_open.elapsed() >= MaxTimeMs);
}

bool UnitGroup::lost() const
{
    return m_transaction && m_base.transactionLost();
}

void UnitGroup::begin()
{
    if (lost())
        commit();
    if (m_transaction)
        return;
    m_depth = m_base.d->transactionDepth;
    m_transaction.emplace(m_base);
    m_units = 0;
    m_open.start();
    m_outer = openGroup;
    openGroup = this;
}

void UnitGroup::beginUnit()
{
    begin();
    ++m_units;
}

void UnitGroup::commit()
{
    if (!m_transaction)
        return;
    std::optional<Error> failure;
    try {
        m_transaction->commit();
    } catch (const Error &e) {
        failure = e;
    }
    m_transaction.reset(); // rolled back when its commit failed (the engine's own when lost)
    openGroup = m_outer;
    m_settled(failure ? &*failure : nullptr);
}

void UnitGroup::beforeQuestion()
{
    ReadTransaction::letGoBeforeQuestion();
    UnitGroup *g = openGroup;
    // Between two units, the connection holds the group's transaction and no more.
    if (g && g->m_base.isOpen() && g->m_base.d->transactionDepth == g->m_depth + 1)
        g->commit();
}

} // namespace db
