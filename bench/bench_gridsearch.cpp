// The grid tools' search over a 100,000-row list, the one match in its last row: the
// list read row by row in its order and each field compared as the search compares it,
// against the raw engine stepping through the same query on a connection of its own and
// looking for the text in the same field, letter case aside. Processor time.
#include "bench/chrono.h"
#include "bench/median.h"
#include "bench/rawsqlite.h"
#include "bench/ordertable.h"
#include "platform/database.h"
#include "platform/gridsource.h"
#include "tools/recherche.h"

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

    bench::RawConnection brut(base.path());
    sqlite3_stmt *liste = brut.prepare(bench::ListQuery.toUtf8().constData());
    const QString cherche = QStringLiteral("dernière");
    const int note = 7;

    QList<double> raw, ours;
    qint64 found = 0, rawFound = 0;
    for (int k = 0; k < Repeats; ++k) {
        bench::Chrono t;
        rawFound = 0;
        for (qint64 rang = 1; sqlite3_step(liste) == SQLITE_ROW; ++rang) {
            const int n = sqlite3_column_bytes(liste, note);
            const auto *texte = reinterpret_cast<const char *>(sqlite3_column_text(liste, note));
            if (n > 0 && QString::fromUtf8(texte, n).contains(cherche, Qt::CaseInsensitive)) {
                rawFound = rang;
                break;
            }
        }
        sqlite3_reset(liste);
        raw << t.ecoule().cpu / 1e6;

        grid::RecordSource source(base, bench::ListQuery);
        source.open();
        t.restart();
        found = tools::Cherche_Ligne(source, QStringLiteral("OFA_Note"), *critere, 0);
        ours << t.ecoule().cpu / 1e6;
    }
    if (found != TableRows || rawFound != TableRows)
        return 1;
    const double r = median(raw), o = median(ours);
    std::printf("search to row %lld of %d: raw steps %.1f ms, search %.1f ms (processor, medians of %d)\n", found, TableRows, r, o, Repeats);
    std::printf("RATIO grid_search_100k %.2f target<=3\n", o / r);
    return 0;
}
