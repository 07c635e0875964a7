/*
 * Runs a query once, keeps its rows in a temporary copy, and lets a caller walk, search and edit
 * them as a set with one current record. Moves and successful finds end in goTo, which loads the
 * record into row and drops pending changes. Field reads come from changes first, then from row.
 * An edit goes addNew or edit, then setField, then update; it is written to the base table first
 * and then read back into the copy. The list ids ties positions to the copy's row ids, and has to
 * stay ascending.
 */
#include "platform/dynaset.h"

#include "platform/sqlitedialect.h"
#include "platform/upperindex.h"

#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>

#include <algorithm>
#include <atomic>
#include <functional>

namespace db {

namespace {

// Numbers the temporary tables, so that several sets on one connection, or a set filled again, do
// not meet under the same name.
std::atomic<quint64> dynasetCount{0};

const QString RowIdColumn = QStringLiteral("vestramo_rid");

// The query with the table's row id as a last column (after the others, so that an
// ORDER BY by column number still means the same column); empty without a top-level FROM.
bool isNameChar(QChar c)
{
    // Tells a whole word FROM from a part of a longer name: neither DATE_FROM nor FROMAGE ends the
    // column list.
    return c.isLetterOrNumber() || c == u'_';
}

// Scans for the first FROM outside quotes and parentheses, so a subquery among the columns is
// passed over. "SELECT A, B FROM T" becomes "SELECT A, B , rowid AS vestramo_rid FROM T".
QString withRowId(const QString &sql)
{
    int depth = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // Quoted text is skipped whole, since it may hold parentheses or the word FROM. A doubled
        // quote inside a literal reads as two literals side by side, which ends at the same place.
        // An unclosed quote gives up with an empty result.
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            i = sql.indexOf(close, i + 1);
            if (i < 0)
                return {};
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && sql.mid(i, 4).compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0
                   && (i == 0 || !isNameChar(sql.at(i - 1))) && (i + 4 >= sql.size() || !isNameChar(sql.at(i + 4)))) {
            return sql.left(i) + QStringLiteral(", rowid AS %1 ").arg(RowIdColumn) + sql.mid(i);
        }
    }
    return {};
}

Error noCurrentRecord()
{
    return Error(err::NoCurrentRecord, QStringLiteral("Aucun enregistrement en cours."));
}

} // namespace

// The rows of the query are copied once into a temporary table of the same connection, in
// the query's order (its row ids are the order). Finds are then plain SQL over that table,
// so a condition is whatever the engine understands, with its case rules (every column
// compares ignoring case). When all columns come from one table, the table's row id is
// copied too, and edits go to that table and to the copy.
struct Dynaset::Impl {
    Database base;
    QString sql;
    Values params;
    QString temp; // quoted temp.name

    QStringList names;     // the query's column names
    QStringList tempNames; // their quoted names in the copy (a repeated name gets a suffix)
    // Declared type per query column: it types the copy's column, and tells field and setField how
    // to convert.
    QStringList declared;
    QHash<QString, int> columnIndex; // upper-case and spelt name -> first such column
    QString baseTable;               // empty: not updatable
    QStringList origins;             // base column per query column, empty for an expression

    QList<qint64> ids; // temp row ids, in order
    // Index into ids: -1 is before the first record (or an empty set), ids.size() is past the
    // last.
    qint64 pos = -1;
    bool removedAtPos = false; // the record at pos was deleted: the next one is now at pos
    bool atEof = true;
    bool atBof = true;
    bool noMatch = false;
    QVariantList row; // RowIdColumn, then the query's columns

    enum class Mode { None, Edit, AddNew } mode = Mode::None;
    // Query column index -> value ready to bind. Kept apart from row, which has to keep the values
    // as read for the check in update.
    QMap<int, QVariant> changes;
    QHash<QString, QSqlQuery> statements;

    ~Impl() { dropTemp(); }

    // Prepares a statement at its first use and keeps it under key; text is called only then. The
    // reference points into the hash, and another insertion may move it: finish with it before
    // asking for a second statement, as find does before goTo.
    QSqlQuery &statement(const QString &key, const std::function<QString()> &text)
    {
        auto it = statements.find(key);
        if (it == statements.end())
            it = statements.insert(key, sqlite::prepare(base.connection(), text()));
        return *it;
    }

