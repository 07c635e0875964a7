/*
 * Passes rows from the calling thread to a writing thread through a fixed set of batches. newRow
 * hands out rows of m_filling; send queues it once full and takes a spare one, while run writes
 * queued batches and gives them back. The two queues and the two flags are shared under m_mutex;
 * m_line and the error fields belong to the writing thread until it is joined. finish comes last,
 * and once.
 */
#include "platform/sheetwriter.h"

#include <QStringEncoder>

namespace grid {

namespace {

constexpr size_t BatchRows = 256;
constexpr size_t Batches = 4; // the one filled, the ones waiting and the one written

QString refusal(lxw_error error)
{
    switch (error) {
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("texte de plus de 32 767 caractères");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return QStringLiteral("au-delà de la dernière ligne (1 048 576) ou colonne d'une feuille");
    default:
        // The library's own text, in English, only as a detail.
        return QStringLiteral("refusée par le tableur (%1)").arg(QString::fromUtf8(lxw_strerror(error)));
    }
}

} // namespace

void SheetCell::setText(QStringView value)
{
    kind = Kind::Text;
    QStringEncoder utf8(QStringEncoder::Utf8);
    text.resize(utf8.requiredSpace(value.size())); // a smaller size keeps the capacity
    // requiredSpace is an upper bound; the end that appendToBuffer returns gives the real length,
    // 5 bytes for "été".
    text.truncate(utf8.appendToBuffer(text.data(), value) - text.constData());
}

SheetWriter::SheetWriter(lxw_worksheet *sheet, QList<lxw_format *> formats, lxw_row_t first)
    : m_sheet(sheet), m_formats(std::move(formats)), m_line(first), m_width(size_t(m_formats.size()))
{
    m_filling.cells.resize(BatchRows * m_width);
    for (size_t k = 1; k < Batches; ++k)
        m_spare.push_back(Batch{std::vector<SheetCell>(BatchRows * m_width)});
    // Started last, because run uses the batches and the lock at once.
    m_thread = std::thread([this] { run(); });
}

SheetWriter::~SheetWriter()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        // m_closing ends the wait in run, and m_dropping makes it leave even with batches queued;
        // a batch already being written is completed first.
        m_closing = true;
        m_dropping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

// The row may be filled only until the next call of newRow or finish, which can hand its batch to
// the other thread.
SheetCell *SheetWriter::newRow()
{
    if (m_filling.rows == BatchRows)
        send();
    SheetCell *row = m_filling.cells.data() + m_filling.rows++ * m_width;
    for (size_t k = 0; k < m_width; ++k)
        row[k].kind = SheetCell::Kind::Empty;
    return row;
}

void SheetWriter::send()
{
    std::unique_lock lock(m_mutex);
    m_queue.push_back(std::move(m_filling));
    m_changed.notify_all();
    // Waiting releases the lock, so run can give a batch back; this also holds the caller to the
    // writer's pace.
    m_changed.wait(lock, [this] { return !m_spare.empty(); });
    m_filling = std::move(m_spare.front());
    m_spare.pop_front();
    m_filling.rows = 0;
}

SheetWriter::Finished SheetWriter::finish()
{
    {
        std::lock_guard lock(m_mutex);
        // The last batch is still here: of 600 rows, send has queued two batches of 256, and 88
        // remain.
        if (m_filling.rows > 0)
            m_queue.push_back(std::move(m_filling));
        m_closing = true;
    }
    m_changed.notify_all();
    m_thread.join();
    if (m_error == LXW_NO_ERROR)
        return {m_line, {}};
    return {m_line, QStringLiteral("la cellule de la ligne %1, colonne %2 n'a pu être écrite : %3.")
                        .arg(qulonglong(m_errorRow) + 1)
                        .arg(int(m_errorCol) + 1)
                        .arg(refusal(m_error))};
}

void SheetWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_queue.empty() || m_closing; });
        // Without m_dropping, closing still lets the queued batches be written before the thread
        // ends.
        if (m_dropping || m_queue.empty())
            return;
        Batch batch = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        for (size_t r = 0; r < batch.rows; ++r)
            write(batch.cells.data() + r * m_width);
        lock.lock();
        m_spare.push_back(std::move(batch));
        m_changed.notify_all();
    }
}

void SheetWriter::write(const SheetCell *row)
{
    for (size_t k = 0; k < m_width; ++k) {
        const SheetCell &cell = row[k];
        const lxw_col_t x = lxw_col_t(k);
        lxw_format *format = m_formats.at(qsizetype(k));
        lxw_error error = LXW_NO_ERROR;
        switch (cell.kind) {
        case SheetCell::Kind::Empty:
            break;
        case SheetCell::Kind::Number:
            error = worksheet_write_number(m_sheet, m_line, x, cell.number, format);
            break;
        case SheetCell::Kind::Date: {
            lxw_datetime when = cell.date;
            error = worksheet_write_datetime(m_sheet, m_line, x, &when, format);
            break;
        }
        case SheetCell::Kind::Text:
            error = worksheet_write_string(m_sheet, m_line, x, cell.text.constData(), format);
            break;
        }
        // Only the first refusal is kept; the cells and rows after it are still written.
        if (error != LXW_NO_ERROR && m_error == LXW_NO_ERROR) {
            m_error = error;
            m_errorRow = m_line;
            m_errorCol = x;
        }
    }
    ++m_line;
}

} // namespace grid
