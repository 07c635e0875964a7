/*
 * Runs a prepared SQLite statement by calling the engine itself, with the QSqlQuery kept only as
 * its owner. A run passes through start(), which clears the former read and counts the values,
 * then bind() for each mark, then step(), which stops on the first row or at the end. next() hands
 * out that row and steps to the later ones; the column readers give a value only while m_pending
 * says a row was handed out and live() says the connection is open. m_stepped records whether the
 * engine's statement needs a reset before it can be bound again.
 */
#include "platform/sqlitestatement.h"
#include "platform/storedrow.h"

#include "platform/sqlitedialect.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QVarLengthArray>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace db::sqlite {

namespace {

// The driver's report of a failed run or binding.
Error failure(sqlite3_stmt *statement, const QString &what, QSqlError::ErrorType type, int rc)
{
    // The engine's message belongs to the connection and a later call on it may replace it, so it
    // is copied at once.
    const QString text = QString::fromUtf16(static_cast<const char16_t *>(sqlite3_errmsg16(sqlite3_db_handle(statement))));
    return errorFrom(QSqlError(what, text, type, QString::number(rc)));
}

// Null as the driver binds Null: also an empty QString, QByteArray or date-time. The
// numbers, the most bound after texts, are told without a call.
bool nullValue(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
        return v.data_ptr().is_null; // what isNull() tells of a value that is no pointer
    case QMetaType::QString:
        return v.data_ptr().is_null || static_cast<const QString *>(v.constData())->isNull();
    default:
        break;
    }
    // In Qt 6 a variant's isNull() does not look into a date or byte array it holds, so those are
    // asked themselves below.
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime *>(v.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate *>(v.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime *>(v.constData())->isNull();
    default:
        return false;
    }
}

// A column name as the driver gives it: without its quotes.
QString unquoted(const void *utf16)
{
    // Quotes go wherever they stand, inside the name too: "Code" and Code both give Code.
    return QString::fromUtf16(static_cast<const char16_t *>(utf16)).remove(u'"');
}

} // namespace

// m_driver is read from m_query, which the class declares first and which therefore already holds
// the query moved in.
Statement::Statement(QSqlQuery prepared) : m_query(std::move(prepared)), m_driver(m_query.driver())
{
    m_stmt = statementOf(m_query);
    // Without an engine statement live() stays false: a run throws in start() and the readers give
    // nothing.
    if (!m_stmt)
        return;
    const Marks marks = marksOf(m_stmt);
    m_marks = marks.positions;
    // A negative count from marksOf means one value per mark: three marks then ask for three
    // values.
    m_values = marks.values < 0 ? m_marks.size() : marks.values;
    m_texts.resize(m_marks.size());
}

bool Statement::live() const
{
    // m_stmt keeps its address after the connection closes, so the pointer alone proves nothing.
    // The QPointer turns null when the driver is deleted, and must be tested before isOpen().
    return m_stmt && m_driver && m_driver->isOpen();
}

void Statement::reset()
{
    // The engine refuses to bind to a statement that has been stepped and not reset. The reset
    // leaves the bound values in place.
    if (m_stepped) {
        sqlite3_reset(m_stmt);
        m_stepped = false;
    }
}

void Statement::bind(int mark, const QVariant &value)
{
    int rc = SQLITE_OK;
    // Marks count from 0 here and from 1 in the engine, so mark 0 is parameter 1.
    const auto text = [&](const QString &t) { return bindText(m_stmt, mark + 1, t, m_texts[mark]); };
    if (nullValue(value)) {
        rc = sqlite3_bind_null(m_stmt, mark + 1);
    } else {
        switch (value.typeId()) {
        case QMetaType::QByteArray: {
            m_texts[mark] = value.toByteArray();
            // SQLITE_STATIC makes the engine keep the pointer without copying, so the bytes must
            // outlive the run: m_texts holds them until the mark is given another.
            rc = sqlite3_bind_blob(m_stmt, mark + 1, m_texts[mark].constData(), int(m_texts[mark].size()), SQLITE_STATIC);
            break;
        }
        case QMetaType::Int:
        case QMetaType::Bool:
            rc = sqlite3_bind_int(m_stmt, mark + 1, value.toInt());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(m_stmt, mark + 1, *static_cast<const double *>(value.constData()));
            break;
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(m_stmt, mark + 1, *static_cast<const qint64 *>(value.constData()));
            break;
        case QMetaType::UInt:
            // Bound on 64 bits, since an unsigned value such as 4294967295 does not fit the
            // engine's 32-bit int.
            rc = sqlite3_bind_int64(m_stmt, mark + 1, value.toLongLong());
            break;
        case QMetaType::QDateTime:
            rc = text(value.toDateTime().toString(Qt::ISODateWithMs));
            break;
        case QMetaType::QTime:
            rc = text(value.toTime().toString(u"hh:mm:ss.zzz"));
            break;
        case QMetaType::QString:
            rc = text(*static_cast<const QString *>(value.constData()));
            break;
        default:
            // A QDate comes here too: QVariant writes it as ISO text, such as 2024-03-05.
            rc = text(value.toString());
            break;
        }
    }
    if (rc != SQLITE_OK)
        throw failure(m_stmt, QStringLiteral("Unable to bind parameters"), QSqlError::StatementError, rc);
}