    void dropTemp()
    {
        // The kept statements name the table about to go, so they cannot serve the next copy.
        statements.clear();
        if (!temp.isEmpty() && base.isOpen()) {
            try {
                base.execute(QStringLiteral("DROP TABLE IF EXISTS ") + temp);
            } catch (const Error &) {
                // The connection is going away with its temporary tables.
            }
        }
        temp.clear();
    }

    // Fills the copy anew and goes to the first record. The query runs first as a probe, to learn
    // its columns and the tables they come from; these decide whether the second run, which fills
    // the copy, can carry the row id.
    void materialise()
    {
        dropTemp();
        QSqlQuery probe = sqlite::prepare(base.connection(), sql);
        sqlite::exec(probe, toVariants(params));
        const QList<sqlite::ColumnOrigin> columns = sqlite::columnOrigins(probe);
        const QSqlRecord record = probe.record();
        probe.finish();

        names.clear();
        tempNames.clear();
        declared.clear();
        origins.clear();
        columnIndex.clear();
        QSet<QString> tables;
        for (int i = 0; i < record.count(); ++i) {
            names.append(record.fieldName(i));
            const QString upper = names.last().toUpper();
            // The copy needs distinct column names: for "SELECT A.Id, B.Id" they are Id and Id:1.
            // A lookup of Id finds the first.
            tempNames.append(sqlite::quoteId(columnIndex.contains(upper) ? names.last() + QStringLiteral(":%1").arg(i)
                                                                         : names.last()));
            if (!columnIndex.contains(upper))
                columnIndex.insert(upper, i);
            // Also as spelt, which the code mostly uses: found without upper-casing it.
            if (!columnIndex.contains(names.last()))
                columnIndex.insert(names.last(), columnIndex.value(upper));
            // An expression has no table or column of origin, so its empty entry in origins marks
            // it as not editable.
            const sqlite::ColumnOrigin origin = columns.value(i);
            declared.append(origin.declared);
            origins.append(origin.column);
            if (!origin.table.isEmpty())
                tables.insert(origin.table);
        }

        static const QRegularExpression leadingSelect(QStringLiteral("^\\s*SELECT\\s+"),
                                                      QRegularExpression::CaseInsensitiveOption);
        // With these words a result row may stand for several records or for none in particular,
        // so no row id could say which one to edit. A match anywhere in the text, even in a
        // literal, leaves the set read-only.
        static const QRegularExpression notOneRowPerRecord(QStringLiteral("\\b(DISTINCT|GROUP\\s+BY|UNION|INTERSECT|EXCEPT)\\b"),
                                                           QRegularExpression::CaseInsensitiveOption);
        QString fill = sql;
        baseTable.clear();
        if (tables.size() == 1 && leadingSelect.match(sql).hasMatch() && !notOneRowPerRecord.match(sql).hasMatch()) {
            const QString withId = withRowId(sql);
            QSqlQuery check(base.connection());
            if (!withId.isEmpty() && check.prepare(withId)) { // fails when rowid is ambiguous or absent
                fill = withId;
                baseTable = *tables.begin();
            }
        }

        temp = QStringLiteral("temp.vestramo_dyn_%1").arg(++dynasetCount);
        // The row id comes first in the copy, hence row[0] is the base row id and row[i + 1] is
        // query column i. It stays Null when the set is not updatable.
        QStringList defs{RowIdColumn + QStringLiteral(" INTEGER")};
        const QStringList &quoted = tempNames;
        for (int i = 0; i < names.size(); ++i)
            defs.append(quoted[i] + u' ' + declared[i] + QStringLiteral(" COLLATE NOCASE"));
        base.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(temp, defs.join(QStringLiteral(", "))));
        // The row id is named last here, although it is the table's first column, because
        // withRowId selects it last.
        const QString target = baseTable.isEmpty() ? quoted.join(QStringLiteral(", "))
                                                   : quoted.join(QStringLiteral(", ")) + QStringLiteral(", ") + RowIdColumn;
        base.execute(QStringLiteral("INSERT INTO %1 (%2) %3").arg(temp, target, fill), params);

