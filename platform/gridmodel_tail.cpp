// The rows of a counted list that are not read in order yet: read a window at a time
// when shown, kept by their place in the source until the reading in order reaches them,
// and visited one at a time, none kept, for print and export.

#include "platform/dberror.h"
#include "platform/gridmodel.h"

#include <limits>

namespace grid {

void GridModel::fetchTo(int row)
{
    if (addedAfterTail(row))
        return; // an added row needs none of the rows before it
    while (row > m_rows.size() && m_source && !m_source->atEnd() && !m_fetching)
        fetch(qMax(m_nextFetch, row - int(m_rows.size())));
}

qint64 GridModel::tailPosition(int row) const
{
    return m_source->position() + (row - 1 - m_rows.size());
}

void GridModel::readWindow(qint64 position) const
{
    // The rows around the one asked for, most of them after it: a view shows downwards.
    const qint64 first = qMax(m_source->position(), position - m_nextFetch / 4);
    QList<SourceRow> rows;
    try {
        rows = m_source->peek(first, m_nextFetch);
    } catch (const db::Error &) {
        return; // shown empty; the reading in order reports the failure
    }
    for (int i = 0; i < rows.size(); ++i)
        if (!m_loose.count(first + i))
            m_loose.emplace(first + i, rowFrom(rows.at(i)));
    if (rows.size() < m_nextFetch)
        m_sourceEnd = first + rows.size();
}

GridModel::Row &GridModel::rowAt(int row) const
{
    if (row <= m_rows.size())
        return m_rows[row - 1];
    if (addedAfterTail(row))
        return m_added[row - 1 - m_rows.size() - m_tail];
    const qint64 position = tailPosition(row);
    if (m_streamed && m_streamed->first == position)
        return m_streamed->second;
    auto found = m_loose.find(position);
    if (found == m_loose.end() && (m_sourceEnd < 0 || position < m_sourceEnd)) {
        readWindow(position);
        found = m_loose.find(position);
    }
    if (found != m_loose.end())
        return found->second;
    m_missing = blankRow();
    return m_missing;
}

void GridModel::countRows()
{
    if (!m_source || m_counted || m_fetching)
        return;
    const qint64 rest = m_source->atEnd() ? 0 : qMax<qint64>(0, m_source->count() - m_source->position());
    m_counted = true;
    const int tail = int(qMin<qint64>(rest, std::numeric_limits<int>::max() - rowCount()));
    if (tail <= 0)
        return;
    const int first = rowCount();
    m_fetching = true; // views told of these rows fetch nothing meanwhile
    beginInsertRows({}, first, first + tail - 1);
    m_tail = tail;
    endInsertRows();
    m_fetching = false;
}

bool GridModel::forEachRow(const std::function<bool(int row)> &visit)
{
    countRows();
    if (m_tail == 0)
        fetchAll(); // rows beyond the count, if any
    const int fetched = int(m_rows.size());
    for (int r = 1; r <= fetched; ++r)
        if (!visit(r))
            return false;
    if (m_tail == 0)
        return true;
    const qint64 start = m_source->position();
    const int tail = m_tail;
    int i = 0;
    bool stopped = false;
    m_source->scan(start, tail, [&](const SourceRow &source) {
        const int row = fetched + 1 + i;
        if (!m_loose.count(start + i))
            m_streamed.emplace(start + i, rowFrom(source));
        const bool more = visit(row);
        m_streamed.reset();
        ++i;
        stopped = !more;
        return more && m_rows.size() == fetched; // a visit that read on in order ends the scan
    });
    if (stopped)
        return false;
    if (m_rows.size() == fetched) { // rows the source ended before are gone; then the rows added
        for (int row = fetched + m_tail + 1; row <= rowCount(); ++row)
            if (!visit(row))
                return false;
        return true;
    }
    for (int row = fetched + 1 + i; row <= rowCount(); ++row) // read on in order by a visit
        if (!visit(row))
            return false;
    return true;
}

bool GridModel::addedAfterTail(int row) const
{
    return !m_added.isEmpty() && row > int(m_rows.size()) + m_tail;
}

bool GridModel::known(int row) const
{
    return row <= m_rows.size() || addedAfterTail(row) || (m_streamed && m_streamed->first == tailPosition(row))
           || m_loose.count(tailPosition(row));
}

} // namespace grid
