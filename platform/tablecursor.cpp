#include "platform/tablecursor.h"

#include "platform/sqlitedialect.h"
#include "platform/sqlitestatement.h"
#include "platform/storedrow.h"
#include "platform/upperindex.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace db {

// The cursor never loads the table: each move is one or a few keyset statements
// ("the first row after this key in index order"), prepared once and kept. The row id
// ends every key, so that rows with equal keys still have one order.
//
// A move from a key goes level by level: rows with the same first L key values and the
// next one beyond, deepest level first. Each level is an index range, so a move costs a
// few index look-ups whatever the table's size, and Null keys (which sort first) are
// handled with IS / IS NULL instead of comparisons that would skip them.
struct TableCursor::Impl {
    // The values bound to a statement: a key's, a row's; kept on the stack.
    using Params = QVarLengthArray<QVariant, 16>;

    // The statements by name, found by a name made on the stack: a move or a write makes
    // its statement's name each time, and a name of one to five characters is hashed here
    // for less than the general string hash costs.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(QStringView name) const noexcept
        {
            size_t h = 0xcbf29ce484222325ull;
            for (const QChar c : name)
                h = (h ^ c.unicode()) * 0x100000001b3ull;
            return h;
        }
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
    };

    // A field name asked for, with its column, kept by the address of its characters: the
    // callers name their fields with the same literals record after record, and a look-up
    // by the text costs more than reading the field. The entry holds the name, so that its
    // characters stay where they are (and unchanged) while it is kept.
    struct NameSlot {
        QString name;
        int column = -1;
    };
    static constexpr size_t NameSlots = 64;

    // The fields written since addNew or edit: column -> stored value, in column order, as a
    // map would give them. Kept in one array that keeps its room from one record to the next:
    // a save writes a dozen fields per record, and a map's nodes cost more than that.
    class Changes {
        using Item = std::pair<int, QVariant>;
        using Items = std::vector<Item>;

    public:
        class const_iterator {
        public:
            explicit const_iterator(Items::const_iterator it) : m_it(it) {}
            int key() const { return m_it->first; }
            const QVariant &value() const { return m_it->second; }
            const QVariant &operator*() const { return m_it->second; }
            const_iterator &operator++()
            {
                ++m_it;
                return *this;
            }
            bool operator==(const const_iterator &) const = default;

        private:
            Items::const_iterator m_it;
        };

        const_iterator cbegin() const { return const_iterator(m_items.cbegin()); }
        const_iterator cend() const { return const_iterator(m_items.cend()); }
        const_iterator constEnd() const { return cend(); }
        const_iterator constFind(int column) const
        {
            const auto it = std::lower_bound(m_items.cbegin(), m_items.cend(), column, byColumn);
            return const_iterator(it != m_items.cend() && it->first == column ? it : m_items.cend());
        }
        void insert(int column, QVariant value)
        {
            const auto it = std::lower_bound(m_items.begin(), m_items.end(), column, byColumn);
            if (it != m_items.end() && it->first == column)
                it->second = std::move(value);
            else
                m_items.insert(it, {column, std::move(value)});
        }
        void clear() { m_items.clear(); }
        bool isEmpty() const { return m_items.empty(); }
        qsizetype size() const { return qsizetype(m_items.size()); }

    private:
        static bool byColumn(const Item &item, int column) { return item.first < column; }
        Items m_items;
    };

    Database base;
    QString table;
    bool readOnly = false;
    QList<FieldInfo> fields;
    QVariantList defaults;          // per column, what a new record gets when given nothing
    QHash<QString, int> fieldIndex; // upper-case and declared name -> column
    QString columns;                // what a move reads: "rowid, "A", "B"..."
    QList<int> declared;            // the fields a move reads (setReadFields); none: all
    std::vector<int> readList;      // the columns a move reads, keys included; empty: all
    std::vector<int> otherList;     // the rest, read on demand

    QString indexName;
    QStringList keys; // quoted key columns, then rowid
    QList<bool> descending;
    QList<int> keyFields; // column of each key (rowid: -1)

    bool hasRecord = false;
    bool hasPosition = false; // a record was current (it may since have been deleted)
    bool atEof = false;
    bool atBof = false;
    bool noMatch = false;
    qint64 rowid = 0;
    sqlite::StoredRow row; // converted field by field as asked
    bool whole = true;     // every field of the row is held
    quint64 readIn = 0; // the write transaction the row was read in; 0: none

    EditMode mode = EditMode::None;
    Changes changes;
    bool hadRecordBeforeAdd = false;
    QVariant lastModified;

    // Held, not copied: they own their statements.
    std::unordered_map<QString, sqlite::Statement, NameHash, NameEqual> statements;
    mutable std::array<NameSlot, NameSlots> names;

    template <typename MakeSql>
    sqlite::Statement &statement(QStringView key, MakeSql sql)
    {
        auto it = statements.find(key);
        if (it == statements.end())
            it = statements.emplace(key.toString(), sqlite::Statement(sqlite::prepare(base.connection(), sql()))).first;
        return it->second;
    }

    // Runs a statement that selects `columns`; true when it gave a row, which becomes current.
    bool fetch(sqlite::Statement &q, const QVariant *params, qsizetype count)
    {
        q.exec(params, count);
        const bool found = q.next();
        if (found) {
            rowid = q.value(0).toLongLong();
            if (readList.empty())
                q.values(1, row); // the columns, in the order of the fields
            else
                q.values(1, row, readList, int(fields.size()));
            whole = readList.empty();
            readIn = base.writeTransaction();
            hasRecord = hasPosition = true;
            atEof = atBof = false;
        }
        q.finish(); // no read stays open: the connection must see other users' writes
        return found;
    }

    QString order(bool forward) const
    {
        QStringList parts;
        for (int i = 0; i < keys.size(); ++i)
            parts.append(keys[i] + (descending[i] != !forward ? QStringLiteral(" DESC") : QString()));
        return parts.join(QStringLiteral(", "));
    }

    QString select(const QString &where, bool forward) const
    {
        return QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT 1")
            .arg(columns, base.table(table), where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where,
                 order(forward));
    }

    QVariant keyValue(int level) const
    {
        return keyFields[level] < 0 ? QVariant(rowid) : row.value(keyFields[level]);
    }

    // The name of a move's statement: its kind, then small numbers, one character each
    // (made on every move: no formatting).
    struct MoveKey {
        char16_t chars[5];
        operator QStringView() const { return QStringView(chars, qsizetype(std::size(chars))); }
    };
    static MoveKey moveKey(char16_t kind, int a, int b = 0, int c = 0, int d = 0)
    {
        return {{kind, char16_t(a + 1), char16_t(b + 1), char16_t(c + 1), char16_t(d + 1)}};
    }

    // First row in the direction among those whose first `count` keys are equal to
    // `values` (IS: Null equals Null here, as in the index).
    bool firstWithPrefix(bool forward, const QVariant *values, int count)
    {
        sqlite::Statement &q = statement(moveKey(u'p', forward, count), [&] {
            QStringList where;
            for (int i = 0; i < count; ++i)
                where.append(keys[i] + QStringLiteral(" IS ?"));
            return select(where.join(QStringLiteral(" AND ")), forward);
        });
        return fetch(q, values, count);
    }

    // First row in the direction beyond `values` (count keys): same first L keys and the
    // key at L strictly beyond, for L from the deepest level up.
    bool firstBeyond(bool forward, const QVariant *values, int count)
    {
        for (int level = count - 1; level >= 0; --level) {
            const bool greater = forward != descending[level];
            const bool null = values[level].isNull();
            // Null sorts first: beyond a Null upwards is any value; nothing is below it.
            enum Condition { NotNull, Greater, Less, IsNull };
            static const QString conditionSql[] = {QStringLiteral("IS NOT NULL"), QStringLiteral("> ?"),
                                                   QStringLiteral("< ?"), QStringLiteral("IS NULL")};
            Condition conditions[2];
            int n = 0;
            if (greater)
                conditions[n++] = null ? NotNull : Greater;
            else if (!null) {
                conditions[n++] = Less;
                conditions[n++] = IsNull;
            }
            for (int variant = 0; variant < n; ++variant) {
                const Condition condition = conditions[variant];
                sqlite::Statement &q = statement(moveKey(u'b', forward, level, condition, count), [&] {
                    QStringList where;
                    for (int i = 0; i < level; ++i)
                        where.append(keys[i] + QStringLiteral(" IS ?"));
                    where.append(keys[level] + u' ' + conditionSql[condition]);
                    return select(where.join(QStringLiteral(" AND ")), forward);
                });
                // The keys above the level, and the level's own when compared.
                const bool compared = condition == Greater || condition == Less;
                if (fetch(q, values, level + (compared ? 1 : 0)))
                    return true;
            }
        }
        return false;
    }

    Params position() const
    {
        Params values;
        for (int i = 0; i < keys.size(); ++i)
            values.append(keyValue(i));
        return values;
    }

    bool readRow(qint64 id)
    {
        sqlite::Statement &q = statement(QStringLiteral("r"), [&] {
            return QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(columns, base.table(table));
        });
        const QVariant key(id);
        return fetch(q, &key, 1);
    }

    // The fields left out of the row read, as they stand now; the fields read with it are
    // kept as they were read, so that an update still compares those (see update).
    void readWhole()
    {
        if (whole)
            return;
        sqlite::Statement &q = statement(QStringLiteral("m"), [&] {
            QStringList names;
            for (const int i : otherList)
                names.append(sqlite::quoteId(fields[i].name));
            return QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                .arg(names.join(QStringLiteral(", ")), base.table(table));
        });
        const QVariant key(rowid);
        q.exec(&key, 1);
        const bool found = q.next();
        if (found)
            q.fillValues(0, row, otherList);
        q.finish();
        if (!found)
            throw Error(err::RecordChanged,
                        QStringLiteral("L'enregistrement a été modifié ou supprimé par un autre utilisateur depuis sa lecture."));
        whole = true;
    }

    // What a move reads: the fields declared and the keys of the order, or every field.
    void setColumns()
    {
        readList.clear();
        otherList.clear();
        if (!declared.isEmpty()) {
            std::vector<bool> read(size_t(fields.size()), false);
            for (const int i : declared)
                read[size_t(i)] = true;
            for (const int i : keyFields)
                if (i >= 0)
                    read[size_t(i)] = true;
            for (int i = 0; i < fields.size(); ++i)
                (read[size_t(i)] ? readList : otherList).push_back(i);
            if (otherList.empty())
                readList.clear();
        }
        QStringList names{QStringLiteral("rowid")};
        for (int i = 0; i < fields.size(); ++i)
            if (readList.empty() || std::binary_search(readList.cbegin(), readList.cend(), i))
                names.append(sqlite::quoteId(fields[i].name));
        columns = names.join(QStringLiteral(", "));
        statements.clear();
    }

    void setOrder(const IndexDef *index)
    {
        keys.clear();
        descending.clear();
        keyFields.clear();
        if (index)
            for (const QString &field : index->fields) {
                const bool desc = field.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive);
                const QString name = desc ? field.chopped(5).trimmed() : field.trimmed();
                keys.append(sqlite::quoteId(name));
                descending.append(desc);
                keyFields.append(indexOfUpper(fieldIndex, name));
            }
        keys.append(QStringLiteral("rowid"));
        descending.append(false);
        keyFields.append(-1);
        setColumns();
    }

    // Whether the engine keeps the value as given in the field, so that the row written can
    // be known without reading it back: a text in a numeric field may become a number.
    bool keptAsGiven(int column, const QVariant &stored) const
    {
        if (stored.typeId() != QMetaType::QString)
            return true;
        const FieldType type = fields[column].type;
        return type == FieldType::Text || type == FieldType::Memo || type == FieldType::Date;
    }

    void clearRecord()
    {
        hasRecord = false;
        changes.clear();
        mode = EditMode::None;
    }

    int column(const QString &name) const
    {
        NameSlot &slot = names[(quintptr(name.constData()) >> 3) % NameSlots];
        if (slot.name.constData() == name.constData() && slot.name.size() == name.size())
            return slot.column;
        const int i = indexOfUpper(fieldIndex, name);
        if (i < 0)
            throw Error(err::NoSuchField, QStringLiteral("Élément introuvable dans cette collection : ") + name);
        slot = {name, i};
        return i;
    }

    void requireRecord() const
    {
        if (!hasRecord)
            throw Error(err::NoCurrentRecord, QStringLiteral("Aucun enregistrement en cours."));
    }

    void requireWritable() const
    {
        if (readOnly)
            throw Error(err::ReadOnly, QStringLiteral("Mise à jour impossible : la base ou l'objet est en lecture seule."));
    }
};