        ids.clear();
        Query all = base.query(QStringLiteral("SELECT rowid FROM ") + temp + QStringLiteral(" ORDER BY rowid"));
        while (all.next())
            ids.append(all.value(0).toLong());
        noMatch = false;
        goTo(0);
    }

    // False at both ends, in an empty set and just after a deletion. What row holds is meaningful
    // only when this is true, as it is not cleared in those cases.
    bool hasRecord() const { return pos >= 0 && pos < ids.size() && !removedAtPos; }

    // Makes index the current position, clamped to one step beyond either end. With three records,
    // 3 gives pos 3 and atEof, -1 gives pos -1 and atBof; an empty set is at both ends at once. A
    // pending addition or edit is dropped without being written.
    void goTo(qint64 index)
    {
        changes.clear();
        mode = Mode::None;
        removedAtPos = false;
        if (ids.isEmpty()) {
            pos = -1;
            atEof = atBof = true;
            return;
        }
        atBof = index < 0;
        atEof = index >= ids.size();
        pos = std::clamp<qint64>(index, -1, ids.size());
        if (atBof || atEof)
            return;
        QSqlQuery &q = statement(QStringLiteral("r"), [&] { return QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(temp); });
        sqlite::exec(q, {ids[pos]});
        row.clear();
        if (q.next())
            for (int i = 0; i <= names.size(); ++i)
                row.append(q.value(i));
        q.finish();
    }

    // Finds the row that meets the condition, from the current one or from an end.
    void find(const QString &condition, const Values &values, bool forward, bool fromCurrent)
    {
        const bool after = fromCurrent && (pos >= 0 || atEof);
        // Direction and bound change the SQL and the number of parameters, so both are part of the
        // key beside the condition.
        const QString key = QStringLiteral("f%1%2:").arg(forward).arg(after) + condition;
        QSqlQuery &q = statement(key, [&] {
            QString where = u'(' + condition + u')';
            if (after)
                where += forward ? QStringLiteral(" AND rowid > ?") : QStringLiteral(" AND rowid < ?");
            // The condition stands in parentheses so that an OR inside it cannot escape the row id
            // bound. All arguments are put in by one call, which leaves a "%1" inside the
            // condition, as in LIKE '%1', untouched.
            return QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid%3 LIMIT 1")
                .arg(temp, where, forward ? QString() : QStringLiteral(" DESC"));
        });
        QVariantList p = toVariants(values);
        if (after) {
            // From a deleted record, the one now at pos is still ahead when going forward.
            qint64 from = pos >= ids.size() ? std::numeric_limits<qint64>::max() : pos < 0 ? 0 : ids[pos];
            // Example: ids 1, 2, 3, 4 with 2 deleted leave pos on 3. Forward, the bound becomes 2,
            // so "rowid > 2" can still find 3; backward, "rowid < 3" finds 1 as it is.
            if (removedAtPos && forward)
                from = pos < ids.size() ? ids[pos] - 1 : std::numeric_limits<qint64>::max();
            // The bound is bound last because its placeholder follows those of the condition.
            p.append(from);
        }
        sqlite::exec(q, p);
        const bool found = q.next();
        const qint64 id = found ? q.value(0).toLongLong() : 0;
        q.finish();
        // A failed find leaves the position, the record and any pending edit as they were; only
        // noMatch tells.
        noMatch = !found;
        // The binary search turns the row id into a position, and relies on ids being ascending.
        if (found)
            goTo(std::lower_bound(ids.cbegin(), ids.cend(), id) - ids.cbegin());
    }

    // Throws for an unknown name instead of returning -1, so callers may index the column lists
    // with the result.
    int column(const QString &name) const
    {
        const int i = indexOfUpper(columnIndex, name);
        if (i < 0)
            throw Error(err::NoSuchField, QStringLiteral("Élément introuvable dans cette collection : ") + name);
        return i;
    }

    void requireUpdatable() const
    {
        if (baseTable.isEmpty())
            throw Error(err::NotUpdatable, QStringLiteral("L'opération doit utiliser une requête qui peut être mise à jour."));
    }

    // Copies the base table's row into the temporary table at row id tempId (new when 0).
    void refreshCopy(qint64 baseId, qint64 tempId)
    {
        // Reading back from the base table brings in what the data base itself filled in, such as
        // defaults. A calculated column has no base column to read, and becomes Null in the copy.
        QStringList read;
        const QStringList &quoted = tempNames;
        for (int i = 0; i < names.size(); ++i)
            read.append(origins[i].isEmpty() ? QStringLiteral("NULL") : sqlite::quoteId(origins[i]));
        const QString select = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid = ?")
                                   .arg(read.join(QStringLiteral(", ")), sqlite::quoteId(baseTable));
        if (tempId == 0) {
            base.execute(QStringLiteral("INSERT INTO %1 (%2, %3) %4").arg(temp, RowIdColumn, quoted.join(QStringLiteral(", ")), select),
                         {Value(baseId)});
        } else {
            // The row is replaced under its old row id, so ids stays valid and the record keeps
            // its place, even if a column of the ORDER BY changed. The first parameter is that row
            // id, the second the base row's.
            base.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(temp), {Value(tempId)});
            base.execute(QStringLiteral("INSERT INTO %1 (rowid, %2, %3) SELECT ?, * FROM (%4)")
                             .arg(temp, RowIdColumn, quoted.join(QStringLiteral(", ")), select),
                         {Value(tempId), Value(baseId)});
        }
    }
};