void Statement::bind(int mark, const Value &value)
{
    int rc = SQLITE_OK;
    switch (value.kind()) {
    case Value::Kind::Null:
        rc = sqlite3_bind_null(m_stmt, mark + 1);
        break;
    case Value::Kind::Long:
        rc = sqlite3_bind_int64(m_stmt, mark + 1, value.toLong());
        break;
    case Value::Kind::Double:
    case Value::Kind::Currency:
        rc = sqlite3_bind_double(m_stmt, mark + 1, value.toDouble());
        break;
    case Value::Kind::Boolean:
        rc = sqlite3_bind_int64(m_stmt, mark + 1, value.toBool() ? 1 : 0);
        break;
    case Value::Kind::Text: {
        const QString text = value.toString();
        // A null string inside a Text value is bound as Null, as the QVariant overload does.
        rc = text.isNull() ? sqlite3_bind_null(m_stmt, mark + 1) : bindText(m_stmt, mark + 1, text, m_texts[mark]);
        break;
    }
    default: // days and moments, written as their value object writes them
        // The other overload checks its own result code, hence the return that skips the check
        // below.
        bind(mark, value.toVariant());
        return;
    }
    if (rc != SQLITE_OK)
        throw failure(m_stmt, QStringLiteral("Unable to bind parameters"), QSqlError::StatementError, rc);
}

void Statement::start(qsizetype given)
{
    // The driver keeps its statement until the connection closes, which finalises it: an
    // open driver is all there is to check.
    if (!live())
        throw Error(err::General, QStringLiteral("La base de données n'est pas ouverte."));
    // The flags fall before the count is checked, so a run refused for its count leaves no row of
    // the former read readable.
    m_reading = m_firstRow = m_pending = false;
    reset();
    if (given != m_values)
        throw parameterCount(m_values, given);
}

void Statement::exec(const QVariant *params, qsizetype count)
{
    start(count);
    // With m_marks at {1, 0}, mark 0 takes params[1] and mark 1 takes params[0]. start() has
    // already checked the count, so the positions can be used as indexes.
    for (int mark = 0; mark < m_marks.size(); ++mark)
        bind(mark, params[m_marks.at(mark)]);
    step();
}

void Statement::run(const Value *params, qsizetype count)
{
    start(count);
    for (int mark = 0; mark < m_marks.size(); ++mark)
        bind(mark, params[m_marks.at(mark)]);
    step();
}

void Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    m_stepped = true;
    if (rc == SQLITE_ROW) {
        // The row is not readable yet: m_pending stays false until next() hands it out.
        m_reading = m_firstRow = true;
        return;
    }
    // A failed run gives its own code when reset.
    const int code = rc == SQLITE_DONE ? SQLITE_OK : sqlite3_reset(m_stmt);
    m_stepped = false;
    // The failure is built after the reset, whose code is reported; the step's own code serves
    // only when the reset gave none.
    if (rc != SQLITE_DONE)
        throw failure(m_stmt, QStringLiteral("Unable to fetch row"), QSqlError::ConnectionError,
                      code == SQLITE_OK ? rc : code);
    // A run without rows ends here with m_reading still false, so next() answers false without
    // stepping, which would run the statement again.
    sqlite3_reset(m_stmt);
}

