// Genere_Calendrier over ten years against raw prepared SQLite statements inserting the
// same rows, both in one durable transaction (the procedure writes a period all or
// nothing). Each side runs on an emptied calendar several times, in turn, first as the
// program writes its file, then with the syncs off on both sides, held in processor time
// (see chrono.h); the median run counts.
// Usage: bench_calendar [runs]   (default 21)

#include "platform/prompts.h"
#include "shell/schema_plan.h"
#include "techdata/calendrier.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/chrono.h"
#include "bench/rawsqlite.h"

#include <cstdio>
#include <cstdlib>

namespace {

const QDate Aujourdhui(2026, 6, 15);

using bench::check;

struct Ligne {
    QByteArray date, lib;
    double taux;
};

bench::Duree genere(const db::Database &base, const QDate &fin, int &lignes)
{
    base.execute(QStringLiteral("DELETE FROM TCAL"));
    const bench::Chrono chrono;
    lignes = techdata::Genere_Calendrier(base, fin, Aujourdhui);
    return chrono.ecoule();
}

// The insert, the transaction's begin and its commit are prepared once, before the clock,
// as the program's connection keeps its statements.
bench::Duree brut(bench::RawConnection &raw, sqlite3_stmt *insert, const QList<Ligne> &lignes)
{
    check(sqlite3_exec(raw.db, "DELETE FROM TCAL", nullptr, nullptr, nullptr), raw.db, "delete");
    const bench::Chrono chrono;
    raw.run(raw.begin, "begin");
    for (const Ligne &l : lignes) {
        sqlite3_bind_text(insert, 1, l.date.constData(), int(l.date.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, l.lib.constData(), int(l.lib.size()), SQLITE_STATIC);
        sqlite3_bind_double(insert, 3, l.taux);
        check(sqlite3_step(insert), raw.db, "insert");
        sqlite3_reset(insert);
    }
    raw.run(raw.commit, "commit");
    return chrono.ecoule();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 21;
    if (runs <= 0)
        return 1;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plan.db"));
    db::Database base = db::Database::create(path);
    for (const db::TableDef &t : schema::planTables())
        if (t.name == QLatin1String("TPAR") || t.name == QLatin1String("TCAL"))
            base.createTable(t);
    base.execute(QStringLiteral("INSERT INTO TPAR (TPAR_TxActiv_DIM, TPAR_TxActiv_LUN, TPAR_TxActiv_MAR, TPAR_TxActiv_MER, "
                                "TPAR_TxActiv_JEU, TPAR_TxActiv_VEN, TPAR_TxActiv_SAM) VALUES (0, 1, 1, 1, 1, 0.75, 0)"));

    // Ten years from the first day of an empty calendar.
    const QDate debut = techdata::Debut_Extension(base, Aujourdhui);
    const QDate fin = debut.addYears(10).addDays(-1);
    QList<Ligne> lignes;
    for (const techdata::JourCalendrier &j : techdata::Jours_Periode(debut, fin, techdata::Lire_Taux_Jours(base)))
        lignes.append({j.date.toString(Qt::ISODate).toUtf8(), j.libelle.toUtf8(), j.taux});

    bench::RawConnection raw(path);
    sqlite3_stmt *insert = raw.prepare("INSERT INTO TCAL (TCAL_DATE, TCAL_LIB, TCAL_TxACTIV) VALUES (?, ?, ?)");

    int ecrites = 0;
    bench::compare(
        "genere_calendrier", runs, base, raw.db, [&] { return genere(base, fin, ecrites); },
        [&] { return brut(raw, insert, lignes); }, 2);
    if (ecrites != lignes.size()) {
        std::fprintf(stderr, "Genere_Calendrier wrote %d rows, expected %lld\n", ecrites, qlonglong(lignes.size()));
        return 1;
    }
    std::printf("# %d rows, %s to %s (medians of %d)\n", ecrites, qPrintable(debut.toString(Qt::ISODate)),
                qPrintable(fin.toString(Qt::ISODate)), runs);
    return 0;
}