// The query runs here, so its errors are thrown from the constructor. Text and parameters are kept
// for requery.
Dynaset::Dynaset(const Database &base, const QString &sql, const Values &params) : d(std::make_shared<Impl>())
{
    d->base = base;
    d->sql = sql;
    d->params = params;
    d->materialise();
}

// Accepts a set without an Impl; the other methods expect one.
bool Dynaset::isOpen() const
{
    return d && d->base.isOpen() && !d->temp.isEmpty();
}

// Runs the query again with the same parameters: changes made elsewhere appear, the first record
// becomes current and a pending edit is lost.
void Dynaset::requery()
{
    d->materialise();
}

void Dynaset::findFirst(const QString &condition, const Values &params)
{
    d->find(condition, params, true, false);
}

// The current record is excluded, so repeating the call steps through the matches.
void Dynaset::findNext(const QString &condition, const Values &params)
{
    d->find(condition, params, true, true);
}

void Dynaset::findPrevious(const QString &condition, const Values &params)
{
    d->find(condition, params, false, true);
}

void Dynaset::findLast(const QString &condition, const Values &params)
{
    d->find(condition, params, false, false);
}

bool Dynaset::noMatch() const
{
    return d->noMatch;
}

void Dynaset::moveFirst()
{
    d->goTo(0);
}

void Dynaset::moveLast()
{
    // On an empty set this asks for -1, which goTo treats as empty.
    d->goTo(d->ids.size() - 1);
}

void Dynaset::moveNext()
{
    if (d->atEof)
        throw noCurrentRecord();
    // One step past the last record is allowed and sets eof; a further one throws. After a
    // deletion the next record has already slid into pos, so it is loaded without stepping, and a
    // loop of remove and moveNext skips none.
    d->goTo(d->removedAtPos ? d->pos : d->pos + 1);
}

void Dynaset::movePrevious()
{
    if (d->atBof)
        throw noCurrentRecord();
    d->goTo(d->pos - 1);
}

bool Dynaset::eof() const
{
    // Set by goTo, not by remove: after the last record is deleted, the flag changes at the next
    // move.
    return d->atEof;
}

bool Dynaset::bof() const
{
    return d->atBof;
}

qint64 Dynaset::recordCount() const
{
    // Exact from the start, as the whole set is read when it is filled; it follows additions and
    // deletions made through this set.
    return d->ids.size();
}

qint64 Dynaset::position() const
{
    return d->hasRecord() ? d->pos : -1;
}

void Dynaset::setPosition(qint64 row)
{
    if (row < 0 || row >= d->ids.size())
        throw noCurrentRecord();
    d->goTo(row);
}

Value Dynaset::field(const QString &name) const
{
    const int i = d->column(name);
    // A pending change is seen before update. In a new record, fields not yet set read as Null,
    // even where the table has a default.
    if (auto it = d->changes.constFind(i); it != d->changes.constEnd())
        return sqlite::fromColumn(*it, d->declared[i]);
    if (d->mode == Impl::Mode::AddNew)
        return {};
    if (!d->hasRecord())
        throw noCurrentRecord();
    return sqlite::fromColumn(d->row.value(i + 1), d->declared[i]);
}

void Dynaset::setField(const QString &name, const Value &value)
{
    const int i = d->column(name);
    if (d->mode == Impl::Mode::None)
        throw Error(err::NotEditing, QStringLiteral("Mise à jour ou annulation sans ajout ni modification en cours."));
    if (d->origins[i].isEmpty())
        throw Error(err::NotUpdatable, QStringLiteral("Le champ %1 est calculé : il ne peut pas être modifié.").arg(name));
    int size = 0;
    const FieldType type = sqlite::typeOf(d->declared[i], &size);
    // Converted and checked before it enters changes, so a refused value leaves an earlier one for
    // the same field in place.
    QVariant stored = sqlite::toStored(value, type);
    sqlite::checkWidth(d->origins[i], type, size, stored); // refused at once, as the family's engine did
    d->changes.insert(i, std::move(stored));
}

