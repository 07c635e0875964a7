// Peak memory of exporting a bound list of 100,000 rows to a spreadsheet file, against
// exporting 1,000 rows of the same table: the rows are read and written one at a time,
// so the peak stays that of the program itself. Each export runs in a process of its
// own, which reports its peak resident size (VmHWM) once done; the median of a few runs
// is kept. What is held is the whole process: the engine's page cache too, which a
// read-once export keeps to a few pages of the list (its peak is printed for the record).
#include "bench/ordertable.h"
#include "platform/database.h"
#include "platform/gridview.h"

#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int BigRows = 100000;
constexpr int SmallRows = 1000;
constexpr int Repeats = 3;

void fill(const QString &path, int rows)
{
    bench::fillOrders(db::Database::create(path), rows);
}

// The peak resident size of this process, in kB.
long peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The engine's page cache at its highest, in kB: pages it took beyond its first block.
long pageCachePeakKb()
{
    sqlite3_int64 current = 0, highest = 0;
    sqlite3_status64(SQLITE_STATUS_PAGECACHE_OVERFLOW, &current, &highest, 0);
    return long(highest / 1024);
}

// The child: exports the list of one data base, prints its peak memory and that of the
// engine's page cache.
int exportOne(const QString &base, const QString &file, int expected)
{
    grid::GridView g;
    bench::bindOrderList(g, db::Database::open(base));
    if (!g.exportToExcel(file, QStringLiteral("Feuille1")) || g.grid()->rowCount() != expected)
        return 1;
    std::printf("%ld %ld\n", peakKb(), pageCachePeakKb());
    return 0;
}

struct Peak {
    long whole = -1; // kB
    long pageCache = 0;
};

// The child of median peak for one data base; whole is -1 on a failure.
Peak medianPeak(const QString &program, const QString &base, const QString &file, int rows)
{
    QList<Peak> peaks;
    for (int k = 0; k < Repeats; ++k) {
        QProcess child;
        child.start(program, {QStringLiteral("--export"), base, file, QString::number(rows)});
        if (!child.waitForFinished(600000) || child.exitCode() != 0)
            return {};
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        peaks << Peak{figures.value(0).toLong(), figures.value(1).toLong()};
    }
    std::sort(peaks.begin(), peaks.end(), [](const Peak &a, const Peak &b) { return a.whole < b.whole; });
    return peaks.at(peaks.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args.at(1) == QLatin1String("--export"))
        return exportOne(args.at(2), args.at(3), args.at(4).toInt());

    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small.db")), big = dir.filePath(QStringLiteral("big.db"));
    fill(small, SmallRows);
    fill(big, BigRows);
    const Peak smallPeak = medianPeak(app.applicationFilePath(), small, dir.filePath(QStringLiteral("small.xlsx")), SmallRows);
    const Peak bigPeak = medianPeak(app.applicationFilePath(), big, dir.filePath(QStringLiteral("big.xlsx")), BigRows);
    if (smallPeak.whole <= 0 || bigPeak.whole <= 0)
        return 1;
    std::printf("export peak memory: %d rows %ld kB (page cache %ld kB), %d rows %ld kB (page cache %ld kB); medians "
                "of %d processes\n",
                SmallRows, smallPeak.whole, smallPeak.pageCache, BigRows, bigPeak.whole, bigPeak.pageCache, Repeats);
    std::printf("RATIO grid_export_100k_memory %.2f target<=1.5\n", double(bigPeak.whole) / double(smallPeak.whole));
    return 0;
}
