// The planner's week on demo families of growing scale, each job through the procedures
// its window calls, the questions answered as the planner pressing Enter: the job lines
// imported into the empty plan and exploded, the plan scheduled backward then forward
// in finite capacity, the data of the load chart's first drawing, every line launched,
// the launched orders closed together, the profitability of every closed order and the
// progress of every clocked article. Held in processor time: a job grows with the scale,
// no faster; the peak memory of the scale-20 week; the disk syncs that the launch and
// the closing ask for per order. The syncs are counted and not made (see
// compteur_syncs.h), unless VESTRAMO_WEEK_DISK=1: the wall times then wait for the disk.
// Each week runs in a process of its own on a fresh copy of the family, so that its peak
// memory is its own; every scale runs several weeks, taken in rounds across the scales,
// and each job keeps its median.
// Usage: bench_semaine                 the weeks at the scales of VESTRAMO_WEEK_SCALES (1,5,20)
//        bench_semaine famille DIR N   writes the demo family at scale N (plan empty)
//        bench_semaine semaine DIR     one week on it: a line per job
#include "analyses/calcul_avancement.h"
#include "analyses/calcul_difcons.h"
#include "analyses/selection_difcons.h"
#include "app/stock_run.h"
#include "bench/chrono.h"
#include "bench/compteur_syncs.h"
#include "bench/famille_demo.h"
#include "bench/memoire.h"
#include "bench/travaux_semaine.h"
#include "platform/heapreuse.h"
#include "platform/scriptedprompts.h"
#include "scheduling/graphe_charge.h"
#include "scheduling/options_plan.h"

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const QStringList Travaux = {"import_explosion", "schedule_backward", "schedule_forward", "load_chart",
                             "launch",           "closing",           "profitability",    "progress"};

// Runs one job and prints its line: name, wall and processor ms, peak MB, syncs, orders.
template <typename Travail>
void mesure(const char *nom, Travail travail)
{
    bench::repartCrete();
    const long long syncs = bench::syncsFaits();
    const bench::Chrono chrono;
    const int ordres = travail();
    const bench::Duree d = chrono.ecoule();
    std::printf("JOB %s %.3f %.3f %.1f %lld %d\n", nom, d.mur / 1e6, d.cpu / 1e6, bench::creteMo(),
                bench::syncsFaits() - syncs, ordres);
    std::fflush(stdout);
}

using bench::colonne;
using bench::echec;

