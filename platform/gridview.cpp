#include "platform/gridview.h"

#include "platform/dberror.h"
#include "platform/griddelegate.h"
#include "platform/gridexport.h"
#include "platform/gridformat.h"
#include "platform/gridheader.h"
#include "platform/gridprint.h"
#include "platform/gridscrollbar.h"
#include "platform/keycodes.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

namespace grid {

// Every change of the current cell, by key, mouse or program, passes here first, so
// that a LeaveCell handler can refuse it before anything moves.
class GridSelectionModel : public QItemSelectionModel {
public:
    GridSelectionModel(QAbstractItemModel *model, GridView *view) : QItemSelectionModel(model, view), m_view(view) {}

    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override
    {
        const QModelIndex from = currentIndex();
        const int row = index.row(), col = index.column();
        if (m_view->m_writingLeft)
            m_view->m_redirected = true; // an EditError handler puts the cursor itself
        if (from.isValid() && index.isValid() && index != from && !m_view->mayLeave(from, index))
            return;
        // A LeaveCell handler may have removed rows: go to the same place if it still exists.
        QModelIndex target = index;
        if (index.isValid())
            target = model()->index(qMin(row, model()->rowCount() - 1), col);
        QItemSelectionModel::setCurrentIndex(target, command);
    }

private:
    GridView *m_view;
};

GridView::GridView(QWidget *parent) : QTableView(parent), m_model(new GridModel(this))
{
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    setVerticalScrollBar(new GridScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new GridScrollBar(Qt::Horizontal, this));
    setModel(m_model);
    setSelectionModel(new GridSelectionModel(m_model, this));
    setItemDelegate(new GridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed | SelectedClicked);
    setWordWrap(false);
    // Fixed row heights: the view never measures rows it does not show.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    setProperty("ChangeMade", false);

    // A click on a row header makes that row active and selects it as a block.
    verticalHeader()->setSectionsClickable(true);
    disconnect(verticalHeader(), &QHeaderView::sectionPressed, this, nullptr);
    disconnect(verticalHeader(), &QHeaderView::sectionEntered, this, nullptr);
    connect(verticalHeader(), &QHeaderView::sectionPressed, this, [this](int section) {
        const int row = section + 1;
        if (!setActiveCell(qMax(1, activeCol()), row))
            return;
        selectBlock(0, row, maxCols(), row);
        emit click(0, row);
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        const int col = index.column() + 1, row = index.row() + 1;
        emit click(col, row);
        if (m_model->column(col).type == CellType::Button && !m_model->isLocked(col, row))
            emit buttonClicked(col, row);
    });
    connect(m_model, &GridModel::cellEdited, this, &GridView::change);
    connect(m_model, &GridModel::changeMadeChanged, this, [this](bool made) { setProperty("ChangeMade", made); });
    connect(m_model, &GridModel::rowHiddenChanged, this,
            [this](int row, bool hidden) { QTableView::setRowHidden(row - 1, hidden); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        for (int c = 1; c <= maxCols(); ++c)
            setColumnHidden(c - 1, m_model->column(c).hidden);
        applyColumnWidths();
        // Rows counted but not read yet are never hidden.
        for (int r = 0; r < m_model->fetchedRows(); ++r)
            QTableView::setRowHidden(r, m_model->rowHidden(r + 1));
        m_blockRow = m_blockRow2 = 0;
    });
    m_model->setRowFill([this](int row) { emit dataFill(row); });
    // The headers report their right clicks as the cells do.
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        header->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint &pos) {
            const int section = header->logicalIndexAt(pos) + 1;
            const QPoint at = header->viewport()->mapTo(this, pos); // pos is the viewport's
            if (header->orientation() == Qt::Horizontal)
                emit rightClick(section, 0, at);
            else
                emit rightClick(0, qMax(0, section), at);
        });
    }
    // Row headers grow with the row numbers: the columns fitted to the rest of the grid
    // are fitted again.
    connect(verticalHeader(), &QHeaderView::geometriesChanged, this, [this] { fitColumns(); });
}

GridView::~GridView() = default;

void GridView::setColumns(const QList<Column> &columns)
{
    m_model->setColumns(columns); // the reset applies widths and hidden columns
}

void GridView::bind(std::shared_ptr<RecordSource> source)
{
    const int screenRows = qMax(16, height() / qMax(1, verticalHeader()->defaultSectionSize()) + 2);
    m_model->setFetchSize(screenRows, 256);
    m_model->bind(std::move(source));
    m_countWaits = !m_model->counted();
    if (m_countWaits && isVisible())
        update();
}

