#include "platform/gridprint.h"

#include "platform/gridformat.h"
#include "platform/printtarget.h"
#include "platform/progress.h"
#include "platform/reporttext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace grid {

namespace {

struct Sheet {
    GridModel &model;
    const PrintSettings &settings;
    QList<int> cols;     // grid columns printed (from 1)
    QList<double> widths; // in page units
    double rowHeight = 0;
    double headerWidth = 0; // row-header column, 0 when not printed
    double padding = 0;     // between a cell's text and its sides
    double widest = 0;      // advance of the widest Latin-1 character in the print font
};

struct Cell {
    QRectF rect;
    QString text;
    Qt::Alignment align;
    QColor back;
    QColor fore;
    bool header; // a heading, shaded
};

// Whether the text holds on one line in the width: by its length alone for the
// common texts of Latin-1 characters, measured otherwise.
bool fits(const QPainter &p, const Sheet &s, const QString &text, double width)
{
    if (text.size() * s.widest <= width
        && std::all_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.unicode() <= 0xFF; }))
        return true;
    return QFontMetricsF(p.font(), p.device()).horizontalAdvance(text) <= width;
}

// A line of cells, side by side, drawn layer by layer: backgrounds, then the grid in one pen, then
// the texts, the pen changed only where the colour does. Each pen change costs the PDF a
// new graphics state, so cell by cell the file and its time doubled.
void drawLine(QPainter &p, const Sheet &s, const QList<Cell> &cells)
{
    for (const Cell &c : cells) {
        if (c.header && s.settings.PrintShadows)
            p.fillRect(c.rect, QColor(224, 224, 224));
        else if (s.settings.PrintColor && c.back.isValid())
            p.fillRect(c.rect, c.back);
    }
    if (s.settings.PrintGrid && !cells.isEmpty()) {
        // The sides of the cells as one path: each shared side once, the lines the same.
        const QRectF &first = cells.first().rect;
        QList<QLineF> lines{QLineF(first.topLeft(), cells.last().rect.topRight()),
                            QLineF(first.bottomLeft(), cells.last().rect.bottomRight()),
                            QLineF(first.topLeft(), first.bottomLeft())};
        for (const Cell &c : cells)
            lines.append(QLineF(c.rect.topRight(), c.rect.bottomRight()));
        p.setPen(QPen(Qt::gray, 0));
        p.drawLines(lines);
    }
    for (const Cell &c : cells) {
        if (c.text.isEmpty())
            continue;
        p.setPen(s.settings.PrintColor && c.fore.isValid() ? c.fore : QColor(Qt::black));
        const QRectF room = c.rect.adjusted(s.padding, 0, -s.padding, 0);
        const int flags = int(c.align | Qt::AlignVCenter);
        if (fits(p, s, c.text, room.width())) {
            p.drawText(room, flags, c.text);
            continue;
        }
        // Wider than its cell: drawn smaller, on two lines where it has words, as a report
        // field is, and cut short with a mark only past that; never cut by the cell's side.
        rpt::fitText(c.text, p, room.size(), flags | Qt::TextWordWrap)->draw(p, room.topLeft());
    }
}

} // namespace

