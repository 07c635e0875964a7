#pragma once
// Internal to the data-access layer: a statement the driver prepared, run on the engine
// directly. Each run through the driver binds through a table of named holders, describes
// every column of the result (name, table, type) and copies every value of every row: for
// a look-up or a one-row write, several times the engine's own work. Here a run binds the
// values, steps, and reads only the values asked for. Values are bound and read back as
// the driver binds and reads them, and failures reported as it reports them; the
// QSqlQuery keeps the statement (and finalises it, also when the connection closes).

#include "platform/dberror.h"
#include "platform/dbschema.h"
#include "platform/dbvalue.h"
#include "platform/texthash.h"

#include <QByteArrayList>
#include <QCryptographicHash>
#include <QHash>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariantList>

#include <optional>
#include <vector>

struct sqlite3_stmt;

namespace db::sqlite {

class StoredRow;

class Statement {
public:
    Statement() = default;
    // A statement from sqlite::prepare.
    explicit Statement(QSqlQuery prepared);
    Statement(Statement &&) = default;
    Statement &operator=(Statement &&) = default;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // The driver's statement, for what still goes through it (runMany, declared types).
    QSqlQuery &query() { return m_query; }
    const QSqlQuery &query() const { return m_query; }

    // Binds the values to the marks, as sqlite::exec does (numbered marks by number, else
    // in order; ParameterCount when they are not as many), and runs the statement up to
    // its first row. Throws Error.
    void exec(const QVariantList &params = {}) { exec(params.constData(), params.size()); }
    void exec(const QVariant *params, qsizetype count);
    // The same with the data layer's values, bound as toVariants would give them, without
    // making that list.
    void run(const Value *params, qsizetype count);
    // The next row: the first one after exec, then each further one; false at the end,
    // where the read ends (the statement no longer holds the file).
    bool next();
    // A value of the current row, as the driver gives it: whole numbers as qint64, texts
    // as QString, Null as a null QVariant.
    QVariant value(int column) const;
    // The values of the current row from that column on, kept as the engine holds them;
    // none without a row.
    void values(int first, StoredRow &into) const;
    // The same into a row of `size` cells of which these columns give `cells`
    // (StoredRow::read); fillValues gives cells left absent.
    void values(int first, StoredRow &into, const std::vector<int> &cells, int size) const;
    void fillValues(int first, StoredRow &into, const std::vector<int> &cells) const;
    // A value of the current row as a field of that type holds it (fromStoredColumn);
    // false when it must be read through value() and fromStored.
    bool storedValue(int column, FieldType type, Value &value) const;
    // Whether the current row holds that very text in the column, stored as text.
    bool holdsText(int column, const QString &text) const;
    // Whether the current row holds Null in the column.
    bool holdsNull(int column) const;
    // Adds the current row to a digest: each value as the engine holds it, with its kind,
    // so that 1, 1.0, "1" and Null differ; no value object is made for it.
    void addRowTo(QCryptographicHash &digest) const;
    int columnCount() const;
    QString columnName(int column) const;
    // The column of that name ignoring case ("table.column" also matches a column of that
    // table); -1 when none. Each name is looked up once while the statement keeps its
    // columns: a reader asks for the same names on every row.
    int indexOf(const QString &name) const;
    // Per column, the field type its declared type names; none when it names no type of
    // ours. Kept as the column names are, while the engine has not prepared it again.
    const QList<std::optional<FieldType>> &columnTypes() const;
    // The column names in capitals, kept as the column types are: a reader that holds each
    // row's fields by name asks for them on every row.
    const QStringList &columnNamesInCapitals() const;
    int rowsAffected() const;     // by the last run
    QVariant lastInsertId() const; // the row id the last insertion gave; none when 0
    // Ends the read, so that the connection sees later writes.
    void finish();

private:
    // Whether the connection is still open: closing it finalises its statements.
    bool live() const;
    void reset(); // the engine's statement, when stepped since it last was
    void bind(int mark, const QVariant &value);
    void bind(int mark, const Value &value);
    void start(qsizetype given); // a run begins: the statement reset, the values counted
    void step();                 // ... and steps to its first row
    QVariant columnValue(int column) const; // of the current row, which there is
    int lookUp(const QString &name) const;

    QSqlQuery m_query;
    // The query's driver, taken once: asking the query for it costs two calls into the
    // library on every read of a column.
    QPointer<const QSqlDriver> m_driver;
    QList<int> m_marks;      // per mark of the statement, the position of the value it takes
    qsizetype m_values = 0;  // the values a run must be given
    QByteArrayList m_texts;  // per mark, the text bound, kept while the engine may read it
    sqlite3_stmt *m_stmt = nullptr; // as of the last run
    bool m_firstRow = false; // exec stepped onto a row that next() has not given yet
    bool m_pending = false;  // ... and that it has
    bool m_reading = false;  // a read is open
    bool m_stepped = false;  // the engine's statement has run since it was last reset
    // Per name asked, its column, as long as the engine has not prepared the statement
    // again (its columns may then differ: a table changed by another station).
    mutable rt::TextMap<int> m_columns;
    mutable int m_columnsPrepared = 0; // the engine's count of its own re-preparations then
    mutable QList<std::optional<FieldType>> m_types;
    mutable int m_typesPrepared = -1; // as m_columnsPrepared, for m_types; -1 before they are read
    mutable QStringList m_capitals;
    mutable int m_capitalsPrepared = -1; // as m_typesPrepared, for m_capitals
};

} // namespace db::sqlite
