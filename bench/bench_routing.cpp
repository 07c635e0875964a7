// Loading and saving a 200-operation routing through the routing procedures (with their
// checks and their one transaction) against raw SQLite statements that read the same rows
// and write them back in one transaction. Each side is timed as it writes (wall time, for
// the record), then with the syncs off on both (processor time, held): bench/chrono.h.
// Usage: bench_routing [runs]   (default 31; the median of each side counts)

#include "demo/familybuilder.h"
#include "techdata/gamme.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/chrono.h"
#include "bench/rawsqlite.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Operations = 200;

using bench::check;

techdata::Gamme routing()
{
    techdata::Gamme g;
    for (int i = 1; i <= Operations; ++i) {
        techdata::OperationGamme o;
        o.numOpe = i * 10;
        o.codSec = QStringLiteral("S%1").arg(i % 8);
        o.libOpe = QStringLiteral("Opération %1").arg(i);
        o.tmpPrep = 0.25;
        o.tmpPie = 0.01 * i;
        o.note = QStringLiteral("Note");
        g.append(o);
    }
    return g;
}

// One load and save through the procedures.
bench::Duree procedures(const techdata::BasesGamme &bases)
{
    const bench::Chrono chrono;
    const techdata::Gamme g = techdata::Charge_Gamme(bases.plan, QStringLiteral("ART1"), QStringLiteral("00"));
    if (g.size() != Operations || !techdata::Enregistre_Gamme(bases, QStringLiteral("ART1"), QStringLiteral("00"), g))
        std::exit(1);
    return chrono.ecoule();
}

// The same load and save on raw SQLite, its statements prepared once.
class Brut {
public:
    explicit Brut(const QString &path) : m_c(path)
    {
        m_select = m_c.prepare("SELECT TGAM_NumOpe, TGAM_CodSec, TGAM_LibOpe, TGAM_TmpPrep, TGAM_TmpPie, TGAM_Note, "
                               "TGAM_DureeCycle, TGAM_JoursCycle, TGAM_CodFourn FROM TGAM WHERE TGAM_CodArt = ? AND "
                               "TGAM_VarGam = ? ORDER BY TGAM_NumOpe");
        m_remove = m_c.prepare("DELETE FROM TGAM WHERE TGAM_CodArt = ? AND TGAM_VarGam = ?");
        m_insert = m_c.prepare("INSERT INTO TGAM (TGAM_CodArt, TGAM_VarGam, TGAM_NumOpe, TGAM_CodSec, TGAM_LibOpe, "
                               "TGAM_TmpPrep, TGAM_TmpPie, TGAM_Note, TGAM_DureeCycle, TGAM_JoursCycle, TGAM_CodFourn) "
                               "VALUES ('ART1', '00', ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    }

    bench::Duree round()
    {
        const bench::Chrono chrono;
        QList<Row> rows;
        sqlite3_bind_text(m_select, 1, "ART1", -1, SQLITE_STATIC);
        sqlite3_bind_text(m_select, 2, "00", -1, SQLITE_STATIC);
        while (sqlite3_step(m_select) == SQLITE_ROW)
            rows.append({sqlite3_column_int(m_select, 0), (const char *)sqlite3_column_text(m_select, 1),
                         (const char *)sqlite3_column_text(m_select, 2), (const char *)sqlite3_column_text(m_select, 5),
                         (const char *)sqlite3_column_text(m_select, 7), (const char *)sqlite3_column_text(m_select, 8),
                         sqlite3_column_double(m_select, 3), sqlite3_column_double(m_select, 4)});
        sqlite3_reset(m_select);
        m_c.run(m_c.begin, "begin");
        sqlite3_bind_text(m_remove, 1, "ART1", -1, SQLITE_STATIC);
        sqlite3_bind_text(m_remove, 2, "00", -1, SQLITE_STATIC);
        m_c.run(m_remove, "delete");
        for (const Row &row : rows) {
            sqlite3_bind_int(m_insert, 1, row.num);
            sqlite3_bind_text(m_insert, 2, row.sec.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(m_insert, 3, row.lib.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_double(m_insert, 4, row.prep);
            sqlite3_bind_double(m_insert, 5, row.pie);
            sqlite3_bind_text(m_insert, 6, row.note.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_null(m_insert, 7);
            sqlite3_bind_text(m_insert, 8, row.jours.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(m_insert, 9, row.fourn.constData(), -1, SQLITE_STATIC);
            m_c.run(m_insert, "insert");
        }
        m_c.run(m_c.commit, "commit");
        if (rows.size() != Operations)
            std::exit(1);
        return chrono.ecoule();
    }

    sqlite3 *db() const { return m_c.db; }

private:
    struct Row {
        int num;
        QByteArray sec, lib, note, jours, fourn;
        double prep, pie;
    };
    bench::RawConnection m_c;
    sqlite3_stmt *m_select = nullptr, *m_remove = nullptr, *m_insert = nullptr;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 31;
    if (runs <= 0)
        return 1;
    QTemporaryDir dir;
    const demo::Family family = demo::createFamily(dir.path());
    techdata::BasesGamme bases{db::Database::open(family.planPath), db::Database::open(family.stockPath),
                               db::Database::open(family.achatPath)};
    for (int s = 0; s < 8; ++s)
        bases.plan.execute(QStringLiteral("INSERT INTO TSEC (TSEC_CodSec, TSEC_LibSec) VALUES (?, ?)"),
                           {QStringLiteral("S%1").arg(s), QStringLiteral("Section %1").arg(s)});
    bases.stock.execute(QStringLiteral("INSERT INTO TARTI (TARTI_CODART, TARTI_LIBART) VALUES ('ART1', 'Arbre')"));
    if (!techdata::Enregistre_Gamme(bases, QStringLiteral("ART1"), QStringLiteral("00"), routing()))
        return 1;

    Brut brut(family.planPath);
    // Warm both once, then time them in turn. The save writes the plan file alone: its
    // syncs and the raw connection's are switched.
    procedures(bases);
    brut.round();
    const bench::Passes p = bench::passes(
        runs,
        [&](bool durables) {
            bench::syncs(bases.plan, durables);
            bench::syncs(brut.db(), durables);
        },
        [&] { return procedures(bases); }, [&] { return brut.round(); });
    bench::tient("routing_load_save", p, 3);
    return 0;
}
