#pragma once
// The plainest programs that do what the grid's export and print do with the order list
// (bench/ordertable.h), for their ratios: its rows read through SQLite alone, then written
// by the spreadsheet library alone, or drawn by a bare Qt loop to a PDF file. Each gives
// its time (the writer its wall and processor times), the connection opened before the
// clock starts (the grid's is open).

#include "bench/chrono.h"
#include "bench/ordertable.h"
#include "bench/rawsqlite.h"

#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <xlsxwriter.h>

namespace bench {

namespace detail {

inline QString text(sqlite3_stmt *s, int c)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)), sqlite3_column_bytes(s, c));
}

// "yyyy-mm-dd" as the list stores it.
inline QDate day(sqlite3_stmt *s, int c)
{
    const char *t = reinterpret_cast<const char *>(sqlite3_column_text(s, c));
    if (!t || sqlite3_column_bytes(s, c) < 10)
        return {};
    const auto n = [t](int from, int length) {
        int v = 0;
        for (int i = from; i < from + length; ++i)
            v = v * 10 + (t[i] - '0');
        return v;
    };
    return QDate(n(0, 4), n(5, 2), n(8, 2));
}

} // namespace detail

// The list's rows written by libxlsxwriter alone, with the grid's formats and headers; a
// zero time when it failed.
inline Duree rawWriterExport(const QString &basePath, const QString &file)
{
    RawConnection raw(basePath);
    sqlite3_stmt *q = raw.prepare(ListQuery.toUtf8().constData());
    const Chrono t;
    lxw_workbook_options options = {};
    options.constant_memory = LXW_TRUE;
    lxw_workbook *book = workbook_new_opt(file.toLocal8Bit().constData(), &options);
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Feuille1");
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "dd/mm/yyyy");
    lxw_format *quantity = workbook_add_format(book);
    format_set_num_format(quantity, "0.000");
    lxw_format *whole = workbook_add_format(book);
    format_set_num_format(whole, "0");
    const QList<grid::Column> columns = orderColumns();
    for (int c = 0; c < columns.size(); ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), columns.at(c).header.toUtf8().constData(), bold);
    lxw_row_t row = 1;
    while (sqlite3_step(q) == SQLITE_ROW) {
        for (int c : {0, 1, 2, 7})
            if (sqlite3_column_bytes(q, c) > 0)
                worksheet_write_string(sheet, row, lxw_col_t(c), reinterpret_cast<const char *>(sqlite3_column_text(q, c)),
                                       nullptr);
        worksheet_write_number(sheet, row, 3, sqlite3_column_double(q, 3), quantity);
        if (const QDate d = detail::day(q, 4); d.isValid()) {
            lxw_datetime when = {d.year(), d.month(), d.day(), 0, 0, 0};
            worksheet_write_datetime(sheet, row, 4, &when, date);
        }
        worksheet_write_number(sheet, row, 5, double(sqlite3_column_int64(q, 5)), whole);
        worksheet_write_number(sheet, row, 6, sqlite3_column_int64(q, 6) ? 1 : 0, nullptr);
        ++row;
    }
    sqlite3_reset(q);
    const bool written = workbook_close(book) == LXW_NO_ERROR;
    return written && row > 1 ? t.ecoule() : Duree();
}

// The list's cells drawn by a bare Qt loop to a PDF file: the grid's font, row height,
// lines and texts, the header line on every page.
inline double bareQtPrint(const QString &basePath, const QString &file)
{
    RawConnection raw(basePath);
    sqlite3_stmt *q = raw.prepare(ListQuery.toUtf8().constData());
    QElapsedTimer t;
    t.start();
    QPdfWriter pdf(file);
    pdf.setResolution(1200);
    QPainter p(&pdf);
    QFont font = p.font();
    font.setPointSizeF(9);
    p.setFont(font);
    const QFontMetrics fm = p.fontMetrics();
    const double padding = 3 * pdf.resolution() / 96.0, height = fm.height() * 1.5;
    const QList<grid::Column> columns = orderColumns();
    QList<double> widths;
    for (const grid::Column &c : columns)
        widths << std::max(fm.averageCharWidth() * c.width, double(fm.horizontalAdvance(c.header))) + 2 * padding;
    const Qt::Alignment align[] = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight,
                                   Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter, Qt::AlignLeft};
    const double pageHeight = p.viewport().height();
    QStringList texts(columns.size());
    double y = 0;
    const auto line = [&](bool header) {
        double x = 0;
        QList<QLineF> lines{QLineF(0, y, 0, y + height)};
        for (double w : std::as_const(widths)) {
            x += w;
            lines << QLineF(x, y, x, y + height);
        }
        lines << QLineF(0, y, x, y) << QLineF(0, y + height, x, y + height);
        if (header)
            p.fillRect(QRectF(0, y, x, height), QColor(224, 224, 224));
        p.setPen(QPen(Qt::gray, 0));
        p.drawLines(lines);
        p.setPen(Qt::black);
        x = 0;
        for (int c = 0; c < texts.size(); ++c) {
            if (!texts.at(c).isEmpty())
                p.drawText(QRectF(x + padding, y, widths.at(c) - 2 * padding, height),
                           int((header ? Qt::AlignHCenter : align[c]) | Qt::AlignVCenter), texts.at(c));
            x += widths.at(c);
        }
        y += height;
    };
    const auto headerLine = [&] {
        for (int c = 0; c < columns.size(); ++c)
            texts[c] = columns.at(c).header;
        line(true);
    };
    headerLine();
    int rows = 0;
    while (sqlite3_step(q) == SQLITE_ROW) {
        if (y + height > pageHeight) {
            pdf.newPage();
            y = 0;
            headerLine();
        }
        for (int c : {0, 1, 2, 7})
            texts[c] = detail::text(q, c);
        texts[3] = QString::number(sqlite3_column_double(q, 3), 'f', 3).replace(u'.', u',');
        texts[4] = detail::day(q, 4).toString(QStringLiteral("dd/MM/yyyy"));
        texts[5] = QString::number(sqlite3_column_int64(q, 5));
        texts[6] = sqlite3_column_int64(q, 6) ? QStringLiteral("X") : QString();
        line(false);
        ++rows;
    }
    sqlite3_reset(q);
    return p.end() && rows > 0 ? t.nsecsElapsed() / 1e6 : -1;
}

} // namespace bench
