// The profitability computation over 2,000 closed orders, 50,000 stock movements and
// 50,000 hour rows, against raw prepared SQLite statements doing the same reads (the
// selection, each order's component lines, movements and hours, each article, section and
// operator once) and writes (the work table emptied and filled) in one transaction, on a
// work file with the work file's own settings; then 5× the orders, movements and hours
// against 1×. Every side in processor time.
// Usage: bench_difcons [orders]   (default 2000)

#include "analyses/calcul_difcons.h"
#include "bench/chrono.h"
#include "bench/rawsqlite.h"
#include "demo/familybuilder.h"
#include "median.h"
#include "platform/scriptedprompts.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Times the profitability computation against a hand-written SQLite equivalent, and against itself
// on five times the orders. remplit builds a family of files from fixed formulas, so two families
// differ only in their number of orders. nous times the program's computation, which gets the
// family's own work base; Brut redoes the work on a second work file, so neither side touches the
// other's result. main runs the three measures in turn and compares their medians. The constants
// in Brut depend on the values remplit writes, so the two must change together.
constexpr int Mouvements = 25; // per order
constexpr int Heures = 25;     // per order

// Numbers start at 1 and are padded to six digits (i = 0 gives 000001), so sorting them as text
// sorts them as numbers up to 999999.
QString numero(int i) { return QString::number(i + 1).rightJustified(6, u'0'); }
QString produit(int i) { return QStringLiteral("P%1").arg(i % 100, 4, 10, QLatin1Char('0')); }
// The modulo matches the 300 components remplit inserts, so a code made here exists in TARTI; the
// other code makers follow the same rule with their own counts.
QString composant(int i) { return QStringLiteral("C%1").arg(i % 300, 4, 10, QLatin1Char('0')); }
QString section(int i) { return QStringLiteral("S%1").arg(i % 5); }
QString operateur(int i) { return QStringLiteral("O%1").arg(i % 10); }

// Members are destroyed in reverse order, so the work base goes before the temporary directory
// that holds its file.
struct Famille {
    QTemporaryDir dossier;
    demo::Family f;
    db::Database locale;
};