bool Statement::next()
{
    // The run already stands on this row; stepping now would lose it. With two rows, the first
    // call gives row 1 without a step, the second steps to row 2, and the third finds the end.
    if (m_firstRow) {
        m_firstRow = false;
        m_pending = true;
        return true;
    }
    // The former row is given up before the step, so that nothing is readable after the end or a
    // closed connection.
    m_pending = false;
    if (!m_reading)
        return false;
    if (live()) {
        m_stepped = true;
        if (sqlite3_step(m_stmt) == SQLITE_ROW) {
            m_pending = true;
            return true;
        }
    }
    // The end, or a failure, which ends the read as the driver ends it: quietly.
    finish();
    return false;
}

QVariant Statement::value(int column) const
{
    // The engine leaves a column out of range undefined, so the range is checked here.
    if (!m_pending || !live() || column < 0 || column >= sqlite3_column_count(m_stmt))
        return {};
    return columnValue(column);
}

void Statement::values(int first, StoredRow &into) const
{
    // A null statement stands for "no row" in StoredRow::read.
    into.read(m_pending && live() ? m_stmt : nullptr, first);
}

void Statement::values(int first, StoredRow &into, const std::vector<int> &cells, int size) const
{
    into.read(m_pending && live() ? m_stmt : nullptr, first, cells, size);
}

void Statement::fillValues(int first, StoredRow &into, const std::vector<int> &cells) const
{
    // Without a row the cells are left as they were.
    if (m_pending && live())
        into.fill(m_stmt, first, cells);
}

QVariant Statement::columnValue(int column) const
{
    return toVariant(storedCell(m_stmt, column));
}

bool Statement::storedValue(int column, FieldType type, Value &value) const
{
    // False also when there is no current row, not only when the value needs the longer way.
    return m_pending && live() && fromStoredColumn(m_stmt, column, type, value);
}

bool Statement::holdsText(int column, const QString &text) const
{
    // The type is asked before the text, because reading a value as text may convert it. A stored
    // number 12 does not match the text "12".
    if (!m_pending || !live() || sqlite3_column_type(m_stmt, column) != SQLITE_TEXT)
        return false;
    const auto *stored = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    // Compared as UTF-8 against UTF-16, with no QString made. The byte count is asked after the
    // text, so that it is the length of the UTF-8 form.
    return QAnyStringView::equal(text, QUtf8StringView(stored, sqlite3_column_bytes(m_stmt, column)));
}

bool Statement::holdsNull(int column) const
{
    // False without a row as well, so false does not prove that a value is there.
    return m_pending && live() && sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

void Statement::addRowTo(QCryptographicHash &digest) const
{
    if (!m_pending || !live())
        return;
    // The row in one buffer, handed to the digest at once: a kind, the size, the bytes.
    QVarLengthArray<char, 512> row;
    const auto add = [&row](char kind, const void *bytes, int size) {
        // The size keeps neighbours apart: "ab", "c" and "a", "bc" would otherwise give the same
        // letters. An integer takes 13 bytes: one for the kind, four for the size, eight for the
        // number, in the machine's byte order.
        const qint32 n = size;
        row.append(kind);
        row.append(reinterpret_cast<const char *>(&n), sizeof n);
        row.append(static_cast<const char *>(bytes), size);
    };
    const int columns = sqlite3_column_count(m_stmt);
    for (int i = 0; i < columns; ++i) {
        switch (sqlite3_column_type(m_stmt, i)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 n = sqlite3_column_int64(m_stmt, i);
            add('I', &n, sizeof n);
            break;
        }
        case SQLITE_FLOAT: {
            const double x = sqlite3_column_double(m_stmt, i);
            add('D', &x, sizeof x);
            break;
        }
        case SQLITE_NULL:
            // Null still writes its kind and a size of 0, which sets it apart from an empty text.
            add('N', nullptr, 0);
            break;
        case SQLITE_BLOB: {
            const void *blob = sqlite3_column_blob(m_stmt, i);
            add('B', blob, sqlite3_column_bytes(m_stmt, i));
            break;
        }
        default: {
            const unsigned char *text = sqlite3_column_text(m_stmt, i);
            add('T', text, sqlite3_column_bytes(m_stmt, i));
            break;
        }
        }
    }
    row.append('\n');
    digest.addData(QByteArrayView(row.constData(), row.size()));
}

