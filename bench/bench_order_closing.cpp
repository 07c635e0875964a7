// The closing of one order: 20 component lines, each consumed and issued, and 2 new
// finished lots entered into stock at the cost price (materials and hours), all as one
// unit of work; against raw prepared SQLite doing the same reads (order, articles, hours,
// lines) and the same writes (product and component articles, movements, lines, lots,
// order) in one transaction. Each run is a partial closing of 2 more.
// Usage: bench_order_closing [runs]   (default 9)

#include "app/stock_run.h"
#include "bench/famille.h"
#include "chrono.h"
#include "rawsqlite.h"
#include "tests/support/basesof.h"

#include "orders/cloture_of.h"
#include "platform/scriptedprompts.h"
#include "shell/etat.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Lignes = 20;
const QString NumOF = QStringLiteral("000001");
const QDate Jour(2024, 6, 10);

QString composant(int i) { return QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')); }

void creeFamille(const QString &plan, const QString &stockPath)
{
    const auto [p, s] = bench::Cree_Fichiers(plan, stockPath);
    // The product starts with no stock; the lots of the closings are what fills it.
    QList<db::Values> articles{{QStringLiteral("PROD"), QStringLiteral("F"), false, 0.0, 0.0,
                                db::Value::currency(10), 0.0, 5.0}};
    QList<db::Values> lignes, heures;
    for (int i = 0; i < Lignes; ++i) {
        // A price of 1.5 and a coefficient of 5 make 1.5 × 1.05 = 1.575 per component in the raw
        // cost below, or 31.5 for the 20 lines.
        articles.append({composant(i), QStringLiteral("A"), false, 1e6, 1e5, db::Value::currency(1.5), 0.0, 5.0});
        lignes.append({NumOF, composant(i), QString::number(10 * (i % 7)), 1e5, 1e5, 0.0, 0.0});
    }
    s.insertRows(QStringLiteral("TARTI"),
                 {"TARTI_CODART", "TARTI_TYPE", "TARTI_stkneg", "TARTI_QTEDISP", "TARTI_QTERES", "TARTI_PMP",
                  "TARTI_STKTAMP", "TARTI_CoefFRG"},
                 articles);
    // The ordered quantity is far above the 2 that each closing adds, so the order stays open to
    // further partial closings.
    p.insertRows(QStringLiteral("TOFA"),
                 {"TOFA_NumOF", "TOFA_CodArt", "TOFA_Qte", "TOFA_QteReel", "TOFA_IMPUT", "TOFA_EtatCloture"},
                 {{NumOF, QStringLiteral("PROD"), 1e6, 0.0, QStringLiteral("AFF"), QString()}});
    p.insertRows(QStringLiteral("TOFA_MAT"),
                 {"TOFA_MAT_NUMOF", "TOFA_MAT_CODART", "TOFA_MAT_POSTE", "TOFA_MAT_QTE", "TOFA_MAT_QTERES",
                  "TOFA_MAT_QTEOUT", "TOFA_MAT_QTECONS"},
                 lignes);
    p.insertRows(QStringLiteral("TSEC"), {"TSEC_CodSec", "TSEC_CoutHRevient"}, {{QStringLiteral("S1"), 30.0}});
    // The operation has a rate of its own, so the raw hours query takes 40 and not the section's
    // 30.
    p.insertRows(QStringLiteral("TOPE"), {"TOPE_CodOpe", "TOPE_CoutHRevient"}, {{QStringLiteral("O1"), 40.0}});
    // Hours of this order and of 2,000 others.
    for (int i = 0; i < 2000; ++i)
        heures.append({Jour.addDays(-i), QStringLiteral("O1"),
                       i % 10 == 0 ? NumOF : QStringLiteral("%1").arg(i + 2, 6, 10, QLatin1Char('0')),
                       QStringLiteral("S1"), 1.0});
    // One row in ten is this order's, 200 in all, and the query has to pick them out from the
    // rest. The i + 2 keeps the other numbers clear of 000001. The dates go back one day per row
    // from Jour, so none falls after the closing.
    p.insertRows(QStringLiteral("THEU"), {"THEU_Date", "THEU_CodOpe", "THEU_NumAff", "THEU_CodSec", "THEU_NbrHRea"},
                 heures);
}

// Shared by both sides, so that each closing, ours or raw, gets lot numbers of its own.
int runNo = 0;

orders::Saisie_Cloture saisie()
{
    // The input is built afresh from the stored order for each closing, because the one before it,
    // from either side, has changed the order, its lines and its lots. Both sides call this before
    // their clock starts.
    orders::Saisie_Cloture s;
    s.numOF = NumOF;
    s.lu = orders::Lit_Ordre_Cloture(shell::Bases.Base_Plan, NumOF)->lu();
    s.date = Jour;
    // Must match the lots below: two of 1 each.
    s.q = 2;
    s.type = orders::Type_Cloture::Partielle;
    s.lignes = orders::Lignes_Matiere_OF(shell::Bases.Base_Plan, NumOF);
    // The three lists run parallel to s.lignes; the raw side looks up releves by the line's index.
    for (int i = 0; i < s.lignes.size(); ++i) {
        s.releves << 1.0;
        s.theoriques << 1.0;
        s.verrouillees << false;
    }
    ++runNo;
    // The lots of the earlier runs' closings as the window shows them, then the two typed.
    s.lots = orders::Lots_Finis_OF(shell::Bases.Base_Plan, NumOF);
    // An id of 0 marks a lot not yet stored, and the raw side enters only those into stock. The
    // first closing types A1 and B1, the second A2 and B2, so the list grows by two with every
    // closing.
    s.lots << orders::Lot_Fini{0, QStringLiteral("A%1").arg(runNo), 1, 0, false}
           << orders::Lot_Fini{0, QStringLiteral("B%1").arg(runNo), 1, 0, false};
    return s;
}

bench::Duree ours()
{
    const orders::Saisie_Cloture s = saisie();
    const bench::Chrono t;
    const orders::Resultat_Cloture r = orders::CMD_OKCloture(fixture::Bases_OF_Run(), s);
    const bench::Duree d = t.ecoule();
    // A closing that was refused did less work, so its time must not count.
    if (r.issue != orders::Issue_Cloture::Faite) {
        std::fprintf(stderr, "the closing was not made\n");
        std::exit(1);
    }
    return d;
}

void bindText(sqlite3_stmt *s, int i, const QByteArray &t)
{
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is what lets the callers pass
    // temporaries such as l.codArt.toUtf8().
    sqlite3_bind_text(s, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
}

// The same work by hand.
struct Raw : bench::RawConnection {
    sqlite3_stmt *ordre, *cout, *heures, *article, *majArticle, *mouvement, *ligne, *reservation, *ecritLigne, *lot,
        *majOrdre;

    Raw(const QString &plan, const QString &stockPath) : RawConnection(plan)
    {
        // Attached before the statements are prepared, as those on TARTI need the stock file to be
        // there.
        attach(stockPath, QStringLiteral("stock"));
        ordre = prepare("SELECT TOFA_CodArt, TOFA_IMPUT, TOFA_Qte, TOFA_QteReel, TOFA_Cloture, TOFA_EtatCloture, "
                        "TOFA_PREDSTK FROM TOFA WHERE TOFA_NumOF = ?");
        cout = prepare("SELECT TARTI_PMP, TARTI_CoefFRG, TARTI_DestockManu, TARTI_Allee, TARTI_Poste FROM TARTI "
                       "WHERE TARTI_CODART = ?");
        // The operation's rate counts when it is set and not zero, the section's otherwise. The
        // left joins keep hours whose section or operation is not found, and total() gives 0
        // rather than null when no row matches. Here 200 hours at 40 give 8000.
        heures = prepare("SELECT total(THEU_NbrHRea * iif(ifnull(TOPE_CoutHRevient, 0) <> 0, TOPE_CoutHRevient, "
                         "TSEC_CoutHRevient)) FROM THEU LEFT JOIN TSEC ON TSEC_CodSec = THEU_CodSec LEFT JOIN TOPE "
                         "ON TOPE_CodOpe = THEU_CodOpe WHERE THEU_NumAff = ? AND THEU_Date >= ? AND THEU_Date < ?");
        article = prepare("SELECT TARTI_QTEDISP, TARTI_QTERES, TARTI_stkneg, TARTI_PMP FROM TARTI WHERE TARTI_CODART = ?");
        majArticle = prepare("UPDATE TARTI SET TARTI_QTEDISP = ?, TARTI_PMP = ? WHERE TARTI_CODART = ?");
        mouvement = prepare("INSERT INTO TMVTS (TMVTS_CODART, TMVTS_CODMVT, TMVTS_PU, TMVTS_DATE, TMVTS_QTE, TMVTS_IMP1, "
                            "TMVTS_IMP2, TMVTS_Nature, TMVTS_MAG1, TMVTS_site1) VALUES (?, ?, ?, ?, ?, ?, ?, '', ?, '')");
        ligne = prepare("SELECT TOFA_MAT_CODART, TOFA_MAT_POSTE, TOFA_MAT_QTEOUT, TOFA_MAT_QTERES FROM TOFA_MAT "
                        "WHERE rowid = ?");
        reservation = prepare("UPDATE TARTI SET TARTI_QTEDISP = ?, TARTI_QTERES = ? WHERE TARTI_CODART = ?");
        ecritLigne = prepare("UPDATE TOFA_MAT SET TOFA_MAT_QTERES = ?, TOFA_MAT_QTEOUT = ?, TOFA_MAT_QTECONS = ? "
                             "WHERE rowid = ?");
        lot = prepare("INSERT INTO TOFA_FINI (TOFA_FINI_NUMOF, TOFA_FINI_NUMLOT, TOFA_FINI_QTE) VALUES (?, ?, ?)");
        majOrdre = prepare("UPDATE TOFA SET TOFA_QteReel = ?, TOFA_Cloture = ?, TOFA_EtatCloture = ? WHERE TOFA_NumOF = ?");
    }

    // Reads the article, writes its new free quantity (and cost) and a movement.
    void mouvementArticle(const QByteArray &code, const char *codMvt, double q, const QByteArray &imp1,
                          const QByteArray &imp2, const QByteArray &date)
    {
        // Serves both directions: E for a finished lot coming in, S for a component going out. The
        // article is read on each call, so a second lot of the same product adds to what the first
        // one left: from 0, the two lots of 1 give 1, then 2.
        bindText(article, 1, code);
        bench::check(sqlite3_step(article), db, "article");
        const double libre = sqlite3_column_double(article, 0), pmp = sqlite3_column_double(article, 3);
        sqlite3_reset(article);
        sqlite3_bind_double(majArticle, 1, libre + (*codMvt == 'E' ? q : -q));
        // The price goes back as it was read, and also serves as the movement's unit price.
        sqlite3_bind_double(majArticle, 2, pmp);
        bindText(majArticle, 3, code);
        run(majArticle, "article write");
        bindText(mouvement, 1, code);
        // Just the one letter is bound, without a copy; the callers pass string literals, which
        // outlive the statement.
        sqlite3_bind_text(mouvement, 2, codMvt, 1, SQLITE_STATIC);
        sqlite3_bind_double(mouvement, 3, pmp);
        bindText(mouvement, 4, date);
        sqlite3_bind_double(mouvement, 5, q);
        bindText(mouvement, 6, imp1);
        bindText(mouvement, 7, imp2);
        sqlite3_bind_text(mouvement, 8, "      ", 6, SQLITE_STATIC);
        run(mouvement, "movement");
    }

    bench::Duree close(const orders::Saisie_Cloture &s)
    {
        // The clock covers the reads of the order and its costs as well as the transaction, since
        // the program's closing is timed whole.
        const bench::Chrono t;
        const QByteArray numOF = s.numOF.toUtf8(), date = s.date.toString(Qt::ISODate).toUtf8();
        bindText(ordre, 1, numOF);
        bench::check(sqlite3_step(ordre), db, "order");
        // The quantity already made, to which this closing adds its own at the end.
        const double r = sqlite3_column_double(ordre, 3);
        sqlite3_reset(ordre);
        double m = 0;
        // The cost of one of each component, raised by its coefficient in percent. With the seeded
        // values it comes to 31.5, and the hours bring it to 8031.5.
        for (const orders::Ligne_Matiere &l : s.lignes) {
            bindText(cout, 1, l.codArt.toUtf8());
            bench::check(sqlite3_step(cout), db, "cost");
            m += sqlite3_column_double(cout, 0) * (1 + sqlite3_column_double(cout, 1) / 100);
            sqlite3_reset(cout);
        }
        bindText(heures, 1, numOF);
        bindText(heures, 2, QByteArrayLiteral("1900-01-02"));
        // The upper bound is excluded, so the day after is passed: a closing on 2024-06-10 takes
        // in all the hours of that day.
        bindText(heures, 3, s.date.addDays(1).toString(Qt::ISODate).toUtf8());
        bench::check(sqlite3_step(heures), db, "hours");
        m += sqlite3_column_double(heures, 0);
        sqlite3_reset(heures);
        bindText(cout, 1, QByteArrayLiteral("PROD"));
        bench::check(sqlite3_step(cout), db, "product");
        // The product's row is fetched for the work it costs; none of its columns is needed here.
        sqlite3_reset(cout);

        // From here to the commit everything is one transaction over both files.
        run(begin, "begin");
        for (const orders::Lot_Fini &l : s.lots)
            if (l.id == 0) // the earlier closings' lots enter nothing again
                mouvementArticle(QByteArrayLiteral("PROD"), "E", l.qte, numOF, l.numLot.toUtf8(), date);
        for (int i = 0; i < s.lignes.size(); ++i) {
            const orders::Ligne_Matiere &l = s.lignes.at(i);
            const QByteArray code = l.codArt.toUtf8();
            sqlite3_bind_int64(ligne, 1, l.id);
            bench::check(sqlite3_step(ligne), db, "line");
            sqlite3_reset(ligne);
            mouvementArticle(code, "S", s.releves.at(i), (s.numOF + u'-' + l.poste).toUtf8(), QByteArrayLiteral("AFF"),
                             date);
            // The article is read again because mouvementArticle has just changed its free
            // quantity; a value read earlier would wipe out the issue. On the first closing
            // 1000000 falls to 999999 with the issue and returns to 1000000 as 1 is released, and
            // the reserved quantity drops from 100000 to 99999.
            bindText(article, 1, code);
            bench::check(sqlite3_step(article), db, "article");
            const double libre = sqlite3_column_double(article, 0), res = sqlite3_column_double(article, 1);
            sqlite3_reset(article);
            sqlite3_bind_double(reservation, 1, libre + 1);
            sqlite3_bind_double(reservation, 2, res - 1);
            bindText(reservation, 3, code);
            run(reservation, "reservation");
            // The 1 written here and in the reservation above is the quantity saisie puts in
            // releves for each line. If that value changes, these must follow, or the line and the
            // stock will no longer agree with the movement.
            sqlite3_bind_double(ecritLigne, 1, l.qteRes - 1);
            sqlite3_bind_double(ecritLigne, 2, l.qteOut + 1);
            sqlite3_bind_double(ecritLigne, 3, l.qteCons + 1);
            sqlite3_bind_int64(ecritLigne, 4, l.id);
            run(ecritLigne, "line write");
        }
        // Once stored, these lots come back from Lots_Finis_OF in the next saisie, along with the
        // new ones.
        for (const orders::Lot_Fini &l : s.lots) {
            if (l.id != 0)
                continue;
            bindText(lot, 1, numOF);
            bindText(lot, 2, l.numLot.toUtf8());
            sqlite3_bind_double(lot, 3, l.qte);
            run(lot, "lot");
        }
        // The total made goes from 0 to 2, then 4, and so on. The m * 0 adds nothing, but it ties
        // the computed cost to a value that is written, so that the reads and sums behind it are
        // put to use.
        sqlite3_bind_double(majOrdre, 1, r + s.q + m * 0);
        bindText(majOrdre, 2, date);
        sqlite3_bind_text(majOrdre, 3, "P", 1, SQLITE_STATIC);
        bindText(majOrdre, 4, numOF);
        run(majOrdre, "order");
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

    shell::Parametres.Par_StkIn = true;
    shell::Parametres.Par_EntreeAuPDR = true;
    // Set before the first closing, so that no confirmation waits for a user.
    ui::setPrompts(std::make_shared<ui::ScriptedPrompts>()); // every confirmation answered OK
    if (!famille.ouvre())
        return 1;

    // Opened once the tables exist, since its constructor prepares every statement.
    Raw raw(famille.planPath, famille.stockPath);
    // The warm-ups are real closings: they leave four stored lots behind before the first measured
    // run.
    ours(); // warm-up: statements prepared, pages cached
    raw.close(saisie());
    std::printf("# %d lines and 2 lots per closing, medians of %d\n", Lignes, runs);
    // The raw side's saisie() runs as the argument of close, outside its clock, as ours keeps it
    // outside its own.
    bench::compare("order_closing", runs, shell::Bases.Base_Plan, raw.db, ours, [&] { return raw.close(saisie()); }, 3);
    ui::setPrompts(nullptr);
    app::Ferme_Stock();
    shell::Bases = {};
    return 0;
}