// Creates the files, gathers the rows in lists, then inserts them table by table. Articles,
// sections and operators keep the same count whatever ordres is; component lines, movements and
// hours grow in proportion to it.
void remplit(Famille &fa, int ordres)
{
    fa.f = demo::createFamily(fa.dossier.path());
    const db::Database plan = db::Database::open(fa.f.planPath), stock = db::Database::open(fa.f.stockPath);
    QList<db::Values> articles, tofa, mat, mvts, heures, sections, operateurs;
    for (int i = 0; i < 100; ++i)
        articles.append({produit(i), QStringLiteral("Produit"), QStringLiteral("F"), 100.0, 0.0});
    for (int i = 0; i < 300; ++i)
        articles.append({composant(i), QStringLiteral("Composant"), QStringLiteral("A"), 2.5 + i % 7, 10.0});
    for (int s = 0; s < 5; ++s)
        sections.append({section(s), QStringLiteral("Section"), 40.0 + s});
    // O0, O3, O6 and O9 get a zero cost, which exercises the fallback to the section's cost.
    for (int o = 0; o < 10; ++o)
        operateurs.append({operateur(o), o % 3 == 0 ? 0.0 : 50.0});
    const QDate cloture(2024, 6, 28);
    for (int i = 0; i < ordres; ++i) {
        // Every order has 10 planned and 8 actually made, hence the 0.8 that calcule applies, and
        // state T, so the selection keeps them all.
        tofa.append({numero(i), produit(i), QStringLiteral("A0001"), 10.0, 8.0, cloture, QStringLiteral("T")});
        for (int c = 0; c < 3; ++c)
            mat.append({numero(i), composant(i * 3 + c), 5.0 + c});
        // Four codes are used in turn while the order lists only three components. The fourth, i *
        // 3 + 3, belongs to the next order, so its row can only come from the movements. Of the 25
        // movements, m = 8 and 17 are entries, and m = 10 and 21 have a negative quantity.
        for (int m = 0; m < Mouvements; ++m)
            mvts.append({composant(i * 3 + m % 4), m % 9 == 8 ? QStringLiteral("E") : QStringLiteral("S"),
                         m % 11 == 10 ? -1.0 : 1.5, cloture.addDays(-(m % 30)), numero(i)});
        // Every fifth row holds planned hours under the code ****, which is not in TOPE, and
        // always falls in S0. Each order thus has 5 × 4.0 = 20 planned hours in S0, and 5 × 1.25 =
        // 6.25 done in each of S1 to S4.
        for (int h = 0; h < Heures; ++h)
            heures.append({cloture.addDays(-h), h % 5 == 0 ? QStringLiteral("****") : operateur(h), numero(i),
                           section(h), h % 5 == 0 ? 4.0 : 0.0, h % 5 == 0 ? 0.0 : 1.25});
    }
    stock.insertRows(QStringLiteral("TARTI"),
                     {"TARTI_CODART", "TARTI_LIBART", "TARTI_TYPE", "TARTI_PMP", "TARTI_CoefFRG"}, articles);
    stock.insertRows(QStringLiteral("TMVTS"), {"TMVTS_CODART", "TMVTS_CODMVT", "TMVTS_QTE", "TMVTS_DATE", "TMVTS_IMP1"},
                     mvts);
    plan.insertRows(QStringLiteral("TSEC"), {"TSEC_CodSec", "TSEC_LibSec", "TSEC_CoutHRevient"}, sections);
    plan.insertRows(QStringLiteral("TOPE"), {"TOPE_CodOpe", "TOPE_CoutHRevient"}, operateurs);
    plan.insertRows(QStringLiteral("TOFA"),
                    {"TOFA_NumOF", "TOFA_CodArt", "TOFA_IMPUT", "TOFA_Qte", "TOFA_QteReel", "TOFA_Cloture",
                     "TOFA_EtatCloture"},
                    tofa);
    plan.insertRows(QStringLiteral("TOFA_MAT"), {"TOFA_MAT_NUMOF", "TOFA_MAT_CODART", "TOFA_MAT_QTE"}, mat);
    plan.insertRows(QStringLiteral("THEU"),
                    {"THEU_Date", "THEU_CodOpe", "THEU_NumAff", "THEU_CodSec", "THEU_NbrHPlan", "THEU_NbrHRea"}, heures);
    fa.locale = db::Database::create(fa.f.programDir + QStringLiteral("BDLOC.MDB"), db::Durability::Scratch);
    plan.copyTablesTo({QStringLiteral("TMP_DIFCONS")}, fa.locale);
    // The raw side gets a work file of its own, with the same table, so each side empties and
    // fills only its own rows.
    db::Database::create(fa.f.programDir + QStringLiteral("BRUT.MDB"), db::Durability::Scratch);
    plan.copyTablesTo({QStringLiteral("TMP_DIFCONS")}, fa.f.programDir + QStringLiteral("BRUT.MDB"));
}

// Must select the same orders, in the same sequence, as the raw side's ordres statement, or the
// two times stop being comparable.
const analyses::Selection_OF Tous{
    QStringLiteral("SELECT * FROM TOFA WHERE (TOFA_EtatCloture = 'T' OR TOFA_EtatCloture = 'P') ORDER BY TOFA_NumOF"),
    {},
    {}};

// Opens the plan and attaches the stock before the clock starts, then returns processor time in
// nanoseconds. A result of zero or less ends the program, so a failed run never enters the
// medians.
double nous(const Famille &fa)
{
    const db::Database plan = db::Database::open(fa.f.planPath);
    const analyses::Bases_DifCons bases{plan, plan.attachedFile(fa.f.stockPath, QStringLiteral("stock")), fa.locale};
    analyses::Options_DifCons o;
    const bench::Chrono t;
    if (analyses::Calcul_DifCons(bases, Tous, o) <= 0)
        std::exit(1);
    return t.ecoule().cpu;
}

