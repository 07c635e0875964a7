// The save of an order's component lines: 200 changed lines, each with an issue and a
// change of reservation, booked and written as one unit of work, against raw prepared
// SQLite doing the same reads and the same stock and line writes in one transaction.
// Usage: bench_materials_save [runs]   (default 9)

#include "app/stock_run.h"
#include "bench/famille.h"
#include "chrono.h"
#include "rawsqlite.h"
#include "tests/support/basesof.h"

#include "orders/enregistre_matiere.h"
#include "shell/etat.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// One article per line, so no two lines of a save touch the same stock row.
constexpr int Lignes = 200;
const QString NumOF = QStringLiteral("000001");

QString composant(int i) { return QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')); }

void creeFamille(const QString &plan, const QString &stockPath)
{
    const auto [p, s] = bench::Cree_Fichiers(plan, stockPath);
    QList<db::Values> articles, lignes;
    for (int i = 0; i < Lignes; ++i) {
        articles.append({composant(i), QStringLiteral("A"), false, 1e6, 1e5, db::Value::currency(1.5), 0.0, 0.0});
        lignes.append({NumOF, composant(i), QString::number(10 * (i % 7)), 100.0, 1e5, 0.0, 0.0});
    }
    s.insertRows(QStringLiteral("TARTI"),
                 {"TARTI_CODART", "TARTI_TYPE", "TARTI_stkneg", "TARTI_QTEDISP", "TARTI_QTERES", "TARTI_PMP",
                  "TARTI_STKTAMP", "TARTI_CoefFRG"},
                 articles);
    p.insertRows(QStringLiteral("TOFA_MAT"),
                 {"TOFA_MAT_NUMOF", "TOFA_MAT_CODART", "TOFA_MAT_POSTE", "TOFA_MAT_QTE", "TOFA_MAT_QTERES",
                  "TOFA_MAT_QTEOUT", "TOFA_MAT_QTECONS"},
                 lignes);
}

// Every line one more issued and consumed, one less reserved.
QList<orders::Ligne_Matiere> changees()
{
    // The lines are read again on each call, because both sides save into the same files and each
    // must start from what the last save left. The quantity issued goes 0, 1, 2 over the two
    // warm-up saves and the reservation 100000, 99999, 99998, so the first measured save writes 3
    // and 99997. Lines kept from an earlier call would show no difference from the stored ones,
    // and there would be no stock to book.
    QList<orders::Ligne_Matiere> lignes = orders::Lignes_Matiere_OF(shell::Bases.Base_Plan, NumOF);
    for (orders::Ligne_Matiere &l : lignes) {
        l.qteOut += 1;
        l.qteCons += 1;
        l.qteRes -= 1;
    }
    return lignes;
}

bench::Duree ours(const orders::Ordre_Affiche &ordre)
{
    // Reading and changing the lines stays outside the clock, as it does for the raw side, where
    // they are built as the argument of save.
    const QList<orders::Ligne_Matiere> lignes = changees();
    const bench::Chrono t;
    const orders::Enregistrement r = orders::Enregistre_Lignes_Matiere(fixture::Bases_OF_Run(), ordre, lignes);
    const bench::Duree d = t.ecoule();
    // A save that was refused ends the program rather than count as a time.
    if (!r.fait)
        std::exit(1);
    return d;
}

// The same work by hand: per line, the stored line and the article read, the article's
// free quantity and a movement written for the issue, the article's quantities for the
// reservation, and the line.
struct Raw : bench::RawConnection {
    // Prepared once in the constructor and bound anew for each line, so the raw time holds no SQL
    // parsing.
    sqlite3_stmt *ligne, *article, *sortie, *mouvement, *reservation, *ecritLigne;

    Raw(const QString &plan, const QString &stockPath) : RawConnection(plan)
    {
        // The attachment has to come first: SQLite looks up table names when it prepares a
        // statement, and TARTI is in the stock file.
        attach(stockPath, QStringLiteral("stock"));
        ligne = prepare("SELECT TOFA_MAT_CODART, TOFA_MAT_POSTE, TOFA_MAT_QTEOUT, TOFA_MAT_QTERES FROM TOFA_MAT WHERE rowid = ?");
        article = prepare("SELECT TARTI_QTEDISP, TARTI_QTERES, TARTI_stkneg, TARTI_PMP, TARTI_CoefFRG, TARTI_STKTAMP "
                          "FROM TARTI WHERE TARTI_CODART = ?");
        sortie = prepare("UPDATE TARTI SET TARTI_QTEDISP = ?, TARTI_STKTAMP = ? WHERE TARTI_CODART = ?");
        mouvement = prepare("INSERT INTO TMVTS (TMVTS_CODART, TMVTS_CODMVT, TMVTS_PU, TMVTS_DATE, TMVTS_QTE, TMVTS_IMP1, "
                            "TMVTS_IMP2, TMVTS_Nature, TMVTS_MAG1, TMVTS_site1) VALUES (?, 'S', ?, ?, ?, ?, ?, '', ?, '')");
        reservation = prepare("UPDATE TARTI SET TARTI_QTEDISP = ?, TARTI_QTERES = ? WHERE TARTI_CODART = ?");
        ecritLigne = prepare("UPDATE TOFA_MAT SET TOFA_MAT_NUMOF = ?, TOFA_MAT_CODART = ?, TOFA_MAT_POSTE = ?, "
                             "TOFA_MAT_QTE = ?, TOFA_MAT_QTERES = ?, TOFA_MAT_QTEOUT = ?, TOFA_MAT_QTECONS = ? WHERE rowid = ?");
    }

    bench::Duree save(const QList<orders::Ligne_Matiere> &lignes)
    {
        const bench::Chrono t;
        // One transaction spans all the lines and both files, as the program's single unit of work
        // does.
        run(begin, "begin");
        const QByteArray date = QDate(2024, 6, 10).toString(Qt::ISODate).toUtf8();
        for (const orders::Ligne_Matiere &l : lignes) {
            // SQLITE_STATIC makes SQLite keep the pointer without copying the text, so these
            // arrays must live until the statements bound to them have run. They last for the
            // whole turn of the loop, and the next turn binds again before it steps. A temporary
            // passed in their place would leave a dangling pointer.
            const QByteArray code = l.codArt.toUtf8(), poste = l.poste.toUtf8();
            // The order and the poste joined, such as 000001-10.
            const QByteArray imp1 = (NumOF + u'-' + l.poste).toUtf8();
            sqlite3_bind_int64(ligne, 1, l.id);
            bench::check(sqlite3_step(ligne), db, "line");
            // The columns are read before the reset, after which the row is no longer there to
            // read.
            const double sorti = sqlite3_column_double(ligne, 2), reserve = sqlite3_column_double(ligne, 3);
            sqlite3_reset(ligne);
            sqlite3_bind_text(article, 1, code.constData(), int(code.size()), SQLITE_STATIC);
            bench::check(sqlite3_step(article), db, "article");
            const double libre = sqlite3_column_double(article, 0), res = sqlite3_column_double(article, 1);
            const double pmp = sqlite3_column_double(article, 3);
            sqlite3_reset(article);
            // What is booked is the difference from the stored line, not the line's total: with
            // the lines from changees, q is 1 and r is -1.
            const double q = l.qteOut - sorti, r = l.qteRes - reserve;
            sqlite3_bind_double(sortie, 1, libre - q);
            sqlite3_bind_double(sortie, 2, 0);
            sqlite3_bind_text(sortie, 3, code.constData(), int(code.size()), SQLITE_STATIC);
            run(sortie, "issue");
            sqlite3_bind_text(mouvement, 1, code.constData(), int(code.size()), SQLITE_STATIC);
            sqlite3_bind_double(mouvement, 2, pmp);
            sqlite3_bind_text(mouvement, 3, date.constData(), int(date.size()), SQLITE_STATIC);
            sqlite3_bind_double(mouvement, 4, q);
            sqlite3_bind_text(mouvement, 5, imp1.constData(), int(imp1.size()), SQLITE_STATIC);
            sqlite3_bind_text(mouvement, 6, "AFF", 3, SQLITE_STATIC);
            sqlite3_bind_text(mouvement, 7, "      ", 6, SQLITE_STATIC);
            run(mouvement, "movement");
            // This update writes the free quantity a second time, starting from the value read
            // before the issue, so q has to be taken off again or the issue would be undone. On
            // the first save of an article, 1000000 free becomes 999999 with the issue and 1000000
            // again once 1 is released, while the reserved quantity goes from 100000 to 99999.
            sqlite3_bind_double(reservation, 1, libre - q - r);
            sqlite3_bind_double(reservation, 2, res + r);
            sqlite3_bind_text(reservation, 3, code.constData(), int(code.size()), SQLITE_STATIC);
            run(reservation, "reservation");
            const QByteArray numOF = NumOF.toUtf8();
            // All seven columns are written, those that did not change included.
            sqlite3_bind_text(ecritLigne, 1, numOF.constData(), int(numOF.size()), SQLITE_STATIC);
            sqlite3_bind_text(ecritLigne, 2, code.constData(), int(code.size()), SQLITE_STATIC);
            sqlite3_bind_text(ecritLigne, 3, poste.constData(), int(poste.size()), SQLITE_STATIC);
            sqlite3_bind_double(ecritLigne, 4, l.qte);
            sqlite3_bind_double(ecritLigne, 5, l.qteRes);
            sqlite3_bind_double(ecritLigne, 6, l.qteOut);
            sqlite3_bind_double(ecritLigne, 7, l.qteCons);
            sqlite3_bind_int64(ecritLigne, 8, l.id);
            run(ecritLigne, "line write");
        }
        run(commit, "commit");
        return t.ecoule();
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
    if (runs <= 0)
        return 1;
    const bench::Famille famille;
    creeFamille(famille.planPath, famille.stockPath);

    if (!famille.ouvre())
        return 1;
    const orders::Ordre_Affiche ordre{NumOF, QDate(2024, 6, 10), QStringLiteral("AFF"), QString()};

    // A second connection on the files the program already has open. The sides take turns, each
    // with its transaction committed before the other starts, so neither waits on the other's
    // lock. The tables must exist by now, since the constructor prepares its statements on them.
    Raw raw(famille.planPath, famille.stockPath);
    ours(ordre); // warm-up: statements prepared, pages cached
    // The warm-up covers both sides, so neither is measured on its first run.
    raw.save(changees());
    std::printf("# %d lines per save, medians of %d\n", Lignes, runs);
    // The raw side's changees() is evaluated before save is entered, and so before its clock
    // starts.
    bench::compare("materials_save", runs, shell::Bases.Base_Plan, raw.db, [&] { return ours(ordre); },
                   [&] { return raw.save(changees()); }, 3);
    app::Ferme_Stock();
    shell::Bases = {};
    return 0;
}
