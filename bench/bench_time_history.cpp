// The time history over 100,000 hour rows (2,000 orders of 50 bookings): the copy into the
// work table with the operators joined, then the completion from the orders and routings,
// against raw prepared SQLite doing the same copy and the same completion writes (each
// order and routing time read once) in one transaction.
// Usage: bench_time_history [orders]   (default 2000)

#include "analyses/historique_temps.h"
#include "bench/rawsqlite.h"
#include "demo/familybuilder.h"
#include "median.h"
#include "platform/scriptedprompts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr int Heures = 50; // per order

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
        tofa.append({numero(i), produit(i), QStringLiteral("A%1").arg(i % 50, 4, 10, QLatin1Char('0')), 10.0 + i % 7});
        for (int h = 0; h < Heures; ++h)
            heures.append({jour.addDays(-h), operateur(h), numero(i), section(h), 1.0, 1.25});
    }
    plan.insertRows(QStringLiteral("TOPE"), {"TOPE_CodOpe", "TOPE_NomOpe"}, operateurs);
    plan.insertRows(QStringLiteral("TGAM"), {"TGAM_CodArt", "TGAM_VarGam", "TGAM_NumOpe", "TGAM_CodSec", "TGAM_TmpPie"},
                    gammes);
    plan.insertRows(QStringLiteral("TOFA"), {"TOFA_NumOF", "TOFA_CodArt", "TOFA_IMPUT", "TOFA_Qte"}, tofa);
    plan.insertRows(QStringLiteral("THEU"),
                    {"THEU_Date", "THEU_CodOpe", "THEU_NumAff", "THEU_CodSec", "THEU_NbrHPlan", "THEU_NbrHRea"}, heures);
    for (const QString &nom : {QStringLiteral("BDLOC.MDB"), QStringLiteral("BRUT.MDB")}) {
        db::Database::create(fa.f.programDir + nom, db::Durability::Scratch);
        plan.copyTablesTo({QStringLiteral("TMP_HTMPS")}, fa.f.programDir + nom);
    }
}

double nous(const Famille &fa, int &completees)
{
    const db::Database plan = db::Database::open(fa.f.planPath);
    const analyses::Bases_Historique bases{
        plan,
        plan.attachedFile(fa.f.programDir + QStringLiteral("BDLOC.MDB"), QStringLiteral("locale"), db::Naming::Qualified,
                          db::Durability::Scratch),
        false};
    QElapsedTimer t;
    t.start();
    if (analyses::Copie_Historique(bases, {}) <= 0)
        std::exit(1);
    completees = analyses::Maj_Temps_Gamme(bases);
    return double(t.nsecsElapsed());
}