TableCursor::TableCursor(const Database &base, const QString &table, bool readOnly) : d(std::make_shared<Impl>())
{
    d->base = base;
    d->readOnly = readOnly;
    d->fields = base.fields(table); // throws NoSuchTable
    d->table = base.tableName(table);
    QStringList literals; // of the table's definition, read by the engine itself, all at once
    QList<int> defaulted;
    for (int i = 0; i < d->fields.size(); ++i) {
        // Also under the name as declared, which the code mostly spells: found so without
        // upper-casing it.
        d->fieldIndex.insert(d->fields[i].name.toUpper(), i);
        d->fieldIndex.insert(d->fields[i].name, i);
        if (!d->fields[i].defaultLiteral.isEmpty()) {
            literals.append(d->fields[i].defaultLiteral);
            defaulted.append(i);
        }
    }
    d->defaults.resize(d->fields.size());
    if (!defaulted.isEmpty()) {
        Query q = base.query(QStringLiteral("SELECT ") + literals.join(QStringLiteral(", ")));
        q.next();
        for (qsizetype i = 0; i < defaulted.size(); ++i)
            d->defaults[defaulted[i]] = q.value(int(i)).toVariant();
    }
    d->setOrder(nullptr);
    moveFirst();
}

bool TableCursor::isOpen() const
{
    return d && d->base.isOpen();
}

