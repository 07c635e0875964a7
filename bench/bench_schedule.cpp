// The schedulers on plans of growing size, each run the planner's scheduling run: the
// component delays found from stock and open purchase lines, then the scheduler walking
// the lines with them, everything written in one transaction:
//  - five times the plan lines and routings against the base size, capacity spread so
//    that no section is saturated: the run grows with the days walked and the rows
//    written only, in finite as in infinite capacity (processor time);
//  - a run on 5,000 lines: the load rows of its walk written as the program writes them
//    (each row as the walk hands it) against raw prepared statements binding the same
//    values, in processor time; and the whole run (delays found, lines walked,
//    their delays, load rows and dates written) against raw statements writing the same
//    delays, rows and dates, in one transaction, in processor time too;
//  - finite capacity on one saturated section, where every line passes the full days of
//    the lines before it with a row of 0 hours each: the time per row written stays the
//    same at five times the lines.
// The syncs that the data bases ask for are counted and not made, on every side
// (compteur_syncs.h): what is held is the work, not the disk's wait.
// On a demo family, for the growth with the demo's scale and the memory a run holds:
//   bench_schedule demo N          the two steps below in a temporary folder
//   bench_schedule famille DIR N   writes the demo family at scale N, its ready plan in it
//   bench_schedule avant DIR       one forward finite run on it, as the planner confirms it:
//                                  time, rows, peak memory of the process; then the load
//                                  writing against raw statements, as above
#include "bench/chrono.h"
#include "bench/compteur_syncs.h"
#include "bench/median.h"
#include "bench/memoire.h"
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
#include <QProcess>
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
    const double cpu = bench::processeur();
    if (!calcul())
        std::exit(1);
    return (bench::processeur() - cpu) / 1e6;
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

// The rows of one walk, kept to be written again by the program and by raw statements.
class Rangs_Enregistres : public scheduling::Sortie_Charge {
public:
    struct Rang {
        const scheduling::Ligne_Plan *ligne;
        QString codSec;
        QDate jour;
        double duree, deb, fin;
    };
    void ligne(const scheduling::Ligne_Plan &ligne) override { m_ligne = &ligne; }
    void ajoute(const QString &codSec, const QDate &jour, double duree, double deb, double fin) override
    {
        rangs.append({m_ligne, codSec, jour, duree, deb, fin});
    }
    // Hands them again, line by line, as the walk did.
    void rejoue(scheduling::Sortie_Charge &sortie) const
    {
        const scheduling::Ligne_Plan *courante = nullptr;
        for (const Rang &r : rangs) {
            if (r.ligne != courante)
                sortie.ligne(*(courante = r.ligne));
            sortie.ajoute(r.codSec, r.jour, r.duree, r.deb, r.fin);
        }
    }
    QList<Rang> rangs;

private:
    const scheduling::Ligne_Plan *m_ligne = nullptr;
};

// A walk whose rows go nowhere: what the walk costs alone.
struct Sans_Ecriture : scheduling::Sortie_Charge {
    void ligne(const scheduling::Ligne_Plan &) override {}
    void ajoute(const QString &, const QDate &, double, double, double) override {}
};

// A forward walk of the plan as it stands (its delays as the last run left them, no
// start fixed), its rows handed to `sortie`.
scheduling::Planification marcheAvant(const db::Database &plan, const QDate &aujourdhui,
                                      scheduling::Sortie_Charge &sortie, scheduling::Donnees_Planif &d)
{
    scheduling::Efface_planif(plan);
    d = scheduling::Lit_Donnees_Planif(plan, scheduling::Sens_Planif::Avant, scheduling::Mode_Capa::Finie);
    scheduling::Planification p;
    scheduling::Calcul_Tot(d, scheduling::Mode_Capa::Finie, aujourdhui, sortie, p);
    return p;
}

// The process's processor time, user and system, in milliseconds.
double processeurMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Wall and processor time of one call, in milliseconds.
struct Duree {
    double ms = 0;
    double cpu = 0;
};
template <typename Travail>
Duree chrono(Travail travail)
{
    QElapsedTimer t;
    t.start();
    const double cpu = processeurMs();
    travail();
    return {t.nsecsElapsed() / 1e6, processeurMs() - cpu};
}

