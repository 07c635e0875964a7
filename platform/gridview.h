#pragma once
// The grid control of every window: a table view over a GridModel, with the row and
// block actions, edit modes and events the windows rely on. Rows and columns are
// counted from 1; column 0 is the row header and row 0 the column header, as in the
// events. Key codes are the windows' key codes (platform/keycodes.h).
//
// Events, in the order the windows see them when the user moves: LeaveCell (may cancel,
// the cursor then stays in its cell; so it does when the handler throws: a db::Error is
// reported as EditError, any other failure shown as a message), then, when the row
// changes and the grid saves by itself (autoSave), the row left is written; a write the
// data base refuses raises EditError with a code above 100 and the row keeps its changed
// mark for a retry (a row another program deleted meanwhile leaves the grid instead);
// when the EditError handler moves the cursor itself, the move under way stops there. A refused move opens no editor on the cell it was heading for, and
// when the handler gave the focus to a widget of its own (a pick list), the widget keeps
// it: in permanent edit mode the kept cell's editor opens when the grid has it back.
// A text a cell refuses (EditError 1) keeps the cursor in that cell: the move that
// committed it stops there, or the next one when the editor lost the focus meanwhile;
// Escape in the cell gives the text up, and the cell is then left as any other.

#include "platform/gridmodel.h"

#include <QPointer>
#include <QTableView>

class QPrinter;

namespace grid {

// EditError codes. Codes above 100 are rows the grid could not write.
namespace editerr {
constexpr int InvalidValue = 1;     // typed text refused by the cell
constexpr int WriteRefused = 104;   // duplicate key, required field empty, type ...
constexpr int RowChanged = 105;     // another program changed or locked the row: retry
constexpr int DeleteRefused = 106;  // the delete check refused a pending delete: the row is back
constexpr int RowDeleted = 107;     // another program deleted the row: it left the grid
constexpr int UpdateRefused = 108;  // the update check refused the row's write
} // namespace editerr

class GridView : public QTableView {
    Q_OBJECT

public:
    explicit GridView(QWidget *parent = nullptr);
    ~GridView() override;

    GridModel *grid() const { return m_model; }

    // --- columns and rows (see GridModel) ---
    void setColumns(const QList<Column> &columns);
    int maxCols() const { return m_model->maxCols(); }
    void setMaxCols(int count) { m_model->setMaxCols(count); }
    int maxRows() { return m_model->maxRows(); }
    void setMaxRows(int count) { m_model->setMaxRows(count); }
    QString text(int col, int row) const { return m_model->text(col, row); }
    void setText(int col, int row, const QString &text) { m_model->setText(col, row, text); }
    void setColWidth(int col, double characters);
    double colWidth(int col) const;
    void setColHidden(int col, bool hidden);
    // A grid of a window of fixed design size: when its columns, measured in the present
    // font, are wider than the grid, the font and then the columns shrink together so
    // that every visible column shows without scrolling sideways; with room enough they
    // keep their own widths and font. Applied again whenever the grid is resized.
    void setFitColumns(bool on);
    // The width the grid needs to show every visible column, its row headers, frame and
    // vertical scroll bar included, in the present font.
    int columnsWidth() const;
    void setRowHidden(int row, bool hidden) { m_model->setRowHidden(row, hidden); }
    bool rowHidden(int row) const { return m_model->rowHidden(row); }
    // Binds the grid to a source (columns are declared first) and reads the rows of one
    // screen at the grid's present height. The rest of the list is counted once that
    // screen is drawn, so that the scroll bar and Ctrl+End span the whole list while only
    // the rows shown are read. Throws db::Error.
    void bind(std::shared_ptr<RecordSource> source);
    // The bound query as last given (RecordSource), empty when the grid is not bound.
    QString recordSource() const;
    // Binds the grid again to this query, on the same data base with the same values
    // (RecordSource set, then Refresh), and reads its first screen. Throws db::Error when
    // the data base refuses the query; the grid then keeps its query and rows.
    void setRecordSource(const QString &sql);

    // --- what the grid tools read of a column (from 1) ---
    const Column &column(int col) const { return m_model->column(col); }
    bool headerItalic(int col) const { return m_model->headerItalic(col); }
    void setHeaderItalic(int col, bool italic) { m_model->setHeaderItalic(col, italic); }

    // --- active cell (-1 when none) ---
    int activeRow() const;
    int activeCol() const;
    // Makes the cell active, as the user moving there would (LeaveCell fires first).
    // Column 0 stands for the first column. False when a LeaveCell handler cancelled.
    bool setActiveCell(int col, int row);
    // True while a mouse press is moving the cursor: a LeaveCell handler tells a click
    // from a key.
    bool movingByMouse() const { return m_mousePress; }

    // --- block (whole rows from the row header) ---
    bool isBlockSelected() const { return m_blockRow > 0; }
    int blockRow() const { return m_blockRow; }
    int blockRow2() const { return m_blockRow2; }
    void selectBlock(int col, int row, int col2, int row2);
    void clearBlock();

