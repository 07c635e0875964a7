#include "platform/sheetwriter.h"

namespace grid {

namespace {

constexpr size_t BatchRows = 256;
constexpr size_t Batches = 4; // the one filled, the ones waiting and the one written

} // namespace

SheetWriter::SheetWriter(lxw_worksheet *sheet, QList<lxw_format *> formats, lxw_row_t first)
    : m_sheet(sheet), m_formats(std::move(formats)), m_line(first), m_width(size_t(m_formats.size()))
{
    m_filling.cells.resize(BatchRows * m_width);
    for (size_t k = 1; k < Batches; ++k)
        m_spare.push_back(Batch{std::vector<SheetCell>(BatchRows * m_width)});
    m_thread = std::thread([this] { run(); });
}

SheetWriter::~SheetWriter()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
        m_dropping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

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
    m_changed.wait(lock, [this] { return !m_spare.empty(); });
    m_filling = std::move(m_spare.front());
    m_spare.pop_front();
    m_filling.rows = 0;
}

lxw_row_t SheetWriter::finish()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_filling.rows > 0)
            m_queue.push_back(std::move(m_filling));
        m_closing = true;
    }
    m_changed.notify_all();
    m_thread.join();
    return m_line;
}

void SheetWriter::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_queue.empty() || m_closing; });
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
        switch (cell.kind) {
        case SheetCell::Kind::Empty:
            break;
        case SheetCell::Kind::Number:
            worksheet_write_number(m_sheet, m_line, x, cell.number, format);
            break;
        case SheetCell::Kind::Date: {
            lxw_datetime when = cell.date;
            worksheet_write_datetime(m_sheet, m_line, x, &when, format);
            break;
        }
        case SheetCell::Kind::Text:
            worksheet_write_string(m_sheet, m_line, x, cell.text.constData(), format);
            break;
        }
    }
    ++m_line;
}

} // namespace grid