// The same rows and dates (and delays, when given) through the engine's own interface,
// prepared once, a line's values bound once for its rows as the program binds them, in one
// transaction; from an empty load,
// as the program's writing starts (Efface_planif, untimed).
Duree ecritureBrute(const QString &path, const Rangs_Enregistres &r, const scheduling::Planification &p,
                    const QList<std::pair<qint64, double>> &delais = {})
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
    // Texts handed as they are held, dates formatted in place: the reference pays for no
    // conversion of its own.
    const auto texte = [](sqlite3_stmt *s, int i, const QString &v) {
        sqlite3_bind_text16(s, i, v.utf16(), int(v.size() * 2), SQLITE_STATIC);
    };
    const auto jour = [](sqlite3_stmt *s, int i, const QDate &d) {
        char iso[11];
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", d.year(), d.month(), d.day());
        sqlite3_bind_text(s, i, iso, 10, SQLITE_TRANSIENT);
    };
    raw.run(vide, "delete");
    return chrono([&] {
        raw.run(raw.begin, "begin");
        if (!delais.isEmpty()) {
            raw.run(zero, "zero");
            for (const auto &[compteur, jours] : delais) {
                sqlite3_bind_double(delai, 1, jours);
                sqlite3_bind_int64(delai, 2, compteur);
                raw.run(delai, "delay");
            }
        }
        raw.run(vide, "delete");
        const scheduling::Ligne_Plan *courante = nullptr;
        for (const Rangs_Enregistres::Rang &l : r.rangs) {
            if (l.ligne != courante) {
                courante = l.ligne;
                sqlite3_bind_int64(ins, 1, courante->compteur);
                texte(ins, 2, courante->codArt);
                texte(ins, 3, courante->numaff);
                texte(ins, 4, courante->varNom);
                texte(ins, 5, courante->varGam);
            }
            texte(ins, 6, l.codSec);
            jour(ins, 7, l.jour);
            sqlite3_bind_double(ins, 8, l.duree);
            sqlite3_bind_double(ins, 9, l.deb);
            sqlite3_bind_double(ins, 10, l.fin);
            raw.run(ins, "insert");
        }
        for (const scheduling::Dates_Prevues &d : p.dates) {
            jour(maj, 1, d.debPrev);
            jour(maj, 2, d.finPrev);
            sqlite3_bind_int64(maj, 3, d.compteur);
            raw.run(maj, "update");
        }
        raw.run(raw.commit, "commit");
    });
}

// The same rows and dates as the program writes them: the load emptied, each row written
// as the walk hands it, then the dates, in one transaction.
Duree ecritureProgramme(const db::Database &plan, const Rangs_Enregistres &r, const scheduling::Planification &p)
{
    scheduling::Efface_planif(plan);
    return chrono([&] {
        scheduling::Planification ecrite;
        scheduling::Ecrit_Planification(
            plan,
            [&](scheduling::Sortie_Charge &sortie, scheduling::Planification &q) {
                r.rejoue(sortie);
                q.dates = p.dates;
            },
            ecrite);
    });
}

// Writing the rows of one walk, Repeats times each way taken in turn: the program's
// processor time against raw statements', medians.
std::pair<Duree, Duree> ecritures(const QString &path, const db::Database &plan, const Rangs_Enregistres &r,
                                  const scheduling::Planification &p)
{
    QList<double> ms, cpu, brutMs, brutCpu;
    for (int k = 0; k < Repeats; ++k) {
        const Duree e = ecritureProgramme(plan, r, p);
        ms << e.ms;
        cpu << e.cpu;
        const Duree b = ecritureBrute(path, r, p);
        brutMs << b.ms;
        brutCpu << b.cpu;
    }
    return {{bench::median(ms), bench::median(cpu)}, {bench::median(brutMs), bench::median(brutCpu)}};
}