struct Brut : bench::RawConnection {
    sqlite3_stmt *vide, *copie, *lignes, *ordre, *gamme, *maj;
    explicit Brut(const Famille &fa) : RawConnection(fa.f.programDir + QStringLiteral("BRUT.MDB"))
    {
        attach(fa.f.planPath, QStringLiteral("pl"));
        vide = prepare("DELETE FROM main.TMP_HTMPS");
        copie = prepare("INSERT INTO main.TMP_HTMPS (THEU_Date, THEU_NumAff, THEU_CodSec, THEU_NbrHPlan, THEU_NbrHRea, "
                        "THEU_EvenPaye, THEU_Notes, THEU_CodOpe, TOPE_NomOpe, TOPE_Prenom) SELECT THEU.THEU_Date, "
                        "THEU.THEU_NumAff, THEU.THEU_CodSec, THEU.THEU_NbrHPlan, THEU.THEU_NbrHRea, THEU.THEU_EvenPaye, "
                        "THEU.THEU_Notes, THEU.THEU_CodOpe, TOPE.TOPE_NomOpe, TOPE.TOPE_Prenom FROM pl.THEU LEFT JOIN "
                        "pl.TOPE ON THEU.THEU_CodOpe = TOPE.TOPE_CodOpe");
        lignes = prepare("SELECT rowid, THEU_NumAff, THEU_CodSec FROM main.TMP_HTMPS ORDER BY THEU_NumAff, THEU_CodSec");
        ordre = prepare("SELECT TOFA_CodArt, TOFA_Qte, TOFA_IMPUT FROM pl.TOFA WHERE TOFA_NumOF = ?");
        gamme = prepare("SELECT TGAM_TmpPie FROM pl.TGAM WHERE TGAM_CodArt = ? AND TGAM_CodSec = ? "
                        "ORDER BY TGAM_VarGam, TGAM_NumOpe LIMIT 1");
        maj = prepare("UPDATE main.TMP_HTMPS SET TMP_CODART = ?, TMP_QTEOF = ?, TMP_NBRHGAMME = ?, TMP_NumAffOF = ? "
                      "WHERE rowid = ?");
    }
    static QByteArray colonne(sqlite3_stmt *s, int i)
    {
        return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(s, i)));
    }
    void texte(sqlite3_stmt *s, int i, const QByteArray &t)
    {
        sqlite3_bind_text(s, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    int historique()
    {
        struct Ordre {
            QByteArray art, imput;
            double qte;
        };
        QHash<QByteArray, std::optional<Ordre>> ordres;
        QHash<QByteArray, std::optional<double>> temps;
        run(begin, "begin");
        run(vide, "vide");
        run(copie, "copie");
        int n = 0;
        while (sqlite3_step(lignes) == SQLITE_ROW) {
            const qint64 rowid = sqlite3_column_int64(lignes, 0);
            const QByteArray num = colonne(lignes, 1).trimmed(), sec = colonne(lignes, 2);
            auto o = ordres.find(num);
            if (o == ordres.end()) {
                std::optional<Ordre> lu;
                texte(ordre, 1, num);
                if (sqlite3_step(ordre) == SQLITE_ROW)
                    lu = Ordre{colonne(ordre, 0), colonne(ordre, 2), sqlite3_column_double(ordre, 1)};
                sqlite3_reset(ordre);
                o = ordres.insert(num, lu);
            }
            if (!*o)
                continue;
            const QByteArray cle = (*o)->art + '\x1f' + sec;
            auto tp = temps.find(cle);
            if (tp == temps.end()) {
                std::optional<double> lu;
                texte(gamme, 1, (*o)->art);
                texte(gamme, 2, sec);
                if (sqlite3_step(gamme) == SQLITE_ROW)
                    lu = sqlite3_column_double(gamme, 0);
                sqlite3_reset(gamme);
                tp = temps.insert(cle, lu);
            }
            if (!*tp)
                continue;
            texte(maj, 1, (*o)->art);
            sqlite3_bind_double(maj, 2, (*o)->qte);
            sqlite3_bind_double(maj, 3, **tp * (*o)->qte);
            texte(maj, 4, (*o)->imput);
            sqlite3_bind_int64(maj, 5, rowid);
            run(maj, "maj");
            ++n;
        }
        sqlite3_reset(lignes);
        run(commit, "commit");
        return n;
    }
};

double brut(const Famille &fa, int &completees)
{
    Brut b(fa);
    QElapsedTimer t;
    t.start();
    completees = b.historique();
    return double(t.nsecsElapsed());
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
    for (int tour = 0; tour < 3; ++tour) {
        n << nous(fa, cn);
        b << brut(fa, cb);
    }
    if (cn != cb) {
        std::fprintf(stderr, "completions differ: %d against %d\n", cn, cb);
        return 1;
    }
    std::printf("time_history: %d ordres, %d lignes, %d completees, nous %.1f ms, brut %.1f ms\n", ordres,
                ordres * Heures, cn, bench::median(n) / 1e6, bench::median(b) / 1e6);
    std::printf("RATIO time_history_100k %.2f target<=3\n", bench::median(n) / bench::median(b));
    return 0;
}
