// The schedulers on plans of growing size, each run the planner's scheduling run: the
// component delays found from stock and open purchase lines, then the scheduler walking
// the lines with them, everything written in one transaction:
//  - five times the plan lines and routings against the base size, capacity spread so
//    that no section is saturated: the run grows with the days walked and the rows
//    written only, in finite as in infinite capacity;
//  - a whole run on 5,000 lines (delays found, lines walked, their delays, load rows and
//    dates written) against raw prepared statements writing the same delays, rows and
//    dates in one transaction;
//  - finite capacity on one saturated section, where every line passes the full days of
//    the lines before it with a row of 0 hours each: the time per row written stays the
//    same at five times the lines.
// On a demo family, for the growth with the demo's scale and the memory a run holds:
//   bench_schedule famille DIR N   writes the demo family at scale N, its ready plan in it
//   bench_schedule avant DIR       one forward finite run on it: time, rows, peak memory
#include "bench/median.h"
#include "bench/plan_bench.h"
#include "bench/rawsqlite.h"
#include "demo/demodata.h"
#include "demo/familybuilder.h"
#include "platform/heapreuse.h"
#include "platform/scriptedprompts.h"
#include "requirements/simulation.h"
#include "scheduling/calcul_tot.h"
#include "scheduling/efface_planif.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

constexpr int Repeats = 7;

struct Mesure {
    double ms = 0;
    qint64 lignes = 0; // rows written
};

// One run from a plan without a schedule, so that no start is fixed.
template <typename Calcul>
double uneFois(const db::Database &plan, Calcul calcul)
{
    scheduling::Efface_planif(plan);
    QElapsedTimer t;
    t.start();
    if (!calcul())
        std::exit(1);
    return t.nsecsElapsed() / 1e6;
}

using Bases = requirements::Bases_Simulation;

// Runs on two plans taken in turn, so that both meet the same load of the machine.
template <typename Calcul>
std::pair<Mesure, Mesure> mesure(const Bases &a, const Bases &b, Calcul calcul)
{
    QList<double> ta, tb;
    for (int k = 0; k < Repeats; ++k) {
        ta << uneFois(a.plan, [&] { return calcul(a); });
        tb << uneFois(b.plan, [&] { return calcul(b); });
    }
    const auto lignes = [](const db::Database &p) {
        return p.scalar(QStringLiteral("SELECT COUNT(*) FROM TPLA_DETAIL")).toLong();
    };
    return {{bench::median(ta), lignes(a.plan)}, {bench::median(tb), lignes(b.plan)}};
}

// The scheduling run as the planner confirms it: forward or backward, capacity "F" or "I".
auto simu(bool avant, const char *capa, const QDate &aujourdhui)
{
    using namespace scheduling;
    const requirements::Choix_Simulation choix{avant ? Type_Plan::AuPlusTot : Type_Plan::AuPlusTard,
                                               *capa == 'F' ? Capacite::Finie : Capacite::Infinie};
    return [choix, aujourdhui](const Bases &b) {
        return requirements::Cmd_Simu(b, choix, aujourdhui) == requirements::Fin_Simulation::Confirmee;
    };
}

// The delays a run wrote, by line.
QList<std::pair<qint64, double>> delaisEcrits(const db::Database &plan)
{
    QList<std::pair<qint64, double>> d;
    db::Query q = plan.query(QStringLiteral("SELECT TPLA_COMPTEUR, TPLA_DelaiComp FROM TPLA WHERE TPLA_DelaiComp <> 0"));
    while (q.next())
        d.append({q.value(0).toLong(), q.value(1).toDouble()});
    return d;
}

bench::Taille_Plan fois(bench::Taille_Plan t, int n)
{
    t.lignes *= n;
    t.articles *= n;
    t.sections *= n;
    return t;
}

