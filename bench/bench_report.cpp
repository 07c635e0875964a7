// Rendering a long report to PDF against the plainest program drawing the same pages: its
// rows read by raw SQLite and drawn by a bare QPdfWriter/QPainter loop (the same texts in
// the same fonts, boxes and pages); and the memory the renderer holds at two row counts
// (it streams: the peak must stay flat). The reading alone is printed for the record. The
// times are the medians of a few runs of each, by turns.

#include "bench/chrono.h"
#include "bench/median.h"
#include "bench/rawsqlite.h"
#include "platform/database.h"
#include "platform/reportengine.h"

#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int RowsPerPage = 20;
constexpr int Repeats = 5;

void fill(const QString &path, int rows)
{
    db::Database base = db::Database::create(path);
    base.createTable({QStringLiteral("R_BENCH"),
                      {db::text(QStringLiteral("NumOF"), 10), db::text(QStringLiteral("CodArt"), 20),
                       db::text(QStringLiteral("Libelle"), 50), db::dbl(QStringLiteral("Qte")),
                       db::date(QStringLiteral("DebPrev"))},
                      {}});
    db::Transaction tx(base);
    for (int i = 0; i < rows; ++i)
        base.execute(QStringLiteral("INSERT INTO R_BENCH VALUES (?, ?, ?, ?, ?)"),
                     {QStringLiteral("OF%1").arg(i / 40, 5, 10, QLatin1Char('0')),
                      QStringLiteral("ART%1").arg(i % 997), QStringLiteral("Article de série numéro %1").arg(i),
                      i * 0.25, QDate(2026, 1, 1).addDays(i % 365)});
    tx.commit();
}

rpt::Template benchTemplate(const QString &location)
{
    rpt::Template t;
    t.tables = {{QStringLiteral("R_BENCH"), location,
                 {QStringLiteral("NumOF"), QStringLiteral("CodArt"), QStringLiteral("Libelle"), QStringLiteral("Qte"),
                  QStringLiteral("DebPrev")}, {}}};
    t.formulas = {{QStringLiteral("TITRE"), QStringLiteral("'Liste de contrôle'")}};
    t.selection = QStringLiteral("{R_BENCH.DebPrev} >= Date (1900,01,01) and {R_BENCH.DebPrev} <= Date (2100,12,12)");
    auto field = [](const QString &name, double x, double w, const QString &formula, int decimals = -1) {
        rpt::ReportObject o;
        o.kind = rpt::ObjectKind::Field;
        o.name = name;
        o.rect = QRectF(x, 0, w, 5);
        o.text = formula;
        o.decimals = decimals;
        return o;
    };
    // A4 portrait, 277 mm of height: 8 + 20 x 13 + 6 fills a page with 20 detail rows.
    t.sections = {
        {rpt::SectionKind::PageHeader, 0, 8, {field(QStringLiteral("Titre"), 0, 100, QStringLiteral("{@TITRE}"))}},
        {rpt::SectionKind::Details,
         0,
         13,
         {field(QStringLiteral("OF"), 0, 25, QStringLiteral("{R_BENCH.NumOF}")),
          field(QStringLiteral("Art"), 25, 25, QStringLiteral("{R_BENCH.CodArt}")),
          field(QStringLiteral("Lib"), 50, 80, QStringLiteral("{R_BENCH.Libelle}")),
          field(QStringLiteral("Qte"), 130, 25, QStringLiteral("{R_BENCH.Qte}"), 2),
          field(QStringLiteral("Deb"), 155, 30, QStringLiteral("{R_BENCH.DebPrev}"))}},
        {rpt::SectionKind::PageFooter, 0, 6,
         {field(QStringLiteral("Page"), 150, 40, QStringLiteral("'Page ' & ToText(PageNumber, 0)"))}},
    };
    return t;
}

qint64 statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

double readMs(const QString &path)
{
    const bench::Chrono chrono;
    const db::Database base = db::Database::open(path, true);
    db::Query q = base.query(QStringLiteral("SELECT NumOF, CodArt, Libelle, Qte, DebPrev FROM R_BENCH"));
    qint64 chars = 0;
    while (q.next())
        for (int c = 0; c < 5; ++c)
            chars += q.value(c).toString().size();
    const double ms = chrono.ecoule().cpu / 1e6;
    return chars > 0 ? ms : -1;
}

