#pragma once
// Internal to the data-access layer: one row of a statement kept as the engine held it
// (numbers as numbers, texts as their UTF-8 bytes in one buffer), so that the statement is
// reset at once and each value is converted only when asked for. A cursor reads the whole
// row of a wide table by key, and its callers mostly look at a few of its fields.

#include "platform/dbschema.h"
#include "platform/dbvalue.h"

#include <QVariant>

#include <string>
#include <vector>

struct sqlite3_stmt;

namespace db::sqlite {

struct StoredCell;

class StoredRow {
public:
    // Takes the current row of the statement (none: no value) from that column on; the
    // room of the row before is kept for it.
    void read(sqlite3_stmt *statement, int first);
    // The same for a row of `size` cells of which the statement gives only `cells` (column
    // first + i to cell cells[i]); the others are absent until fill() gives them.
    void read(sqlite3_stmt *statement, int first, const std::vector<int> &cells, int size);
    // Gives the cells `cells`, absent until then, the statement's values from `first` on.
    void fill(sqlite3_stmt *statement, int first, const std::vector<int> &cells);
    // Whether the cell holds a value (one left out by a partial read does not).
    bool has(int column) const { return m_cells.at(size_t(column)).kind != Absent; }
    int size() const { return int(m_cells.size()); }
    // A value as Statement::value gives it.
    QVariant value(int column) const;
    // A value as a field of that type holds it: fromStored(value(column), type).
    Value field(int column, FieldType type) const;
    // Replaces a value by one given as the driver reads it (a field just written).
    void set(int column, QVariant value);
    // Whether the value, as the driver binds it, is the very one the row holds: Null, a
    // whole number, a double of the same bits, a text of the same characters, of the same
    // kind as held (a text is not a number), or equal to the value set in its place. False
    // for any other value.
    bool holds(int column, const QVariant &value) const;

private:
    static constexpr int Given = -1;  // a cell's kind: the value is in m_given
    static constexpr int Absent = -2; // a cell's kind: not read
    struct Cell {
        int kind;
        int size;
        union {
            qint64 integer;
            double real;
            qsizetype offset; // of the bytes in m_bytes (-1: none), or of the value in m_given
        };
    };
    StoredCell stored(const Cell &cell) const;
    Cell take(sqlite3_stmt *statement, int column);

    std::vector<Cell> m_cells;
    std::string m_bytes;
    std::vector<QVariant> m_given;
};

} // namespace db::sqlite
