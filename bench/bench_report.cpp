// Rendering a long report to PDF against only reading its rows from the data base, and
// the memory the renderer holds at two row counts (it streams: the peak must stay flat).
// The times are the medians of a few runs of each, by turns.

#include "bench/median.h"
#include "platform/database.h"
#include "platform/reportengine.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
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
    QElapsedTimer timer;
    timer.start();
    const db::Database base = db::Database::open(path, true);
    db::Query q = base.query(QStringLiteral("SELECT NumOF, CodArt, Libelle, Qte, DebPrev FROM R_BENCH"));
    qint64 chars = 0;
    while (q.next())
        for (int c = 0; c < 5; ++c)
            chars += q.value(c).toString().size();
    const double ms = timer.nsecsElapsed() / 1e6;
    return chars > 0 ? ms : -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    try {
        double ratio = 0;
        // The smaller size first: the peak resident size can only grow, so a flat peak
        // at the larger size shows that pages are not kept.
        for (const int rows : {5000, 20000}) {
            const QString base = dir.filePath(QStringLiteral("bench%1.db").arg(rows));
            fill(base, rows);
            // The read and the rendering by turns, the median of each: a single reading of
            // either wobbles with the machine by a tenth and more.
            QList<double> reads, renders;
            int pages = 0;
            for (int k = 0; k < Repeats; ++k) {
                reads.append(readMs(base));
                QElapsedTimer timer;
                timer.start();
                pages = rpt::exportPdf(benchTemplate(base), dir.filePath(QStringLiteral("bench.pdf")));
                renders.append(timer.nsecsElapsed() / 1e6);
            }
            const double read = bench::median(reads), render = bench::median(renders);
            if (std::any_of(reads.cbegin(), reads.cend(), [](double ms) { return ms < 0; })) {
                std::fprintf(stderr, "bench_report: the rows were not read\n");
                return 1;
            }
            const qint64 pdfKb = QFile(dir.filePath(QStringLiteral("bench.pdf"))).size() / 1024;
            std::printf("INFO report_pdf rows=%d pages=%d read_ms=%.1f render_ms=%.1f pdf_kb=%lld\n", rows, pages,
                        read, render, pdfKb);
            std::printf("RSS report_pdf rows=%d rss_kb=%lld peak_kb=%lld\n", rows, statusKb("VmRSS:"),
                        statusKb("VmHWM:"));
            if (pages != rows / RowsPerPage)
                std::printf("WARN report_pdf expected %d pages\n", rows / RowsPerPage);
            ratio = render / read;
        }
        std::printf("RATIO report_pdf %.1f target<=%d\n", ratio, 40);
    } catch (const db::Error &e) {
        std::fprintf(stderr, "bench_report: %s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