// The report's pages drawn by a bare loop: the title at the top of each page, 20 rows of
// five fields in their boxes, the page number at the foot, in the template's font; the
// processor time.
double barePdf(const QString &path, const QString &pdf)
{
    bench::RawConnection raw(path);
    sqlite3_stmt *q = raw.prepare("SELECT NumOF, CodArt, Libelle, Qte, DebPrev FROM R_BENCH");
    const bench::Chrono chrono;
    QPdfWriter writer(pdf);
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("VESTRAMO"));
    QPainter p(&writer);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    font.setStyleStrategy(QFont::PreferNoShaping);
    p.setFont(font);
    const double mm = writer.logicalDpiY() / 25.4;
    const double bottom = writer.pageLayout().paintRect(QPageLayout::Millimeter).height() - 6;
    const auto box = [mm](double x, double y, double w, double h) { return QRectF(x * mm, y * mm, w * mm, h * mm); };
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const double x[] = {0, 25, 50, 130, 155}, w[] = {25, 25, 80, 25, 30};
    int page = 0, rows = 0;
    double y = bottom;
    const auto footer = [&] { p.drawText(box(150, bottom, 40, 6), flags, QStringLiteral("Page ") + QString::number(page)); };
    while (sqlite3_step(q) == SQLITE_ROW) {
        if (y + 13 > bottom) {
            if (page > 0) {
                footer();
                writer.newPage();
            }
            ++page;
            p.drawText(box(0, 0, 100, 5), flags, QStringLiteral("Liste de contrôle"));
            y = 8;
        }
        const auto text = [q](int c) {
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q, c)), sqlite3_column_bytes(q, c));
        };
        const QString texts[] = {text(0), text(1), text(2), locale.toString(sqlite3_column_double(q, 3), 'f', 2),
                                 QDate::fromString(text(4), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy"))};
        for (int c = 0; c < 5; ++c)
            p.drawText(box(x[c], y, w[c], 5), flags, texts[c]);
        y += 13;
        ++rows;
    }
    if (page > 0)
        footer();
    const bool ended = p.end();
    const double cpu = chrono.ecoule().cpu;
    return ended && rows > 0 ? cpu : -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    try {
        double ratio = 0, readRatio = 0;
        // The smaller size first: the peak resident size can only grow, so a flat peak
        // at the larger size shows that pages are not kept.
        for (const int rows : {5000, 20000}) {
            const QString base = dir.filePath(QStringLiteral("bench%1.db").arg(rows));
            fill(base, rows);
            // The read and the rendering by turns, the median of each: a single reading of
            // either wobbles with the machine by a tenth and more.
            QList<double> reads, renders, bare;
            int pages = 0;
            for (int k = 0; k < Repeats; ++k) {
                reads.append(readMs(base));
                const bench::Chrono chrono;
                pages = rpt::exportPdf(benchTemplate(base), dir.filePath(QStringLiteral("bench.pdf")));
                renders.append(chrono.ecoule().cpu / 1e6);
                bare.append(barePdf(base, dir.filePath(QStringLiteral("bare.pdf"))) / 1e6);
            }
            const double read = bench::median(reads), render = bench::median(renders), peer = bench::median(bare);
            if (std::any_of(reads.cbegin(), reads.cend(), [](double ms) { return ms < 0; })
                || std::any_of(bare.cbegin(), bare.cend(), [](double ms) { return ms < 0; })) {
                std::fprintf(stderr, "bench_report: the rows were not read\n");
                return 1;
            }
            const qint64 pdfKb = QFile(dir.filePath(QStringLiteral("bench.pdf"))).size() / 1024;
            std::printf("INFO report_pdf rows=%d pages=%d read_cpu_ms=%.1f render_cpu_ms=%.1f bare_qt_cpu_ms=%.1f "
                        "pdf_kb=%lld\n",
                        rows, pages, read, render, peer, pdfKb);
            std::printf("RSS report_pdf rows=%d rss_kb=%lld peak_kb=%lld\n", rows, statusKb("VmRSS:"),
                        statusKb("VmHWM:"));
            if (pages != rows / RowsPerPage)
                std::printf("WARN report_pdf expected %d pages\n", rows / RowsPerPage);
            ratio = render / peer;
            readRatio = render / read;
        }
        std::printf("RATIO report_pdf_vs_read %.1f the rows' reading alone, not held\n", readRatio);
        std::printf("RATIO report_pdf %.2f target<=1.5\n", ratio);
    } catch (const db::Error &e) {
        std::fprintf(stderr, "bench_report: %s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
