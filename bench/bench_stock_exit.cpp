// The stock exit against raw prepared SQLite statements doing the same row reads and
// writes in one transaction: an issue of 3 over 3 lots with places (the lot choice
// answered in code), and the return of those 3 to their 3 lot groups. Each side works on
// its own copy of the stock file, so that neither empties the other's page cache; the
// calls run in rounds, each side in turn, and the best round of each side counts, so that
// a busy machine does not weigh on one side only.
// Usage: bench_stock_exit [N]   (default 300 issues and as many returns)

#include "app/stock_run.h"
#include "demo/familybuilder.h"
#include "platform/scriptedprompts.h"
#include "shell/demarrage.h"
#include "shell/etat.h"
#include "stock/choix_lots.h"
#include "stock/sortie.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bench/chrono.h"
#include "bench/rawsqlite.h"

#include <cstdio>
#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// This is both the number of lots and the quantity of each issue, because one unit is taken from
// each lot.
constexpr int Lots_Article = 3;
// Each issue of one unit per lot is followed by its return, so a lot moves between 100000 and
// 99999 and never reaches zero.
constexpr double Stock_Lot = 100000;

// One unit from each line.
class UnParLigne : public stock::ChoixLots {
public:
    // The lines are counted from 1 and a state of -1 marks the end. The requested quantity is
    // ignored: one unit on each of three lines makes up the issue of 3, so another quantity would
    // need another choice.
    void choisir(stock::Tab_Lots &lots, const stock::Sortie_A_Repartir &) override
    {
        for (int i = 1; lots.Lot_Etat[i] != -1; ++i)
            lots.Lot_Qte[i] = 1;
    }
};

using bench::check;

// An article by lots with its lots, places and the entries that made them.
void article(const db::Database &base, const QString &code)
{
    // The available quantity is 3 * 100000 = 300000, the sum of the lots inserted below. The code
    // also serves as the label, which is why it is passed twice.
    base.execute(QStringLiteral("INSERT INTO TARTI (TARTI_CODART, TARTI_LIBART, TARTI_TYPE, TARTI_QTEDISP, TARTI_QTERES, "
                                "TARTI_PMP, TARTI_CoefFRG, TARTI_STKTAMP, TARTI_GESTLOTS, TARTI_stkneg, TARTI_Site) "
                                "VALUES (?, ?, 'A', ?, 0, 2.5, 10, 0, 1, 1, 'S1')"),
                 {code, code, Lots_Article * Stock_Lot});
    for (int lot = 1; lot <= Lots_Article; ++lot) {
        base.execute(QStringLiteral("INSERT INTO TARTIS (TARTIS_CODART, TARTIS_LOT, TARTIS_QTE) VALUES (?, ?, ?)"),
                     {code, lot, Stock_Lot});
        // Each lot has its own place, whose post is the lot number as text. Raw::line relies on
        // this when it looks up the place of lot 2 at post 2.
        base.execute(QStringLiteral("INSERT INTO TARTI_LOC (TARTI_LOC_Codart, TARTI_LOC_Site, TARTI_LOC_Allee, "
                                    "TARTI_LOC_Poste, TARTI_LOC_lot, TARTI_LOC_QTE) VALUES (?, 'S1', 'A', ?, ?, ?)"),
                     {code, QString::number(lot), lot, Stock_Lot});
        // The entry gives each lot an origin for the raw origin query to find. Its references BL
        // and F differ from those of the timed issues, so the searches by order reference don't
        // pick it up.
        base.execute(QStringLiteral("INSERT INTO TMVTS (TMVTS_CODART, TMVTS_CODMVT, TMVTS_QTE, TMVTS_PU, TMVTS_DATE, "
                                    "TMVTS_IMP1, TMVTS_IMP2, TMVTS_LOT) VALUES (?, 'E', ?, 2.5, '2024-01-02', 'BL', 'F', ?)"),
                     {code, Stock_Lot, lot});
    }
}