void TableCursor::close()
{
    d.reset();
}

QString TableCursor::table() const
{
    return d ? d->table : QString();
}

void TableCursor::setIndex(const QString &indexName)
{
    for (const IndexDef &index : d->base.indexes(d->table))
        if (index.name.compare(indexName, Qt::CaseInsensitive) == 0) {
            d->setOrder(&index);
            d->indexName = index.name;
            moveFirst();
            return;
        }
    throw Error(err::NoSuchIndex, QStringLiteral("'%1' isn't an index in this table.").arg(indexName))
        .setFile(d->base.path());
}

QString TableCursor::index() const
{
    return d->indexName;
}

void TableCursor::setReadFields(const QStringList &names)
{
    d->declared.clear();
    for (const QString &name : names)
        if (const int i = indexOfUpper(d->fieldIndex, name); i >= 0)
            d->declared.append(i);
    d->setColumns();
    moveFirst();
}

void TableCursor::seek(const QString &op, const Values &keys)
{
    const int count = int(keys.size());
    if (count == 0 || count >= d->keys.size())
        throw Error(err::General, QStringLiteral("La recherche demande de une à %1 valeurs de clé.").arg(d->keys.size() - 1));
    d->clearRecord();
    Impl::Params values;
    for (int i = 0; i < count; ++i) {
        const int f = d->keyFields[i];
        values.append(sqlite::toStored(keys[i], f < 0 ? FieldType::Long : d->fields[f].type));
    }
    bool found = false;
    if (op == QLatin1String("=")) {
        sqlite::Statement &q = d->statement(Impl::moveKey(u's', count), [&] {
            QStringList where;
            for (int i = 0; i < count; ++i)
                where.append(d->keys[i] + QStringLiteral(" = ?"));
            return d->select(where.join(QStringLiteral(" AND ")), true);
        });
        found = d->fetch(q, values.constData(), count);
    } else if (op == QLatin1String(">=") || op == QLatin1String("<=")) {
        const bool forward = op.startsWith(u'>');
        found = d->firstWithPrefix(forward, values.constData(), count)
             || d->firstBeyond(forward, values.constData(), count);
    } else if (op == QLatin1String(">") || op == QLatin1String("<")) {
        found = d->firstBeyond(op == QLatin1String(">"), values.constData(), count);
    } else {
        throw Error(err::Syntax, QStringLiteral("Seek: unknown comparison '%1'.").arg(op));
    }
    d->noMatch = !found;
    if (!found) {
        d->hasPosition = false;
        d->atEof = d->atBof = false;
    }
}

