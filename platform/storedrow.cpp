/*
 * Copies a statement's current row into cells, numbers inside the cell and texts or blobs as a
 * position in one shared buffer. A read starts a new row and drops the old one, while fill adds to
 * the row already there, possibly from another statement. Reading a cell rebuilds the engine's
 * view of it and converts that. Once a cell is set, its kind sends readers and comparisons to a
 * separate list of replacement values instead.
 */
#include "platform/storedrow.h"

#include "platform/sqlitedialect.h"

#include <sqlite3.h>

#include <cstring>

namespace db::sqlite {

StoredRow::Cell StoredRow::take(sqlite3_stmt *statement, int column)
{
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
        // A position, not a pointer, since a later append may move the buffer. After "abc" then
        // "de", the cells hold offset 0 size 3 and offset 3 size 2.
        cell.offset = value.bytes ? qsizetype(m_bytes.size()) : -1;
        m_bytes.append(value.bytes ? value.bytes : "", size_t(value.size));
        break;
    default:
        break;
    }
    return cell;
}

void StoredRow::read(sqlite3_stmt *statement, int first)
{
    // Without a statement the count is 0, so the row ends up empty.
    const int count = statement ? sqlite3_column_count(statement) : 0;
    m_cells.clear();
    m_bytes.clear();
    m_given.clear();
    for (int column = first; column < count; ++column)
        m_cells.push_back(take(statement, column));
}

void StoredRow::read(sqlite3_stmt *statement, int first, const std::vector<int> &cells, int size)
{
    // `size` must exceed every number in `cells`, or at() throws in fill.
    m_cells.assign(size_t(size), Cell{Absent, 0, {0}});
    m_bytes.clear();
    m_given.clear();
    if (statement)
        fill(statement, first, cells);
}

void StoredRow::fill(sqlite3_stmt *statement, int first, const std::vector<int> &cells)
{
    // With first = 1 and cells {0, 3}, column 1 goes to cell 0 and column 2 to cell 3. Bytes are
    // appended, so the offsets of cells read earlier stay right.
    for (size_t i = 0; i < cells.size(); ++i)
        m_cells.at(size_t(cells[i])) = take(statement, first + int(i));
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
        // The pointer is good only until the buffer next changes, so the result is to be used at
        // once.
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
    Value v; // returned itself (see Query::value)
    // A replaced cell must skip stored(), whose switch knows only the engine's kinds; what the
    // direct conversion declines goes through the QVariant.
    if (cell.kind == Given || !fromStoredCell(stored(cell), type, v))
        v = fromStored(value(column), type);
    return v;
}

namespace {

// A value as bound: its engine kind (SQLITE_NULL ...), or 0 for one not compared here.
int boundKind(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return SQLITE_NULL;
    case QMetaType::QString:
        return static_cast<const QString *>(value.constData())->isNull() ? SQLITE_NULL : SQLITE_TEXT;
    case QMetaType::LongLong:
        return SQLITE_INTEGER;
    case QMetaType::Double:
        return SQLITE_FLOAT;
    // A QVariant holding an int lands here too, so holds() answers false for it even when the
    // numbers agree.
    default:
        return 0;
    }
}

bool sameBits(double a, double b)
{
    // Unlike ==, this tells 0.0 from -0.0 and finds a NaN equal to itself when the bits match.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The text as its UTF-8 bytes, which are never fewer than its UTF-16 units, and as many
// only when it is ASCII.
bool sameText(const QString &text, const char *bytes, int size)
{
    const qsizetype n = text.size();
    if (n > size)
        return false;
    qsizetype i = 0;
    // n <= size here, so bytes[i] stays in range. The uchar cast keeps bytes from 0x80 up from
    // turning negative where char is signed.
    while (i < n && text.at(i).unicode() < 0x80 && text.at(i).unicode() == uchar(bytes[i]))
        ++i;
    // "ab" against the bytes "abc" matches both characters, but 2 is not 3.
    if (i == n)
        return n == size;
    if (text.at(i).unicode() < 0x80)
        return false; // the same ASCII characters up to there, then another byte
    // Reached at the first non-ASCII character: "é" is one unit but two bytes, so only the
    // converted text can be compared.
    const QByteArray utf8 = text.toUtf8();
    return utf8.size() == size && std::memcmp(utf8.constData(), bytes, size_t(size)) == 0;
}

} // namespace

bool StoredRow::holds(int column, const QVariant &value) const
{
    const Cell &cell = m_cells.at(size_t(column));
    const int kind = boundKind(value);
    if (cell.kind == Given) {
        const QVariant &given = m_given[size_t(cell.offset)];
        if (kind == 0 || boundKind(given) != kind)
            return false;
        switch (kind) {
        case SQLITE_NULL:
            return true;
        case SQLITE_FLOAT:
            return sameBits(given.toDouble(), value.toDouble());
        case SQLITE_INTEGER:
            return given.toLongLong() == value.toLongLong();
        default:
            return *static_cast<const QString *>(given.constData()) == *static_cast<const QString *>(value.constData());
        }
    }
    // An integer 1 and a double 1.0 differ in kind and so do not match. Blobs and absent cells
    // never match, as boundKind returns neither kind.
    if (kind == 0 || cell.kind != kind)
        return false;
    switch (kind) {
    case SQLITE_NULL:
        return true;
    case SQLITE_FLOAT:
        return sameBits(cell.real, value.toDouble());
    case SQLITE_INTEGER:
        return cell.integer == value.toLongLong();
    default:
        return sameText(*static_cast<const QString *>(value.constData()),
                        cell.offset >= 0 ? m_bytes.data() + cell.offset : "", cell.size);
    }
}

void StoredRow::set(int column, QVariant value)
{
    Cell &cell = m_cells.at(size_t(column));
    // A second set reuses the cell's slot, so m_given grows by at most one value per cell until
    // the next read.
    if (cell.kind == Given) {
        m_given[size_t(cell.offset)] = std::move(value);
        return;
    }
    cell.kind = Given;
    // The index is taken before the push: the first value set gets 0, the next 1. It overwrites
    // the number or byte offset the cell held, and an absent cell counts as held from here on.
    cell.offset = qsizetype(m_given.size());
    m_given.push_back(std::move(value));
}

} // namespace db::sqlite