QString GridView::recordSource() const
{
    return m_model->source() ? m_model->source()->statement() : QString();
}

void GridView::setRecordSource(const QString &sql)
{
    const RecordSource *present = m_model->source();
    if (!present)
        throw db::Error(db::err::General, QStringLiteral("La grille n'est liée à aucune source."));
    bind(std::make_shared<RecordSource>(present->base(), sql, present->params()));
}

int GridView::columnPixels(double characters) const
{
    const QHeaderView *header = horizontalHeader();
    return grid::columnPixels(characters, fontMetrics(), header->fontMetrics(),
                              header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header));
}

void GridView::setColWidth(int col, double characters)
{
    if (col < 1 || col > maxCols())
        return;
    m_model->columnRef(col).width = characters;
    if (m_fitColumns)
        fitColumns();
    else
        setColumnWidth(col - 1, columnPixels(characters));
}

void GridView::applyColumnWidths()
{
    if (m_fitColumns) {
        fitColumns();
        return;
    }
    for (int c = 1; c <= maxCols(); ++c)
        setColumnWidth(c - 1, columnPixels(m_model->column(c).width));
}

void GridView::setFitColumns(bool on)
{
    if (on && !m_fitColumns)
        m_designPointSize = font().pointSizeF();
    m_fitColumns = on;
    fitColumns();
}

int GridView::columnsWidth() const
{
    int total = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    if (!verticalHeader()->isHidden()) // also before the grid is shown
        total += qMax(verticalHeader()->width(), verticalHeader()->sizeHint().width());
    for (int c = 0; c < horizontalHeader()->count(); ++c)
        if (!isColumnHidden(c))
            total += columnWidth(c);
    return total;
}

void GridView::setGridFont(double pointSize)
{
    if (qFuzzyCompare(font().pointSizeF(), pointSize))
        return;
    QFont f = font();
    f.setPointSizeF(pointSize);
    setFont(f);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

void GridView::fitColumns()
{
    if (!m_fitColumns || m_fitting || m_designPointSize <= 0)
        return;
    m_fitting = true;
    const auto widths = [this] {
        for (int c = 1; c <= maxCols(); ++c)
            setColumnWidth(c - 1, columnPixels(m_model->column(c).width));
    };
    // Measured from the design font every time, so that a grid made larger again gets
    // its own widths back.
    setGridFont(m_designPointSize);
    widths();
    const int room = width();
    int needed = columnsWidth();
    if (needed > room && room > 0) {
        // The font first, down to three quarters of its size: the text keeps its room in
        // the columns; then the columns alone for what is left.
        setGridFont(qMax(m_designPointSize * 0.75, m_designPointSize * room / needed));
        widths();
        needed = columnsWidth();
        int columns = 0;
        for (int c = 0; c < horizontalHeader()->count(); ++c)
            if (!isColumnHidden(c))
                columns += columnWidth(c);
        if (needed > room && columns > 0) {
            const double factor = double(columns - (needed - room)) / columns;
            for (int c = 0; c < horizontalHeader()->count(); ++c)
                if (!isColumnHidden(c))
                    setColumnWidth(c, int(columnWidth(c) * factor));
        }

    }
    m_fitting = false;
}

double GridView::colWidth(int col) const
{
    return col >= 1 && col <= maxCols() ? m_model->column(col).width : 0;
}

void GridView::setColHidden(int col, bool hidden)
{
    if (col < 1 || col > maxCols())
        return;
    m_model->columnRef(col).hidden = hidden;
    setColumnHidden(col - 1, hidden);
}

// ---------------------------------------------------------------- active cell

int GridView::activeRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : -1;
}

int GridView::activeCol() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + 1 : -1;
}

bool GridView::setActiveCell(int col, int row)
{
    const QModelIndex target = m_model->index(row - 1, qMax(col, 1) - 1);
    if (!target.isValid())
        return false;
    // Rows just added take their place in the scroll range first, or the view would stop
    // scrolling short of a cell among them.
    executeDelayedItemsLayout();
    selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    return currentIndex() == target;
}