// The week on the family in the folder, as the planner runs it on the day the jobs are
// taken on.
int semaine(const QString &dossier)
{
    const QDate jour = demo::dateBascule();
    if (!bench::Ouvre_Demo(dossier))
        echec(QStringLiteral("the family did not open"));
    const shell::EtatBases &b = shell::Bases;
    const scheduling::Options_Plan options = bench::Options_Semaine();
    mesure("import_explosion", [&] {
        bench::Import_Explosion(jour);
        return 0;
    });
    for (const bool avant : {false, true})
        mesure(avant ? "schedule_forward" : "schedule_backward", [&] {
            bench::Planifie(avant, jour);
            return 0;
        });
    mesure("load_chart", [&] {
        const scheduling::Reglages_Graphe reglages =
            scheduling::Lit_Reglages_Graphe(options.graphMaxJours, options.graphNbrFrac, options.graphLargFrac);
        const QList<scheduling::Ligne_Plan> lignes =
            scheduling::Lit_Lignes(b.Base_Plan, scheduling::Clause_Select(), scheduling::Ordre_Plan::Grille);
        QDate debut(2100, 12, 31);
        for (const scheduling::Ligne_Plan &l : lignes)
            if (l.debPrev.isValid() && l.debPrev < debut)
                debut = l.debPrev;
        const scheduling::Placements_Graphe placements = scheduling::Placements_Par_Ligne(b.Base_Plan);
        qsizetype barres = 0;
        for (const scheduling::Ligne_Plan &l : lignes) {
            const auto [premier, nombre] = placements.lignes.value(l.compteur, {0, 0});
            barres += scheduling::Barres_Ligne(placements.liste.constData() + premier, nombre, debut,
                                               reglages.joursAffiches, reglages.nbrFrac)
                          .size();
        }
        if (barres == 0)
            echec(QStringLiteral("no bar on the load chart"));
        return 0;
    });
    const QString numeros = QStringLiteral("SELECT TOFA_NumOF FROM TOFA");
    const QStringList avant = colonne(b.Base_Plan, numeros);
    mesure("launch", [&] { return bench::Lance_Semaine(jour); });
    QStringList lances = colonne(b.Base_Plan, numeros);
    for (const QString &n : avant)
        lances.removeOne(n);
    mesure("closing", [&] { return bench::Ferme_Semaine(lances, jour); });
    mesure("profitability", [&] {
        analyses::Options_DifCons o;
        o.nbrDec = app::Stock_Run().Parametres.Par_NbrDec;
        if (analyses::Calcul_DifCons({b.Base_Plan, b.Base_Stock, b.Base_Locale},
                                     analyses::Selection_DifCons(analyses::Criteres_DifCons()), o, jour)
            == 0)
            echec(QStringLiteral("no order in the profitability"));
        return 0;
    });
    mesure("progress", [&] {
        const QStringList articles = colonne(
            b.Base_Plan, QStringLiteral("SELECT DISTINCT TOFA_CodArt FROM TOFA WHERE TRIM(TOFA_NumOF) IN "
                                        "(SELECT TRIM(AFFOF) FROM TSAIHEU) ORDER BY 1"));
        if (articles.isEmpty())
            echec(QStringLiteral("no clocked article"));
        for (const QString &article : articles)
            if (analyses::Calcul_Avancement({b.Base_Plan, b.Base_Locale}, article, 0, [](int) {})
                != analyses::Fin_Avancement::Sortie)
                echec(QStringLiteral("no progress of ") + article);
        return 0;
    });
    shell::Fin_Execution();
    return 0;
}

QByteArray lance(const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), arguments);
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        echec(QStringLiteral("bench_semaine %1 failed").arg(arguments.join(u' ')));
    return p.readAllStandardOutput();
}

struct Travail {
    QList<bench::Duree> durees;
    double creteMo = 0; // the highest of the weeks
    long long syncs = 0;
    int ordres = 0;
};
using Semaines = QMap<QString, Travail>; // by job

// The weeks run at a scale: the small ones wobble with the machine's load, so more of
// them. The scale-1 week is the divisor of every growth ratio, and its jobs last a few
// milliseconds: nine. The big weeks last seconds, but a slow spell of the machine moves
// one of them by a tenth and more: five, so that no two readings decide a ratio.
int nombreDeSemaines(int echelle) { return echelle == 1 ? 9 : 5; }

// One week on a fresh copy of the scale's family, its jobs added to s.
void semaine(const QString &racine, int echelle, int k, Semaines &s)
{
    const QString dossier = racine + QStringLiteral("/semaine%1-%2").arg(echelle).arg(k);
    if (!bench::Copie_Demo(racine + QStringLiteral("/famille%1").arg(echelle), dossier))
        echec(QStringLiteral("cannot copy the family"));
    for (const QByteArray &ligne : lance({QStringLiteral("semaine"), dossier}).split('\n')) {
        const QList<QByteArray> c = ligne.split(' ');
        if (c.size() != 7 || c.at(0) != "JOB")
            continue;
        Travail &t = s[QString::fromLatin1(c.at(1))];
        t.durees.append({c.at(2).toDouble() * 1e6, c.at(3).toDouble() * 1e6});
        t.creteMo = std::max(t.creteMo, c.at(4).toDouble());
        t.syncs = c.at(5).toLongLong();
        t.ordres = c.at(6).toInt();
    }
    QDir(dossier).removeRecursively();
}