// The raw run, on a connection opened (the work file with the work file's settings, the
// family's files attached) before the clock; its statements are prepared inside it, as the
// program's fresh connection prepares its own.
using bench::Table;
using bench::vue;

struct Brut : bench::RawConnection {
    // Null until prepare_tout runs, which calcule does first; each timed run uses a new object.
    sqlite3_stmt *vide = nullptr, *ordres = nullptr, *mat = nullptr, *mvt = nullptr, *heu = nullptr, *art = nullptr,
                 *sec = nullptr, *ope = nullptr, *ajoute = nullptr;
    explicit Brut(const Famille &fa) : RawConnection(fa.f.programDir + QStringLiteral("BRUT.MDB"))
    {
        for (const QString &pragma : db::sqlite::scratchPragmas())
            bench::check(sqlite3_exec(db, pragma.toUtf8().constData(), nullptr, nullptr, nullptr), db, "pragmas");
        // The names pl and st are the schema prefixes used in the statements below.
        attach(fa.f.planPath, QStringLiteral("pl"));
        attach(fa.f.stockPath, QStringLiteral("st"));
    }
    void prepare_tout()
    {
        vide = prepare("DELETE FROM TMP_DIFCONS");
        ordres = prepare("SELECT * FROM pl.TOFA WHERE (TOFA_EtatCloture = 'T' OR TOFA_EtatCloture = 'P') "
                         "ORDER BY TOFA_NumOF");
        mat = prepare("SELECT TOFA_MAT_CODART, TOFA_MAT_QTE FROM pl.TOFA_MAT WHERE TOFA_MAT_NUMOF = ? ORDER BY rowid");
        // The unary plus keeps SQLite from using an index on the date, leaving the order number to
        // drive the search.
        mvt = prepare("SELECT TMVTS_CODART, TMVTS_CODMVT, TMVTS_QTE FROM st.TMVTS WHERE TMVTS_IMP1 = ? "
                      "AND +TMVTS_DATE < ? ORDER BY rowid");
        // The ranges narrow the search before trim makes the exact test. '!' is the character just
        // after the space, so 000001 up to 000001! takes in that number with trailing spaces, and
        // the second range takes in values that begin with a space.
        heu = prepare("SELECT THEU_CodSec, THEU_CodOpe, THEU_NbrHPlan, THEU_NbrHRea FROM pl.THEU WHERE "
                      "((THEU_NumAff >= ?1 AND THEU_NumAff < ?2) OR (THEU_NumAff >= ' ' AND THEU_NumAff < '!')) "
                      "AND trim(THEU_NumAff) = ?1 AND +THEU_Date < ?3 ORDER BY THEU_Date, rowid");
        art = prepare("SELECT * FROM st.TARTI WHERE TARTI_CODART = ?");
        sec = prepare("SELECT TSEC_CodSec, TSEC_LibSec, TSEC_CoutHRevient FROM pl.TSEC WHERE TSEC_CodSec = ?");
        ope = prepare("SELECT TOPE_CoutHRevient FROM pl.TOPE WHERE TOPE_CodOpe = ?");
        ajoute = prepare("INSERT INTO TMP_DIFCONS (TMP_DIFCONS_NumOF, TMP_DIFCONS_NumAFS, TMP_DIFCONS_CodArt, "
                         "TMP_DIFCONS_LibArt, TMP_DIFCONS_Type, TMP_DIFCONS_QtePrev, TMP_DIFCONS_PRPrev, "
                         "TMP_DIFCONS_QteCons, TMP_DIFCONS_PRcons) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    }
    // The text stays with the caller until the statement is stepped. One that ends its
    // buffer is bound as ended there: the work table's length checks then read it in place
    // rather than copy it to end it.
    static void texte(sqlite3_stmt *s, int i, std::string_view t)
    {
        // This reads the byte just past the view, so the view must lie in a buffer that has one,
        // as a std::string or a literal does.
        sqlite3_bind_text(s, i, t.data(), t.data()[t.size()] == '\0' ? -1 : int(t.size()), SQLITE_STATIC);
    }
    // Looked up once per code, as the computation does.
    double cout(Table<double> &deja, sqlite3_stmt *s, std::string_view code, int colonneCout)
    {
        auto it = deja.find(code);
        if (it != deja.end())
            return it->second;
        // The code may point into the caller's current row; it stays valid because s is a
        // different statement from the one being walked.
        texte(s, 1, code);
        double v = 0;
        if (sqlite3_step(s) == SQLITE_ROW) {
            // Every column is fetched, though only one is used, so that the whole record is read.
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                sqlite3_column_text(s, c);
            v = sqlite3_column_double(s, colonneCout);
        }
        sqlite3_reset(s);
        // A code without a row is remembered too, at 0, so **** is searched in TOPE only once per
        // run.
        return deja.emplace(code, v).first->second;
    }
    // The four figures go, in this order, to the QtePrev, PRPrev, QteCons and PRcons columns. The
    // code is an owned copy because the column text it comes from is lost at the next step.
    struct Rangee {
        std::string code;
        const char *type;
        double qp = 0, pp = 0, qc = 0, pc = 0;
    };
    // The order's row of that code (its articles' or its sections'), added on its first use.
    static Rangee &rangee(std::vector<Rangee> &rangees, Table<size_t> &premieres, std::string_view code,
                          const char *type)
    {
        auto it = premieres.find(code);
        if (it == premieres.end()) {
            // The map holds an index, not a pointer, since push_back may move the rows; it is the
            // size before the push. For the same reason the returned reference is good only until
            // another row is added.
            it = premieres.emplace(code, rangees.size()).first;
            rangees.push_back({std::string(code), type});
        }
        return rangees[it->second];
    }
    // Works in one transaction: empties the table, then for each order gathers rows in memory from
    // component lines, movements and hours, and inserts them. Returns the number of orders read.
    int calcule()
    {
        // These caches last for the whole run, while the rows and their two maps are cleared for
        // each order.
        Table<double> arts, secs, opes;
        prepare_tout();
        run(begin, "begin");
        run(vide, "vide");
        int n = 0;
        std::vector<Rangee> rangees;
        Table<size_t> articles, sections; // the order's rows, by code
        // An exclusive bound, the day after the closing date remplit uses, so movements and hours
        // of 28 June are still counted.
        const std::string_view date = "2024-06-29";
        std::string fin;
        while (sqlite3_step(ordres) == SQLITE_ROW) {
            ++n;
            for (int c = 0; c < sqlite3_column_count(ordres); ++c)
                sqlite3_column_text(ordres, c);
            // Both views point into the current row of ordres, which is not stepped again until
            // this order's rows are inserted.
            const std::string_view num = vue(ordres, 0), affaire = vue(ordres, 5);
            rangees.clear();
            articles.clear();
            sections.clear();
            texte(mat, 1, num);
            while (sqlite3_step(mat) == SQLITE_ROW) {
                const std::string_view c = vue(mat, 0);
                const double pmp = cout(arts, art, c, 3);
                const double qte = sqlite3_column_double(mat, 1);
                // If a component were listed twice, each line would keep its row and later
                // movements would go to the last one.
                articles.insert_or_assign(std::string(c), rangees.size());
                rangees.push_back({std::string(c), "A", qte * 0.8, qte * pmp});
            }
            sqlite3_reset(mat);
            texte(mvt, 1, num);
            texte(mvt, 2, date);
            while (sqlite3_step(mvt) == SQLITE_ROW) {
                const std::string_view c = vue(mvt, 0);
                const double pmp = cout(arts, art, c, 3);
                // The row is found or added before the movement code is tested, so an entry can
                // create a row but adds nothing to it.
                Rangee &r = rangee(rangees, articles, c, "A");
                if (vue(mvt, 1) == "S") {
                    r.qc += sqlite3_column_double(mvt, 2);
                    // Each movement's value is rounded to three decimals before it is added:
                    // 1.2346 becomes 1234.6, then 1235 after the floor, then 1.235.
                    r.pc += std::floor(sqlite3_column_double(mvt, 2) * pmp * 1000 + 0.5) / 1000;
                }
            }
            sqlite3_reset(mvt);
            fin.assign(num);
            fin += '!';
            texte(heu, 1, num);
            // Bound without a copy, so fin must not change until the hours of this order have been
            // read.
            texte(heu, 2, fin);
            texte(heu, 3, date);
            while (sqlite3_step(heu) == SQLITE_ROW) {
                const std::string_view s = vue(heu, 0);
                double taux = cout(opes, ope, vue(heu, 1), 0);
                const double tsec = cout(secs, sec, s, 2);
                // An operator with a zero cost or no row takes the section's: 1.25 hours of O3 in
                // S3 count 1.25 × 43 = 53.75.
                if (taux == 0)
                    taux = tsec;
                Rangee &r = rangee(rangees, sections, s, "H");
                r.qp += sqlite3_column_double(heu, 2) * 0.8;
                r.pp += sqlite3_column_double(heu, 2) * 0.8 * taux;
                r.qc += sqlite3_column_double(heu, 3);
                r.pc += sqlite3_column_double(heu, 3) * taux;
            }
            sqlite3_reset(heu);
            // With this data an order gives nine rows: three listed components, one known only
            // from movements, and five sections.
            for (const Rangee &r : rangees) {
                texte(ajoute, 1, num);
                texte(ajoute, 2, affaire);
                texte(ajoute, 3, r.code);
                texte(ajoute, 4, "Libelle");
                texte(ajoute, 5, r.type);
                sqlite3_bind_double(ajoute, 6, r.qp);
                sqlite3_bind_double(ajoute, 7, r.pp);
                sqlite3_bind_double(ajoute, 8, r.qc);
                sqlite3_bind_double(ajoute, 9, r.pc);
                run(ajoute, "ajoute");
            }
        }
        sqlite3_reset(ordres);
        run(commit, "commit");
        return n;
    }
};

// The connection is opened before the clock; preparing the statements, the reads, the writes and
// the commit fall inside it.
double brut(const Famille &fa)
{
    Brut b(fa);
    const bench::Chrono t;
    if (b.calcule() <= 0)
        std::exit(1);
    return t.ecoule().cpu;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int ordres = argc > 1 ? std::atoi(argv[1]) : 2000;
    ui::setPrompts(std::make_shared<ui::ScriptedPrompts>());
    Famille un, cinq;
    remplit(un, ordres);
    remplit(cinq, ordres * 5);
    QList<double> n1, b1, n5;
    // The measures alternate, so a passing load weighs on all three, and a median of three drops
    // one outlier.
    for (int tour = 0; tour < 3; ++tour) {
        n1 << nous(un);
        b1 << brut(un);
        n5 << nous(cinq);
    }
    // Counts what the last run of nous left in its own work base, not the raw side's rows.
    const qint64 lignes = un.locale.scalar(QStringLiteral("SELECT count(*) FROM TMP_DIFCONS")).toLong();
    std::printf("difcons: %d ordres, %lld lignes, nous %.1f ms, brut %.1f ms, 5x %.1f ms\n", ordres, lignes,
                bench::median(n1) / 1e6, bench::median(b1) / 1e6, bench::median(n5) / 1e6);
    std::printf("RATIO difcons_2000 %.2f target<=3\n", bench::median(n1) / bench::median(b1));
    // Growth strictly in proportion would give 5.00, so the target leaves a tenth more: 20 ms
    // against 110 ms is just 5.50.
    std::printf("RATIO difcons_growth_5x %.2f target<=5.5\n", bench::median(n5) / bench::median(n1));
    return 0;
}
