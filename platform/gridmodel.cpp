/*
 * Feeds a Qt item view from a record source and sends the user's edits back to it. Rows stand in
 * three runs: m_rows, read in order; m_tail, only a count of rows not read yet; and m_added, rows
 * set after the tail, which join m_rows once the source is read to its end. Rows of the tail
 * already shown wait in m_loose under their position. An edit through setData or editText marks
 * its cell and row; writeRow or writeChanges stores marked rows and reads them back. The grid's
 * own calls number rows and columns from 1, the item model's from 0.
 */
#include "platform/gridmodel.h"

#include "platform/dberror.h"
#include "platform/gridformat.h"

#include <QBrush>

namespace grid {

// Thrown by writeRow and writeChanges once rowRefused has taken the row out of the grid, so the
// message already holds when the user reads it.
RowDeleted::RowDeleted()
    : db::Error(db::err::General, QStringLiteral("La fiche a été supprimée par un autre poste depuis sa lecture : "
                                                 "la saisie n'a pas été enregistrée et la ligne est retirée de la liste."))
{
}

GridModel::GridModel(QObject *parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel() = default;

// Guards data, setData and flags, which then index the columns and cells unchecked. An index made
// by another model, such as a proxy, is refused too.
bool GridModel::inRange(const QModelIndex &index) const
{
    return index.isValid() && index.model() == this && index.row() < rowCount() && index.column() < m_columns.size();
}

// ---------------------------------------------------------------- item model

int GridModel::rowCount(const QModelIndex &parent) const
{
    // The tail counts although it is not read: 100 rows read, 400 in the tail and 2 added make
    // 502. A cell has no children, hence 0 under a valid parent.
    return parent.isValid() ? 0 : int(m_rows.size()) + m_tail + int(m_added.size());
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!inRange(index))
        return {};
    const int r = index.row();
    const int c = index.column();
    // The row fill runs first, so the cell, its colours and its font are read as the fill left
    // them.
    ensureFilled(r);
    const Row &row = rowAt(r + 1);
    const Column &col = m_columns.at(c);
    const QVariant &cell = row.cells.at(c);
    // Static because style below is a reference: it needs an object that outlives the expression
    // when the cell has no style of its own.
    static const CellStyle plain;
    const auto found = row.styles.constFind(c);
    const CellStyle &style = found != row.styles.cend() ? *found : plain;
    switch (role) {
    case Qt::DisplayRole:
        if (col.type == CellType::CheckBox)
            return {};
        // A button cell shows its own caption when it has one, else the caption shared by the
        // whole column.
        if (col.type == CellType::Button)
            return cell.isValid() ? cell.toString() : col.buttonText;
        return displayText(col, cell);
    case Qt::EditRole:
        // What the editor starts from: numbers without their group blanks.
        if (col.type == CellType::CheckBox)
            return cell.toBool();
        if (col.type == CellType::Edit || col.type == CellType::ComboBox)
            return cell.toString();
        return displayText(col, cell).remove(QLatin1Char(' '));
    case Qt::CheckStateRole:
        if (col.type == CellType::CheckBox)
            return cell.toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole: {
        // The cell's colour wins over the row's; when neither is valid the empty answer lets the
        // view use its own palette.
        const QColor c2 = style.back.isValid() ? style.back : row.back;
        return c2.isValid() ? QVariant(QBrush(c2)) : QVariant();
    }
    case Qt::ForegroundRole: {
        const QColor c2 = style.fore.isValid() ? style.fore : row.fore;
        return c2.isValid() ? QVariant(QBrush(c2)) : QVariant();
    }
    case Qt::FontRole:
        return style.font ? QVariant(*style.font) : QVariant();
    case Qt::TextAlignmentRole:
        if (col.type == CellType::Integer || col.type == CellType::Float || col.type == CellType::Number)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (col.type == CellType::CheckBox || col.type == CellType::Button)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

// Turns each kind of edit into text and hands it to editText, so a ticked box and a typed value
// pass the same checks and set the same marks. Other roles are refused.
bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!inRange(index))
        return false;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    if (isLocked(col, row))
        return false;
    const Column &c = m_columns.at(index.column());
    if (role == Qt::CheckStateRole && c.type == CellType::CheckBox)
        return editText(col, row, value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"));
    if (role != Qt::EditRole)
        return false;
    if (c.type == CellType::CheckBox)
        return editText(col, row, value.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
    return editText(col, row, value.toString());
}

// A locked cell stays enabled and selectable, so it can still be read and copied; it only loses
// the tick or the editor. A button never gets an editor, locked or not.
Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!inRange(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Column &c = m_columns.at(index.column());
    if (isLocked(index.column() + 1, index.row() + 1))
        return f;
    if (c.type == CellType::CheckBox)
        return f | Qt::ItemIsUserCheckable;
    if (c.type != CellType::Button)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_columns.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return m_columns.at(section).header;
        // Only an italic caption gets a font of its own; for the others the view keeps the font of
        // the header.
        if (role == Qt::FontRole && m_headerItalic.value(section)) {
            QFont f;
            f.setItalic(true);
            return f;
        }
        return {};
    }
    if (section < 0 || section >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // A row of the tail not read yet has the plain number: the header does not read it.
    if (!known(section + 1))
        return m_rowNumbers ? QString::number(section + 1) : QString();
    // Reached only for a known row, so painting the header does not make the source read one. A
    // header text set by setRowHeaderText wins over the number, even when it is empty.
    const Row &row = rowAt(section + 1);
    const QString text = row.header ? *row.header : m_rowNumbers ? QString::number(section + 1) : QString();
    // A row holding edits not yet written shows the mark beside its header; the edit role
    // keeps the plain header, for print.
    if (role == Qt::DisplayRole && row.changed)
        return text.isEmpty() ? changedMark() : text + QLatin1Char(' ') + changedMark();
    return text;
}

QString GridModel::changedMark()
{
    return QStringLiteral("✎");
}

bool GridModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (role != Qt::EditRole && role != Qt::DisplayRole)
        return false;
    if (orientation == Qt::Horizontal && section >= 0 && section < m_columns.size()) {
        setHeaderText(section + 1, value.toString());
        return true;
    }
    if (orientation == Qt::Vertical && section >= 0 && section < rowCount()) {
        setRowHeaderText(section + 1, value.toString());
        return true;
    }
    return false;
}

bool GridModel::canFetchMore(const QModelIndex &parent) const
{
    // Rows beyond the count (added since by another program) are fetched as the view asks.
    return !parent.isValid() && !m_fetching && m_source && !m_source->atEnd() && m_tail == 0;
}

// The first window has its own size; later ones use m_nextFetch. While a tail is counted
// canFetchMore says no, because the view already has those rows in its count.
void GridModel::fetchMore(const QModelIndex &parent)
{
    if (canFetchMore(parent))
        fetch(m_rows.isEmpty() ? m_firstFetch : m_nextFetch);
}

// ---------------------------------------------------------------- columns

void GridModel::setColumns(const QList<Column> &columns)
{
    // Replaces the columns but keeps the rows: cells stay at their column index, and cells beyond
    // the new count are dropped. An empty changedCells stays empty, as editText sizes it at the
    // first edit.
    beginResetModel();
    m_columns = columns;
    m_headerItalic = QList<bool>(columns.size(), false);
    for (QList<Row> *rows : {&m_rows, &m_added})
        for (Row &row : *rows) {
            row.cells.resize(m_columns.size());
            if (!row.changedCells.isEmpty())
                row.changedCells.resize(m_columns.size());
        }
    m_loose.clear(); // read again with the new columns when shown
    mapFields();
    endResetModel();
}

// Adds unnamed text columns at the right or cuts columns off there. From 5 columns, a count of 8
// inserts indexes 5 to 7, and a count of 3 removes indexes 3 and 4. Rows in m_rows, m_added and
// m_loose must all be resized, since data reads cells by column index without a check.
void GridModel::setMaxCols(int count)
{
    count = qMax(0, count);
    const int now = int(m_columns.size());
    if (count == now)
        return;
    if (count > now)
        beginInsertColumns({}, now, count - 1);
    else
        beginRemoveColumns({}, count, now - 1);
    while (m_columns.size() < count)
        m_columns << textColumn(QString());
    m_columns.resize(count);
    m_headerItalic.resize(count);
    mapFields();
    for (QList<Row> *rows : {&m_rows, &m_added})
        for (Row &row : *rows) {
            row.cells.resize(count);
            if (!row.changedCells.isEmpty())
                row.changedCells.resize(count);
        }
    for (auto &[position, row] : m_loose) {
        row.cells.resize(count);
        if (!row.changedCells.isEmpty())
            row.changedCells.resize(count);
    }
    if (count > now)
        endInsertColumns();
    else
        endRemoveColumns();
}

const Column &GridModel::column(int col) const
{
    return m_columns.at(col - 1);
}

// Gives the column itself for changing. Nothing is signalled and the fields are not mapped again,
// so a new field name has no effect until mapFields next runs. The column number must exist.
Column &GridModel::columnRef(int col)
{
    return m_columns[col - 1];
}

void GridModel::setHeaderText(int col, const QString &text)
{
    m_columns[col - 1].header = text;
    emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
}

bool GridModel::headerItalic(int col) const
{
    return m_headerItalic.value(col - 1);
}

// The column number must exist: unlike headerItalic, which answers false outside the list, this
// one writes straight into it.
void GridModel::setHeaderItalic(int col, bool italic)
{
    m_headerItalic[col - 1] = italic;
    emit headerDataChanged(Qt::Horizontal, col - 1, col - 1);
}

// ---------------------------------------------------------------- binding

void GridModel::bind(std::shared_ptr<RecordSource> source)
{
    // The first rows are read before anything changes: a failing query leaves the grid as it was.
    const QList<SourceRow> first = source->fetch(m_firstFetch);
    // Everything tied to the old source goes in one reset: rows, tail, rows shown early and
    // deletes still pending. Pending deletes hold rowids of the old source and must not reach the
    // new one.
    beginResetModel();
    m_source = std::move(source);
    m_rows.clear();
    m_tail = 0;
    m_added.clear();
    m_counted = m_source->atEnd();
    m_loose.clear();
    m_sourceEnd = -1;
    m_pendingDeletes.clear();
    // Columns made here stay in place, so a later bind finds the list filled and maps those same
    // columns by field name instead of making new ones.
    if (m_columns.isEmpty()) {
        // A list without declared columns shows every field of the query as it is typed.
        for (int f = 0; f < m_source->fields().size(); ++f) {
            const QString name = m_source->fields().at(f);
            switch (m_source->fieldType(f)) {
            case db::FieldType::Date:
                m_columns << dateColumn(name, name);
                break;
            case db::FieldType::Boolean:
                m_columns << checkColumn(name, name);
                break;
            case db::FieldType::Byte:
            case db::FieldType::Integer:
            case db::FieldType::Long:
            case db::FieldType::Counter:
                m_columns << integerColumn(name, name);
                break;
            case db::FieldType::Single:
            case db::FieldType::Double:
            case db::FieldType::Currency:
                m_columns << numberColumn(name, name, 2);
                break;
            default:
                m_columns << textColumn(name, name);
                break;
            }
        }
        m_headerItalic = QList<bool>(m_columns.size(), false);
    }
    // Must come before rowFrom, which finds the value of each column through this map.
    mapFields();
    // The first rows come with the reset, so that views see one change only.
    for (const SourceRow &row : first)
        m_rows << rowFrom(row);
    m_fetching = true; // views told of the reset fetch nothing more while being told
    endResetModel();
    m_fetching = false;
}

// Keeps, for each column, the index of its field in the source, or -1 when it has no source or
// names no field. It has to run after any change of m_columns or m_source, or values would land in
// the wrong cells.
void GridModel::mapFields()
{
    m_fieldOf.clear();
    for (const Column &c : std::as_const(m_columns))
        m_fieldOf << (m_source && !c.field.isEmpty() ? m_source->fieldIndex(c.field) : -1);
}

int GridModel::fieldOf(int c) const
{
    return m_fieldOf.value(c, -1);
}

// Reads the next window and fits it to the rows the view already counts. Rows that fill the tail
// cause no signal, rows beyond it are inserted, and a tail left over at the end of the source is
// removed.
void GridModel::fetch(int count)
{
    if (!m_source || m_source->atEnd() || m_fetching)
        return;
    // Taken before the read moves it on: m_loose is keyed by this position.
    const qint64 start = m_source->position();
    const QList<SourceRow> read = m_source->fetch(count);
    // Views ask for more rows while being told of these: one window at a time.
    m_fetching = true;
    // Rows of the tail keep their place; a row already shown comes as it was made
    // (filled, coloured), so the view sees no change.
    const int counted = int(qMin<qint64>(read.size(), m_tail));
    for (int i = 0; i < counted; ++i) {
        const auto shown = m_loose.find(start + i);
        if (shown != m_loose.end()) {
            m_rows << std::move(shown->second);
            m_loose.erase(shown);
        } else {
            m_rows << rowFrom(read.at(i));
        }
        // One row more in m_rows and one less in the tail: rowCount stays the same, so the view
        // needs no signal.
        --m_tail;
    }
    if (read.size() > counted) { // added since the count
        const int first = int(m_rows.size());
        // The new rows go right after the rows read and before m_added. With 70 rows read before,
        // a tail of 30 and a window of 100, first is 100 and the last index is 100 + 100 - 30 - 1
        // = 169.
        beginInsertRows({}, first, first + int(read.size()) - counted - 1);
        for (int i = counted; i < read.size(); ++i)
            m_rows << rowFrom(read.at(i));
        endInsertRows();
    }
    if (m_source->atEnd() && m_tail > 0) { // deleted since the count
        const int first = int(m_rows.size());
        beginRemoveRows({}, first, first + m_tail - 1);
        m_tail = 0;
        m_loose.clear();
        endRemoveRows();
    }
    // The tail is 0 by now, so the added rows keep their numbers when they move into m_rows and no
    // signal is due.
    if (m_source->atEnd()) // the rows added after the list now follow the rows read
        m_rows += std::exchange(m_added, {});
    m_fetching = false;
}

// Reads to the end in windows of at least 1024 rows. Called while a fetch is telling the views, it
// returns at once, and the list may then still be partly unread.
void GridModel::fetchAll()
{
    while (m_source && !m_source->atEnd() && !m_fetching)
        fetch(qMax(m_nextFetch, 1024));
}

void GridModel::setFetchSize(int first, int next)
{
    m_firstFetch = qMax(1, first);
    m_nextFetch = qMax(1, next);
}

// A row with one empty cell per column, not from the source: writing it later inserts it, unless
// it is still empty, in which case nothing is stored.
GridModel::Row GridModel::blankRow() const
{
    Row row;
    row.cells.resize(m_columns.size());
    row.filled = true; // only rows read from the source are completed by the row fill
    return row;
}

GridModel::Row GridModel::rowFrom(const SourceRow &source) const
{
    Row row = blankRow();
    row.filled = false;
    row.fromSource = true;
    refreshFrom(row, source);
    return row;
}

// Takes over the stored values and keeps them in original, against which sendRow later compares.
// Cells of columns without a field keep what they hold, so values computed by the row fill survive
// a reread.
void GridModel::refreshFrom(Row &row, const SourceRow &source) const
{
    row.rowid = source.rowid;
    row.original = source.values;
    for (int c = 0; c < m_columns.size(); ++c) {
        const int f = fieldOf(c);
        if (f >= 0 && f < source.values.size())
            row.cells[c] = fromField(m_columns.at(c), source.values.at(f), m_source->fieldType(f));
    }
}

// Runs the row fill once per row, the first time the row is looked at. Nested calls return at
// once, so a fill that reads another row does not start that row's fill; that row stays unfilled
// and gets its turn later.
void GridModel::ensureFilled(int r) const
{
    Row &row = rowAt(r + 1);
    if (row.filled || m_filling)
        return;
    // Set before the fill runs, so a fill that throws is not tried again at every repaint.
    row.filled = true;
    if (!m_rowFill)
        return;
    // While this is set, cellUpdated and rowUpdated stay silent, so the fill can set cells and
    // colours without asking the view to repaint what it is already painting.
    m_filling = true;
    try {
        m_rowFill(r + 1);
    } catch (...) {
        m_filling = false;
        throw;
    }
    m_filling = false;
}

// Fills a range ahead of display and tells whether a row in it still needed it. The range is cut
// to the grid: 0 to 20 in a grid of 12 rows becomes 1 to 12.
bool GridModel::fillRows(int first, int last)
{
    bool any = false;
    for (int r = qMax(first, 1); r <= qMin(last, rowCount()); ++r) {
        if (rowAt(r).filled)
            continue;
        ensureFilled(r - 1);
        any = true;
    }
    return any;
}

// ---------------------------------------------------------------- rows

int GridModel::maxRows()
{
    // The true count needs the whole list, since rows may have come or gone after the count; this
    // can read a long list to its end.
    fetchAll();
    return int(m_rows.size());
}

void GridModel::setMaxRows(int count)
{
    // Changes the count at the bottom of the grid. It reads the rest of the source only when the
    // new count cuts into the source's rows or their number is not known yet.
    count = qMax(0, count);
    const int end = int(m_rows.size()) + m_tail; // of the rows of the source
    // With a counted list only m_added changes. For 100 rows read, 400 in the tail and 2 added,
    // end is 500 and now is 502: a count of 510 adds 8 blank rows, and 501 keeps one of the two. A
    // count of 499 falls through to reading all.
    if (m_counted && m_source && !m_source->atEnd() && count >= end) {
        const int now = rowCount();
        if (count > now) {
            beginInsertRows({}, now, count - 1);
            while (rowCount() < count)
                m_added << blankRow();
            endInsertRows();
        } else if (count < now) {
            beginRemoveRows({}, count, now - 1);
            m_added.resize(count - end);
            endRemoveRows();
        }
        return;
    }
    fetchAll();
    const int now = int(m_rows.size());
    if (count > now) {
        beginInsertRows({}, now, count - 1);
        while (m_rows.size() < count)
            m_rows << blankRow();
        endInsertRows();
    } else if (count < now) {
        beginRemoveRows({}, count, now - 1);
        m_rows.resize(count);
        endRemoveRows();
    }
}

// The grid keeps its row count: a blank row goes in at the given place, the rows below move down
// and the last one leaves the grid. A row number outside the grid does nothing.
void GridModel::insertBlankRow(int row)
{
    fetchAll();
    if (row < 1 || row > m_rows.size())
        return;
    beginInsertRows({}, row - 1, row - 1);
    m_rows.insert(row - 1, blankRow());
    endInsertRows();
    const int last = int(m_rows.size()) - 1;
    beginRemoveRows({}, last, last);
    m_rows.removeLast();
    endRemoveRows();
}

// Takes the row out and puts a blank one at the end, so the row count stays. A stored row is
// deleted in the base at once when immediate is set, else at the next writeChanges; a row never
// stored just disappears.
void GridModel::deleteRow(int row, bool immediate)
{
    if (m_readOnly)
        return;
    fetchAll();
    if (row < 1 || row > m_rows.size())
        return;
    const Row &r = at(row);
    if (r.fromSource && r.rowid >= 0) {
        if (immediate) {
            // The refusal check and the delete share one transaction. When either throws, the code
            // below is not reached and the grid still shows the row.
            db::Transaction tx(m_source->base());
            removeStored(r.rowid); // throws: the row stays
            tx.commit();
        } else {
            // The row number is kept with the rowid so that restoreDeleted can put the row back
            // near its old place.
            m_pendingDeletes.append({r.rowid, row});
        }
    }
    beginRemoveRows({}, row - 1, row - 1);
    m_rows.removeAt(row - 1);
    endRemoveRows();
    const int end = int(m_rows.size());
    beginInsertRows({}, end, end);
    m_rows << blankRow();
    endInsertRows();
}

void GridModel::removeStored(qint64 rowid)
{
    if (m_deleteCheck)
        if (const QString refusal = m_deleteCheck(rowid); !refusal.isEmpty())
            throw DeleteRefused(refusal);
    m_source->remove(rowid);
}

// Checks a stored row before sending it; a new row has no rowid to check and goes straight to
// sendRow. The caller opens the transaction that covers both steps.
qint64 GridModel::storeRow(int row)
{
    if (m_updateCheck && at(row).fromSource)
        if (const QString refusal = m_updateCheck(row, at(row).rowid); !refusal.isEmpty())
            throw UpdateRefused(refusal);
    return sendRow(row);
}

QList<qint64> GridModel::pendingDeletes() const
{
    QList<qint64> rowids;
    for (const PendingDelete &d : m_pendingDeletes)
        rowids << d.rowid;
    return rowids;
}

// Puts a row with a pending delete back into the grid and returns its new number, or 0 when the
// base no longer holds it. The argument is an index from 0 into the pending list.
int GridModel::restoreDeleted(int pending)
{
    // Read before the delete leaves the pending list: a failed read leaves it pending.
    const std::optional<SourceRow> stored = m_source->reread(m_pendingDeletes.at(pending).rowid);
    const PendingDelete d = m_pendingDeletes.takeAt(pending);
    int row = 0;
    if (stored) {
        // The grid may have shrunk since: a row deleted at 9 comes back at 6 when 5 rows are left.
        row = qBound(1, d.row, int(m_rows.size()) + 1);
        beginInsertRows({}, row - 1, row - 1);
        m_rows.insert(row - 1, rowFrom(*stored));
        endInsertRows();
        const int last = int(m_rows.size());
        // Takes away the blank row that deleteRow put at the end, but only if it is still unused,
        // so that typed text is not lost.
        if (last > row && !at(last).fromSource && !at(last).changed && rowIsEmpty(last)) {
            beginRemoveRows({}, last - 1, last - 1);
            m_rows.removeLast();
            endRemoveRows();
        }
    }
    clearChangeMadeWhenSaved();
    return row;
}

bool GridModel::isNewRow(int row) const
{
    return !at(row).fromSource;
}

qint64 GridModel::rowId(int row) const
{
    return at(row).fromSource ? at(row).rowid : -1;
}

// Check boxes and buttons do not count: a box holds yes or no even in a row nobody has touched.
bool GridModel::rowIsEmpty(int row) const
{
    const Row &r = at(row);
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns.at(c).type == CellType::CheckBox || m_columns.at(c).type == CellType::Button)
            continue;
        const QVariant &v = r.cells.at(c);
        if (v.isValid() && !v.toString().isEmpty())
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- cells

bool GridModel::hasCell(int col, int row) const
{
    return col >= 1 && col <= m_columns.size() && row >= 1 && row <= rowCount();
}

QVariant GridModel::cell(int col, int row) const
{
    if (!hasCell(col, row))
        return {};
    ensureFilled(row - 1);
    return at(row).cells.at(col - 1);
}

// Sets a value for the program, not the user: locks are not asked and nothing is marked as
// changed. If the row is written later for another reason, sendRow still sends this cell when it
// differs from the stored value.
void GridModel::setCell(int col, int row, const QVariant &value)
{
    if (!hasCell(col, row))
        return;
    at(row).cells[col - 1] = value;
    cellUpdated(row - 1, col - 1);
}

QString GridModel::text(int col, int row) const
{
    if (!hasCell(col, row))
        return {};
    const Column &c = column(col);
    const QVariant v = cell(col, row);
    if (c.type == CellType::Button)
        return v.isValid() ? v.toString() : c.buttonText;
    return displayText(c, v);
}

// Text that cannot be parsed empties the cell; editText refuses such text and keeps the old value.
void GridModel::setText(int col, int row, const QString &text)
{
    if (!hasCell(col, row))
        return;
    bool ok = false;
    const QVariant v = parseText(column(col), text, &ok);
    setCell(col, row, ok ? v : QVariant());
}

QString GridModel::value(int col, int row) const
{
    return hasCell(col, row) ? valueText(column(col), cell(col, row)) : QString();
}

// The way in for what the user types. False means refused: locked, not parsable, too many decimals
// or not admitted by the column. True also covers a value equal to the old one, which sets no
// mark.
bool GridModel::editText(int col, int row, const QString &text)
{
    if (!hasCell(col, row) || isLocked(col, row))
        return false;
    bool ok = false;
    const QVariant v = parseText(column(col), text, &ok);
    const Column &c = column(col);
    if (!ok || (c.exactDecimals && !fitsDecimals(c, text)) || (c.admits && v.isValid() && !c.admits(v.toDouble())))
        return false;
    fetchTo(row); // an edited row is written from the rows read in order
    // Taken after fetchTo, which can move the row from one store to another and would leave an
    // earlier reference dangling.
    Row &r = at(row);
    const QVariant &old = r.cells.at(col - 1);
    const bool same = (!old.isValid() && !v.isValid()) || (old.isValid() && v.isValid() && old == v);
    if (same)
        return true; // an editor closed without a change is no edit
    r.cells[col - 1] = v;
    if (r.changedCells.size() < m_columns.size())
        r.changedCells.resize(m_columns.size());
    r.changedCells.setBit(col - 1);
    const bool marked = r.changed;
    r.changed = true;
    cellUpdated(row - 1, col - 1);
    if (!marked)
        emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    // Cell, marks and the change flag are all set before cellEdited goes out, so a slot that
    // writes the row at once finds it marked.
    setChangeMade(true);
    emit cellEdited(col, row);
    return true;
}

// ---------------------------------------------------------------- marks

bool GridModel::rowChanged(int row) const
{
    // A row not read yet cannot hold an edit, so the answer is false without reading it.
    return row >= 1 && row <= rowCount() && known(row) && at(row).changed;
}

// Marking a row marks all its cells, so the next write sends every mapped field, even those equal
// to the stored value. Clearing drops the marks but leaves the values in the cells.
void GridModel::setRowChanged(int row, bool changed)
{
    if (row < 1 || row > rowCount())
        return;
    if (changed)
        fetchTo(row);
    Row &r = at(row);
    r.changed = changed;
    if (changed)
        r.changedCells.fill(true, m_columns.size());
    else
        r.changedCells.clear();
    emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
}

bool GridModel::cellChanged(int col, int row) const
{
    return hasCell(col, row) && at(row).cellChanged(col - 1);
}

void GridModel::setChangeMade(bool made)
{
    if (m_changeMade == made)
        return;
    m_changeMade = made;
    emit changeMadeChanged(made);
}

bool GridModel::rowHidden(int row) const
{
    return row >= 1 && row <= rowCount() && known(row) && at(row).hidden;
}

// The model only keeps the flag and signals it; the row still counts in rowCount, and hiding it on
// screen is up to the listener.
void GridModel::setRowHidden(int row, bool hidden)
{
    if (row < 1 || row > rowCount() || at(row).hidden == hidden)
        return;
    at(row).hidden = hidden;
    emit rowHiddenChanged(row, hidden);
}

void GridModel::setProtect(bool on)
{
    if (m_protect == on)
        return;
    m_protect = on;
    allUpdated();
}

// The narrowest setting wins: cell, then row, then column. In a locked column, a row set to
// unlocked is open, except for a cell in it locked on its own. This holds whether protection is on
// or not; isLocked adds that.
bool GridModel::lock(int col, int row) const
{
    if (!hasCell(col, row))
        return false;
    const Row &r = at(row);
    const auto style = r.styles.constFind(col - 1);
    if (style != r.styles.cend() && style->locked)
        return *style->locked;
    if (r.locked)
        return *r.locked;
    return column(col).locked;
}

// A column or row of -1 means all of them. A wider setting clears the narrower ones it covers, or
// they would go on winning in lock. Setting a column clears its cells' own locks but not the
// rows', which still come first.
void GridModel::setLock(int col, int row, bool locked)
{
    if (col == -1 && row == -1) {
        for (Column &c : m_columns)
            c.locked = locked;
        for (QList<Row> *rows : {&m_rows, &m_added})
            for (Row &r : *rows) {
                r.locked.reset();
                for (CellStyle &s : r.styles)
                    s.locked.reset();
            }
        // Rows shown ahead of the reading carry their own locks and later move into m_rows as they
        // are, so they are cleared too.
        for (auto &[position, r] : m_loose) {
            r.locked.reset();
            for (CellStyle &s : r.styles)
                s.locked.reset();
        }
        allUpdated();
    } else if (row == -1) {
        if (col < 1 || col > m_columns.size())
            return;
        m_columns[col - 1].locked = locked;
        // The contains test matters: styles[...] would otherwise add an empty style to every row.
        for (QList<Row> *rows : {&m_rows, &m_added})
            for (Row &r : *rows)
                if (r.styles.contains(col - 1))
                    r.styles[col - 1].locked.reset();
        for (auto &[position, r] : m_loose)
            if (r.styles.contains(col - 1))
                r.styles[col - 1].locked.reset();
        allUpdated();
    } else if (col == -1) {
        if (row < 1 || row > rowCount())
            return;
        Row &r = at(row);
        r.locked = locked;
        for (CellStyle &s : r.styles)
            s.locked.reset();
        rowUpdated(row - 1);
    } else if (hasCell(col, row)) {
        at(row).styles[col - 1].locked = locked;
        cellUpdated(row - 1, col - 1);
    }
}

// Read-only locks every cell whatever its own setting; otherwise a lock counts only while
// protection is on.
bool GridModel::isLocked(int col, int row) const
{
    return m_readOnly || (m_protect && lock(col, row));
}

void GridModel::setReadOnly(bool on)
{
    if (m_readOnly == on)
        return;
    m_readOnly = on;
    allUpdated();
}

// ---------------------------------------------------------------- looks

void GridModel::setBackColor(int col, int row, const QColor &color)
{
    // With column -1 the colour goes to the whole row and the cells' own colours are cleared, or
    // they would still cover it. An invalid colour takes the setting away.
    if (row < 1 || row > rowCount())
        return;
    Row &r = at(row);
    if (col == -1) {
        r.back = color;
        for (CellStyle &s : r.styles)
            s.back = QColor();
        rowUpdated(row - 1);
    } else if (hasCell(col, row)) {
        r.styles[col - 1].back = color;
        cellUpdated(row - 1, col - 1);
    }
}

void GridModel::setForeColor(int col, int row, const QColor &color)
{
    if (row < 1 || row > rowCount())
        return;
    Row &r = at(row);
    if (col == -1) {
        r.fore = color;
        for (CellStyle &s : r.styles)
            s.fore = QColor();
        rowUpdated(row - 1);
    } else if (hasCell(col, row)) {
        r.styles[col - 1].fore = color;
        cellUpdated(row - 1, col - 1);
    }
}

QColor GridModel::backColor(int col, int row) const
{
    if (!hasCell(col, row))
        return {};
    const Row &r = at(row);
    const QColor c = r.styles.value(col - 1).back;
    return c.isValid() ? c : r.back;
}

QColor GridModel::foreColor(int col, int row) const
{
    if (!hasCell(col, row))
        return {};
    const Row &r = at(row);
    const QColor c = r.styles.value(col - 1).fore;
    return c.isValid() ? c : r.fore;
}

void GridModel::setCellFont(int col, int row, const QFont &font)
{
    if (!hasCell(col, row))
        return;
    at(row).styles[col - 1].font = font;
    cellUpdated(row - 1, col - 1);
}

void GridModel::setRowHeaderText(int row, const QString &text)
{
    if (row < 1 || row > rowCount())
        return;
    at(row).header = text;
    emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
}

void GridModel::setRowNumbers(bool on)
{
    m_rowNumbers = on;
    if (rowCount() > 0)
        emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

// ---------------------------------------------------------------- writing

void GridModel::writeRow(int row)
{
    // Writes one row now, without the others. Only a marked row is sent, and a row still in the
    // tail holds no edit. On failure the row keeps its marks and its cells, so the user can
    // correct it and try again.
    if (m_readOnly || !m_source || row < 1 || (row > m_rows.size() && !addedAfterTail(row)) || !at(row).changed)
        return;
    if (!at(row).fromSource && rowIsEmpty(row)) {
        blankRowWritten(row);
        return;
    }
    qint64 rowid = -1;
    try {
        // A checked update is checked inside its own transaction, so that what the check
        // read cannot change before the commit.
        std::optional<db::Transaction> tx;
        // Opened only for a stored row with a check to run. Being local to the try, it is gone
        // before the handler below reads the row again.
        if (m_updateCheck && at(row).fromSource)
            tx.emplace(m_source->base());
        rowid = storeRow(row);
        if (tx)
            tx->commit();
    } catch (const db::Error &e) {
        if (rowRefused(row, e))
            throw RowDeleted();
        throw;
    }
    rowWritten(row, rowid);
}

// Sends one row and returns its rowid. A new row sends every mapped field. A stored row sends the
// cells marked as changed and those that differ from original, together with the original values
// of the same fields.
qint64 GridModel::sendRow(int row)
{
    const Row &r = at(row);
    // Every value is converted before anything is written, so a bad cell writes nothing.
    QHash<int, db::Value> values, original;
    for (int c = 0; c < m_columns.size(); ++c) {
        const int f = fieldOf(c);
        if (f < 0)
            continue;
        const db::Value v = toField(m_columns.at(c), r.cells.at(c), m_source->fieldType(f));
        if (!r.fromSource) {
            values.insert(f, v);
        } else if (r.cellChanged(c) || !(v == r.original.value(f))) {
            values.insert(f, v);
            original.insert(f, r.original.value(f));
        }
    }
    if (!r.fromSource)
        return m_source->insert(values);
    m_source->update(r.rowid, original, values);
    return r.rowid;
}

// Handles a row changed by another program since it was read. True means it was deleted there and
// has left the grid; false means it is still here and the caller passes the error on. Other
// errors, and new rows, change nothing.
bool GridModel::rowRefused(int row, const db::Error &error)
{
    Row &r = at(row);
    if (error.number() != db::err::RecordChanged || !r.fromSource)
        return false;
    // The stored row becomes the base of the next try, which then writes the user's
    // values over the other program's; the cells keep what was typed.
    if (const auto fresh = m_source->reread(r.rowid)) {
        r.original = fresh->values;
        return false;
    }
    // Deleted meanwhile: adding it again would undo the other program's delete unseen.
    // The grid shows the table as it is.
    m_source->forget(r.rowid);
    beginRemoveRows({}, row - 1, row - 1);
    m_rows.removeAt(row - 1);
    endRemoveRows();
    clearChangeMadeWhenSaved();
    return true;
}

// Makes the row a stored one after its write has gone through. A new row gets its rowid here, so
// its next write is an update and not a second insert.
void GridModel::rowWritten(int row, qint64 rowid)
{
    Row &r = at(row);
    r.rowid = rowid;
    r.fromSource = true;
    if (const auto stored = m_source->reread(rowid))
        refreshFrom(r, *stored); // shows what the table holds (counters, defaults, rounding)
    r.changed = false;
    r.changedCells.clear();
    rowUpdated(row - 1);
    emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    clearChangeMadeWhenSaved();
}

void GridModel::blankRowWritten(int row)
{
    // A blank new row holds nothing to add.
    Row &r = at(row);
    r.changed = false;
    r.changedCells.clear();
    emit headerDataChanged(Qt::Vertical, row - 1, row - 1);
    clearChangeMadeWhenSaved();
}


// Sends pending deletes and changed rows in one transaction: all are stored or none. On failure it
// throws, and m_failedRow gives the row at fault, or 0 when the fault belongs to no row.
void GridModel::writeChanges()
{
    m_failedRow = 0;
    if (!m_source || m_readOnly)
        return;
    // The rows change only once the transaction is committed: until then a failure
    // leaves them and the pending deletes as they were. (The source's own count of the
    // rows read needs no undoing: rows are added and deleted only in a list read whole,
    // and a row another program deleted leaves the count as it leaves the grid.)
    QList<std::pair<int, qint64>> written; // row, rowid
    QList<int> blank;
    int row = 0; // the row being sent; 0 while deleting and committing
    int deleting = 0; // the pending delete being removed
    try {
        // Deletes go first, so a row typed with the unique key of a deleted one can be stored in
        // the same run.
        db::Transaction tx(m_source->base());
        for (; deleting < m_pendingDeletes.size(); ++deleting)
            removeStored(m_pendingDeletes.at(deleting).rowid);
        // The rows read in order, then those added after the rows not read (which hold no change).
        for (row = 1; row <= rowCount(); row = row == m_rows.size() ? row + m_tail + 1 : row + 1) {
            // After the last row read the loop jumps over the tail: with 100 rows read and 400 in
            // the tail, row 100 is followed by 501, so unread rows are not read just to find them
            // unchanged.
            if (!at(row).changed)
                continue;
            if (!at(row).fromSource && rowIsEmpty(row))
                blank << row;
            else
                written.append({row, storeRow(row)});
        }
        // From here on a failure is the commit's, and m_failedRow must not point at the last row
        // sent.
        row = 0;
        tx.commit();
    } catch (const DeleteRefused &) {
        // Rolled back by now: the row refused comes back, the other changes wait for a retry.
        m_failedRow = restoreDeleted(deleting);
        throw;
    } catch (const db::Error &e) {
        // Rolled back by now: a row refused is read again as it is stored.
        m_failedRow = row;
        if (row > 0 && rowRefused(row, e))
            throw RowDeleted();
        throw;
    } catch (...) {
        m_failedRow = row;
        throw;
    }
    // The row numbers collected in written and blank still hold, because nothing between the
    // sending and here moves a row.
    m_pendingDeletes.clear();
    for (const auto &[r, rowid] : std::as_const(written))
        rowWritten(r, rowid);
    for (int r : std::as_const(blank))
        blankRowWritten(r);
    clearChangeMadeWhenSaved();
}

// Drops the change flag only when no delete is pending and no row is marked. m_loose needs no
// look: editText and setRowChanged read up to a row before they mark it.
void GridModel::clearChangeMadeWhenSaved()
{
    if (!m_pendingDeletes.isEmpty())
        return;
    for (const QList<Row> *rows : {&m_rows, &m_added})
        for (const Row &r : *rows)
            if (r.changed)
                return;
    setChangeMade(false);
}

// ---------------------------------------------------------------- helpers

GridModel::Row &GridModel::at(int row)
{
    return rowAt(row);
}

const GridModel::Row &GridModel::at(int row) const
{
    return rowAt(row);
}

void GridModel::rowUpdated(int r)
{
    // Without columns there is no valid index to signal either.
    if (m_filling || m_columns.isEmpty())
        return; // the row is being read for display: the view gets the new values anyway
    emit dataChanged(index(r, 0), index(r, int(m_columns.size()) - 1));
}

void GridModel::cellUpdated(int r, int c)
{
    if (m_filling)
        return;
    const QModelIndex i = index(r, c);
    emit dataChanged(i, i);
}

void GridModel::allUpdated()
{
    if (rowCount() > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, int(m_columns.size()) - 1));
}

} // namespace grid
