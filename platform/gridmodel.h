#pragma once
// The rows and cells behind the grid widget. Outside the Qt item-model interface,
// rows and columns are counted from 1 as the grid shows them (row 0 and column 0 are
// the headers). In bound mode the rows are read from a RecordSource a window at a time,
// and counted once (countRows) so that the view knows the length of the list: the rows
// in order from the first as the program needs them, any other row when it is shown. The
// row-fill handler runs for a row the first time one of its cells is read, so that a
// long list costs only the rows looked at.

#include "platform/dberror.h"
#include "platform/gridsource.h"
#include "platform/gridtypes.h"

#include <QAbstractTableModel>
#include <QBitArray>
#include <QFont>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace grid {

// A write refused because another program deleted the row since it was read: the row has
// left the grid, which shows the table as it is, and the typed values were written nowhere.
class RowDeleted : public db::Error {
public:
    RowDeleted();
};

// A delete refused by the grid's delete check (setDeleteCheck); the text says why.
class DeleteRefused : public db::Error {
public:
    explicit DeleteRefused(const QString &reason) : db::Error(db::err::General, reason) {}
};

// A stored row's write refused by the grid's update check (setUpdateCheck); the text says why.
class UpdateRefused : public db::Error {
public:
    explicit UpdateRefused(const QString &reason) : db::Error(db::err::General, reason) {}
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit GridModel(QObject *parent = nullptr);
    ~GridModel() override;

    // --- Qt item model ---
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override; // column and row header texts
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // --- columns ---
    void setColumns(const QList<Column> &columns);
    int maxCols() const { return int(m_columns.size()); }
    void setMaxCols(int count);
    const Column &column(int col) const;
    Column &columnRef(int col); // for settings changed in place (decimal character ...)
    void setHeaderText(int col, const QString &text);
    bool headerItalic(int col) const;
    void setHeaderItalic(int col, bool italic);

    // --- binding ---
    // Binds to a source and reads its first rows; columns without a declaration are
    // made from the query's fields. Throws db::Error when the query fails.
    void bind(std::shared_ptr<RecordSource> source);
    RecordSource *source() const { return m_source.get(); }
    bool bound() const { return bool(m_source); }
    void fetchAll();
    // The rows read in order from the first; once counted, the rest of the list is
    // known to the view without being read.
    int fetchedRows() const { return int(m_rows.size()); }
    // Counts the rows of a bound list not read yet, by one count query, once per binding:
    // rowCount() then tells the whole list. Throws db::Error.
    void countRows();
    bool counted() const { return m_counted; }
    void setFetchSize(int first, int next);
    using RowFill = std::function<void(int row)>;
    void setRowFill(RowFill fill) { m_rowFill = std::move(fill); }
    // Runs the row fill for the rows first to last not yet filled; true when any was.
    bool fillRows(int first, int last);

    // --- rows (every call that depends on the end of the list reads the whole source) ---
    int maxRows();
    // Grows with empty rows, shrinks without deleting stored rows. Rows added after a
    // counted list, and dropped again from them, leave the rows not read unread.
    void setMaxRows(int count);
    void insertBlankRow(int row);   // rows below move down; the last row drops off
    // The row leaves the grid, the rows below move up and an empty row comes at the
    // end. A stored row is deleted from the table at once when immediate is true
    // (throws db::Error and keeps the row when the data base refuses), else when the
    // changed rows are written.
    void deleteRow(int row, bool immediate);
    // Runs inside the transaction of every delete of a stored row (at once or with the
    // changed rows), before the row goes, so that what it reads cannot change before the
    // commit: a non-empty text refuses the delete (DeleteRefused with that text).
    using DeleteCheck = std::function<QString(qint64 rowid)>;
    void setDeleteCheck(DeleteCheck check) { m_deleteCheck = std::move(check); }
    // The same for the write of a changed stored row (row left or every change written):
    // run inside the write's transaction before the row is sent, it reads the row's cells
    // as they are to be written; a non-empty text refuses the write (UpdateRefused).
    using UpdateCheck = std::function<QString(int row, qint64 rowid)>;
    void setUpdateCheck(UpdateCheck check) { m_updateCheck = std::move(check); }
    bool isNewRow(int row) const;
    // Whether the row is at hand without asking the source: read in order, kept from a
    // display window, or added after the list.
    bool known(int row) const;
    // The rowid of a row read from the source; -1 for a row not stored yet.
    qint64 rowId(int row) const;
    bool rowIsEmpty(int row) const;
    // Every row in order, for print and export: visit(row) reads it with the accessors
    // below. Rows not read yet come from the source one at a time and are not kept, so
    // memory does not grow with the list. visit returns false to stop; false then.
    // Throws db::Error.
    bool forEachRow(const std::function<bool(int row)> &visit);

