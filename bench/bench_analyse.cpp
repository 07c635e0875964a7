// The routing analysis of one article: its closed orders read through the article index
// and its hours in one pass over THEU (techdata::Heures_Relevees), against the single SQL
// aggregate that computes the same per-section totals. The planning data base holds the
// article's N closed orders with ten THEU rows each, plus as many rows again for other
// articles and open orders, which both sides must leave out.
// Usage: bench_analyse [N]   (default 5000)

#include "platform/database.h"
#include "shell/schema_plan.h"
#include "techdata/analysegamme.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

const QString Article = QStringLiteral("ART-BENCH");
const QStringList Sections = {"DEC", "MON", "PEI", "SOU", "CTL", "EMB", "USI", "TRA"};
const techdata::PeriodeAnalyse Periode{QDate(2020, 1, 1), QDate(2026, 12, 31)};

void fill(const db::Database &base, int n)
{
    for (const db::TableDef &t : schema::planTables())
        if (t.name == u"TOFA" || t.name == u"THEU")
            base.createTable(t);
    db::Transaction tx(base);
    // Orders 0..n-1 are the article's closed ones; n..2n-1 belong to others or are open.
    for (int i = 0; i < 2 * n; ++i) {
        const bool ours = i < n;
        const QString num = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        const QDate day = QDate(2021, 1, 1).addDays(i % 1500);
        const QString article = ours || i % 2 == 0 ? Article : Article + QStringLiteral("-X");
        const db::Value cloture = ours || i % 2 ? db::Value(day.addDays(20)) : db::Value();
        base.execute(QStringLiteral("INSERT INTO TOFA (TOFA_NumOF, TOFA_Date, TOFA_CodArt, TOFA_Qte, TOFA_Cloture) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {num, day, article, double(1 + i % 40), cloture});
        for (int k = 0; k < 10; ++k)
            base.execute(QStringLiteral("INSERT INTO THEU (THEU_Date, THEU_CodOpe, THEU_NumAff, THEU_CodSec, "
                                        "THEU_NbrHPlan, THEU_NbrHRea) VALUES (?, ?, ?, ?, ?, ?)"),
                         {day.addDays(k), QStringLiteral("OP%1").arg(k % 3), num,
                          Sections.at((i + k) % Sections.size()), 1.0, k == 9 ? 0.0 : 0.25 * (1 + (i + k) % 7)});
    }
    tx.commit();
}

struct Total {
    double heures = 0;
    double qte = 0;
};
using Totals = QHash<QString, Total>;

Totals ours(const db::Database &base)
{
    Totals t;
    for (const techdata::HeuresSection &s : techdata::Heures_Relevees(base, Article, Periode))
        t.insert(s.codSec, {s.heures(), s.qte()});
    return t;
}

Totals aggregate(const db::Database &base)
{
    Totals t;
    db::Query q = base.query(
        QStringLiteral("SELECT s, SUM(h), SUM(q) FROM ("
                       "SELECT THEU.THEU_CodSec AS s, TOFA.TOFA_NumOF, TOFA.TOFA_Qte AS q, "
                       "SUM(THEU.THEU_NbrHRea) AS h "
                       "FROM TOFA JOIN THEU ON TOFA.TOFA_NumOF = THEU.THEU_NumAff "
                       "WHERE TOFA.TOFA_CodArt = ? AND TOFA.TOFA_Cloture IS NOT NULL "
                       "AND TOFA.TOFA_Date >= ? AND TOFA.TOFA_Date <= ? AND THEU.THEU_NbrHRea <> 0 "
                       "GROUP BY THEU.THEU_CodSec, TOFA.TOFA_NumOF) GROUP BY s"),
        {Article, Periode.debut, Periode.fin});
    while (q.next())
        t.insert(q.value(0).toString(), {q.value(1).toDouble(), q.value(2).toDouble()});
    return t;
}

template<typename F>
double best(F f, Totals &out)
{
    double bestMs = 1e300;
    for (int r = 0; r < 5; ++r) {
        QElapsedTimer timer;
        timer.start();
        out = f();
        bestMs = std::min(bestMs, timer.nsecsElapsed() / 1e6);
    }
    return bestMs;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 5000;
    QTemporaryDir dir;
    const db::Database base = db::Database::create(dir.filePath(QStringLiteral("PLAN.MDB")));
    fill(base, n);

    Totals a, b;
    const double msOurs = best([&] { return ours(base); }, a);
    const double msSql = best([&] { return aggregate(base); }, b);

    // Both sides must give the same totals, or the comparison means nothing.
    bool same = a.size() == b.size() && !a.isEmpty();
    for (auto it = a.cbegin(); same && it != a.cend(); ++it) {
        const Total o = b.value(it.key(), {-1, -1});
        same = std::abs(o.heures - it->heures) < 1e-6 && std::abs(o.qte - it->qte) < 1e-6;
    }
    if (!same) {
        std::fprintf(stderr, "totals differ between the two computations\n");
        return 1;
    }
    std::printf("one pass: %.1f ms, SQL aggregate: %.1f ms (%d orders, %d THEU rows of the article)\n", msOurs,
                msSql, n, 10 * n);
    std::printf("RATIO routing_analysis %.2f target<=3\n", msOurs / msSql);
    return 0;
}
