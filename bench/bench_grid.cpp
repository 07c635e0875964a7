// Opening a bound grid on a 100,000-row table and drawing its first screen, against
// running the same query for the rows of that first screen alone. The grid reads one
// window of rows and completes only the rows drawn, so the ratio stays small whatever
// the table's size.
#include "platform/database.h"
#include "platform/gridview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int TableRows = 100000;
constexpr int Repeats = 7;
const QString ListQuery = QStringLiteral("SELECT * FROM TOFA ORDER BY OFA_DatBes, OFA_NumOF");

void fill(const db::Database &base)
{
    base.createTable({QStringLiteral("TOFA"),
                      {db::text(QStringLiteral("OFA_NumOF"), 10), db::text(QStringLiteral("OFA_CodArt"), 20),
                       db::text(QStringLiteral("OFA_LibArt"), 40), db::dbl(QStringLiteral("OFA_Qte")),
                       db::date(QStringLiteral("OFA_DatBes")), db::longField(QStringLiteral("OFA_Etat")),
                       db::boolean(QStringLiteral("OFA_Lance")), db::text(QStringLiteral("OFA_Note"), 50)},
                      {db::primaryKey({QStringLiteral("OFA_NumOF")}),
                       db::index(QStringLiteral("NDX_DatBes"), {QStringLiteral("OFA_DatBes"), QStringLiteral("OFA_NumOF")})}});
    db::Transaction tx(base);
    const QDate first(2024, 1, 1);
    for (int i = 0; i < TableRows; ++i)
        base.execute(QStringLiteral("INSERT INTO TOFA VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {QStringLiteral("OF%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("ART%1").arg(i % 997),
                      QStringLiteral("Article numéro %1").arg(i % 997), double(i % 50) + 0.5, first.addDays(i % 900),
                      i % 4, i % 3 == 0, QStringLiteral("Remarque %1").arg(i)});
    tx.commit();
}

QList<grid::Column> columns()
{
    using namespace grid;
    return {textColumn(QStringLiteral("N° OF"), QStringLiteral("OFA_NumOF"), 10),
            textColumn(QStringLiteral("Article"), QStringLiteral("OFA_CodArt"), 20),
            textColumn(QStringLiteral("Libellé"), QStringLiteral("OFA_LibArt"), 40, 25),
            numberColumn(QStringLiteral("Quantité"), QStringLiteral("OFA_Qte"), 3),
            dateColumn(QStringLiteral("Besoin"), QStringLiteral("OFA_DatBes")),
            integerColumn(QStringLiteral("État"), QStringLiteral("OFA_Etat")),
            checkColumn(QStringLiteral("Lancé"), QStringLiteral("OFA_Lance")),
            textColumn(QStringLiteral("Remarque"), QStringLiteral("OFA_Note"), 50, 20)};
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const db::Database base = db::Database::create(dir.filePath(QStringLiteral("plan.db")));
    fill(base);

    // How many rows the first screen shows.
    int screenRows = 0;
    {
        grid::GridView g;
        g.setColumns(columns());
        g.resize(1000, 600);
        g.bind(std::make_shared<grid::RecordSource>(base, ListQuery));
        g.grab();
        screenRows = g.rowAt(g.viewport()->height() - 1) + 1;
    }

    QList<double> query, grid, data;
    for (int k = 0; k < Repeats; ++k) {
        QElapsedTimer t;
        t.start();
        {
            db::Query q = base.query(ListQuery + QStringLiteral(" LIMIT ?"), {screenRows});
            int n = 0;
            while (q.next()) {
                for (int c = 0; c < q.columnCount(); ++c)
                    q.value(c);
                ++n;
            }
            if (n != screenRows)
                return 1;
        }
        query << t.nsecsElapsed() / 1e6;

        t.restart();
        {
            grid::GridView g;
            g.setColumns(columns());
            g.resize(1000, 600);
            g.bind(std::make_shared<grid::RecordSource>(base, ListQuery));
            const QPixmap firstScreen = g.grab();
            if (firstScreen.isNull() || g.grid()->fetchedRows() >= TableRows)
                return 1;
        }
        grid << t.nsecsElapsed() / 1e6;

        // The grid's own part: reading and formatting the cells of the first screen, the
        // drawing left out (Qt's painting of the widget costs the same for any list).
        t.restart();
        {
            grid::GridModel m;
            m.setColumns(columns());
            m.setFetchSize(screenRows + 2, 256);
            m.bind(std::make_shared<grid::RecordSource>(base, ListQuery));
            for (int r = 0; r < screenRows; ++r)
                for (int c = 0; c < m.columnCount(); ++c)
                    m.data(m.index(r, c));
        }
        data << t.nsecsElapsed() / 1e6;
    }
    const double q = median(query), g = median(grid), d = median(data);
    std::printf("first screen: %d rows; query %.2f ms, bound grid shown %.2f ms, its rows read and formatted %.2f ms\n",
                screenRows, q, g, d);
    std::printf("RATIO grid_open %.2f target<=3\n", g / q);
    std::printf("RATIO grid_open_without_drawing %.2f target<=3\n", d / q);
    return 0;
}