    // --- cells ---
    bool hasCell(int col, int row) const;
    // Program access: no changed mark (the program marks rows itself with setRowChanged).
    QVariant cell(int col, int row) const;
    void setCell(int col, int row, const QVariant &value);
    QString text(int col, int row) const;
    void setText(int col, int row, const QString &text); // false parse: empty cell
    QString value(int col, int row) const;
    // As typed by the user: checked like an entry, marks the cell changed and reports
    // cellEdited. False (and nothing changes) when the text does not fit the cell: not
    // a number, out of range, more decimals than an exactDecimals column shows, or a
    // number the column's own rule (admits) refuses.
    bool editText(int col, int row, const QString &text);

    // --- marks ---
    bool rowChanged(int row) const;
    void setRowChanged(int row, bool changed); // true: every cell of the row is written
    bool cellChanged(int col, int row) const;
    static QString changedMark(); // beside the row header of a changed row
    bool changeMade() const { return m_changeMade; }
    void setChangeMade(bool made);
    bool rowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    bool protect() const { return m_protect; }
    void setProtect(bool on);
    bool lock(int col, int row) const;    // the setting, whatever protect says
    void setLock(int col, int row, bool locked); // col -1: the row; row -1: the column; both: all
    bool isLocked(int col, int row) const; // locked and protected, or the grid read-only
    // A read-only grid (a window without the right to write) shows its rows and changes
    // none: no cell takes an edit, no row is deleted, and the writes send nothing,
    // whatever the window's own handlers ask.
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on);

    // --- looks ---
    void setBackColor(int col, int row, const QColor &color); // col -1: the whole row
    void setForeColor(int col, int row, const QColor &color);
    QColor backColor(int col, int row) const; // invalid: the grid's own
    QColor foreColor(int col, int row) const;
    void setCellFont(int col, int row, const QFont &font);
    void setRowHeaderText(int row, const QString &text); // empty text: blank header
    void setRowNumbers(bool on);                          // headers show row numbers

    // --- writing to the source ---
    // Writes one row (new: added, changed: updated). Throws db::Error or rt::Error;
    // the row keeps its changed mark and its cells. After a conflict the row is read
    // again as a base, so that a second write overwrites knowingly; a row that another
    // program deleted meanwhile leaves the grid instead (RowDeleted): it is not added again.
    void writeRow(int row);
    // Rows deleted but not yet removed from the table.
    QList<qint64> pendingDeletes() const;
    // Deleted rows removed, new rows added, changed rows updated, all in one transaction:
    // on a failure (thrown) nothing is written and every row keeps its cells and marks
    // and every delete stays pending, for a retry; failedRow() then tells the row refused
    // (0 for a delete). After a conflict that row is read again as a base, or leaves the
    // grid when deleted meanwhile, as by writeRow. A delete that the delete check refuses
    // is no longer pending: its row comes back as stored, near its place, and failedRow()
    // tells where (a retry would only be refused again).
    void writeChanges();
    int failedRow() const { return m_failedRow; }