int Statement::columnCount() const
{
    return live() ? sqlite3_column_count(m_stmt) : 0;
}

QString Statement::columnName(int column) const
{
    // columnCount() is 0 on a closed connection, so this test covers that case too.
    if (column < 0 || column >= columnCount())
        return {};
    return unquoted(sqlite3_column_name16(m_stmt, column));
}

int Statement::indexOf(const QString &name) const
{
    if (!live())
        return -1;
    // The last argument, 0, reads the counter without clearing it; the three caches compare
    // against the same counter, so clearing it would mislead them.
    const int prepared = sqlite3_stmt_status(m_stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (prepared != m_columnsPrepared) {
        m_columns.clear();
        m_columnsPrepared = prepared;
    }
    if (const auto found = m_columns.find(name); found != m_columns.end())
        return found->second;
    const int column = lookUp(name);
    // A name not found is kept as -1 too, so asking again for a missing column costs no second
    // search.
    m_columns.emplace(name, column);
    return column;
}

const QStringList &Statement::columnNamesInCapitals() const
{
    sqlite3_stmt *const stmt = live() ? m_stmt : nullptr;
    const int prepared = stmt ? sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0) : 0;
    if (prepared == m_capitalsPrepared)
        return m_capitals;
    m_capitals.clear();
    const int count = stmt ? sqlite3_column_count(stmt) : 0;
    for (int i = 0; i < count; ++i)
        m_capitals << unquoted(sqlite3_column_name16(stmt, i)).toUpper();
    m_capitalsPrepared = prepared;
    return m_capitals;
}

const QList<std::optional<FieldType>> &Statement::columnTypes() const
{
    sqlite3_stmt *const stmt = live() ? m_stmt : nullptr;
    const int prepared = stmt ? sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0) : 0;
    if (prepared == m_typesPrepared)
        return m_types;
    const QStringList declared = declaredTypes(m_query); // one per column, even without a type
    m_types.clear();
    m_types.reserve(declared.size());
    for (const QString &type : declared) {
        bool known = false;
        // For an empty type the Text given here is dropped: known stays false, so the column gets
        // no type.
        const FieldType field = type.isEmpty() ? FieldType::Text : typeOf(type, nullptr, &known);
        m_types.append(known ? std::optional<FieldType>(field) : std::nullopt);
    }
    m_typesPrepared = prepared;
    return m_types;
}

int Statement::lookUp(const QString &name) const
{
    const qsizetype dot = name.indexOf(u'.');
    const QStringView table = dot < 0 ? QStringView() : QStringView(name).left(dot);
    const QStringView field = dot < 0 ? QStringView(name) : QStringView(name).mid(dot + 1);
    const int count = columnCount();
    for (int i = 0; i < count; ++i) {
        const QString column = unquoted(sqlite3_column_name16(m_stmt, i));
        // The whole name is tried first, so a column itself called "T.Code" is found. The leftmost
        // match wins when two columns share a name.
        if (name.compare(column, Qt::CaseInsensitive) == 0)
            return i;
        if (dot >= 0 && field.compare(column, Qt::CaseInsensitive) == 0) {
            // The engine gives the table's real name, not its alias in the statement, and null for
            // an expression, which then matches only by its whole name.
            const void *origin = sqlite3_column_table_name16(m_stmt, i);
            if (origin && table.compare(unquoted(origin), Qt::CaseInsensitive) == 0)
                return i;
        }
    }
    return -1;
}

int Statement::rowsAffected() const
{
    // The count belongs to the connection, not to this statement: read it before another statement
    // writes.
    return live() ? sqlite3_changes(sqlite3_db_handle(m_stmt)) : 0;
}

QVariant Statement::lastInsertId() const
{
    // Also the connection's, and left as it was by a run that inserts nothing.
    const qint64 id = live() ? sqlite3_last_insert_rowid(sqlite3_db_handle(m_stmt)) : 0;
    return id ? QVariant(id) : QVariant();
}

void Statement::finish()
{
    // The flags fall even when the connection is closed, but the engine's statement is then left
    // alone. A second call does nothing more, since reset() clears m_stepped.
    m_reading = m_firstRow = m_pending = false;
    if (live())
        reset();
}

} // namespace db::sqlite
