// The grid tools' search over a 100,000-row list, the one match in its last row: the
// list read row by row in its order and each field compared as the search compares it,
// against the raw reading of the same rows by their query.
#include "bench/median.h"
#include "bench/ordertable.h"
#include "platform/database.h"
#include "platform/gridsource.h"
#include "tools/recherche.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int TableRows = 100000;
constexpr int Repeats = 5;

using bench::median;

} // namespace

int main()
{
    QTemporaryDir dir;
    const db::Database base = db::Database::create(dir.filePath(QStringLiteral("orders.db")));
    bench::fillOrders(base, TableRows);
    base.execute(QStringLiteral("UPDATE TOFA SET OFA_Note = 'Dernière' WHERE rowid = "
                                "(SELECT rowid FROM TOFA ORDER BY OFA_DatBes DESC, OFA_NumOF DESC LIMIT 1)"));
    const auto critere = tools::Critere_Recherche(1, tools::ModeRecherche::NImporteOu, QStringLiteral("dernière"));

    QList<double> raw, ours;
    qint64 found = 0;
    for (int k = 0; k < Repeats; ++k) {
        QElapsedTimer t;
        t.start();
        db::Query q = base.query(bench::ListQuery);
        qint64 n = 0;
        while (q.next())
            n += q.value(7).toString().size() > 0;
        raw << double(t.nsecsElapsed()) / 1e6;

        grid::RecordSource source(base, bench::ListQuery);
        source.open();
        t.restart();
        found = tools::Cherche_Ligne(source, QStringLiteral("OFA_Note"), *critere, 0);
        ours << double(t.nsecsElapsed()) / 1e6;
    }
    if (found != TableRows)
        return 1;
    const double r = median(raw), o = median(ours);
    std::printf("search to row %lld of %d: raw reading %.1f ms, search %.1f ms\n", found, TableRows, r, o);
    std::printf("RATIO grid_search_100k %.2f target<=3\n", o / r);
    return 0;
}