bool printSheet(GridModel &model, const QList<int> &colWidths, const PrintSettings &settings, QPrinter *printer)
{
    if (settings.PrintOrientation == 1)
        printer->setPageOrientation(QPageLayout::Portrait);
    else if (settings.PrintOrientation == 2)
        printer->setPageOrientation(QPageLayout::Landscape);
    QPainter p;
    if (!p.begin(printer))
        return false;

    Sheet s{model, settings, {}, {}, 0, 0};
    const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution()).translated(
        -printer->pageLayout().paintRectPixels(printer->resolution()).topLeft());
    const double scale = printer->resolution() / 96.0; // screen widths to page units
    QFont font = p.font();
    font.setPointSizeF(9);
    font.setStyleStrategy(QFont::PreferNoShaping); // no ligatures: the PDF's text reads as typed
    p.setFont(font);
    const QFontMetrics fm = p.fontMetrics();
    // Advances in fractions of a pixel: whole ones, rounded, may be short of the text drawn.
    const QFontMetricsF fmf(font, printer);
    for (char16_t ch = 0x20; ch <= 0xFF; ++ch)
        if (QChar(ch).isPrint())
            s.widest = qMax(s.widest, fmf.horizontalAdvance(QChar(ch)));
    // As on screen: a few pixels each side, so that a right-aligned number and the text
    // of the next cell never touch.
    s.padding = 3 * scale;
    // The shown width may have been narrowed to fit the window, and the print font is not
    // the screen's: a column is at least as wide as its declared characters, its caption
    // and a whole date need in the print font.
    const auto texte = [&](const QString &t) { return fm.horizontalAdvance(t.trimmed()) + 2 * s.padding + 1; };
    double total = 0;
    for (int c = 1; c <= model.maxCols(); ++c) {
        const int w = colWidths.value(c - 1, 80);
        if (w <= 0)
            continue;
        const Column &colonne = model.column(c);
        double largeur = qMax(w * scale, columnPixels(colonne.width, fm, fm, 0) + 2 * s.padding);
        largeur = qMax(largeur, texte(colonne.header));
        if (colonne.type == CellType::Date)
            largeur = qMax(largeur, texte(QStringLiteral("00/00/0000")));
        s.cols << c;
        s.widths << largeur;
        total += largeur;
    }
    s.rowHeight = fm.height() * 1.5;
    s.headerWidth = settings.PrintRowHeaders ? fm.horizontalAdvance(QStringLiteral("000000")) : 0;
    total += s.headerWidth;
    // A sheet wider than the page is drawn smaller, text and all, rather than cut.
    const double fit = total > page.width() ? page.width() / total : 1.0;
    p.scale(fit, fit);
    const double pageHeight = page.height() / fit;

    QList<Cell> cells; // of the line being drawn, kept from line to line
    const auto drawHeaderLine = [&](double y) {
        cells.clear();
        double x = 0;
        if (s.headerWidth > 0) {
            cells.append({QRectF(x, y, s.headerWidth, s.rowHeight), QString(), Qt::AlignLeft, {}, {}, true});
            x += s.headerWidth;
        }
        for (int k = 0; k < s.cols.size(); ++k) {
            cells.append({QRectF(x, y, s.widths.at(k), s.rowHeight), model.column(s.cols.at(k)).header,
                          Qt::AlignHCenter, {}, {}, true});
            x += s.widths.at(k);
        }
        drawLine(p, s, cells);
    };

    double y = 0;
    double top = 0;
    const auto startPage = [&] {
        top = y = 0;
        if (settings.PrintColHeaders) {
            drawHeaderLine(y);
            y += s.rowHeight;
        }
    };
    const auto endPage = [&] {
        if (settings.PrintBorder) {
            p.setPen(QPen(Qt::black, 0));
            p.drawRect(QRectF(0, top, total, y - top));
        }
    };
    startPage();
    // A failure while the rows are read drops the job: half a list is never sent.
    bool whole = false;
    try {
        model.countRows(); // the total that the progress shows
        ui::Progress progress(QStringLiteral("Impression : ligne %1 sur %2"), model.rowCount(), true);
        whole = model.forEachRow([&](int r) {
            if (!progress.step(r))
                return false;
            model.fillRows(r, r); // completed by the window as for display: it may hide the row
            if (model.rowHidden(r))
                return true;
            if (y + s.rowHeight > pageHeight) {
                endPage();
                printer->newPage();
                startPage();
            }
            cells.clear();
            double x = 0;
            if (s.headerWidth > 0) {
                cells.append({QRectF(x, y, s.headerWidth, s.rowHeight),
                              model.headerData(r - 1, Qt::Vertical, Qt::EditRole).toString(), Qt::AlignHCenter, {}, {}, true});
                x += s.headerWidth;
            }
            for (int k = 0; k < s.cols.size(); ++k) {
                const int c = s.cols.at(k);
                const QModelIndex i = model.index(r - 1, c - 1);
                QString text = model.text(c, r);
                if (model.column(c).type == CellType::CheckBox)
                    text = model.cell(c, r).toBool() ? QStringLiteral("X") : QString();
                const auto align = Qt::Alignment(model.data(i, Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
                cells.append({QRectF(x, y, s.widths.at(k), s.rowHeight), text, align, model.backColor(c, r),
                              model.foreColor(c, r), false});
                x += s.widths.at(k);
            }
            drawLine(p, s, cells);
            y += s.rowHeight;
            return true;
        });
    } catch (...) {
        ui::dropPrint(printer, p);
        throw;
    }
    if (!whole) {
        ui::dropPrint(printer, p);
        return false;
    }
    endPage();
    return p.end();
}

} // namespace grid
