// The consumption update of every open order from its exits: over 5× the orders and
// movements against 1× (the cost should grow with them, no faster), and against the same
// work on raw SQLite (the order list, then per order in one transaction the grouped query
// of its exits, the reset of its lines and one write per line reached), on copies of the
// same files written with the same journal. Both sides wait on the disk's syncs: the
// ratios held are those of processor time with the syncs switched off.
// Each order: 20 lines (half of them at a position), 4 exits per line one of which a
// return, and an entry of the product; one order in five is closed and left alone.
// Usage: bench_consumption_update [runs]   (default 15; the median of each side counts)

#include "app/stock_run.h"
#include "bench/famille.h"
#include "bench/chrono.h"
#include "bench/rawsqlite.h"
#include "orders/consommations.h"
#include "platform/scriptedprompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Ordres1x = 25;
constexpr int Lignes = 20;
constexpr int SortiesParLigne = 4;

QString numero(int of) { return QString::number(of).rightJustified(6, u'0'); }
QString composant(int i) { return QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')); }
QString poste(int i) { return i % 2 ? QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')) : QStringLiteral(""); }

void creeFamille(const QString &planPath, const QString &stockPath, int ordres)
{
    const auto [plan, stock] = bench::Cree_Fichiers(planPath, stockPath);
    QList<db::Values> tofa, lignes, mouvements;
    for (int of = 1; of <= ordres; ++of) {
        tofa.append({numero(of), QStringLiteral("P"), 10.0, of % 5 == 0 ? db::Value(QStringLiteral("T")) : db::Value()});
        for (int i = 0; i < Lignes; ++i) {
            lignes.append({numero(of), composant(i), poste(i), 25.0, 25.0, 0.0, 0.0});
            const QString imp1 = poste(i).isEmpty() ? numero(of) : numero(of) + u'-' + poste(i);
            for (int s = 0; s < SortiesParLigne; ++s)
                mouvements.append({composant(i), QStringLiteral("S"), s == 2 ? -1.0 : 2.0, imp1,
                                   QStringLiteral("STOCK"), QDate(2024, 6, 10), 1.0, 0});
        }
        mouvements.append({QStringLiteral("P"), QStringLiteral("E"), 10.0, numero(of), QStringLiteral("STOCK"),
                           QDate(2024, 6, 20), 1.0, 0});
    }
    plan.insertRows(QStringLiteral("TOFA"), {"TOFA_NumOF", "TOFA_CodArt", "TOFA_Qte", "TOFA_EtatCloture"}, tofa);
    plan.insertRows(QStringLiteral("TOFA_MAT"),
                    {"TOFA_MAT_NUMOF", "TOFA_MAT_CODART", "TOFA_MAT_POSTE", "TOFA_MAT_QTE", "TOFA_MAT_QTERES",
                     "TOFA_MAT_QTEOUT", "TOFA_MAT_QTECONS"},
                    lignes);
    stock.insertRows(QStringLiteral("TMVTS"),
                     {"TMVTS_CODART", "TMVTS_CODMVT", "TMVTS_QTE", "TMVTS_IMP1", "TMVTS_IMP2", "TMVTS_DATE", "TMVTS_PU",
                      "TMVTS_LOT"},
                     mouvements);
}

// The same update written straight on the engine.
class Brut {
public:
    Brut(const QString &planPath, const QString &stockPath) : m_c(planPath)
    {
        m_c.attach(stockPath, QStringLiteral("stock"));
        m_begin = m_c.prepare("BEGIN IMMEDIATE");
        m_rollback = m_c.prepare("ROLLBACK");
        m_ordres = m_c.prepare("SELECT TOFA_NumOF FROM TOFA WHERE ifnull(TOFA_EtatCloture, '') <> 'T' ORDER BY TOFA_NumOF");
        m_sorties = m_c.prepare("SELECT TMVTS_CODART, TMVTS_IMP1, total(TMVTS_QTE) FROM TMVTS "
                                "WHERE TMVTS_IMP1 >= ?1 AND TMVTS_IMP1 < ?2 AND (TMVTS_IMP1 = ?1 OR TMVTS_IMP1 >= ?3) "
                                "AND TMVTS_CODMVT = 'S' GROUP BY TMVTS_CODART COLLATE BINARY, TMVTS_IMP1 COLLATE BINARY "
                                "ORDER BY TMVTS_CODART COLLATE BINARY, TMVTS_IMP1 COLLATE BINARY");
        m_zero = m_c.prepare("UPDATE TOFA_MAT SET TOFA_MAT_QTEOUT = 0, TOFA_MAT_QTERES = max(TOFA_MAT_QTE, 0) "
                             "WHERE TOFA_MAT_NUMOF = ?1");
        m_ecrit = m_c.prepare("UPDATE TOFA_MAT SET TOFA_MAT_QTEOUT = ?1, TOFA_MAT_QTERES = max(TOFA_MAT_QTE - ?1, 0) "
                              "WHERE TOFA_MAT_NUMOF = ?2 AND TOFA_MAT_CODART = ?3 AND TOFA_MAT_POSTE = ?4");
        m_ajout = m_c.prepare("INSERT INTO TOFA_MAT (TOFA_MAT_NUMOF, TOFA_MAT_CODART, TOFA_MAT_POSTE, TOFA_MAT_QTE, "
                              "TOFA_MAT_QTERES, TOFA_MAT_QTECONS, TOFA_MAT_QTEOUT) VALUES (?2, ?3, ?4, 0, 0, 0, ?1)");
    }

    sqlite3 *db() const { return m_c.db; }

    void actualise()
    {
        QList<QByteArray> ordres;
        int rc;
        while ((rc = sqlite3_step(m_ordres)) == SQLITE_ROW)
            ordres.append(reinterpret_cast<const char *>(sqlite3_column_text(m_ordres, 0)));
        bench::check(rc, m_c.db, "orders");
        sqlite3_reset(m_ordres);
        for (const QByteArray &numOF : ordres)
            ordre(numOF);
    }

private:
    void ordre(const QByteArray &numOF)
    {
        const QByteArray fin = numOF + '.', tiret = numOF + '-';
        m_c.run(m_begin, "begin");
        sqlite3_bind_text(m_sorties, 1, numOF.constData(), int(numOF.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_sorties, 2, fin.constData(), int(fin.size()), SQLITE_STATIC);
        sqlite3_bind_text(m_sorties, 3, tiret.constData(), int(tiret.size()), SQLITE_STATIC);
        int rc = sqlite3_step(m_sorties);
        if (rc != SQLITE_ROW) {
            bench::check(rc, m_c.db, "exits");
            sqlite3_reset(m_sorties);
            m_c.run(m_rollback, "rollback");
            return;
        }
        sqlite3_bind_text(m_zero, 1, numOF.constData(), int(numOF.size()), SQLITE_STATIC);
        m_c.run(m_zero, "reset");
        for (; rc == SQLITE_ROW; rc = sqlite3_step(m_sorties)) {
            // The exit's texts stay in place until the next step of the exits.
            const auto *codArt = reinterpret_cast<const char *>(sqlite3_column_text(m_sorties, 0));
            const int longueurArt = sqlite3_column_bytes(m_sorties, 0);
            const auto *imp1 = reinterpret_cast<const char *>(sqlite3_column_text(m_sorties, 1));
            const int longueur = sqlite3_column_bytes(m_sorties, 1);
            const bool aPoste = longueur > numOF.size();
            const char *poste = aPoste ? imp1 + numOF.size() + 1 : "";
            const int longueurPoste = aPoste ? longueur - int(numOF.size()) - 1 : 0;
            const double qte = sqlite3_column_double(m_sorties, 2);
            const auto lie = [&](sqlite3_stmt *s) {
                sqlite3_bind_double(s, 1, qte);
                sqlite3_bind_text(s, 2, numOF.constData(), int(numOF.size()), SQLITE_STATIC);
                sqlite3_bind_text(s, 3, codArt, longueurArt, SQLITE_STATIC);
                sqlite3_bind_text(s, 4, poste, longueurPoste, SQLITE_STATIC);
            };
            lie(m_ecrit);
            m_c.run(m_ecrit, "write line");
            if (sqlite3_changes(m_c.db) == 0) {
                lie(m_ajout);
                m_c.run(m_ajout, "add line");
            }
        }
        bench::check(rc, m_c.db, "exits");
        sqlite3_reset(m_sorties);
        m_c.run(m_c.commit, "commit");
    }

    bench::RawConnection m_c;
    sqlite3_stmt *m_begin = nullptr, *m_rollback = nullptr, *m_ordres = nullptr, *m_sorties = nullptr;
    sqlite3_stmt *m_zero = nullptr, *m_ecrit = nullptr, *m_ajout = nullptr;
};

// One update of every open order of the family; its times.
bench::Duree actualise(const bench::Fichiers &f)
{
    const bench::Chrono t;
    const orders::Resultat_Consommations r = orders::Actualise_Consommations(f.plan, f.stock, {});
    const bench::Duree d = t.ecoule();
    if (r.issue != orders::Issue_Consommations::Faite) {
        std::fprintf(stderr, "update failed at %s: %s\n", qPrintable(r.ofArrete), qPrintable(r.erreur));
        std::exit(1);
    }
    return d;
}

double issu(int of)
{
    return shell::Bases.Base_Plan
        .scalar(QStringLiteral("SELECT SUM(TOFA_MAT_QTEOUT) FROM TOFA_MAT WHERE TOFA_MAT_NUMOF = ?"), {numero(of)})
        .toDouble();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 15;
    if (runs <= 0)
        return 1;
    auto prompts = std::make_shared<ui::ScriptedPrompts>();
    ui::setPrompts(prompts);

    // 1× against raw SQLite on a copy: both sides as they write, then without syncs.
    const bench::Famille famille;
    creeFamille(famille.planPath, famille.stockPath, Ordres1x);
    QDir(famille.dir.path()).mkpath(QStringLiteral("brut"));
    const QString planBrut = famille.dir.filePath(QStringLiteral("brut/PLAN.MDB"));
    const QString stockBrut = famille.dir.filePath(QStringLiteral("brut/BRUNELDA.MDB"));
    QFile::copy(famille.planPath, planBrut);
    QFile::copy(famille.stockPath, stockBrut);
    if (!famille.ouvre())
        return 1;
    const bench::Fichiers un{shell::Bases.Base_Plan, shell::Bases.Base_Stock};
    Brut brut(planBrut, stockBrut);
    actualise(un); // warm-up: statements prepared, pages cached on both sides
    brut.actualise();
    bench::compare("consumption_update", runs, un.plan, brut.db(), [&] { return actualise(un); },
                   [&] {
                       const bench::Chrono t;
                       brut.actualise();
                       return t.ecoule();
                   },
                   3);
    const double attendu = Lignes * (2.0 * (SortiesParLigne - 1) - 1);
    if (issu(1) != attendu || issu(5) != 0) {
        std::fprintf(stderr, "unexpected result: issued %g and %g\n", issu(1), issu(5));
        return 1;
    }
    // 5× the orders and movements, in a family of its own opened beside the first.
    const bench::Famille grande;
    creeFamille(grande.planPath, grande.stockPath, 5 * Ordres1x);
    bench::Fichiers cinq{db::Database::open(grande.planPath), {}};
    cinq.stock = cinq.plan.attachedFile(grande.stockPath, QStringLiteral("stock"));
    actualise(cinq);
    // The 5× family's update against the 1× family's, in turn, so that a change of the
    // machine's pace weighs on both.
    bench::compare(
        "consumption_update_growth_5x", runs, [&](bool durables) {
            // Each family's stock is attached to its plan's connection: switched with it.
            bench::syncs(un.plan, durables);
            bench::syncs(cinq.plan, durables);
        },
        [&] { return actualise(cinq); }, [&] { return actualise(un); }, 5.5);
    cinq = {};
    app::Ferme_Stock();
    shell::Bases = {};
    ui::setPrompts(nullptr);
    if (!prompts->texts().isEmpty()) {
        std::fprintf(stderr, "unexpected boxes: %s\n", qPrintable(prompts->texts().join(u'\n')));
        return 1;
    }

    return 0;
}
