// Loading and saving a 200-operation routing through the routing procedures (with their
// checks and their one transaction) against raw SQLite statements that read the same rows
// and write them back in one transaction.
// Usage: bench_routing [rounds]   (default 50)

#include "demo/familybuilder.h"
#include "techdata/gamme.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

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

double procedures(const techdata::BasesGamme &bases, int rounds)
{
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < rounds; ++r) {
        const techdata::Gamme g = techdata::Charge_Gamme(bases.plan, QStringLiteral("ART1"), QStringLiteral("00"));
        if (g.size() != Operations || !techdata::Enregistre_Gamme(bases, QStringLiteral("ART1"), QStringLiteral("00"), g))
            std::exit(1);
    }
    return double(timer.nsecsElapsed());
}

double raw(sqlite3 *db, int rounds)
{
    sqlite3_stmt *select = nullptr, *remove = nullptr, *insert = nullptr;
    check(sqlite3_prepare_v2(db,
                             "SELECT TGAM_NumOpe, TGAM_CodSec, TGAM_LibOpe, TGAM_TmpPrep, TGAM_TmpPie, TGAM_Note, "
                             "TGAM_DureeCycle, TGAM_JoursCycle, TGAM_CodFourn FROM TGAM WHERE TGAM_CodArt = ? AND "
                             "TGAM_VarGam = ? ORDER BY TGAM_NumOpe",
                             -1, &select, nullptr),
          db, "prepare select");
    check(sqlite3_prepare_v2(db, "DELETE FROM TGAM WHERE TGAM_CodArt = ? AND TGAM_VarGam = ?", -1, &remove, nullptr),
          db, "prepare delete");
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO TGAM (TGAM_CodArt, TGAM_VarGam, TGAM_NumOpe, TGAM_CodSec, TGAM_LibOpe, "
                             "TGAM_TmpPrep, TGAM_TmpPie, TGAM_Note, TGAM_DureeCycle, TGAM_JoursCycle, TGAM_CodFourn) "
                             "VALUES ('ART1', '00', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                             -1, &insert, nullptr),
          db, "prepare insert");
    struct Row {
        int num;
        QByteArray sec, lib, note, jours, fourn;
        double prep, pie;
    };
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < rounds; ++r) {
        QList<Row> rows;
        sqlite3_bind_text(select, 1, "ART1", -1, SQLITE_STATIC);
        sqlite3_bind_text(select, 2, "00", -1, SQLITE_STATIC);
        while (sqlite3_step(select) == SQLITE_ROW)
            rows.append({sqlite3_column_int(select, 0), (const char *)sqlite3_column_text(select, 1),
                         (const char *)sqlite3_column_text(select, 2), (const char *)sqlite3_column_text(select, 5),
                         (const char *)sqlite3_column_text(select, 7), (const char *)sqlite3_column_text(select, 8),
                         sqlite3_column_double(select, 3), sqlite3_column_double(select, 4)});
        sqlite3_reset(select);
        check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db, "begin");
        sqlite3_bind_text(remove, 1, "ART1", -1, SQLITE_STATIC);
        sqlite3_bind_text(remove, 2, "00", -1, SQLITE_STATIC);
        check(sqlite3_step(remove), db, "delete");
        sqlite3_reset(remove);
        for (const Row &row : rows) {
            sqlite3_bind_int(insert, 1, row.num);
            sqlite3_bind_text(insert, 2, row.sec.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, row.lib.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_double(insert, 4, row.prep);
            sqlite3_bind_double(insert, 5, row.pie);
            sqlite3_bind_text(insert, 6, row.note.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_null(insert, 7);
            sqlite3_bind_text(insert, 8, row.jours.constData(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 9, row.fourn.constData(), -1, SQLITE_STATIC);
            check(sqlite3_step(insert), db, "insert");
            sqlite3_reset(insert);
        }
        check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
        if (rows.size() != Operations)
            std::exit(1);
    }
    sqlite3_finalize(select);
    sqlite3_finalize(remove);
    sqlite3_finalize(insert);
    return double(timer.nsecsElapsed());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 50;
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

    sqlite3 *db = bench::openRaw(family.planPath);
    // Warm both once, then time them in turn.
    procedures(bases, 1);
    raw(db, 1);
    const double ours = procedures(bases, rounds);
    const double theirs = raw(db, rounds);
    sqlite3_close(db);
    std::printf("RATIO routing_load_save %.2f target<=3\n", ours / theirs);
    return 0;
}
