#pragma once
// A cursor on one table, ordered by a named index, with seek and record editing.
// Copies share one position. An opened cursor, and one just given an index, is on its
// first record; without an index the order is that of addition.

#include "platform/database.h"

namespace db {

class TableCursor {
public:
    enum class EditMode { None, Edit, AddNew };

    TableCursor() = default;
    TableCursor(const Database &base, const QString &table, bool readOnly = false);

    bool isOpen() const;
    void close();
    QString table() const;

    // Orders the cursor by an index of the table ("PrimaryKey", "NDX_..."). Throws NoSuchIndex.
    void setIndex(const QString &indexName);
    QString index() const;

    // Reads only these fields (and the index's keys) with each record; any other is read
    // when first asked for or written. Names the table lacks are left out. Empty: all.
    void setReadFields(const QStringList &names);

    // op is one of "=", ">=", ">", "<=", "<"; keys are the first values of the index.
    // Leaves the cursor on the found record, or sets noMatch() and no current record.
    void seek(const QString &op, const Values &keys);
    bool noMatch() const;

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    bool eof() const;
    bool bof() const;
    // A current record read inside the write transaction still open on the connection:
    // no other station can have changed it since.
    bool readInOpenWriteTransaction() const;
    qint64 recordCount() const;

    Value field(const QString &name) const; // name ignoring case; NoCurrentRecord without a record
    void setField(const QString &name, const Value &value); // only in Edit or AddNew

    void addNew();
    void edit();
    void update();        // writes; throws DuplicateKey, RecordChanged, ...
    void cancelUpdate();
    void remove();        // deletes the current record; the cursor has no current record after
    EditMode editMode() const;

    QVariant bookmark() const;
    void setBookmark(const QVariant &mark);
    // The bookmark of the record last added or updated (after an addition the cursor stays
    // on the record that was current before it).
    QVariant lastModified() const;

private:
    struct Impl;
    std::shared_ptr<Impl> d;
};

} // namespace db
