#pragma once
// The rows of an export written into the spreadsheet on a thread of their own: the program
// reads and converts the next rows while the file takes the previous ones. Rows travel in
// a few batches that go round between the two threads, so memory does not grow with the
// list; the cells reach the sheet in the order given, as a single thread would write them.

#include <QByteArray>
#include <QList>
#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>
#include <xlsxwriter.h>

namespace grid {

struct SheetCell {
    enum class Kind : quint8 { Empty, Number, Date, Text };
    Kind kind = Kind::Empty;
    double number = 0;
    lxw_datetime date = {};
    QByteArray text; // UTF-8

    // A text cell, encoded into the cell's own buffer: the cells of a batch go round, and
    // each keeps its buffer from row to row instead of allocating one per text.
    void setText(QStringView value);
};

class SheetWriter {
public:
    // Rows go to the sheet from line first on, cell k of a row in column k with format k.
    SheetWriter(lxw_worksheet *sheet, QList<lxw_format *> formats, lxw_row_t first);
    // Stops the thread; rows not written yet are dropped.
    ~SheetWriter();
    SheetWriter(const SheetWriter &) = delete;
    SheetWriter &operator=(const SheetWriter &) = delete;

    // The cells of the next row, one per format, all empty: to fill.
    SheetCell *newRow();
    struct Finished {
        lxw_row_t next;  // the line after the last row
        QString refused; // the first cell the sheet refused, in French; empty when none was
    };
    // Waits until every row is in the sheet and ends the thread.
    Finished finish();

private:
    struct Batch {
        std::vector<SheetCell> cells; // row after row
        size_t rows = 0;
    };
    void send();
    void run();
    void write(const SheetCell *row);

    lxw_worksheet *m_sheet;
    const QList<lxw_format *> m_formats;
    lxw_row_t m_line;
    // The first cell refused, kept by the writing thread and read once it has ended.
    lxw_error m_error = LXW_NO_ERROR;
    lxw_row_t m_errorRow = 0;
    lxw_col_t m_errorCol = 0;
    const size_t m_width;
    Batch m_filling; // the batch the program fills
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Batch> m_queue; // filled, to write
    std::deque<Batch> m_spare; // written, to fill again
    bool m_closing = false;
    bool m_dropping = false;
    std::thread m_thread;
};

} // namespace grid