bool TableCursor::noMatch() const
{
    return d->noMatch;
}

void TableCursor::moveFirst()
{
    d->clearRecord();
    sqlite::Statement &q = d->statement(QStringLiteral("f"), [&] { return d->select({}, true); });
    if (!d->fetch(q, nullptr, 0)) {
        d->hasPosition = false;
        d->atEof = d->atBof = true;
    }
}

void TableCursor::moveLast()
{
    d->clearRecord();
    sqlite::Statement &q = d->statement(QStringLiteral("l"), [&] { return d->select({}, false); });
    if (!d->fetch(q, nullptr, 0)) {
        d->hasPosition = false;
        d->atEof = d->atBof = true;
    }
}

void TableCursor::moveNext()
{
    if (d->atEof || (!d->hasPosition && !d->atBof))
        throw Error(err::NoCurrentRecord, QStringLiteral("Aucun enregistrement en cours."));
    if (d->atBof) {
        moveFirst();
        return;
    }
    const Impl::Params from = d->position();
    d->clearRecord();
    if (!d->firstBeyond(true, from.constData(), int(from.size()))) {
        d->atEof = true;
        d->atBof = false;
    }
}

void TableCursor::movePrevious()
{
    if (d->atBof || (!d->hasPosition && !d->atEof))
        throw Error(err::NoCurrentRecord, QStringLiteral("Aucun enregistrement en cours."));
    if (d->atEof) {
        moveLast();
        return;
    }
    const Impl::Params from = d->position();
    d->clearRecord();
    if (!d->firstBeyond(false, from.constData(), int(from.size()))) {
        d->atBof = true;
        d->atEof = false;
    }
}

