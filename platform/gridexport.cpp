#include "platform/gridexport.h"

#include "platform/dberror.h"
#include "platform/gridformat.h"
#include "platform/gridsource.h"
#include "platform/partfile.h"
#include "platform/progress.h"
#include "platform/sheetwriter.h"
#include "platform/sqlitedialect.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <xlsxwriter.h>
#include <optional>

namespace grid {

namespace {

void writeLog(const QString &logFileName, const QString &line)
{
    if (logFileName.isEmpty())
        return;
    QFile log(logFileName);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        QTextStream(&log) << line << '\n';
}

QByteArray numberFormat(const Column &c)
{
    const int decimals = c.type == CellType::Integer ? 0 : qMax(0, c.decimals);
    QByteArray f = c.thousands ? "#,##0" : "0";
    if (decimals > 0)
        f += '.' + QByteArray(decimals, '0');
    return f;
}

// What a read-once export keeps of the pages it reads, per file.
constexpr int ReadOncePagesKib = 2048;

} // namespace

bool exportToExcel(GridModel &model, const QList<bool> &hiddenCols, bool colHeaders, const QString &fileName,
                   const QString &sheetName, const QString &logFileName)
{
    ui::PartFile temp(fileName);

    // Each row goes to the file once the next one starts: rows are written in order, and
    // texts are kept in their cells rather than in a table shared by the whole sheet.
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(temp.path()).constData(), &options);
    if (!book) {
        writeLog(logFileName, QStringLiteral("Export impossible : ") + fileName);
        return false;
    }
    lxw_worksheet *sheet = workbook_add_worksheet(book, sheetName.toUtf8().constData());
    lxw_format *dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "dd/mm/yyyy");
    lxw_format *headerFormat = workbook_add_format(book);
    format_set_bold(headerFormat);

    QList<int> shown; // grid columns (from 1) written, in order
    QList<lxw_format *> formats;
    for (int c = 1; c <= model.maxCols(); ++c) {
        if (hiddenCols.value(c - 1))
            continue;
        shown << c;
        const Column &col = model.column(c);
        lxw_format *f = nullptr;
        if (col.type == CellType::Float || col.type == CellType::Number || col.type == CellType::Integer) {
            f = workbook_add_format(book);
            format_set_num_format(f, numberFormat(col).constData());
        } else if (col.type == CellType::Date) {
            f = dateFormat;
        }
        formats << f;
        worksheet_set_column(sheet, lxw_col_t(shown.size() - 1), lxw_col_t(shown.size() - 1), qMax(col.width, 2.0),
                             nullptr);
    }

    lxw_row_t line = 0;
    if (colHeaders) {
        for (int k = 0; k < shown.size(); ++k)
            worksheet_write_string(sheet, line, lxw_col_t(k), model.column(shown.at(k)).header.toUtf8().constData(),
                                   headerFormat);
        ++line;
    }
    // The rows are read and converted here, and written into the sheet by the writer's thread.
    std::optional<SheetWriter> writer(std::in_place, sheet, formats, line);
    const auto writeRow = [&](int r) {
        model.fillRows(r, r); // completed by the window as for display: it may hide the row
        if (model.rowHidden(r))
            return true;
        SheetCell *cells = writer->newRow();
        for (int k = 0; k < shown.size(); ++k) {
            const int c = shown.at(k);
            const Column &col = model.column(c);
            const QVariant cell = model.cell(c, r);
            SheetCell &out = cells[k];
            switch (col.type) {
            case CellType::CheckBox:
                out.kind = SheetCell::Kind::Number;
                out.number = cell.toBool() ? 1 : 0;
                break;
            case CellType::Integer:
            case CellType::Float:
            case CellType::Number:
                if (cell.isValid()) {
                    out.kind = SheetCell::Kind::Number;
                    out.number = cell.toDouble();
                }
                break;
            case CellType::Date:
                if (const QDate d = cell.toDate(); d.isValid()) {
                    out.kind = SheetCell::Kind::Date;
                    out.date = {d.year(), d.month(), d.day(), 0, 0, 0};
                }
                break;
            default:
                // The cell read above, shown as the grid shows it (a button's caption when empty).
                if (const QString text = col.type == CellType::Button ? model.text(c, r) : displayText(col, cell);
                    !text.isEmpty())
                    out.setText(text);
                break;
            }
        }
        return true;
    };
    QString failure;
    // Each row is read once: the engine keeps a few pages of the list, not all it went through.
    std::optional<db::sqlite::PageCacheBound> bound;
    if (model.source())
        bound.emplace(model.source()->base().connection(), ReadOncePagesKib);
    try {
        model.countRows(); // the total that the progress shows
        ui::Progress progress(QStringLiteral("Exportation : ligne %1 sur %2"), model.rowCount(), true);
        if (!model.forEachRow([&](int r) { return progress.step(r) && writeRow(r); }))
            failure = QStringLiteral("Export interrompu : ") + fileName;
    } catch (const db::Error &e) {
        failure = QStringLiteral("Export impossible : ") + e.userMessage();
    }
    if (failure.isEmpty()) {
        // A cell the sheet refused (a text too long, a row past its last) fails the export.
        const SheetWriter::Finished end = writer->finish();
        line = end.next;
        if (!end.refused.isEmpty())
            failure = QStringLiteral("Export impossible : ") + end.refused;
    }
    writer.reset();
    const lxw_error result = workbook_close(book);
    if (!failure.isEmpty()) {
        writeLog(logFileName, failure);
        return false;
    }
    if (result != LXW_NO_ERROR) {
        // The library's own text, in English, only as a detail.
        writeLog(logFileName, QStringLiteral("Export impossible : le fichier %1 n'a pu être écrit (disque plein ou "
                                             "dossier protégé ?).\n(Détail : %2)")
                                  .arg(fileName, QString::fromUtf8(lxw_strerror(result))));
        return false;
    }
    if (!temp.commit()) {
        writeLog(logFileName, QStringLiteral("Export impossible : ") + fileName);
        return false;
    }
    writeLog(logFileName, QStringLiteral("%1 lignes exportées dans %2").arg(line).arg(fileName));
    return true;
}

} // namespace grid