    // --- row actions ---
    // Deletes a row; a stored row is removed from the table at once when the grid saves
    // by itself, else with the other changes. Throws db::Error when the table refuses.
    void deleteRow(int row);
    void insertRow(int row); // a blank row at row, the last row drops off

    // --- modes ---
    bool autoSave() const { return m_autoSave; }  // DAutoSave
    void setAutoSave(bool on) { m_autoSave = on; }
    bool editModePermanent() const { return m_editPermanent; }
    void setEditModePermanent(bool on);
    bool editMode() const { return state() == EditingState; }
    void setEditMode(bool on);
    bool redraw() const { return updatesEnabled(); }
    void setRedraw(bool on) { setUpdatesEnabled(on); }
    bool changeMade() const { return m_model->changeMade(); }
    void setChangeMade(bool made) { m_model->setChangeMade(made); }
    bool protect() const { return m_model->protect(); }
    void setProtect(bool on) { m_model->setProtect(on); }
    void setLock(int col, int row, bool locked) { m_model->setLock(col, row, locked); }
    // See GridModel::setReadOnly; an editor open then closes, its text not taken.
    bool readOnly() const { return m_model->readOnly(); }
    void setReadOnly(bool on);

    // --- writing ---
    // Commits an open editor and writes every change of a bound grid in one transaction.
    // On a refusal nothing is written, the EditError event is raised for the row refused
    // (or the message shown) and every edit stays for a retry; false then.
    bool writeChanges();
    // Of the last refused write; for a check's refusal, the check's own text.
    QString lastErrorText() const { return m_lastError; }
    // The text of the open editor as typed (an EditError handler's refused text); empty
    // when none is open.
    QString editorText() const;
    // Commits an open editor into its cell. False when the current cell refused the text
    // typed in it (now, or when its editor lost the focus) and no editor opened since.
    bool commitEditor();
    // The same before a command that takes the grid's values: false when a value refused
    // as typed waits in its cell, the focus given back to the grid unless its editor still
    // holds it (taking it from the editor would refuse the text a second time).
    bool commitEditorOrHold();
    // Opens an editor on the current cell; any other cell is refused.
    void edit(const QModelIndex &index) { QTableView::edit(index); }

    // --- print and export ---
    PrintSettings &printSettings() { return m_print; }
    bool printSheet(QPrinter *printer);
    // Writes the rows to a spreadsheet file (the xlsx format, whatever the extension).
    bool exportToExcel(const QString &fileName, const QString &sheetName, const QString &logFileName = {});

    // The grid's key handling, also reached from the cell editors: KeyDown first, then
    // the grid's own moves. True when the key was used.
    bool handleKey(int keyCode, Qt::KeyboardModifiers modifiers);
    static int keyCodeOf(int qtKey, const QString &text);

signals:
    void change(int col, int row);                 // the user changed a cell
    void click(int col, int row);                  // col 0: row header
    void buttonClicked(int col, int row);
    void keyDown(int *keyCode, Qt::KeyboardModifiers shift); // set *keyCode to 0 to swallow
    void keyUp(int keyCode, Qt::KeyboardModifiers shift);
    void leaveCell(int col, int row, int newCol, int newRow, bool *cancel);
    void editError(int col, int row, int code);
    void dataFill(int row);                        // a bound row read for display, once
    // A right click on a cell, a column header (row 0) or a row header (col 0, also
    // the corner); pos in the grid's own coordinates.
    void rightClick(int col, int row, const QPoint &pos);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class GridSelectionModel;
    friend class GridDelegate;
    void forwardKey(QKeyEvent *event); // a key an editor did not use, already offered to KeyDown
    bool mayLeave(const QModelIndex &from, const QModelIndex &to);
    void writeLeftRow(int row);
    void reportWriteError(int col, int row, const std::exception &e);
    void openEditorSoon();
    void keepSelectionOnCurrent();
    void moveNext();
    int columnPixels(double characters) const; // a width in characters, in pixels
    void applyColumnWidths();
    void fitColumns();
    void setGridFont(double pointSize);
    void paintCells(const QRegion &region, const QStyleOptionViewItem &base, const QColor &line);

    GridModel *m_model;
    PrintSettings m_print;
    bool m_countWaits = false; // the bound list is counted after its first screen
    bool m_autoSave = true;
    bool m_editPermanent = false;
    bool m_moving = false;
    bool m_writingLeft = false; // the row left is being written
    bool m_redirected = false;  // meanwhile an EditError handler moved the cursor
    bool m_mousePress = false;
    bool m_fitColumns = false;
    bool m_fitting = false;
    double m_designPointSize = 0; // the font size the columns were designed for
    bool m_editorWaits = false; // the permanent editor waits for the grid to get the focus back
    int m_blockRow = 0, m_blockRow2 = 0;
    QPointer<QWidget> m_editor;
    QPersistentModelIndex m_refused; // the cell whose typed text was refused, until left or given up
    QKeyEvent *m_reportedKey = nullptr;
    QString m_lastError;
};

} // namespace grid
