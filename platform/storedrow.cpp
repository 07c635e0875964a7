#include "platform/storedrow.h"

#include "platform/sqlitedialect.h"

#include <sqlite3.h>

namespace db::sqlite {

void StoredRow::read(sqlite3_stmt *statement, int first)
{
    const int count = statement ? sqlite3_column_count(statement) : 0;
    m_cells.clear();
    m_bytes.clear();
    m_given.clear();
    for (int column = first; column < count; ++column) {
        const StoredCell value = storedCell(statement, column);
        Cell cell{value.kind, value.size, {0}};
        switch (value.kind) {
        case SQLITE_INTEGER:
            cell.integer = value.integer;
            break;
        case SQLITE_FLOAT:
            cell.real = value.real;
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            cell.offset = value.bytes ? qsizetype(m_bytes.size()) : -1;
            m_bytes.append(value.bytes ? value.bytes : "", size_t(value.size));
            break;
        default:
            break;
        }
        m_cells.push_back(cell);
    }
}

StoredCell StoredRow::stored(const Cell &cell) const
{
    StoredCell value;
    value.kind = cell.kind;
    value.size = cell.size;
    switch (cell.kind) {
    case SQLITE_INTEGER:
        value.integer = cell.integer;
        break;
    case SQLITE_FLOAT:
        value.real = cell.real;
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        value.bytes = cell.offset < 0 ? nullptr : m_bytes.data() + cell.offset;
        break;
    default:
        break;
    }
    return value;
}

QVariant StoredRow::value(int column) const
{
    const Cell &cell = m_cells.at(size_t(column));
    return cell.kind == Given ? m_given[size_t(cell.offset)] : toVariant(stored(cell));
}

Value StoredRow::field(int column, FieldType type) const
{
    const Cell &cell = m_cells.at(size_t(column));
    if (Value v; cell.kind != Given && fromStoredCell(stored(cell), type, v))
        return v;
    return fromStored(value(column), type);
}

void StoredRow::set(int column, QVariant value)
{
    Cell &cell = m_cells.at(size_t(column));
    if (cell.kind == Given) {
        m_given[size_t(cell.offset)] = std::move(value);
        return;
    }
    cell.kind = Given;
    cell.offset = qsizetype(m_given.size());
    m_given.push_back(std::move(value));
}

} // namespace db::sqlite
