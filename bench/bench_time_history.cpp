// The time history over 100,000 hour rows (2,000 orders of 50 bookings): the copy into the
// work table with the operators joined, then the completion from the orders and routings,
// against raw prepared SQLite doing the same copy and the same completion writes (each
// order and routing time read once) in one transaction, on a work file with the work file's
// own settings. Both sides in processor time.
// Usage: bench_time_history [orders]   (default 2000)

#include "analyses/historique_temps.h"
#include "bench/chrono.h"
#include "bench/rawsqlite.h"
#include "demo/familybuilder.h"
#include "median.h"
#include "platform/scriptedprompts.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

// Builds a temporary family, then runs the program's own path (nous) and the raw one (brut) in
// turn on the same planning file, each writing its own work file. The raw side empties its table,
// copies the hours, then walks them and fills article, quantity, routing hours and imputation from
// two caches read on demand. Both sides hand back how many rows they completed, and main prints a
// ratio only when those counts agree. remplit must come first, since it makes both work files.
constexpr int Heures = 50; // per order

// Order numbers start at 1 and are padded to six digits: 0 gives 000001. The bookings carry the
// same text in THEU_NumAff, which is how they find their order.
QString numero(int i) { return QString::number(i + 1).rightJustified(6, u'0'); }
QString produit(int i) { return QStringLiteral("P%1").arg(i % 100, 4, 10, QLatin1Char('0')); }
QString section(int i) { return QStringLiteral("S%1").arg(i % 5); }
QString operateur(int i) { return QStringLiteral("O%1").arg(i % 10); }

struct Famille {
    QTemporaryDir dossier;
    demo::Family f;
};

void remplit(Famille &fa, int ordres)
{
    fa.f = demo::createFamily(fa.dossier.path());
    const db::Database plan = db::Database::open(fa.f.planPath);
    QList<db::Values> tofa, heures, gammes, operateurs;
    for (int o = 0; o < 10; ++o)
        operateurs.append({operateur(o), QStringLiteral("Nom %1").arg(o)});
    for (int p = 0; p < 100; ++p)
        for (int s = 0; s < 4; ++s) // no step on the fifth section
            gammes.append({produit(p), QStringLiteral("00"), 10 * (s + 1), section(s), 0.1 * (s + 1)});
    const QDate jour(2024, 6, 28);
    for (int i = 0; i < ordres; ++i) {
        // Articles repeat every 100 orders and quantities run from 10 to 16, so the orders share
        // 100 sets of routing times while their hours still differ.
        tofa.append({numero(i), produit(i), QStringLiteral("A%1").arg(i % 50, 4, 10, QLatin1Char('0')), 10.0 + i % 7});
        // The sections cycle with h, so ten of an order's fifty bookings (h = 4, 9, ... 49) fall
        // on S4, which has no routing time. The raw side therefore completes 40 rows per order,
        // 80,000 for 2,000 orders.
        for (int h = 0; h < Heures; ++h)
            heures.append({jour.addDays(-h), operateur(h), numero(i), section(h), 1.0, 1.25});
    }
    plan.insertRows(QStringLiteral("TOPE"), {"TOPE_CodOpe", "TOPE_NomOpe"}, operateurs);
    plan.insertRows(QStringLiteral("TGAM"), {"TGAM_CodArt", "TGAM_VarGam", "TGAM_NumOpe", "TGAM_CodSec", "TGAM_TmpPie"},
                    gammes);
    plan.insertRows(QStringLiteral("TOFA"), {"TOFA_NumOF", "TOFA_CodArt", "TOFA_IMPUT", "TOFA_Qte"}, tofa);
    plan.insertRows(QStringLiteral("THEU"),
                    {"THEU_Date", "THEU_CodOpe", "THEU_NumAff", "THEU_CodSec", "THEU_NbrHPlan", "THEU_NbrHRea"}, heures);
    // One work file for each side, with the same table, so that neither side writes over the
    // other's rows.
    for (const QString &nom : {QStringLiteral("BDLOC.MDB"), QStringLiteral("BRUT.MDB")}) {
        db::Database::create(fa.f.programDir + nom, db::Durability::Scratch);
        plan.copyTablesTo({QStringLiteral("TMP_HTMPS")}, fa.f.programDir + nom);
    }
}