// The demo family at that scale with its ready plan, scheduled by the generator: its
// sections get the scale's capacity, so that the load of a section's day stays that of
// the scale 1 and a run grows with the plan instead of stopping at the end of the calendar.
int creeDemo(const QString &dossier, int echelle)
{
    try {
        demo::remplirFamille(demo::createFamily(dossier), echelle, demo::Sites::Un, demo::EntreeProduits::AuPMP,
                             demo::Plan::Pret);
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return 1;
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
    const double avant = bench::creteMo();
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
                bench::creteMo(), avant);
    std::printf("MEMORY forward_finite_peak_mb %.0f\n", bench::creteMo());
    for (const QString &texte : prompts->texts())
        std::printf("# %s\n", qPrintable(texte.simplified()));
    // The same walk again, its rows kept, then written by the program and by raw statements.
    Rangs_Enregistres r;
    scheduling::Donnees_Planif d;
    const scheduling::Planification p = marcheAvant(b.plan, demo::dateReference(), r, d);
    const auto [programme, brut] = ecritures(b.plan.path(), b.plan, r, p);
    std::printf("load write %lld rows: program %.0f ms (processor %.0f ms), raw %.0f ms (processor %.0f ms)\n",
                qint64(r.rangs.size()), programme.ms, programme.cpu, brut.ms, brut.cpu);
    std::printf("RATIO schedule_load_write_vs_raw %.2f target<=1.5\n", programme.cpu / brut.cpu);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The heap set as the program sets it at start.
    rt::keepFreedMemory();
    bench::compteSyncs(false); // before any data base opens
    QCoreApplication app(argc, argv);
    // Every confirmation answered as the planner pressing Enter: OK.
    ui::setPrompts(std::make_shared<ui::ScriptedPrompts>());
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == u"famille")
        return creeDemo(args.at(2), args.at(3).toInt());
    if (args.size() == 3 && args.at(1) == u"avant")
        return echelonneDemo(args.at(2));
    if (args.size() == 3 && args.at(1) == u"demo") {
        // The family written by another process: the peak memory is the run's alone.
        QTemporaryDir dossier;
        const QString famille = dossier.filePath(QStringLiteral("famille"));
        if (QProcess::execute(app.applicationFilePath(), {QStringLiteral("famille"), famille, args.at(2)}) != 0)
            return 1;
        return echelonneDemo(famille);
    }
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
        Rangs_Enregistres r;
        scheduling::Donnees_Planif d;
        const scheduling::Planification p = marcheAvant(bases.plan, aujourdhui, r, d);
        const auto [programme, brut] = ecritures(path, bases.plan, r, p);
        // Both sides' processor time is held, each side's wall time printed for the record.
        QList<double> entier, entierMs, brutEntier, brutEntierMs;
        for (int k = 0; k < Repeats; ++k) {
            scheduling::Efface_planif(bases.plan);
            const Duree e = chrono([&] {
                if (!run(bases))
                    std::exit(1);
            });
            entier << e.cpu;
            entierMs << e.ms;
            const Duree b = ecritureBrute(path, r, p, delais);
            brutEntier << b.cpu;
            brutEntierMs << b.ms;
        }
        std::printf("write %lld rows, %lld lines: program %.1f ms (processor %.1f ms), raw %.1f ms (processor %.1f "
                    "ms)\n",
                    qint64(r.rangs.size()), qint64(p.dates.size()), programme.ms, programme.cpu, brut.ms, brut.cpu);
        std::printf("RATIO schedule_load_write_vs_raw %.2f target<=1.5\n", programme.cpu / brut.cpu);
        std::printf("# whole run %.1f ms (processor %.1f ms), raw writes with %lld delays %.1f ms (processor %.1f ms); "
                    "wall-time ratio %.2f, not held\n",
                    bench::median(entierMs), bench::median(entier), qint64(delais.size()), bench::median(brutEntierMs),
                    bench::median(brutEntier), bench::median(entierMs) / bench::median(brutEntierMs));
        std::printf("RATIO schedule_write_vs_raw %.2f target<=2\n", bench::median(entier) / bench::median(brutEntier));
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