bool TableCursor::eof() const
{
    return d->atEof;
}

bool TableCursor::bof() const
{
    return d->atBof;
}

bool TableCursor::readInOpenWriteTransaction() const
{
    return d->hasRecord && d->readIn != 0 && d->readIn == d->base.writeTransaction();
}

qint64 TableCursor::recordCount() const
{
    sqlite::Statement &q = d->statement(QStringLiteral("c"),
                                [&] { return QStringLiteral("SELECT COUNT(*) FROM ") + d->base.table(d->table); });
    q.exec();
    const qint64 count = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    return count;
}

Value TableCursor::field(const QString &name) const
{
    const int i = d->column(name);
    if (auto it = d->changes.constFind(i); it != d->changes.constEnd())
        return sqlite::fromStored(*it, d->fields[i].type);
    if (d->mode == EditMode::AddNew)
        return sqlite::fromStored(d->defaults[i], d->fields[i].type);
    d->requireRecord();
    if (!d->row.has(i))
        d->readWhole();
    return d->row.field(i, d->fields[i].type);
}

void TableCursor::setField(const QString &name, const Value &value)
{
    const int i = d->column(name);
    if (d->mode == EditMode::None)
        throw Error(err::NotEditing, QStringLiteral("Mise à jour ou annulation sans ajout ni modification en cours."));
    const FieldInfo &field = d->fields[i];
    QVariant stored = sqlite::toStored(value, field.type);
    sqlite::checkWidth(field.name, field.type, field.size, stored); // refused at once, as the family's engine did
    // A field written is compared by the update: it must be held (see update).
    if (d->mode == EditMode::Edit && !d->row.has(i))
        d->readWhole();
    d->changes.insert(i, std::move(stored));
}