void Dynaset::addNew()
{
    // Needs no current record, so it works on an empty set too.
    d->requireUpdatable();
    d->changes.clear();
    d->mode = Impl::Mode::AddNew;
}

void Dynaset::edit()
{
    d->requireUpdatable();
    if (!d->hasRecord())
        throw noCurrentRecord();
    d->changes.clear();
    d->mode = Impl::Mode::Edit;
}

void Dynaset::update()
{
    if (d->mode == Impl::Mode::None)
        throw Error(err::NotEditing, QStringLiteral("Mise à jour ou annulation sans ajout ni modification en cours."));
    const QString table = sqlite::quoteId(d->baseTable);
    QStringList set, columns;
    QVariantList values;
    // One pass builds names, assignments and values, so they stay in the same order for binding.
    for (auto it = d->changes.cbegin(); it != d->changes.cend(); ++it) {
        columns.append(sqlite::quoteId(d->origins[it.key()]));
        set.append(columns.last() + QStringLiteral(" = ?"));
        values.append(it.value());
    }

    if (d->mode == Impl::Mode::AddNew) {
        // SQLite takes no empty column list, so a record with no field set needs its own form.
        const QString sql = columns.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(table, columns.join(QStringLiteral(", ")),
                                           QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        QSqlQuery q = sqlite::prepare(d->base.connection(), sql);
        sqlite::exec(q, values);
        const qint64 baseId = q.lastInsertId().toLongLong();
        q.finish();
        // A new record joins the end of the set; the record current before stays current.
        d->refreshCopy(baseId, 0);
        // SQLite gave the new copy row the highest row id, so appending it keeps ids ascending.
        d->ids.append(d->base.scalar(QStringLiteral("SELECT MAX(rowid) FROM ") + d->temp).toLong());
        d->changes.clear();
        d->mode = Impl::Mode::None;
        return;
    }

    if (!d->changes.isEmpty()) {
        // Written only if the row still holds what was read (BINARY: a change of case counts).
        QStringList where{QStringLiteral("rowid = ?")};
        // Bound after the new values: the row id, then the old value of each column that has an
        // origin. IS, unlike =, also matches Null with Null.
        values.append(d->row.value(0));
        for (int i = 0; i < d->names.size(); ++i)
            if (!d->origins[i].isEmpty()) {
                where.append(sqlite::quoteId(d->origins[i]) + QStringLiteral(" IS (? COLLATE BINARY)"));
                values.append(d->row.value(i + 1));
            }
        QSqlQuery q = sqlite::prepare(d->base.connection(), QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                                                .arg(table, set.join(QStringLiteral(", ")),
                                                                     where.join(QStringLiteral(" AND "))));
        sqlite::exec(q, values);
        // SQLite counts a matched row even when the new values equal the old ones, so 0 means that
        // no row matched. The throw below leaves mode and changes as they are, until cancelUpdate
        // or a move clears them.
        const int written = q.numRowsAffected();
        q.finish();
        if (written == 0)
            throw Error(err::RecordChanged,
                        QStringLiteral("L'enregistrement a été modifié ou supprimé par un autre utilisateur depuis sa lecture."));
        d->refreshCopy(d->row.value(0).toLongLong(), d->ids[d->pos]);
    }
    // Loads the refreshed row and ends the edit, also when nothing was changed.
    d->goTo(d->pos);
}

void Dynaset::cancelUpdate()
{
    // Nothing else needs undoing, as setField touches neither row nor the tables. Calling it with
    // no edit under way does no harm.
    d->changes.clear();
    d->mode = Impl::Mode::None;
}

void Dynaset::remove()
{
    d->requireUpdatable();
    if (!d->hasRecord())
        throw noCurrentRecord();
    // Deletes by row id alone, without the comparison with the values read that update makes.
    const int deleted = d->base.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(sqlite::quoteId(d->baseTable)),
                                        {Value(d->row.value(0).toLongLong())});
    d->base.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(d->temp), {Value(d->ids[d->pos])});
    d->ids.removeAt(d->pos);
    // pos stays and now designates the following record, but there is no current record until a
    // move or a successful find.
    d->removedAtPos = true;
    d->changes.clear();
    d->mode = Impl::Mode::None;
    // Thrown last, once the copy and ids have lost the record too, so the set can go on being used
    // after the error.
    if (deleted == 0)
        throw Error(err::RecordChanged, QStringLiteral("L'enregistrement a été supprimé par un autre utilisateur."));
}

} // namespace db