signals:
    void cellEdited(int col, int row);
    void rowHiddenChanged(int row, bool hidden);
    void changeMadeChanged(bool made);

private:
    struct CellStyle {
        QColor back, fore;
        std::optional<bool> locked;
        std::optional<QFont> font;
    };
    struct Row {
        QList<QVariant> cells;
        qint64 rowid = -1;
        QList<db::Value> original; // stored values as last read, by source field
        QBitArray changedCells; // empty until a cell changes: most rows are only read
        bool changed = false;
        bool hidden = false;
        bool filled = false;
        bool fromSource = false;
        QColor back, fore;
        std::optional<bool> locked;
        std::optional<QString> header;
        QHash<int, CellStyle> styles;
        bool cellChanged(int c) const { return c < changedCells.size() && changedCells.testBit(c); }
    };

    bool inRange(const QModelIndex &index) const;
    Row blankRow() const;
    Row rowFrom(const SourceRow &source) const;
    void refreshFrom(Row &row, const SourceRow &source) const;
    void ensureFilled(int r) const; // r 0-based
    void fetch(int count);
    void fetchTo(int row);              // reads in order up to the row (from 1)
    Row &rowAt(int row) const;          // from 1; a row of the tail is read with its window
    qint64 tailPosition(int row) const; // the source position of a row of the tail
    bool addedAfterTail(int row) const; // one of m_added
    void readWindow(qint64 position) const;
    int fieldOf(int c) const;       // c 0-based; -1 when the column is not bound
    void mapFields();
    void clearChangeMadeWhenSaved();
    qint64 sendRow(int row);                  // the row's values to the source; returns its rowid
    void rowWritten(int row, qint64 rowid);   // once stored: read back, marks cleared
    // After a refused write: a conflict rereads the row as a base; true when the row
    // was deleted meanwhile and has left the grid.
    bool rowRefused(int row, const db::Error &error);
    void removeStored(qint64 rowid); // in the caller's transaction: checked, then deleted
    qint64 storeRow(int row);        // in the caller's transaction: an update checked, then sent
    // A pending delete that its check refused: the row back as stored, the blank row the
    // delete added at the end gone again; returns the row, 0 when it is stored no more.
    int restoreDeleted(int pending);
    void blankRowWritten(int row);
    void allUpdated();
    Row &at(int row);
    const Row &at(int row) const;
    void rowUpdated(int r);
    void cellUpdated(int r, int c);

    QList<Column> m_columns;
    QList<bool> m_headerItalic;
    mutable QList<Row> m_rows; // read in order from the first
    // Rows counted but not read in order yet, after m_rows; those shown or visited are
    // kept by their position in the source until the reading in order reaches them.
    int m_tail = 0;
    bool m_counted = false;
    mutable std::map<qint64, Row> m_loose;
    // Empty rows the program added after a counted list not read to its end; they join
    // the rows read in order when that reading reaches the end.
    mutable QList<Row> m_added;
    mutable std::optional<std::pair<qint64, Row>> m_streamed; // the row forEachRow visits
    mutable Row m_missing; // a counted row the source no longer has
    // Where a window read found the source ending, before the count said: the rows counted
    // beyond it are gone, and shown empty without asking the source again. -1: not met.
    mutable qint64 m_sourceEnd = -1;
    std::shared_ptr<RecordSource> m_source;
    RowFill m_rowFill;
    DeleteCheck m_deleteCheck;
    UpdateCheck m_updateCheck;
    mutable bool m_filling = false;
    bool m_fetching = false;
    bool m_changeMade = false;
    bool m_protect = true;
    bool m_readOnly = false;
    bool m_rowNumbers = true;
    int m_firstFetch = 64;
    int m_nextFetch = 256;
    struct PendingDelete {
        qint64 rowid;
        int row; // where it was when deleted
    };
    QList<PendingDelete> m_pendingDeletes;
    int m_failedRow = 0;
    QList<int> m_fieldOf; // source field of each column, -1 when unbound
};

} // namespace grid