// A record of its own per call, as the program makes it.
stock::Bloc_Stock bloc(double qte, int i)
{
    // The sign of qte decides the direction: positive for an issue, negative for a return. Passing
    // the same i again gives the same reference, for example OF000012, which ties a return to its
    // issue.
    stock::Bloc_Stock p(app::Stock_Run());
    p.CodArt = QStringLiteral("P");
    p.Qte = qte;
    p.DateMvt = QDate(2024, 6, 10);
    p.IMP1 = QStringLiteral("OF%1").arg(i, 6, 10, QLatin1Char('0'));
    p.IMP2 = QStringLiteral("AFF");
    p.Site = QStringLiteral("S1");
    return p;
}

// ---- the same rows, raw

struct Raw : bench::RawConnection {
    sqlite3_stmt *article, *lotExists, *places, *origin, *updateArticle, *insertMvt, *lot, *updateLot,
        *place, *updatePlace, *emptyLots, *lastPrice, *issues;

    explicit Raw(const QString &path) : RawConnection(path)
    {
        // Unlike the place queries, this one doesn't select the rowid, so column 0 is the table's
        // first declared column.
        article = prepare("SELECT * FROM TARTI WHERE TARTI_CODART = ?");
        lotExists = prepare("SELECT * FROM TARTIS WHERE TARTIS_CODART = ? AND TARTIS_LOT >= 0 ORDER BY TARTIS_LOT LIMIT 1");
        places = prepare("SELECT rowid, * FROM TARTI_LOC WHERE TARTI_LOC_CODART = ? ORDER BY TARTI_LOC_Site");
        origin = prepare("SELECT TMVTS_IMP1, TMVTS_IMP2, TMVTS_DATE FROM TMVTS WHERE TMVTS_CODART = ? AND TMVTS_LOT = ? "
                         "AND TMVTS_CODMVT = 'E' AND TMVTS_QTE >= 0 LIMIT 1");
        updateArticle = prepare("UPDATE TARTI SET TARTI_QTEDISP = ?, TARTI_STKTAMP = ? WHERE TARTI_CODART = ?");
        // The price is a constant here: 2.5 on the article plus its 10 percent gives 2.75. Returns
        // use this statement too, so they are also written as S movements, with a negative
        // quantity. The five placeholders are code, quantity, first reference, lot and place text.
        insertMvt = prepare("INSERT INTO TMVTS (TMVTS_CODART, TMVTS_CODMVT, TMVTS_PU, TMVTS_DATE, TMVTS_QTE, TMVTS_IMP1, "
                            "TMVTS_IMP2, TMVTS_LOT, TMVTS_Nature, TMVTS_site1, TMVTS_MAG1, TMVTS_Site2, TMVTS_MAG2) "
                            "VALUES (?, 'S', 2.75, '2024-06-10', ?, ?, 'AFF', ?, '', 'S1', ?, '', '')");
        lot = prepare("SELECT TARTIS_QTE FROM TARTIS WHERE TARTIS_CODART = ? AND TARTIS_LOT = ?");
        updateLot = prepare("UPDATE TARTIS SET TARTIS_QTE = ? WHERE TARTIS_CODART = ? AND TARTIS_LOT = ?");
        // All parts of the place are matched so that one row comes back, and its rowid lets
        // updatePlace write without repeating the search.
        place = prepare("SELECT rowid, TARTI_LOC_QTE FROM TARTI_LOC WHERE TARTI_LOC_CODART = ? AND TARTI_LOC_Site = 'S1' "
                        "AND TARTI_LOC_Allee = 'A' AND TARTI_LOC_Poste = ? AND TARTI_LOC_lot = ?");
        updatePlace = prepare("UPDATE TARTI_LOC SET TARTI_LOC_QTE = ? WHERE rowid = ?");
        emptyLots = prepare("SELECT TARTIS_LOT FROM TARTIS WHERE TARTIS_CODART = ? AND TARTIS_QTE = 0");
        // The order line's movements through the references' index, as the program reads
        // them: the article's own index would run through all its movements.
        lastPrice = prepare("SELECT TMVTS_PU FROM TMVTS WHERE +TMVTS_CODART = ? AND TMVTS_IMP1 = ? AND TMVTS_IMP2 = 'AFF' "
                            "AND +TMVTS_CODMVT = 'S' AND TMVTS_QTE > 0 ORDER BY TMVTS_DATE DESC, rowid DESC LIMIT 1");
        // The unary plus keeps SQLite from using an index on that column, as in the query above.
        // Straight after an issue, one reference yields three rows, for lots 3, 2 and 1; giveBack
        // walks the lots in that same order.
        issues = prepare("SELECT TMVTS_LOT, TMVTS_QTE, TMVTS_PU, TMVTS_site1, TMVTS_MAG1 FROM TMVTS WHERE +TMVTS_CODART = ? "
                         "AND +TMVTS_CODMVT = 'S' AND TMVTS_IMP1 = ? ORDER BY TMVTS_LOT DESC, TMVTS_DATE DESC, rowid DESC");
    }