bool GridView::mayLeave(const QModelIndex &from, const QModelIndex &to)
{
    if (m_moving)
        return true; // a move made by a LeaveCell handler itself
    // LeaveCell sees the cell as typed. A text the cell refused, by this commit or by the
    // one of an editor that lost the focus (to a message box, or on a click), keeps the
    // cursor in the cell for a correction, once: the window was told by EditError.
    commitEditor();
    if (m_refused.isValid() && m_refused == from) {
        m_refused = QPersistentModelIndex();
        openEditorSoon();
        return false;
    }
    m_refused = QPersistentModelIndex();
    const QPersistentModelIndex left(from);
    bool cancel = false;
    m_moving = true;
    try {
        emit leaveCell(from.column() + 1, from.row() + 1, to.column() + 1, to.row() + 1, &cancel);
    } catch (const db::Error &e) {
        // A handler's write or delete refused by the data base: the cursor stays.
        m_moving = false;
        reportWriteError(from.column() + 1, from.row() + 1, e);
        return false;
    } catch (const std::exception &e) {
        // Any other failure of a handler is shown as it is and the cursor stays, as
        // after a cancel: the user never leaves a cell whose checks did not run through.
        m_moving = false;
        ui::msg(QString::fromLocal8Bit(e.what()), ui::Icon::Critical);
        openEditorSoon();
        return false;
    }
    m_moving = false;
    if (cancel) {
        openEditorSoon();
        return false;
    }
    clearBlock();
    if (left.isValid() && left.row() != to.row()) {
        m_writingLeft = true;
        m_redirected = false;
        writeLeftRow(left.row() + 1);
        m_writingLeft = false;
        if (m_redirected)
            return false; // the place the handler chose wins over the move under way
    }
    return true;
}

void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    openEditorSoon();
}

void GridView::openEditorSoon()
{
    if (!m_editPermanent)
        return;
    // After the current event, so that an editor being closed is gone first.
    QTimer::singleShot(0, this, [this] {
        const QModelIndex i = currentIndex();
        if (!m_editPermanent || !i.isValid() || state() == EditingState || !(m_model->flags(i) & Qt::ItemIsEditable))
            return;
        // A LeaveCell or Change handler may have given the focus to a widget of its own (a
        // pick list): the editor, which takes the focus, opens when the grid has it back.
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : window()->focusWidget();
        m_editorWaits = focus && focus != this && !isAncestorOf(focus);
        if (!m_editorWaits)
            edit(i);
    });
}

// Only the current cell is ever edited. The table view also opens editors on the cell
// a move was heading for (after Tab or Enter in an editor, on a double click), even when
// LeaveCell refused that move; such an editor would sit on a cell the cursor never
// reached and take the focus from whatever the handler showed.
bool GridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (index != currentIndex())
        return false;
    return QTableView::edit(index, trigger, event);
}

void GridView::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    if (m_editorWaits) {
        m_editorWaits = false;
        openEditorSoon();
    }
}

// ---------------------------------------------------------------- block

void GridView::selectBlock(int col, int row, int col2, int row2)
{
    Q_UNUSED(col);
    Q_UNUSED(col2);
    if (row < 1 || row2 < row || row2 > m_model->rowCount() || maxCols() == 0)
        return;
    m_blockRow = row;
    m_blockRow2 = row2;
    selectionModel()->select(QItemSelection(m_model->index(row - 1, 0), m_model->index(row2 - 1, maxCols() - 1)),
                             QItemSelectionModel::ClearAndSelect);
}

void GridView::clearBlock()
{
    if (m_blockRow == 0)
        return;
    m_blockRow = m_blockRow2 = 0;
    selectionModel()->clearSelection();
}

// ---------------------------------------------------------------- rows

void GridView::deleteRow(int row)
{
    if (m_blockRow > 0)
        clearBlock();
    // The view moves its cursor off a current row that goes: that row is not left, so
    // neither LeaveCell checks it nor the write of a left row stores it.
    const QScopedValueRollback<bool> notLeft(m_moving, true);
    m_model->deleteRow(row, m_autoSave && m_model->bound());
}

void GridView::insertRow(int row)
{
    m_model->insertBlankRow(row);
}

// ---------------------------------------------------------------- modes

void GridView::setEditModePermanent(bool on)
{
    m_editPermanent = on;
    openEditorSoon();
}