// Opening and attaching happen before the clock starts. The time is read before the locals are
// destroyed, so closing the connection is not counted either.
double nous(const Famille &fa, int &completees)
{
    const db::Database plan = db::Database::open(fa.f.planPath);
    const analyses::Bases_Historique bases{
        plan,
        plan.attachedFile(fa.f.programDir + QStringLiteral("BDLOC.MDB"), QStringLiteral("locale"), db::Naming::Qualified,
                          db::Durability::Scratch),
        false};
    const bench::Chrono t;
    // A copy that reports no rows leaves nothing to complete or compare, so the whole bench stops
    // with status 1.
    if (analyses::Copie_Historique(bases, {}) <= 0)
        std::exit(1);
    completees = analyses::Maj_Temps_Gamme(bases);
    return t.ecoule().cpu;
}

// The raw run, on a connection opened (the work file with the work file's settings, the
// planning file attached) before the clock; its statements are prepared inside it, as the
// program's fresh connection prepares its own.
using bench::Table;
using bench::vue;

struct Brut : bench::RawConnection {
    sqlite3_stmt *vide = nullptr, *copie = nullptr, *lignes = nullptr, *ordre = nullptr, *gamme = nullptr,
                 *maj = nullptr;
    // The work file is the connection's main schema and the planning file is pl; the statements of
    // prepare_tout rely on both names.
    explicit Brut(const Famille &fa) : RawConnection(fa.f.programDir + QStringLiteral("BRUT.MDB"))
    {
        for (const QString &pragma : db::sqlite::scratchPragmas())
            bench::check(sqlite3_exec(db, pragma.toUtf8().constData(), nullptr, nullptr, nullptr), db, "pragmas");
        attach(fa.f.planPath, QStringLiteral("pl"));
    }
    void prepare_tout()
    {
        vide = prepare("DELETE FROM main.TMP_HTMPS");
        // The left join keeps an hour whose operator is unknown, with null names, so the row count
        // stays that of THEU.
        copie = prepare("INSERT INTO main.TMP_HTMPS (THEU_Date, THEU_NumAff, THEU_CodSec, THEU_NbrHPlan, THEU_NbrHRea, "
                        "THEU_EvenPaye, THEU_Notes, THEU_CodOpe, TOPE_NomOpe, TOPE_Prenom) SELECT THEU.THEU_Date, "
                        "THEU.THEU_NumAff, THEU.THEU_CodSec, THEU.THEU_NbrHPlan, THEU.THEU_NbrHRea, THEU.THEU_EvenPaye, "
                        "THEU.THEU_Notes, THEU.THEU_CodOpe, TOPE.TOPE_NomOpe, TOPE.TOPE_Prenom FROM pl.THEU LEFT JOIN "
                        "pl.TOPE ON THEU.THEU_CodOpe = TOPE.TOPE_CodOpe");
        // The rows are updated while this statement is still being stepped. That holds because maj
        // changes neither the two sort fields nor the rowid.
        lignes = prepare("SELECT rowid, THEU_NumAff, THEU_CodSec FROM main.TMP_HTMPS ORDER BY THEU_NumAff, THEU_CodSec");
        ordre = prepare("SELECT TOFA_CodArt, TOFA_Qte, TOFA_IMPUT FROM pl.TOFA WHERE TOFA_NumOF = ?");
        // When an article has several steps on a section, the lowest variant, then the lowest
        // operation number, gives the time.
        gamme = prepare("SELECT TGAM_TmpPie FROM pl.TGAM WHERE TGAM_CodArt = ? AND TGAM_CodSec = ? "
                        "ORDER BY TGAM_VarGam, TGAM_NumOpe LIMIT 1");
        maj = prepare("UPDATE main.TMP_HTMPS SET TMP_CODART = ?, TMP_QTEOF = ?, TMP_NBRHGAMME = ?, TMP_NumAffOF = ? "
                      "WHERE rowid = ?");
    }
    // The text stays with the caller until the statement is stepped. One that ends its
    // buffer is bound as ended there: the work table's length checks then read it in place
    // rather than copy it to end it.
    static void texte(sqlite3_stmt *s, int i, std::string_view t)
    {
        // Reads the byte just past the view, so the view must lie in a buffer that goes on at
        // least that far, such as a terminated string. A number trimmed of trailing blanks is
        // followed by a blank, and is bound with its length instead of -1.
        sqlite3_bind_text(s, i, t.data(), t.data()[t.size()] == '\0' ? -1 : int(t.size()), SQLITE_STATIC);
    }
    // Returns a view into the same buffer, without copying: " 000012 " gives start 1, last 6,
    // hence six characters. Text made only of blanks gives an empty view.
    static std::string_view sansBlancs(std::string_view t)
    {
        constexpr std::string_view blancs = " \t\n\v\f\r";
        const size_t debut = t.find_first_not_of(blancs);
        return debut == t.npos ? std::string_view() : t.substr(debut, t.find_last_not_of(blancs) - debut + 1);
    }
    int historique()
    {
        struct Ordre {
            std::string art, imput;
            double qte;
        };
        // An empty optional records an order that was looked up and not found, so that it is not
        // queried again for its other bookings.
        Table<std::optional<Ordre>> ordres;
        // With 2,000 orders this means 500 routing reads for 100,000 rows: 100 articles by 5
        // sections, the misses on S4 included.
        Table<Table<std::optional<double>>> temps; // by article, then section
        prepare_tout();
        run(begin, "begin");
        run(vide, "vide");
        run(copie, "copie");
        int n = 0;
        while (sqlite3_step(lignes) == SQLITE_ROW) {
            const qint64 rowid = sqlite3_column_int64(lignes, 0);
            const std::string_view num = sansBlancs(vue(lignes, 1)), sec = vue(lignes, 2);
            auto o = ordres.find(num);
            if (o == ordres.end()) {
                std::optional<Ordre> lu;
                texte(ordre, 1, num);
                if (sqlite3_step(ordre) == SQLITE_ROW)
                    lu = Ordre{std::string(vue(ordre, 0)), std::string(vue(ordre, 2)), sqlite3_column_double(ordre, 1)};
                // The statement must be reset before its parameters can be bound again. The reset
                // also ends the life of its column text, which is why Ordre holds its own strings.
                sqlite3_reset(ordre);
                o = ordres.emplace(num, std::move(lu)).first;
            }
            // A row without an order, or further down without a routing time, keeps its copied
            // values and is not counted.
            if (!o->second)
                continue;
            const Ordre &of = *o->second;
            auto a = temps.find(of.art);
            if (a == temps.end())
                a = temps.emplace(of.art, Table<std::optional<double>>()).first;
            auto tp = a->second.find(sec);
            if (tp == a->second.end()) {
                std::optional<double> lu;
                texte(gamme, 1, of.art);
                texte(gamme, 2, sec);
                if (sqlite3_step(gamme) == SQLITE_ROW)
                    lu = sqlite3_column_double(gamme, 0);
                sqlite3_reset(gamme);
                tp = a->second.emplace(sec, lu).first;
            }
            if (!tp->second)
                continue;
            texte(maj, 1, of.art);
            sqlite3_bind_double(maj, 2, of.qte);
            // Time per piece by the order's quantity: order 000001 on S1 gives 0.2 * 10 = 2 hours.
            sqlite3_bind_double(maj, 3, *tp->second * of.qte);
            texte(maj, 4, of.imput);
            sqlite3_bind_int64(maj, 5, rowid);
            run(maj, "maj");
            ++n;
        }
        // Ends the read of the work table before the transaction is committed.
        sqlite3_reset(lignes);
        run(commit, "commit");
        return n;
    }
};

