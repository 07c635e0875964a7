#pragma once
// The record source of a bound grid: a query over one data base, read in windows of
// rows as the grid needs them (a list of 100,000 rows is never read at once), and
// written back row by row to the one table the query reads. Rows are told apart by
// the table's rowid, which the source adds to the query; a query over several tables,
// grouped or distinct, is read-only.

#include "platform/database.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <optional>

namespace grid {

struct SourceRow {
    qint64 rowid = -1;      // -1 for a read-only source
    QList<db::Value> values; // in the order of fields()
};

class RecordSource {
public:
    // sqlOrTable: a SELECT statement, or a table name alone (every field, table order).
    RecordSource(const db::Database &base, const QString &sqlOrTable, const db::Values &params = {});

    const db::Database &base() const { return m_base; }
    const db::Values &params() const { return m_params; }
    QString sql() const { return m_sql; }
    // The query text as given, before the source completed it (a table name alone, a
    // closing ";"): what the grid tools split and rebuild.
    QString statement() const { return m_statement; }
    QString table() const { return m_table; } // the table written; empty when read-only
    bool writable() const { return !m_table.isEmpty(); }

    // The query's fields, known once the source is opened (the first fetch opens it).
    void open();
    QStringList fields() const { return m_fields; }
    int fieldIndex(const QString &name) const; // ignoring case; -1 when absent
    db::FieldType fieldType(int index) const;

    // The next rows in the query's order, at most count. Rows this source added itself
    // are in the grid already: fetch, count, peek and scan all leave them out, so that
    // they are neither shown nor counted twice.
    QList<SourceRow> fetch(int count);
    bool atEnd() const { return m_atEnd; }
    // Rows of the query read by fetch so far, skipped ones included: where the next fetch starts.
    qint64 position() const { return m_offset; }

    // The query's rows now, by one count query. Throws db::Error.
    qint64 count() const;
    // Up to count rows from the offset, for display, without counting them as read.
    QList<SourceRow> peek(qint64 offset, int count) const;
    // The rows from the offset, at most count, one at a time through one statement and
    // none kept; visit returns false to stop. Throws db::Error.
    void scan(qint64 offset, qint64 count, const std::function<bool(const SourceRow &row)> &visit) const;
    // The values of one field (by index) from the offset to the end, read the same way
    // and converted alone, for a search over a long list. Throws db::Error.
    void scanField(qint64 offset, int index, const std::function<bool(const db::Value &value)> &visit) const;

    // Each write is one transaction (a part of the caller's when one is open) and throws
    // db::Error; nothing is half-written.
    // Values are keyed by field index.
    qint64 insert(const QHash<int, db::Value> &values);
    // Throws RecordChanged when the stored values of the written fields are no longer
    // the ones read (another program changed or deleted the row).
    void update(qint64 rowid, const QHash<int, db::Value> &original, const QHash<int, db::Value> &values);
    void remove(qint64 rowid);
    // A row read that another program deleted: the rows read no longer count it.
    void forget(qint64 rowid);
    std::optional<SourceRow> reread(qint64 rowid) const;

private:
    db::Query window(qint64 offset, qint64 count) const; // count -1: to the end
    // The read statement without the rows this source added, and its values.
    QString readSql(db::Values *params) const;
    SourceRow rowOf(const db::Query &q) const;
    // The types of the fields, from the first query's columns.
    void readTypes(const db::Query &q);
    // Upper-case field name -> type, over the tables read (the written one first).
    QHash<QString, db::FieldType> typesByName() const;

    db::Database m_base;
    QString m_statement;
    QString m_sql;
    db::Values m_params;
    QString m_table;
    QString m_rowidOwner; // table or alias that qualifies rowid
    QString m_readSql;    // m_sql with the rowid added
    QStringList m_tables; // every table named in FROM and JOIN, for the field types
    QStringList m_fields;
    QList<db::FieldType> m_types;
    bool m_opened = false;
    bool m_atEnd = false;
    qint64 m_offset = 0;
    QSet<qint64> m_seen;    // rows read
    QSet<qint64> m_fetched; // rows that the offset counts
    QSet<qint64> m_added;   // rows this source added, left out of every reading
};

} // namespace grid