void GridView::setEditMode(bool on)
{
    const QModelIndex i = currentIndex();
    if (on) {
        if (i.isValid() && state() != EditingState && (m_model->flags(i) & Qt::ItemIsEditable))
            edit(i);
    } else if (m_editor) {
        QWidget *editor = m_editor;
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void GridView::setReadOnly(bool on)
{
    m_model->setReadOnly(on);
    if (on)
        setEditMode(false);
}

void GridView::commitData(QWidget *editor)
{
    // A Change handler may give the focus to a widget of its own (a pick list). The table
    // view keeps the editor deaf to its focus loss while committing, so it would stay open
    // behind with the text typed, to be committed again over what the handler made of the
    // cell: it closes now, as it would on losing the focus, without that second commit.
    const bool hadFocus = editor && editor->hasFocus();
    QTableView::commitData(editor);
    if (hadFocus && !editor->hasFocus() && editor->isVisible() && state() == EditingState)
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Tab and Enter in an editor move on through setCurrentIndex, which LeaveCell may refuse;
// the editor then opens on the next cell only when the cursor got there.
void GridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Escape gives the typed text up: a text refused before is no longer the cell's, and
    // the next move leaves the cell as any other.
    if (hint == QAbstractItemDelegate::RevertModelCache)
        m_refused = QPersistentModelIndex();
    const bool move = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    // An editor that commitData closed already is no longer the view's.
    QTableView::closeEditor(editor && editor->isHidden() ? nullptr : editor, move ? QAbstractItemDelegate::NoHint : hint);
    if (!move)
        return;
    const QModelIndex next = moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, {});
    if (!next.isValid())
        return;
    selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
    // A Change or LeaveCell handler that gave the focus to a widget of its own (a pick
    // list) keeps it: the editor would take it back.
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus != this && !isAncestorOf(focus))
        return;
    if (currentIndex() == next && state() != EditingState && (m_model->flags(next) & Qt::ItemIsEditable))
        edit(next);
}

bool GridView::commitEditor()
{
    if (m_editor && state() == EditingState)
        commitData(m_editor);
    return !m_refused.isValid() || m_refused != currentIndex();
}

QString GridView::editorText() const
{
    if (const auto *combo = qobject_cast<const QComboBox *>(m_editor.data()))
        return combo->currentText();
    if (const auto *line = qobject_cast<const QLineEdit *>(m_editor.data()))
        return line->text();
    return {};
}

bool GridView::commitEditorOrHold()
{
    if (commitEditor())
        return true;
    if (!isAncestorOf(QApplication::focusWidget()))
        setFocus();
    return false;
}

// ---------------------------------------------------------------- writing

void GridView::writeLeftRow(int row)
{
    if (!m_autoSave || !m_model->bound() || !m_model->rowChanged(row))
        return;
    try {
        // A row that another program deleted leaves the grid: the view moving its cursor
        // off it is no leaving of that row.
        const QScopedValueRollback<bool> notLeft(m_moving, true);
        m_model->writeRow(row);
    } catch (const db::Error &e) {
        reportWriteError(1, row, e);
    }
}

bool GridView::writeChanges()
{
    commitEditor();
    try {
        const QScopedValueRollback<bool> notLeft(m_moving, true); // as in writeLeftRow
        m_model->writeChanges();
    } catch (const db::Error &e) {
        // Nothing was written; a delete refused by the data base has no row left in the
        // grid, one refused by the delete check is back in it.
        reportWriteError(1, m_model->failedRow() > 0 ? m_model->failedRow() : qMax(1, activeRow()), e);
        return false;
    }
    return true;
}

void GridView::reportWriteError(int col, int row, const std::exception &e)
{
    const auto *dbError = dynamic_cast<const db::Error *>(&e);
    const int code = dynamic_cast<const RowDeleted *>(&e)      ? editerr::RowDeleted
                     : dynamic_cast<const DeleteRefused *>(&e) ? editerr::DeleteRefused
                     : dynamic_cast<const UpdateRefused *>(&e) ? editerr::UpdateRefused
                     : dbError && dbError->isConflict()        ? editerr::RowChanged
                                                               : editerr::WriteRefused;
    m_lastError = dbError ? dbError->userMessage() : QString::fromLocal8Bit(e.what());
    if (isSignalConnected(QMetaMethod::fromSignal(&GridView::editError)))
        emit editError(col, row, code);
    else
        ui::msg(QStringLiteral("(%1): ").arg(code) + m_lastError, ui::Icon::Warning);
}

// ---------------------------------------------------------------- keys