void TableCursor::addNew()
{
    d->requireWritable();
    d->hadRecordBeforeAdd = d->hasRecord;
    d->changes.clear();
    d->mode = EditMode::AddNew;
}

void TableCursor::edit()
{
    d->requireWritable();
    d->requireRecord();
    d->changes.clear();
    d->mode = EditMode::Edit;
}

void TableCursor::update()
{
    if (d->mode == EditMode::None)
        throw Error(err::NotEditing, QStringLiteral("Mise à jour ou annulation sans ajout ni modification en cours."));
    // Whether the row was read inside the write transaction still open (see below).
    const bool adding = d->mode == EditMode::AddNew;
    const bool sameTransaction = !adding && d->readIn != 0 && d->readIn == d->base.writeTransaction();
    // A field given the value the row holds is not written again: the row stays as it is
    // without it, and its indexes are left alone. It is still compared below.
    const auto held = [&](int column, const QVariant &value) {
        return !adding && d->keptAsGiven(column, value) && d->row.holds(column, value);
    };
    // One statement per kind and set of fields given, kept for the next record written the
    // same way; named by its kind, then one character per field (marked when held).
    constexpr char16_t Held = 0x8000;
    QVarLengthArray<char16_t, 32> key;
    Impl::Params params;
    qsizetype written = 0; // fields written
    const auto nameFields = [&](bool holding) {
        key.clear();
        params.clear();
        written = 0;
        key.append(adding ? u'i' : sameTransaction ? u'w' : d->whole ? u'u' : u'n');
        for (auto it = d->changes.cbegin(); it != d->changes.cend(); ++it) {
            const bool same = holding && held(it.key(), it.value());
            key.append(char16_t((it.key() + 1) | (same ? Held : 0)));
            if (!same) {
                params.append(it.value());
                ++written;
            }
        }
    };
    nameFields(true);
    // Each set of held fields is a statement of its own: past a few dozen kept, a set not
    // met yet writes every field given rather than preparing one more.
    constexpr size_t MaxKept = 64;
    if (written < d->changes.size() && d->statements.size() >= MaxKept
        && d->statements.find(QStringView(key.constData(), key.size())) == d->statements.end())
        nameFields(false);
    const QStringView name(key.constData(), key.size());
    auto changedNames = [&] {
        QStringList names;
        for (auto it = d->changes.cbegin(); it != d->changes.cend(); ++it)
            names.append(sqlite::quoteId(d->fields[it.key()].name));
        return names;
    };

    if (adding) {
        sqlite::Statement &q = d->statement(name, [&] {
            const QStringList names = changedNames();
            const QString into = QStringLiteral("INSERT INTO ") + d->base.table(d->table);
            if (names.isEmpty())
                return into + QStringLiteral(" DEFAULT VALUES");
            return into + QStringLiteral(" (%1) VALUES (%2)")
                              .arg(names.join(QStringLiteral(", ")),
                                   QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        });
        q.exec(params.constData(), params.size());
        d->lastModified = q.lastInsertId();
        q.finish();
        // As after an addition in the family's programs, the record current before stays
        // current; an addition leaves it as it was read.
        const bool hadRecord = d->hadRecordBeforeAdd;
        d->clearRecord();
        d->hasRecord = hadRecord;
        return;
    }

    if (!d->changes.isEmpty()) {
        // The row is written only if it still holds what was read: another user's change in
        // between is reported instead of being overwritten. BINARY: a change of case counts.
        // A row read inside the write transaction still open cannot have been changed by
        // another station: only the fields written are compared then, which still keeps a
        // write of this program made in between from being lost.
        // A row read with only some of its fields (setReadFields) compares the fields it holds:
        // those read with it, those read on demand since (as they stood then) and those
        // written (read before being set). Whatever this unit decided from was read, so any
        // change another station made to it since is caught; a field it neither read nor
        // writes decides nothing here and is left as it stands.
        // With no field to write, the row is only checked.
        sqlite::Statement &q = d->statement(name, [&] {
            const QStringList names = changedNames();
            QStringList set, where{QStringLiteral("rowid = ?")};
            for (qsizetype i = 0; i < names.size(); ++i)
                if (!(key[i + 1] & Held))
                    set.append(names[i] + QStringLiteral(" = ?"));
            if (sameTransaction)
                for (const QString &name : names)
                    where.append(name + QStringLiteral(" IS (? COLLATE BINARY)"));
            else
                for (int i = 0; i < d->fields.size(); ++i)
                    if (d->row.has(i))
                        where.append(sqlite::quoteId(d->fields[i].name) + QStringLiteral(" IS (? COLLATE BINARY)"));
            if (set.isEmpty())
                return QStringLiteral("SELECT 1 FROM %1 WHERE %2")
                    .arg(d->base.table(d->table), where.join(QStringLiteral(" AND ")));
            return QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(d->base.table(d->table), set.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
        });
        params.append(d->rowid);
        if (sameTransaction)
            for (auto it = d->changes.cbegin(); it != d->changes.cend(); ++it)
                params.append(d->row.value(it.key()));
        else
            for (int i = 0; i < d->row.size(); ++i)
                if (d->row.has(i))
                    params.append(d->row.value(i));
        q.exec(params.constData(), params.size());
        const bool found = written > 0 ? q.rowsAffected() > 0 : q.next();
        q.finish();
        if (!found)
            throw Error(err::RecordChanged,
                        QStringLiteral("L'enregistrement a été modifié ou supprimé par un autre utilisateur depuis sa lecture."));
    }
    // The row now holds what was read and what was written: read back only when the engine
    // may have stored a value otherwise than given.
    const qint64 id = d->rowid;
    d->lastModified = id;
    bool known = true;
    for (auto it = d->changes.cbegin(); it != d->changes.cend(); ++it) {
        known = known && d->keptAsGiven(it.key(), it.value());
        d->row.set(it.key(), it.value());
    }
    d->clearRecord();
    if (known)
        d->hasRecord = true;
    else
        d->readRow(id);
}

void TableCursor::cancelUpdate()
{
    d->changes.clear();
    d->mode = EditMode::None;
}

void TableCursor::remove()
{
    d->requireWritable();
    d->requireRecord();
    sqlite::Statement &q = d->statement(QStringLiteral("d"), [&] {
        return QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(d->base.table(d->table));
    });
    const QVariant id(d->rowid);
    q.exec(&id, 1);
    const int deleted = q.rowsAffected();
    q.finish();
    d->clearRecord(); // the position stays, so that a move goes on from the deleted record
    if (deleted == 0)
        throw Error(err::RecordChanged, QStringLiteral("L'enregistrement a été supprimé par un autre utilisateur."));
}

TableCursor::EditMode TableCursor::editMode() const
{
    return d ? d->mode : EditMode::None;
}

QVariant TableCursor::bookmark() const
{
    d->requireRecord();
    return d->rowid;
}

void TableCursor::setBookmark(const QVariant &mark)
{
    d->clearRecord();
    if (!mark.isValid() || !d->readRow(mark.toLongLong())) {
        d->hasPosition = false;
        throw Error(err::NoCurrentRecord, QStringLiteral("Signet non valide."));
    }
}

QVariant TableCursor::lastModified() const
{
    return d->lastModified;
}

} // namespace db
