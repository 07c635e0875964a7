// The re-sync of an order's component lines with its exits, as the order display runs it,
// against the same work on raw SQLite: the grouped query of the exits and one write per
// line, in one transaction, on copies of the same files written with the same journal.
// The order: 200 lines (half of them at a position) and 2,000 exits with returns, among
// the exits of 40 other orders. Each side is timed as it writes (wall time, for the record),
// then with the syncs off on both (processor time, held): bench/chrono.h.
// Usage: bench_order_display [runs]   (default 21; the median of each side counts)

#include "bench/chrono.h"
#include "bench/rawsqlite.h"
#include "orders/affiche_of.h"
#include "platform/scriptedprompts.h"
#include "shell/etat.h"
#include "shell/schema_plan.h"
#include "shell/schema_stock.h"
#include "tests/support/basesof.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Lignes = 200;
constexpr int SortiesParLigne = 10;
constexpr int AutresOrdres = 40;

QString numero(int of) { return QString::number(of).rightJustified(6, u'0'); }
QString composant(int i) { return QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')); }
// Even lines have no position: their exits carry the number alone.
QString poste(int i) { return i % 2 ? QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')) : QStringLiteral(""); }

void creeFamille(const QString &planPath, const QString &stockPath)
{
    db::Database plan = db::Database::create(planPath);
    for (const db::TableDef &t : schema::planTables())
        plan.createTable(t);
    db::Database stock = db::Database::create(stockPath);
    for (const db::TableDef &t : schema::stockTables())
        stock.createTable(t);

    QList<db::Values> lignes;
    for (int i = 0; i < Lignes; ++i)
        lignes.append({numero(1), composant(i), poste(i), 25.0, 25.0, 0.0, 0.0});
    plan.insertRows(QStringLiteral("TOFA_MAT"),
                    {"TOFA_MAT_NUMOF", "TOFA_MAT_CODART", "TOFA_MAT_POSTE", "TOFA_MAT_QTE", "TOFA_MAT_QTERES",
                     "TOFA_MAT_QTEOUT", "TOFA_MAT_QTECONS"},
                    lignes);

    QList<db::Values> mouvements;
    for (int of = 1; of <= 1 + AutresOrdres; ++of)
        for (int i = 0; i < Lignes; ++i) {
            const QString imp1 = poste(i).isEmpty() ? numero(of) : numero(of) + u'-' + poste(i);
            for (int s = 0; s < SortiesParLigne; ++s)
                mouvements.append({composant(i), QStringLiteral("S"), s == 3 ? -1.0 : 2.0, imp1,
                                   QStringLiteral("STOCK"), QDate(2024, 6, 10), 1.0, 0});
        }
    stock.insertRows(QStringLiteral("TMVTS"),
                     {"TMVTS_CODART", "TMVTS_CODMVT", "TMVTS_QTE", "TMVTS_IMP1", "TMVTS_IMP2", "TMVTS_DATE", "TMVTS_PU",
                      "TMVTS_LOT"},
                     mouvements);
}

// The same re-sync written straight on the engine, with the same statements' shape.
class Brut {
public:
    Brut(const QString &planPath, const QString &stockPath) : m_c(planPath)
    {
        m_c.attach(stockPath, QStringLiteral("stock"));
        // Prepared once the stock file is attached, the transaction holds both files as the
        // data layer's does on a connection with attached files, and commits them as a set.
        m_begin = m_c.prepare("BEGIN IMMEDIATE");
        m_sorties = m_c.prepare("SELECT TMVTS_CODART, TMVTS_IMP1, total(TMVTS_QTE) FROM TMVTS "
                                "WHERE TMVTS_IMP1 >= ?1 AND TMVTS_IMP1 < ?2 AND (TMVTS_IMP1 = ?1 OR TMVTS_IMP1 >= ?3) "
                                "AND TMVTS_CODMVT = 'S' GROUP BY TMVTS_CODART COLLATE BINARY, TMVTS_IMP1 COLLATE BINARY "
                                "ORDER BY TMVTS_CODART COLLATE BINARY, TMVTS_IMP1 COLLATE BINARY");
        m_ecrit = m_c.prepare("UPDATE TOFA_MAT SET TOFA_MAT_QTEOUT = ?1, TOFA_MAT_QTERES = max(TOFA_MAT_QTE - ?1, 0) "
                              "WHERE TOFA_MAT_NUMOF = ?2 AND TOFA_MAT_CODART = ?3 AND TOFA_MAT_POSTE = ?4");
    }

    bench::Duree resync(const QByteArray &numOF)
    {
        const bench::Chrono chrono;
        const QByteArray fin = numOF + '.', tiret = numOF + '-';
        m_c.run(m_begin, "begin");
        sqlite3_bind_text(m_sorties, 1, numOF.constData(), int(numOF.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_sorties, 2, fin.constData(), int(fin.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_sorties, 3, tiret.constData(), int(tiret.size()), SQLITE_STATIC);
        int rc;
        while ((rc = sqlite3_step(m_sorties)) == SQLITE_ROW) {
            const auto *imp1 = reinterpret_cast<const char *>(sqlite3_column_text(m_sorties, 1));
            const int longueur = sqlite3_column_bytes(m_sorties, 1);
            const char *poste = longueur > numOF.size() ? imp1 + numOF.size() + 1 : "";
            sqlite3_bind_double(m_ecrit, 1, sqlite3_column_double(m_sorties, 2));
            sqlite3_bind_text(m_ecrit, 2, numOF.constData(), int(numOF.size()), SQLITE_STATIC);
            // The exit's texts hold until its statement steps again, after the write.
            sqlite3_bind_text(m_ecrit, 3, reinterpret_cast<const char *>(sqlite3_column_text(m_sorties, 0)),
                              sqlite3_column_bytes(m_sorties, 0), SQLITE_STATIC);
            sqlite3_bind_text(m_ecrit, 4, poste, -1, SQLITE_STATIC);
            m_c.run(m_ecrit, "write line");
        }
        bench::check(rc, m_c.db, "exits");
        sqlite3_reset(m_sorties);
        m_c.run(m_c.commit, "commit");
        return chrono.ecoule();
    }

    sqlite3 *db() const { return m_c.db; }

private:
    bench::RawConnection m_c;
    sqlite3_stmt *m_begin = nullptr;
    sqlite3_stmt *m_sorties = nullptr;
    sqlite3_stmt *m_ecrit = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 21;
    if (runs <= 0)
        return 1;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("brut"));
    const QString planPath = dir.filePath(QStringLiteral("PLAN.MDB"));
    const QString stockPath = dir.filePath(QStringLiteral("BRUNELDA.MDB"));
    creeFamille(planPath, stockPath);
    const QString planBrut = dir.filePath(QStringLiteral("brut/PLAN.MDB"));
    const QString stockBrut = dir.filePath(QStringLiteral("brut/BRUNELDA.MDB"));
    QFile::copy(planPath, planBrut);
    QFile::copy(stockPath, stockBrut);

    auto prompts = std::make_shared<ui::ScriptedPrompts>();
    ui::setPrompts(prompts);
    shell::Bases.Base_Plan = db::Database::open(planPath);
    shell::Bases.Base_Stock = shell::Bases.Base_Plan.attachedFile(stockPath, QStringLiteral("stock"));
    Brut brut(planBrut, stockBrut);

    const QString of = numero(1);
    // Warm-up: statements prepared, pages cached on both sides.
    if (!orders::Resync_Matiere_OF(fixture::Bases_OF_Run(), of, db::Value())) {
        std::fprintf(stderr, "re-sync failed: %s\n", qPrintable(prompts->texts().join(u'\n')));
        return 1;
    }
    brut.resync(of.toUtf8());

    const QByteArray ofBrut = of.toUtf8();
    const bench::Passes p = bench::passes(
        runs,
        [&](bool durables) {
            bench::syncs(shell::Bases.Base_Plan, durables);
            bench::syncs(brut.db(), durables);
        },
        [&] {
            const bench::Chrono chrono;
            orders::Resync_Matiere_OF(fixture::Bases_OF_Run(), of, db::Value());
            return chrono.ecoule();
        },
        [&] { return brut.resync(ofBrut); });
    const double issue = shell::Bases.Base_Plan
                             .scalar(QStringLiteral("SELECT SUM(TOFA_MAT_QTEOUT) FROM TOFA_MAT WHERE TOFA_MAT_NUMOF = ?"),
                                     {of})
                             .toDouble();
    shell::Bases = {};
    ui::setPrompts(nullptr);
    if (!prompts->texts().isEmpty() || issue != Lignes * (SortiesParLigne - 1) * 2.0 - Lignes) {
        std::fprintf(stderr, "unexpected result: issued %g, %s\n", issue, qPrintable(prompts->texts().join(u'\n')));
        return 1;
    }

    std::printf("# order of %d lines and %d exits, median of %d runs\n", Lignes, Lignes * SortiesParLigne, runs);
    bench::tient("order_display", p, 3);
    return 0;
}