double brut(const Famille &fa, int &completees)
{
    Brut b(fa);
    const bench::Chrono t;
    completees = b.historique();
    // The result is computed before b is destroyed, so closing the raw connection stays outside
    // the measure.
    return t.ecoule().cpu;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int ordres = argc > 1 ? std::atoi(argv[1]) : 2000;
    ui::setPrompts(std::make_shared<ui::ScriptedPrompts>());
    Famille fa;
    remplit(fa, ordres);
    QList<double> n, b;
    int cn = 0, cb = 0;
    // The sides alternate, so a slow spell of the machine tends to weigh on both, and the median
    // drops a single outlying turn.
    for (int tour = 0; tour < 3; ++tour) {
        n << nous(fa, cn);
        b << brut(fa, cb);
    }
    // The counts are those of the last turn. Different counts mean the two sides did different
    // work, and no ratio is printed.
    if (cn != cb) {
        std::fprintf(stderr, "completions differ: %d against %d\n", cn, cb);
        return 1;
    }
    std::printf("time_history: %d ordres, %d lignes, %d completees, nous %.1f ms, brut %.1f ms\n", ordres,
                ordres * Heures, cn, bench::median(n) / 1e6, bench::median(b) / 1e6);
    std::printf("RATIO time_history_100k %.2f target<=3\n", bench::median(n) / bench::median(b));
    return 0;
}