// The same rows and dates through the engine's own interface, prepared once, in one
// transaction.
double ecritureBrute(const QString &path, const scheduling::Planification &p,
                     const QList<std::pair<qint64, double>> &delais)
{
    bench::RawConnection raw(path);
    sqlite3_stmt *vide = raw.prepare("DELETE FROM TPLA_DETAIL");
    sqlite3_stmt *ins = raw.prepare(
        "INSERT INTO TPLA_DETAIL (TPLA_DETAIL_NUMLIG, TPLA_DETAIL_CODART, TPLA_DETAIL_NUMAFF, TPLA_DETAIL_VARNOM, "
        "TPLA_DETAIL_VARGAM, TPLA_DETAIL_CODSEC, TPLA_DETAIL_DATE, TPLA_DETAIL_DUREE, TPLA_DETAIL_FRACDEB, "
        "TPLA_DETAIL_FRACFIN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt *maj = raw.prepare("UPDATE TPLA SET TPLA_DebPrev = ?, TPLA_FinPrev = ? WHERE TPLA_COMPTEUR = ?");
    sqlite3_stmt *zero = raw.prepare("UPDATE TPLA SET TPLA_DelaiComp = 0");
    sqlite3_stmt *delai = raw.prepare("UPDATE TPLA SET TPLA_DelaiComp = ? WHERE TPLA_COMPTEUR = ?");
    const auto texte = [](sqlite3_stmt *s, int i, const QString &v) {
        const QByteArray u = v.toUtf8();
        sqlite3_bind_text(s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    };
    QElapsedTimer t;
    t.start();
    raw.run(raw.begin, "begin");
    raw.run(zero, "zero");
    for (const auto &[compteur, jours] : delais) {
        sqlite3_bind_double(delai, 1, jours);
        sqlite3_bind_int64(delai, 2, compteur);
        raw.run(delai, "delay");
    }
    raw.run(vide, "delete");
    for (const scheduling::Ligne_Detail &l : p.details) {
        sqlite3_bind_int64(ins, 1, l.numLig);
        texte(ins, 2, l.codArt);
        texte(ins, 3, l.numAff);
        texte(ins, 4, l.varNom);
        texte(ins, 5, l.varGam);
        texte(ins, 6, l.codSec);
        texte(ins, 7, l.date.toString(Qt::ISODate));
        sqlite3_bind_double(ins, 8, l.duree);
        sqlite3_bind_double(ins, 9, l.fracDeb);
        sqlite3_bind_double(ins, 10, l.fracFin);
        raw.run(ins, "insert");
    }
    for (const scheduling::Dates_Prevues &d : p.dates) {
        texte(maj, 1, d.debPrev.toString(Qt::ISODate));
        texte(maj, 2, d.finPrev.toString(Qt::ISODate));
        sqlite3_bind_int64(maj, 3, d.compteur);
        raw.run(maj, "update");
    }
    raw.run(raw.commit, "commit");
    return t.nsecsElapsed() / 1e6;
}

// The process's processor time, user and system, in milliseconds.
double processeurMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The process's peak resident memory so far, in MB.
double creteMo()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &ligne : status.readAll().split('\n'))
        if (ligne.startsWith("VmHWM:"))
            return ligne.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// The demo family at that scale with its ready plan. The generator schedules that plan
// backward; where the demo's calendar cannot hold it, the plan lines are already written
// and are all a forward run needs.
int creeDemo(const QString &dossier, int echelle)
{
    const demo::Family f = demo::createFamily(dossier);
    try {
        demo::remplirFamille(f, echelle, demo::Sites::Un, demo::EntreeProduits::AuPMP, demo::Plan::Pret);
    } catch (const db::Error &e) {
        if (scheduling::Compte_Lignes(db::Database::open(f.planPath)) == 0) {
            std::fprintf(stderr, "%s\n", qPrintable(e.description()));
            return 1;
        }
        std::printf("# ready plan left unscheduled: %s\n", qPrintable(e.description()));
    }
    return 0;
}

// One forward finite run on a demo family, as the planner confirms it on the day its
// calendar starts, so that the whole calendar lies ahead.
int echelonneDemo(const QString &dossier)
{
    const QString donnees = dossier + QStringLiteral("/DONNEES/");
    Bases b;
    b.plan = db::Database::open(donnees + QStringLiteral("VESTRAMO.MDB"));
    b.stock = b.plan.attachedFile(donnees + QStringLiteral("BRUNELDA.MDB"), QStringLiteral("stock"));
    b.achat = b.plan.attachedFile(donnees + QStringLiteral("SYLDANTE.MDB"), QStringLiteral("achat"),
                                  db::Naming::Qualified, db::Durability::Durable);
    scheduling::Efface_planif(b.plan);
    const double avant = creteMo();
    QElapsedTimer t;
    t.start();
    const double cpu = processeurMs();
    auto prompts = std::make_shared<ui::ScriptedPrompts>();
    ui::setPrompts(prompts);
    if (!simu(true, "F", demo::dateReference())(b))
        return 1;
    const double ms = t.nsecsElapsed() / 1e6;
    std::printf("forward finite: %lld lines, %lld rows, %.0f ms (processor %.0f ms), peak %.0f MB (%.0f MB before)\n",
                scheduling::Compte_Lignes(b.plan),
                b.plan.scalar(QStringLiteral("SELECT COUNT(*) FROM TPLA_DETAIL")).toLong(), ms, processeurMs() - cpu,
                creteMo(), avant);
    for (const QString &texte : prompts->texts())
        std::printf("# %s\n", qPrintable(texte.simplified()));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The heap set as the program sets it at start.
    rt::keepFreedMemory();
    QCoreApplication app(argc, argv);
    // Every confirmation answered as the planner pressing Enter: OK.
    ui::setPrompts(std::make_shared<ui::ScriptedPrompts>());
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == u"famille")
        return creeDemo(args.at(2), args.at(3).toInt());
    if (args.size() == 3 && args.at(1) == u"avant")
        return echelonneDemo(args.at(2));
    QTemporaryDir dir;
    const QDate aujourdhui = QDate::currentDate();

    // Growth, capacity spread.
    const bench::Taille_Plan base;
    const Bases petit = bench::Cree_Famille_Bench(dir.filePath("base.mdb"), base, aujourdhui);
    const Bases grand = bench::Cree_Famille_Bench(dir.filePath("fois5.mdb"), fois(base, 5), aujourdhui);
    // Warm-up: statements prepared, pages cached, before the first figure.
    for (const Bases *b : {&petit, &grand})
        if (!simu(true, "F", aujourdhui)(*b))
            return 1;
    for (const char *capa : {"F", "I"}) {
        const auto [p, g] = mesure(petit, grand, simu(true, capa, aujourdhui));
        std::printf("forward %s: base %.1f ms %lld rows, x5 %.1f ms %lld rows\n", capa, p.ms, p.lignes, g.ms, g.lignes);
        std::printf("RATIO forward_growth_5x_%s %.2f target<=5.5\n", *capa == 'F' ? "finite" : "infinite", g.ms / p.ms);
    }
    // The backward scheduler on the same plans.
    for (const char *capa : {"F", "I"}) {
        const auto [p, g] = mesure(petit, grand, simu(false, capa, aujourdhui));
        std::printf("backward %s: base %.1f ms %lld rows, x5 %.1f ms %lld rows\n", capa, p.ms, p.lignes, g.ms, g.lignes);
        std::printf("RATIO backward_growth_5x_%s %.2f target<=5.5\n", *capa == 'F' ? "finite" : "infinite", g.ms / p.ms);
    }

    // Writing a run of 5,000 lines against raw statements.
    {
        bench::Taille_Plan t;
        t.lignes = 5000;
        t.articles = 1000;
        t.sections = 100;
        const QString path = dir.filePath("ecriture.mdb");
        const Bases bases = bench::Cree_Famille_Bench(path, t, aujourdhui);
        const auto run = simu(true, "F", aujourdhui);
        // One run leaves its delays on the lines: the schedule it writes is walked again
        // from them, for the writes alone.
        if (!run(bases))
            return 1;
        const QList<std::pair<qint64, double>> delais = delaisEcrits(bases.plan);
        scheduling::Efface_planif(bases.plan);
        scheduling::Donnees_Planif d =
            scheduling::Lit_Donnees_Planif(bases.plan, scheduling::Sens_Planif::Avant, scheduling::Mode_Capa::Finie);
        const scheduling::Planification p =
            scheduling::Echelonne_Au_Plus_Tot(d, scheduling::Mode_Capa::Finie, aujourdhui);
        QList<double> moteur, brut;
        for (int k = 0; k < Repeats; ++k) {
            moteur << uneFois(bases.plan, [&] {
                scheduling::Ecrit_Planification(bases.plan, p);
                return true;
            });
            scheduling::Efface_planif(bases.plan);
            brut << ecritureBrute(path, p, delais);
        }
        const Mesure ecrit{bench::median(moteur), qint64(p.details.size())};
        QList<double> entier;
        for (int k = 0; k < Repeats; ++k)
            entier << uneFois(bases.plan, [&] { return run(bases); });
        std::printf("write %lld rows, %lld lines, %lld delays: engine %.1f ms, raw %.1f ms, whole run %.1f ms\n",
                    ecrit.lignes, qint64(p.dates.size()), qint64(delais.size()), ecrit.ms, bench::median(brut),
                    bench::median(entier));
        std::printf("RATIO schedule_write_vs_raw %.2f target<=2\n", bench::median(entier) / bench::median(brut));
    }

    // One saturated section, finite capacity: rows of 0 hours on every full day passed.
    {
        bench::Taille_Plan t;
        t.lignes = 150;
        t.articles = 1;
        t.sections = 1;
        t.operations = 1;
        t.capa = 8;
        t.prep = 4;
        t.pie = 0;
        t.niveaux = 1;
        const Bases p1 = bench::Cree_Famille_Bench(dir.filePath("sature.mdb"), t, aujourdhui);
        t.lignes *= 5;
        const Bases p5 = bench::Cree_Famille_Bench(dir.filePath("sature5.mdb"), t, aujourdhui);
        const auto [a, b] = mesure(p1, p5, simu(true, "F", aujourdhui));
        std::printf("saturated: base %.1f ms %lld rows, x5 %.1f ms %lld rows\n", a.ms, a.lignes, b.ms, b.lignes);
        std::printf("RATIO forward_finite_saturated_per_row %.2f target<=1.5\n",
                    (b.ms / double(b.lignes)) / (a.ms / double(a.lignes)));
    }
    return 0;
}