// The weeks of every scale, taken in rounds (a week of each scale in turn), so that a
// stretch of the machine's slower pace weighs on every scale alike, not on one.
QMap<int, Semaines> semaines(const QString &racine, const QList<int> &echelles)
{
    for (int echelle : echelles)
        lance({QStringLiteral("famille"), racine + QStringLiteral("/famille%1").arg(echelle), QString::number(echelle)});
    // A scale with fewer weeks has them spread over the rounds, not bunched at the start.
    int rondes = 0;
    for (int echelle : echelles)
        rondes = std::max(rondes, nombreDeSemaines(echelle));
    QMap<int, Semaines> parEchelle;
    for (int k = 0; k < rondes; ++k)
        for (int echelle : echelles) {
            const int n = nombreDeSemaines(echelle);
            if ((k + 1) * n / rondes != k * n / rondes)
                semaine(racine, echelle, k, parEchelle[echelle]);
        }
    for (int echelle : echelles) {
        QDir(racine + QStringLiteral("/famille%1").arg(echelle)).removeRecursively();
        if (parEchelle[echelle].size() != Travaux.size())
            echec(QStringLiteral("a week of scale %1 missed a job").arg(echelle));
    }
    return parEchelle;
}

double syncsParOrdre(const Travail &t) { return t.ordres ? double(t.syncs) / t.ordres : 0; }

int rapport(const QList<int> &echelles)
{
    // Static: removed also when a failure ends the process.
    static QTemporaryDir racine;
    QMap<int, Semaines> parEchelle = semaines(racine.path(), echelles);
    for (int echelle : echelles) {
        double crete = 0;
        for (const QString &nom : Travaux) {
            const Travail &t = parEchelle[echelle][nom];
            const bench::Duree d = bench::median(t.durees);
            crete = std::max(crete, t.creteMo);
            std::printf("week scale %2d %-17s wall %9.1f ms  processor %9.1f ms  peak %6.1f MB", echelle,
                        qPrintable(nom), d.mur / 1e6, d.cpu / 1e6, t.creteMo);
            if (t.ordres)
                std::printf("  %.2f syncs per order (%lld syncs, %d orders)", syncsParOrdre(t), t.syncs, t.ordres);
            std::printf("  (median of %lld)\n", qint64(t.durees.size()));
        }
        std::printf("week scale %2d peak memory %.1f MB\n", echelle, crete);
        std::fflush(stdout);
    }
    const int base = echelles.first();
    for (int echelle : echelles) {
        if (echelle == base)
            continue;
        const int fois = echelle / base;
        for (const QString &nom : Travaux)
            std::printf("RATIO week_%s_growth_%dx %.2f target<=%g\n", qPrintable(nom), fois,
                        bench::median(parEchelle[echelle][nom].durees).cpu / bench::median(parEchelle[base][nom].durees).cpu,
                        1.1 * fois);
    }
    if (parEchelle.contains(20)) {
        double crete = 0;
        for (const Travail &t : std::as_const(parEchelle[20]))
            crete = std::max(crete, t.creteMo);
        std::printf("RATIO week_peak_memory_20x_mb %.1f target<=250\n", crete);
    }
    const Semaines &grande = parEchelle.last();
    std::printf("RATIO launch_syncs_per_order %.2f target<=0.2\n", syncsParOrdre(grande.value(QStringLiteral("launch"))));
    std::printf("RATIO closing_syncs_per_order %.2f target<=0.2\n",
                syncsParOrdre(grande.value(QStringLiteral("closing"))));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The heap set as the program sets it at start.
    rt::keepFreedMemory();
    bench::compteSyncs(qEnvironmentVariableIntValue("VESTRAMO_WEEK_DISK") == 1);
    QCoreApplication app(argc, argv);
    // Every question answered as the planner pressing Enter.
    ui::setPrompts(std::make_shared<ui::ScriptedPrompts>());
    // The week's closing closes the orders whose components are taken from lots too.
    stock::Installer_Choix_Lots(std::make_shared<bench::Lots_Dans_L_Ordre>());
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == u"famille")
        return bench::Cree_Demo(args.at(2), args.at(3).toInt()) ? 0 : 1;
    if (args.size() == 3 && args.at(1) == u"semaine")
        return semaine(args.at(2));
    QList<int> echelles;
    for (const QString &e : qEnvironmentVariable("VESTRAMO_WEEK_SCALES", QStringLiteral("1,5,20")).split(u','))
        if (e.toInt() > 0)
            echelles.append(e.toInt());
    std::sort(echelles.begin(), echelles.end());
    if (echelles.isEmpty())
        return 1;
    return rapport(echelles);
}