int GridView::keyCodeOf(int qtKey, const QString &text)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return keys::Enter;
    case Qt::Key_Backspace: return keys::Backspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return keys::Tab;
    case Qt::Key_Escape: return keys::Escape;
    case Qt::Key_Space: return keys::Space;
    case Qt::Key_PageUp: return keys::PageUp;
    case Qt::Key_PageDown: return keys::PageDown;
    case Qt::Key_End: return keys::End;
    case Qt::Key_Home: return keys::Home;
    case Qt::Key_Left: return keys::Left;
    case Qt::Key_Up: return keys::Up;
    case Qt::Key_Right: return keys::Right;
    case Qt::Key_Down: return keys::Down;
    case Qt::Key_Insert: return keys::Insert;
    case Qt::Key_Delete: return keys::Delete;
    default: break;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return keys::F1 + (qtKey - Qt::Key_F1);
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    if (!text.isEmpty()) {
        // The signs below "0" would read as the named keys above ("." as Delete, "-" as
        // Insert, "(" as Down): they get the codes of their own keys instead.
        const char16_t c = text.at(0).toUpper().unicode();
        switch (c) {
        case u'+': return keys::Plus;
        case u',': return keys::Comma;
        case u'-': return keys::Minus;
        case u'.': return keys::Period;
        case u'/': return keys::Slash;
        default: break;
        }
        return c > 32 && c < 48 ? 0x100 + c : c;
    }
    return qtKey & 0xFFFF;
}

bool GridView::handleKey(int keyCode, Qt::KeyboardModifiers modifiers)
{
    int code = keyCode;
    emit keyDown(&code, modifiers);
    if (code == 0)
        return true;
    if (code == keys::Enter) {
        moveNext();
        return true;
    }
    return false;
}

void GridView::moveNext()
{
    const int row = activeRow(), col = activeCol();
    if (row < 1)
        return;
    for (int c = col + 1; c <= maxCols(); ++c)
        if (!isColumnHidden(c - 1)) {
            setActiveCell(c, row);
            return;
        }
    for (int r = row + 1; r <= m_model->rowCount(); ++r)
        if (!m_model->rowHidden(r)) {
            setActiveCell(1, r);
            return;
        }
    commitEditor();
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    if (event != m_reportedKey && handleKey(keyCodeOf(event->key(), event->text()), event->modifiers())) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
    keepSelectionOnCurrent();
}

void GridView::keyReleaseEvent(QKeyEvent *event)
{
    emit keyUp(keyCodeOf(event->key(), event->text()), event->modifiers());
    QTableView::keyReleaseEvent(event);
}

void GridView::forwardKey(QKeyEvent *event)
{
    m_reportedKey = event;
    keyPressEvent(event);
    m_reportedKey = nullptr;
}

// ---------------------------------------------------------------- drawing

void GridView::paintEvent(QPaintEvent *event)
{
    // The count of a long list waits until its first screen is on view: that screen
    // needs no more than the rows it shows.
    if (m_countWaits) {
        m_countWaits = false;
        QTimer::singleShot(0, this, [this] {
            try {
                m_model->countRows();
            } catch (const db::Error &) {
                // the list stays as long as the rows read, and grows as it scrolls
            }
        });
    }
    // The rows about to be shown are completed by the window first (DataFill), and only
    // those; a fill may hide rows and bring others into view, hence the few rounds.
    for (int round = 0; round < 4 && m_model->rowCount() > 0; ++round) {
        int first = rowAt(0), last = rowAt(viewport()->height() - 1);
        if (first < 0)
            first = 0;
        if (last < 0)
            last = m_model->rowCount() - 1;
        if (!m_model->fillRows(first + 1, last + 1))
            break;
    }
    // The grid draws its plain case itself, more cheaply (it sets no spans); moved
    // sections, alternate rows, right to left and translucent lines are left to the
    // table's own drawing.
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    const QColor line = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &base, this)));
    if (isRightToLeft() || alternatingRowColors() || gridStyle() != Qt::SolidLine || line.alpha() != 255
        || horizontalHeader()->sectionsMoved() || verticalHeader()->sectionsMoved() || !itemDelegate()) {
        QTableView::paintEvent(event);
        return;
    }
    paintCells(event->region(), base, line);
}

