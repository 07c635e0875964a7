// The travellers of one week out of 20,000 orders rendered to PDF as the traveller window
// prints them (the shipped template on the saved query, its selection formula a period),
// against rendering the same template on a table that holds only that week's rows,
// selected beforehand by a raw query: what the selection costs beyond the pages.
// Usage: bench_traveller_period [orders]   (default 20000)

#include "demo/modeles.h"
#include "editions/suiveuses.h"
#include "median.h"
#include "ordres_impression.h"
#include "platform/reportengine.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Orders spread over 100 weeks from Monday 1 January 2024, each ending three days after
// it starts.
constexpr int Jours = 700;
const QDate Origine(2024, 1, 1);

void planifie(const demo::Family &f)
{
    db::Database::open(f.planPath)
        .execute(QStringLiteral("UPDATE TOFA SET TOFA_DebPrev = date(?, '+' || (CAST(TOFA_NumOF AS INTEGER) % ?) || "
                                "' days'), TOFA_FinPrev = date(?, '+' || (CAST(TOFA_NumOF AS INTEGER) % ? + 3) || ' days')"),
                 {Origine.toString(Qt::ISODate), Jours, Origine.toString(Qt::ISODate), Jours});
}

rpt::Template modele(const demo::Family &f, const QString &plan)
{
    rpt::Template t = rpt::Template::load(f.programDir + QStringLiteral("IMPSUIV.rpt"));
    t.tables[0].location = plan;
    for (rpt::Table &table : t.tables) // the stock articles and parameters
        if (table.role == QLatin1String("stock"))
            table.location = f.stockPath;
    return t;
}

// The week's rows, selected once by a raw query, in a table of the same name and fields.
QString semaineSeule(const demo::Family &f, const QDate &lundi)
{
    const QString chemin = f.programDir + QStringLiteral("SEMAINE.MDB");
    const db::Database brut = db::Database::create(chemin, db::Durability::Scratch);
    QList<db::FieldDef> champs;
    const db::Database plan = db::Database::open(f.planPath, true);
    for (const db::FieldInfo &c : plan.fields(QStringLiteral("R_IMPSUIV")))
        champs << db::FieldDef{c.name, c.type, c.size};
    brut.createTable({QStringLiteral("R_IMPSUIV"), champs, {}});
    brut.attach(f.planPath, QStringLiteral("pl"));
    brut.execute(QStringLiteral("INSERT INTO R_IMPSUIV SELECT * FROM pl.R_IMPSUIV WHERE TOFA_DebPrev >= ? "
                                "AND TOFA_FinPrev <= ?"),
                 {lundi.toString(Qt::ISODate), lundi.addDays(6).toString(Qt::ISODate)});
    brut.detach(QStringLiteral("pl"));
    return chemin;
}

double rendu(const rpt::Template &t, const QString &pdf, int *pages)
{
    QElapsedTimer timer;
    timer.start();
    *pages = rpt::exportPdf(t, pdf);
    return double(timer.nsecsElapsed());
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int ordres = argc > 1 ? std::atoi(argv[1]) : 20000;
    QTemporaryDir dossier;
    const demo::Family famille = demo::createFamily(dossier.path());
    demo::Ecrire_Modeles(famille.programDir);
    bench::remplit(famille, ordres);
    planifie(famille);
    const QDate lundi = Origine.addDays(7 * 40);
    rpt::Template periode = modele(famille, famille.planPath);
    periode.selection = editions::Formule_Suiveuses(lundi, lundi.addDays(6), {});
    const rpt::Template deja = modele(famille, semaineSeule(famille, lundi));
    QList<double> n, b;
    int pagesPeriode = 0, pagesDeja = 0;
    for (int tour = 0; tour < 5; ++tour) {
        n << rendu(periode, famille.programDir + QStringLiteral("PERIODE.pdf"), &pagesPeriode);
        b << rendu(deja, famille.programDir + QStringLiteral("DEJA.pdf"), &pagesDeja);
    }
    std::printf("traveller_period: %d ordres, %d pages (%d attendues), nous %.1f ms, déjà choisies %.1f ms\n", ordres,
                pagesPeriode, pagesDeja, bench::median(n) / 1e6, bench::median(b) / 1e6);
    std::printf("RATIO traveller_period %.2f target<=1.5\n", bench::median(n) / bench::median(b));
    return 0;
}
