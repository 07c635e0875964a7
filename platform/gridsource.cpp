/*
 * Turns a SELECT or a table name into windowed reads and, when the text shows one plain table,
 * row-by-row writes keyed by rowid. The constructor settles this from the text alone; a writable
 * source gets the rowid as an extra first column, so its field i is column i + 1 of the query.
 * Reads go through window(), which builds on readSql(), and rowOf() drops the extra column again.
 * The offset and the rowid sets tie reading to writing: inserted rows are filtered out of later
 * reads, and deleted ones move the offset back. Field names and types exist only after open() or
 * the first fetch.
 */
#include "platform/gridsource.h"

#include "platform/dberror.h"

#include <QRegularExpression>

namespace grid {

namespace {

// The name readSql() filters on, so the column added by the constructor must carry exactly this
// alias.
const QString rowidName = QStringLiteral("vg_rowid");

// Doubles the inner quotes, so a"b becomes "a""b"; replace() edits in place, hence the copy.
QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

bool isKeyword(const QString &word)
{
    static const QStringList words = {QStringLiteral("WHERE"), QStringLiteral("ORDER"), QStringLiteral("GROUP"),
                                      QStringLiteral("LIMIT"), QStringLiteral("HAVING"), QStringLiteral("UNION")};
    return words.contains(word.toUpper());
}

} // namespace

// No query runs here: a wrong table name or a syntax error shows up at the first read.
RecordSource::RecordSource(const db::Database &base, const QString &sqlOrTable, const db::Values &params)
    : m_base(base), m_statement(sqlOrTable), m_params(params)
{
    // A closing ";" has to go, because the text is later put in parentheses or followed by LIMIT.
    QString sql = sqlOrTable.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    static const QRegularExpression bareName(QStringLiteral("^\\w+$"));
    if (bareName.match(sql).hasMatch())
        sql = QStringLiteral("SELECT * FROM ") + sql;
    m_sql = sql;
    m_readSql = sql;

    // Group 1 is the field list, group 2 the text from FROM to the next clause or the end. A
    // statement that does not match can still be read, but has no table and so stays read-only.
    static const QRegularExpression select(
        QStringLiteral("^\\s*select\\s+(.*?)\\s+from\\s+(.+?)(?=\\s+where\\s|\\s+order\\s+by\\s|\\s+group\\s+by\\s|"
                       "\\s+limit\\s|\\s+having\\s|\\s+union\\s|$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = select.match(sql);
    if (!m.hasMatch())
        return;
    const QString list = m.captured(1);
    const QString from = m.captured(2).trimmed();

    // Takes the name at the start, after a comma or after JOIN: "a x, b JOIN c" gives a, b and c.
    static const QRegularExpression tableNames(QStringLiteral("(?:^|,|\\bjoin\\s+)\\s*([A-Za-z_]\\w*)"),
                                               QRegularExpression::CaseInsensitiveOption);
    for (auto it = tableNames.globalMatch(from); it.hasNext();)
        m_tables << it.next().captured(1);

    static const QRegularExpression readOnlyMarks(
        QStringLiteral("\\bdistinct\\b|\\bgroup\\s+by\\b|\\bunion\\b|\\bjoin\\b|\\b(count|sum|min|max|avg)\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    // The marks are sought in the whole statement, so a DISTINCT or a SUM( in a subquery also
    // makes the source read-only. Returning here leaves m_table empty and m_readSql without a
    // rowid.
    if (from.contains(QLatin1Char(',')) || from.contains(QLatin1Char('[')) || from.contains(QLatin1Char('.'))
        || readOnlyMarks.match(list).hasMatch() || readOnlyMarks.match(sql).hasMatch())
        return;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // The forms accepted are "clients", "clients c" and "clients AS c". With an alias, the rowid
    // must be qualified by the alias, as the table's own name no longer resolves.
    const QStringList words = from.split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty() || words.size() > 3)
        return;
    m_table = words.at(0);
    m_rowidOwner = m_table;
    if (words.size() == 2 && !isKeyword(words.at(1)))
        m_rowidOwner = words.at(1);
    else if (words.size() == 3 && words.at(1).compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0)
        m_rowidOwner = words.at(2);
    else if (words.size() != 1) {
        // writable() tests m_table: left set, it would announce a rowid column that m_readSql does
        // not have, and each field would be read one column off.
        m_table.clear();
        return;
    }
    // "SELECT name FROM clients c" becomes "SELECT c.rowid AS vg_rowid, name FROM clients c";
    // whatever follows the field list is kept as it is.
    m_readSql = QStringLiteral("SELECT ") + m_rowidOwner + QStringLiteral(".rowid AS ") + rowidName
        + QStringLiteral(", ") + sql.mid(m.capturedStart(1));
}

void RecordSource::open()
{
    if (m_opened)
        return;
    db::Values params = m_params;
    // LIMIT 0 yields the columns without a row, and the outer SELECT lets the query keep a LIMIT
    // of its own.
    db::Query q = m_base.query(QStringLiteral("SELECT * FROM (") + m_readSql + QStringLiteral(") LIMIT 0"), params);
    m_fields.clear();
    for (int i = writable() ? 1 : 0; i < q.columnCount(); ++i)
        m_fields << q.columnName(i);
    readTypes(q);
    m_opened = true;
}

void RecordSource::readTypes(const db::Query &q)
{
    // A column of a table has its declared type on the query; only the others (an
    // expression named after a field) are looked up by name among the tables read.
    const int first = writable() ? 1 : 0;
    // Filled at the first column without a declared type, so the tables are looked up once at
    // most, and not at all when each column has its type.
    std::optional<QHash<QString, db::FieldType>> known;
    m_types.clear();
    for (int i = 0; i < m_fields.size(); ++i) {
        if (const std::optional<db::FieldType> declared = q.columnType(first + i)) {
            m_types << *declared;
            continue;
        }
        if (!known)
            known = typesByName();
        m_types << known->value(m_fields.at(i).toUpper(), db::FieldType::Text);
    }
}

QHash<QString, db::FieldType> RecordSource::typesByName() const
{
    QHash<QString, db::FieldType> known;
    QStringList tables = m_tables;
    if (writable())
        tables.prepend(m_table);
    tables.removeDuplicates(); // the written table is also among those read
    for (const QString &t : std::as_const(tables)) {
        QList<db::FieldInfo> fields;
        try {
            fields = m_base.fields(t); // one query; a name that is no table or view throws
        } catch (const db::Error &) {
            continue;
        }
        // The first table to name a field wins: for a name shared by two joined tables, the type
        // comes from the one named first in FROM.
        for (const db::FieldInfo &f : std::as_const(fields))
            if (!known.contains(f.name.toUpper()))
                known.insert(f.name.toUpper(), f.type);
    }
    return known;
}

int RecordSource::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

db::FieldType RecordSource::fieldType(int index) const
{
    // Also covers the -1 of fieldIndex() and a source not opened yet.
    return index >= 0 && index < m_types.size() ? m_types.at(index) : db::FieldType::Text;
}

// Values are bound by position: the query's own come first, then the added rowids, in the order of
// their marks. Only insert() fills m_added, and it needs a writable source, so the rowid column is
// there to filter on. The outer SELECT is needed for the filter to see that alias and leaves the
// query's own clauses untouched.
QString RecordSource::readSql(db::Values *params) const
{
    *params = m_params;
    if (m_added.isEmpty())
        return m_readSql;
    QStringList marks;
    for (const qint64 rowid : m_added) {
        marks << QStringLiteral("?");
        *params << db::Value(rowid);
    }
    return QStringLiteral("SELECT * FROM (") + m_readSql + QStringLiteral(") WHERE ") + rowidName
           + QStringLiteral(" NOT IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

db::Query RecordSource::window(qint64 offset, qint64 count) const
{
    // A second LIMIT in the same SELECT is a syntax error, so a query that has one is wrapped. The
    // word is sought anywhere in the text; a field of that name merely causes the wrapping.
    static const QRegularExpression limit(QStringLiteral("\\blimit\\b"), QRegularExpression::CaseInsensitiveOption);
    db::Values params;
    const QString read = readSql(&params);
    const QString sql = limit.match(read).hasMatch()
        ? QStringLiteral("SELECT * FROM (") + read + QStringLiteral(") LIMIT ? OFFSET ?")
        : read + QStringLiteral(" LIMIT ? OFFSET ?");
    // Last, as their marks close the statement. A count of -1 means no limit to SQLite.
    params << db::Value(count) << db::Value(offset);
    return m_base.query(sql, params);
}

SourceRow RecordSource::rowOf(const db::Query &q) const
{
    const int first = writable() ? 1 : 0;
    SourceRow row;
    if (writable())
        row.rowid = q.value(0).toLong();
    row.values.reserve(m_fields.size());
    for (int i = 0; i < m_fields.size(); ++i)
        row.values << q.value(first + i);
    return row;
}

QList<SourceRow> RecordSource::fetch(int count)
{
    QList<SourceRow> rows;
    // Opens even when there is nothing to read, so the fields are known after any fetch that
    // succeeds.
    if (m_atEnd || count <= 0) {
        open();
        return rows;
    }
    db::Query q = window(m_offset, count);
    if (!m_opened) {
        // The first window names the fields, sparing a query of its own.
        for (int i = writable() ? 1 : 0; i < q.columnCount(); ++i)
            m_fields << q.columnName(i);
        readTypes(q);
        m_opened = true;
    }
    int read = 0;
    while (q.next()) {
        ++read;
        SourceRow row = rowOf(q);
        if (writable()) {
            // A row inserted by another program ahead of the offset pushes rows already read into
            // the next window. They are skipped here, so fetch can return fewer rows than asked
            // before the end: test atEnd(), not the size of the list.
            if (m_seen.contains(row.rowid))
                continue;
            m_seen.insert(row.rowid);
            m_fetched.insert(row.rowid);
        }
        rows << std::move(row);
    }
    // The offset moves by the rows read, skipped ones included, since it is a position in the
    // query. Asked for 100 and given 40, the source is at its end; given exactly 100, it learns so
    // from the next, empty window.
    m_offset += read;
    if (read < count)
        m_atEnd = true;
    return rows;
}

qint64 RecordSource::count() const
{
    // The order of the rows does not change their number: a closing ORDER BY goes, so
    // that the engine counts without sorting.
    static const QRegularExpression limit(QStringLiteral("\\blimit\\b"), QRegularExpression::CaseInsensitiveOption);
    // Matches only when no parenthesis follows up to the end, so an ORDER BY inside a subquery
    // stays; so does one that calls a function, at the cost of the sort.
    static const QRegularExpression order(QStringLiteral("\\s+order\\s+by\\s+[^()]*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString sql = m_sql;
    if (!limit.match(sql).hasMatch())
        sql.remove(order);
    // Without added rows the plain query is enough; the filter on added rows needs the rowid
    // column, hence readSql() below.
    if (m_added.isEmpty())
        return m_base.scalar(QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(")"), m_params).toLong();
    db::Values params;
    const QString read = readSql(&params);
    return m_base.scalar(QStringLiteral("SELECT COUNT(*) FROM (") + read + QStringLiteral(")"), params).toLong();
}

QList<SourceRow> RecordSource::peek(qint64 offset, int count) const
{
    QList<SourceRow> rows;
    if (!m_opened || count <= 0)
        return rows;
    // Neither the offset nor the rowid sets change, so the next fetch still returns these rows.
    db::Query q = window(offset, count);
    while (q.next())
        rows << rowOf(q);
    return rows;
}

void RecordSource::scan(qint64 offset, qint64 count, const std::function<bool(const SourceRow &row)> &visit) const
{
    // A count of -1 passes and reads to the end.
    if (!m_opened || count == 0)
        return;
    db::Query q = window(offset, count);
    while (q.next())
        if (!visit(rowOf(q)))
            return;
}

void RecordSource::scanField(qint64 offset, int index, const std::function<bool(const db::Value &value)> &visit) const
{
    if (!m_opened || index < 0 || index >= m_fields.size())
        return;
    db::Query q = window(offset, -1);
    // In a writable source, field 2 is column 3.
    const int column = (writable() ? 1 : 0) + index;
    while (q.next())
        if (!visit(q.value(column)))
            return;
}

qint64 RecordSource::insert(const QHash<int, db::Value> &values)
{
    if (!writable())
        throw db::Error(db::err::NotUpdatable, QStringLiteral("Impossible de mettre à jour : la source est en lecture seule."));
    // The keys of values are field indexes, which m_fields must already hold. A null value is left
    // out below, so an insert cannot store a null over a column's default.
    open();
    QStringList names, marks;
    db::Values params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.value().isNull())
            continue; // a field left empty takes its default
        names << quoted(m_fields.at(it.key()));
        marks << QStringLiteral("?");
        params << it.value();
    }
    db::Transaction tx(m_base);
    // SQL has no INSERT with an empty column list.
    if (names.isEmpty())
        m_base.execute(QStringLiteral("INSERT INTO ") + quoted(m_table) + QStringLiteral(" DEFAULT VALUES"));
    else
        m_base.execute(QStringLiteral("INSERT INTO ") + quoted(m_table) + QStringLiteral(" (") + names.join(QLatin1Char(','))
                           + QStringLiteral(") VALUES (") + marks.join(QLatin1Char(',')) + QStringLiteral(")"),
                       params);
    // The engine keeps this value per connection: it must be read before any other insert.
    const qint64 rowid = m_base.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLong();
    tx.commit();
    // After the commit, so that a failed insert hides no row from later reads.
    m_added.insert(rowid);
    return rowid;
}

void RecordSource::update(qint64 rowid, const QHash<int, db::Value> &original, const QHash<int, db::Value> &values)
{
    if (!writable())
        throw db::Error(db::err::NotUpdatable, QStringLiteral("Impossible de mettre à jour : la source est en lecture seule."));
    if (values.isEmpty())
        return;
    open();
    // One order serves the names, the comparison and the bound values: with fields 2 and 5
    // written, k = 1 stands for field 5 in all three.
    QList<int> written = values.keys();
    std::sort(written.begin(), written.end());
    QStringList names;
    for (int i : std::as_const(written))
        names << quoted(m_fields.at(i));

    // The check and the write share a transaction, so that no other program's write comes between
    // them.
    db::Transaction tx(m_base);
    db::Query now = m_base.query(QStringLiteral("SELECT ") + names.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
                                     + quoted(m_table) + QStringLiteral(" WHERE rowid = ?"),
                                 {db::Value(rowid)});
    if (!now.next())
        throw db::Error(db::err::RecordChanged,
                        QStringLiteral("L'enregistrement a été supprimé par un autre utilisateur depuis sa lecture."));
    for (int k = 0; k < written.size(); ++k) {
        const int i = written.at(k);
        // Only written fields present in original are compared: two users changing different
        // fields of one row do not conflict.
        if (original.contains(i) && !(now.value(k) == original.value(i)))
            throw db::Error(db::err::RecordChanged,
                            QStringLiteral("L'enregistrement a été modifié par un autre utilisateur depuis sa lecture."));
    }
    QStringList sets;
    db::Values params;
    for (int k = 0; k < written.size(); ++k) {
        sets << names.at(k) + QStringLiteral(" = ?");
        params << values.value(written.at(k));
    }
    // The rowid comes last, as its mark follows those of SET.
    params << db::Value(rowid);
    m_base.execute(QStringLiteral("UPDATE ") + quoted(m_table) + QStringLiteral(" SET ") + sets.join(QLatin1Char(','))
                       + QStringLiteral(" WHERE rowid = ?"),
                   params);
    tx.commit();
}

void RecordSource::remove(qint64 rowid)
{
    if (!writable())
        throw db::Error(db::err::NotUpdatable, QStringLiteral("Impossible de supprimer : la source est en lecture seule."));
    db::Transaction tx(m_base);
    const int n = m_base.execute(QStringLiteral("DELETE FROM ") + quoted(m_table) + QStringLiteral(" WHERE rowid = ?"),
                                 {db::Value(rowid)});
    tx.commit();
    // With no row deleted, the offset stays; a caller that finds the row gone calls forget()
    // itself.
    if (n > 0)
        forget(rowid);
}

// With 100 rows read and one of them deleted, the row at position 100 moves to 99; a window still
// starting at 100 would miss it. Taking the rowid out of its set makes a second call for the same
// row do nothing.
void RecordSource::forget(qint64 rowid)
{
    // A row read before the next window is no longer counted by the offset; one this
    // source added never was.
    if (!m_added.remove(rowid) && m_fetched.remove(rowid) && m_offset > 0)
        --m_offset;
}

// Reads the table, not the query, so a row that no longer meets the query's WHERE is still
// returned. Gives nothing for a read-only source, one not opened yet, or a row that is gone.
std::optional<SourceRow> RecordSource::reread(qint64 rowid) const
{
    if (!writable())
        return std::nullopt;
    QStringList names;
    for (const QString &f : m_fields)
        names << quoted(f);
    if (names.isEmpty())
        return std::nullopt;
    db::Query q = m_base.query(QStringLiteral("SELECT ") + names.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
                                   + quoted(m_table) + QStringLiteral(" WHERE rowid = ?"),
                               {db::Value(rowid)});
    if (!q.next())
        return std::nullopt;
    SourceRow row;
    row.rowid = rowid;
    // This SELECT has no rowid column, so the values start at column 0, unlike in rowOf().
    for (int i = 0; i < m_fields.size(); ++i)
        row.values << q.value(i);
    return row;
}

} // namespace grid