// The cells in the region as the table view draws them, with two savings: the style's
// row panel is asked for selected cells only (the only ones it draws anything for
// without alternate rows), and the grid lines are filled, not stroked with a pen: the
// same pixels for an opaque colour, at a fraction of the cost.
void GridView::paintCells(const QRegion &region, const QStyleOptionViewItem &base, const QColor &line)
{
    QPainter painter(viewport());
    const QHeaderView *rows = verticalHeader();
    const QHeaderView *cols = horizontalHeader();
    if (rows->count() == 0 || cols->count() == 0)
        return;
    const bool grid = showGrid();
    const int gridSize = grid ? 1 : 0;
    const int right = cols->length() - cols->offset() - 1;
    const int bottom = rows->length() - rows->offset() - 1;
    const bool decorate = style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, &base, this);
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    QModelIndex hover;
    if (viewport()->testAttribute(Qt::WA_Hover) && viewport()->underMouse())
        hover = indexAt(viewport()->mapFromGlobal(QCursor::pos()));

    for (QRect area : region) {
        area.setRight(qMin(area.right(), right));
        area.setBottom(qMin(area.bottom(), bottom));
        if (!area.isValid())
            continue;
        const int r1 = qMax(0, rows->logicalIndexAt(area.top()));
        int r2 = rows->logicalIndexAt(area.bottom());
        if (r2 < 0)
            r2 = rows->count() - 1;
        const int c1 = qMax(0, cols->logicalIndexAt(area.left()));
        int c2 = cols->logicalIndexAt(area.right());
        if (c2 < 0)
            c2 = cols->count() - 1;
        for (int r = r1; r <= r2; ++r) {
            if (rows->isSectionHidden(r))
                continue;
            const int y = rowViewportPosition(r), h = rowHeight(r) - gridSize;
            for (int c = c1; c <= c2; ++c) {
                if (cols->isSectionHidden(c))
                    continue;
                const QModelIndex index = m_model->index(r, c);
                QStyleOptionViewItem opt = base;
                opt.rect = QRect(columnViewportPosition(c), y, columnWidth(c) - gridSize, h);
                if (selectionModel()->isSelected(index))
                    opt.state |= QStyle::State_Selected;
                if (index == hover)
                    opt.state |= QStyle::State_MouseOver;
                if (opt.state & QStyle::State_Enabled) {
                    if (!(m_model->flags(index) & Qt::ItemIsEnabled))
                        opt.state &= ~QStyle::State_Enabled;
                    opt.palette.setCurrentColorGroup(opt.state & QStyle::State_Enabled ? QPalette::Normal
                                                                                       : QPalette::Disabled);
                }
                if (focus && index == current)
                    opt.state |= QStyle::State_HasFocus;
                if ((opt.state & QStyle::State_Selected) && decorate)
                    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, &painter, this);
                itemDelegateForIndex(index)->paint(&painter, opt, index);
            }
        }
        if (!grid)
            continue;
        while (r2 > r1 && rows->isSectionHidden(r2))
            --r2;
        for (int r = r1; r <= r2; ++r)
            if (!rows->isSectionHidden(r))
                painter.fillRect(QRect(area.left(), rowViewportPosition(r) + rowHeight(r) - 1, area.width(), 1), line);
        for (int c = c1; c <= c2; ++c)
            if (!cols->isSectionHidden(c))
                painter.fillRect(QRect(columnViewportPosition(c) + columnWidth(c) - 1, area.top(), 1, area.height()), line);
    }
}

void GridView::mousePressEvent(QMouseEvent *event)
{
    clearBlock();
    m_mousePress = true;
    QTableView::mousePressEvent(event);
    m_mousePress = false;
    keepSelectionOnCurrent();
}

// The view selects the cell clicked or reached by a key even when LeaveCell refused the
// move: the selection stays with the cell the cursor kept.
void GridView::keepSelectionOnCurrent()
{
    const QModelIndex current = currentIndex();
    if (m_blockRow == 0 && current.isValid() && !selectionModel()->isSelected(current))
        selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
}

void GridView::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(viewport()->mapFrom(this, mapFromGlobal(event->globalPos())));
    if (!index.isValid()) {
        QTableView::contextMenuEvent(event);
        return;
    }
    emit rightClick(index.column() + 1, index.row() + 1, mapFromGlobal(event->globalPos()));
}

void GridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

// ---------------------------------------------------------------- print and export

bool GridView::printSheet(QPrinter *printer)
{
    commitEditor();
    QList<int> widths;
    for (int c = 0; c < maxCols(); ++c)
        widths << (isColumnHidden(c) ? 0 : columnWidth(c));
    return grid::printSheet(*m_model, widths, m_print, printer);
}

bool GridView::exportToExcel(const QString &fileName, const QString &sheetName, const QString &logFileName)
{
    commitEditor();
    QList<bool> hiddenCols;
    for (int c = 0; c < maxCols(); ++c)
        hiddenCols << isColumnHidden(c);
    return grid::exportToExcel(*m_model, hiddenCols, m_print.PrintColHeaders, fileName, sheetName, logFileName);
}

} // namespace grid