    // The code is held as a member so that its bytes live as long as the object. The bindings
    // below use SQLITE_STATIC and would otherwise point to freed memory.
    const QByteArray code = QByteArrayLiteral("R");

    // Returns one quantity of the article. The value is copied out before the reset, because the
    // reset ends access to the row, and without it the next binding would be refused.
    double readArticle()
    {
        sqlite3_bind_text(article, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        check(sqlite3_step(article), db, "article");
        const double libre = sqlite3_column_double(article, 5);
        sqlite3_reset(article);
        return libre;
    }
    // Writes a finished value, not a difference, so the caller must have read the article in the
    // same transaction.
    void writeArticle(double libre)
    {
        sqlite3_bind_double(updateArticle, 1, libre);
        sqlite3_bind_double(updateArticle, 2, 0);
        sqlite3_bind_text(updateArticle, 3, code.constData(), int(code.size()), SQLITE_STATIC);
        run(updateArticle, "update article");
    }
    // Movement, lot and place of one line or group.
    void line(int lotNo, double qte, const QByteArray &imp1)
    {
        // The same steps serve both directions: the caller passes 1 for an issue and -1 for a
        // return, and the movement takes that sign as it is.
        sqlite3_bind_text(insertMvt, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        sqlite3_bind_double(insertMvt, 2, qte);
        sqlite3_bind_text(insertMvt, 3, imp1.constData(), int(imp1.size()), SQLITE_STATIC);
        sqlite3_bind_int(insertMvt, 4, lotNo);
        // Aisle and post are each followed by two blanks, so lot 1 gives six characters: A, two
        // blanks, 1, two blanks.
        const QByteArray mag = QByteArrayLiteral("A  ") + QByteArray::number(lotNo) + QByteArrayLiteral("  ");
        // The text is a local, so SQLite is told to take its own copy; the binding then doesn't
        // refer to a buffer that is gone once this method returns.
        sqlite3_bind_text(insertMvt, 5, mag.constData(), int(mag.size()), SQLITE_TRANSIENT);
        run(insertMvt, "movement");
        sqlite3_bind_text(lot, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        sqlite3_bind_int(lot, 2, lotNo);
        check(sqlite3_step(lot), db, "lot");
        const double q = sqlite3_column_double(lot, 0);
        sqlite3_reset(lot);
        // Subtracting a signed quantity covers both cases: 100000 - 1 = 99999 for the issue, then
        // 99999 - (-1) = 100000 for the return.
        sqlite3_bind_double(updateLot, 1, q - qte);
        sqlite3_bind_text(updateLot, 2, code.constData(), int(code.size()), SQLITE_STATIC);
        sqlite3_bind_int(updateLot, 3, lotNo);
        run(updateLot, "update lot");
        const QByteArray poste = QByteArray::number(lotNo);
        sqlite3_bind_text(place, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        sqlite3_bind_text(place, 2, poste.constData(), int(poste.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(place, 3, lotNo);
        check(sqlite3_step(place), db, "place");
        const qint64 rowid = sqlite3_column_int64(place, 0);
        const double pq = sqlite3_column_double(place, 1);
        sqlite3_reset(place);
        sqlite3_bind_double(updatePlace, 1, pq - qte);
        sqlite3_bind_int64(updatePlace, 2, rowid);
        run(updatePlace, "update place");
    }

    void issue(const QByteArray &imp1)
    {
        // Everything from here to the commit is one transaction, so an issue costs one commit
        // however many rows it writes.
        run(begin, "begin");
        const double libre = readArticle();
        sqlite3_bind_text(lotExists, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        // The answers to this query and the next ones aren't used; they are run for the cost of
        // the reads.
        run(lotExists, "lot exists");
        sqlite3_bind_text(places, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        run(places, "places");
        for (int l = 1; l <= Lots_Article; ++l) {
            sqlite3_bind_text(origin, 1, code.constData(), int(code.size()), SQLITE_STATIC);
            sqlite3_bind_int(origin, 2, l);
            run(origin, "origin");
        }
        // The article is read a second time and the result dropped. The value from the first read
        // still holds, since nothing has been written in between.
        readArticle();
        // One unit per lot leaves the article in one write: 300000 - 3 = 299997.
        writeArticle(libre - Lots_Article);
        for (int l = 1; l <= Lots_Article; ++l)
            line(l, 1, imp1);
        // This comes after the lot updates, so that it would see a lot brought down to zero by
        // this very issue.
        sqlite3_bind_text(emptyLots, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        run(emptyLots, "empty lots");
        run(commit, "commit");
    }
    void giveBack(const QByteArray &imp1)
    {
        // Expects issue to have been committed with the same reference. The groups to give back
        // aren't taken from the query: the loop below assumes one unit for each of the three lots.
        run(begin, "begin");
        const double libre = readArticle();
        sqlite3_bind_text(lastPrice, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        sqlite3_bind_text(lastPrice, 2, imp1.constData(), int(imp1.size()), SQLITE_STATIC);
        run(lastPrice, "last price");
        sqlite3_bind_text(issues, 1, code.constData(), int(code.size()), SQLITE_STATIC);
        sqlite3_bind_text(issues, 2, imp1.constData(), int(imp1.size()), SQLITE_STATIC);
        run(issues, "issues");
        writeArticle(libre + Lots_Article);
        // Lots go from 3 down to 1, following the descending order of the issues query.
        for (int l = Lots_Article; l >= 1; --l)
            line(l, -1, imp1);
        run(commit, "commit");
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 300;
    // Zero, negative and non-numeric arguments all end here, since atoi gives 0 for text without a
    // number.
    if (n <= 0)
        return 1;
    QTemporaryDir dir;
    const demo::Family f = demo::createFamily(dir.path());
    // Prompts are answered by a script, so no dialog can hold up the run. The pointer is kept so
    // that a failed call can print the texts that were shown.
    auto prompts = std::make_shared<ui::ScriptedPrompts>();
    ui::setPrompts(prompts);
    {
        // The block ends this handle's life before the file is copied and before the program opens
        // it.
        const db::Database base = db::Database::open(f.stockPath);
        base.execute(QStringLiteral("UPDATE TPARA SET TPARA_NBRDEC = 3, TPARA_GestLots = 1, TPARA_MultiEmpl = 1"));
        base.execute(QStringLiteral("INSERT INTO TSITE (TSITE_Code, TSITE_LIBELLE) VALUES ('S1', 'Usine')"));
        // Both articles are put in the file before it is copied, so the two copies start out with
        // the same content. The program then works on P in the original and the raw side on R in
        // the copy.
        article(base, QStringLiteral("P"));
        article(base, QStringLiteral("R"));
    }
    const QString rawPath = dir.filePath(QStringLiteral("raw.db"));
    QFile::copy(f.stockPath, rawPath);
    const QFileInfo stockFile(f.stockPath);
    // absolutePath gives no closing slash for an ordinary folder, so one is added here.
    shell::Chemins.Chemin_Stock = stockFile.absolutePath() + u'/';
    shell::Chemins.Fichier_Stock = stockFile.fileName();
    if (!app::Ouvre_Stock()) {
        std::fprintf(stderr, "the stock did not open\n");
        return 1;
    }
    // The lot choice must be in place before the first ST_OUTO, as the issues rely on it to pick
    // their lots.
    stock::Installer_Choix_Lots(std::make_shared<UnParLigne>());

    Raw raw(rawPath);
    // Rounds of issues and returns, each side in turn; the best round of each side counts.
    constexpr int Rounds = 5;
    // At least one call per round: 300 gives 60, while 3 would give 0 and is raised to 1, making
    // five calls in all.
    const int perRound = std::max(1, n / Rounds);
    // The best round per call of each side: exit, raw exit, return, raw return; the
    // orders' references from `first` on.
    const auto rounds = [&](int first) {
        constexpr bench::Duree Never{1e18, 1e18};
        std::array<bench::Duree, 4> best{Never, Never, Never, Never};
        bench::Chrono timer;
        // i0 moves on by perRound, so with 60 per round the references run 0 to 59, then 60 to
        // 119. No reference is used twice on a side, and a return therefore meets only its own
        // issue.
        for (int r = 0, i0 = first; r < Rounds; ++r, i0 += perRound) {
            bench::Duree issues, returns;
            for (int i = i0; i < i0 + perRound; ++i) {
                // The clock restarts before the record is built, so building it counts as part of
                // the call. Issue and return are timed separately and added to their own totals.
                timer.restart();
                stock::Bloc_Stock sortie = bloc(Lots_Article, i);
                const bool issued = stock::ST_OUTO(app::Stock_Run(), sortie);
                issues += timer.ecoule();
                timer.restart();
                // The same i with the opposite quantity gives back what was just issued, so the
                // return must come after the issue.
                stock::Bloc_Stock retour = bloc(-Lots_Article, i);
                const bool returned = stock::ST_OUTO(app::Stock_Run(), retour);
                returns += timer.ecoule();
                // The results are looked at after both times have been taken, which keeps the
                // check out of the measurement.
                if (!issued || !returned) {
                    std::fprintf(stderr, "exit %d failed: %s\n", i, qPrintable(prompts->texts().join(u'\n')));
                    std::exit(1);
                }
            }
            bench::Duree rawIssues, rawReturns;
            for (int i = i0; i < i0 + perRound; ++i) {
                // The reference must have the same form as in bloc. It is built before the clock
                // starts and stays alive through both calls, which bind it without a copy.
                const QByteArray imp1 = QStringLiteral("OF%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
                timer.restart();
                raw.issue(imp1);
                rawIssues += timer.ecoule();
                timer.restart();
                raw.giveBack(imp1);
                rawReturns += timer.ecoule();
            }
            best[0] = bench::meilleure(best[0], issues / perRound);
            best[1] = bench::meilleure(best[1], rawIssues / perRound);
            best[2] = bench::meilleure(best[2], returns / perRound);
            best[3] = bench::meilleure(best[3], rawReturns / perRound);
        }
        return best;
    };
    const std::array<bench::Duree, 4> durable = rounds(0);
    bench::syncs(shell::Bases.Base_Stock, false);
    bench::syncs(raw.db, false);
    // The second pass begins after the last reference of the first, at 300 for the default, so its
    // returns don't find movements from the durable pass.
    const std::array<bench::Duree, 4> sansSync = rounds(perRound * Rounds);
    // The lot choice is taken out and the program shut down before main's locals, the temporary
    // folder among them, are destroyed.
    stock::Installer_Choix_Lots(nullptr);
    shell::Fin_Execution();

    std::printf("# %d issues and returns in %d rounds, then again without syncs, best round per call\n",
                perRound * Rounds, Rounds);
    bench::ratios("stock_exit", durable[0], durable[1], sansSync[0], sansSync[1], 3);
    bench::ratios("stock_return", durable[2], durable[3], sansSync[2], sansSync[3], 3);
    return 0;
}
