// The launch and the multiple closing of the week on the demo family at scale 5, each
// against the plainest program that writes what it writes: the rows the job inserts,
// updates and deletes, caught as the engine changes them (lignes_brutes.h), replayed by raw
// prepared statements in one transaction on a copy of the files as they were before the
// job, with the same journal. Held in processor time; the syncs are counted and not made
// on both sides (compteur_syncs.h). Each run works on a fresh copy of the family.
// Usage: bench_raw_rows [runs]   (default 3; the median run of each side is kept)

// The engine's pre-update hook is declared only when asked for, before its header is
// first included (the system's library is built with it).
#define SQLITE_ENABLE_PREUPDATE_HOOK

#include "bench/chrono.h"
#include "bench/compteur_syncs.h"
#include "bench/famille_demo.h"
#include "bench/lignes_brutes.h"
#include "bench/travaux_semaine.h"
#include "platform/heapreuse.h"
#include "platform/scriptedprompts.h"
#include "scheduling/besoins_demandes.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr int Echelle = 5;

QList<db::Database> basesOuvertes()
{
    const shell::EtatBases &b = shell::Bases;
    return {b.Base_Plan, b.Base_Stock, b.Base_Commune, b.Base_Achat, b.Base_Locale};
}

const QString Numeros = QStringLiteral("SELECT TOFA_NumOF FROM TOFA");

// A fresh copy of the family in the folder, opened.
void ouvre(const QString &modele, const QString &dossier)
{
    QDir(dossier).removeRecursively();
    if (!bench::Copie_Demo(modele, dossier) || !bench::Ouvre_Demo(dossier))
        bench::echec(QStringLiteral("the family did not open"));
}

void ferme(const QString &dossier)
{
    shell::Fin_Execution();
    QDir::setCurrent(QDir::tempPath());
    QDir(dossier).removeRecursively();
}

// The job on a fresh copy of the family: its processor time.
double travail(const QString &modele, const QString &dossier, const std::function<void()> &job)
{
    ouvre(modele, dossier);
    const bench::Chrono chrono;
    job();
    const double cpu = chrono.ecoule().cpu;
    ferme(dossier);
    return cpu;
}

// Its rows replayed on a fresh copy of the family: the processor time.
double rejeu(const QString &modele, const QString &dossier, const bench::Lignes_Changees &lignes)
{
    QDir(dossier).removeRecursively();
    if (!bench::Copie_Demo(modele, dossier))
        bench::echec(QStringLiteral("cannot copy the family"));
    double cpu = 0;
    {
        bench::Rejeu r(dossier + QStringLiteral("/"), lignes);
        const bench::Chrono chrono;
        const long long changees = r.joue();
        cpu = chrono.ecoule().cpu;
        if (changees != qsizetype(lignes.changements.size()))
            bench::echec(QStringLiteral("the replay changed %1 rows of %2").arg(changees).arg(lignes.changements.size()));
    }
    QDir(dossier).removeRecursively();
    return cpu;
}

void compare(const char *nom, const QString &modele, const QString &dossier, const bench::Lignes_Changees &lignes,
             const std::function<void()> &job, int runs)
{
    QList<double> nous, brut;
    for (int i = 0; i < runs; ++i) {
        nous << travail(modele, dossier, job);
        brut << rejeu(modele, dossier, lignes);
    }
    const double a = bench::median(nous), b = bench::median(brut);
    std::printf("# %s: %lld inserts, %lld updates (%lld writing the row's own values), %lld deletes replayed; %lld "
                "changes to scratch files not replayed; processor %.1f ms against %.1f ms (medians of %d)\n",
                nom, qint64(lignes.compte(SQLITE_INSERT)), qint64(lignes.compte(SQLITE_UPDATE)),
                qint64(lignes.inchangees()), qint64(lignes.compte(SQLITE_DELETE)), qint64(lignes.ailleurs), a / 1e6,
                b / 1e6, runs);
    std::printf("RATIO %s %.2f target<=3\n", nom, a / b);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    rt::keepFreedMemory(); // the heap set as the program sets it at start
    bench::compteSyncs(false);
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    if (runs <= 0)
        return 1;
    ui::setPrompts(std::make_shared<ui::ScriptedPrompts>());
    // The lot choices answered as the planner does, so that every order of the week closes.
    stock::Installer_Choix_Lots(std::make_shared<bench::Lots_Dans_L_Ordre>());
    QTemporaryDir dir;
    const QString demo = dir.filePath(QStringLiteral("demo")), pret = dir.filePath(QStringLiteral("pret")),
                  lance = dir.filePath(QStringLiteral("lance")), run = dir.filePath(QStringLiteral("run"));
    const QDate jour = demo::dateBascule();
    if (!bench::Cree_Demo(demo, Echelle))
        return 1;
    // The plan ready to launch: imported, exploded, scheduled as the week does.
    ouvre(demo, pret);
    bench::Import_Explosion(jour);
    bench::Planifie(false, jour);
    bench::Planifie(true, jour);
    // The planning file holds the table of the needs requested, as one does once a request
    // was made from it: neither side creates a table in its timed run.
    scheduling::Marque_Besoins_Demandes(shell::Bases.Base_Plan, {{QStringLiteral("-"), jour, QString()}});
    scheduling::Oublie_Besoins_Demandes(shell::Bases.Base_Plan);
    shell::Fin_Execution();

    // The launch's rows, caught on a copy that then stands launched for the closing.
    ouvre(pret, lance);
    const QStringList avant = bench::colonne(shell::Bases.Base_Plan, Numeros);
    bench::Lignes_Changees lancement(lance, basesOuvertes());
    bench::Lance_Semaine(jour);
    lancement.arrete();
    QStringList lances = bench::colonne(shell::Bases.Base_Plan, Numeros);
    for (const QString &n : avant)
        lances.removeOne(n);
    shell::Fin_Execution();
    QDir::setCurrent(QDir::tempPath());

    ouvre(lance, run);
    bench::Lignes_Changees cloture(run, basesOuvertes());
    bench::Ferme_Semaine(lances, jour);
    cloture.arrete();
    ferme(run);

    compare("launch_vs_raw_rows", pret, run, lancement, [&] { bench::Lance_Semaine(jour); }, runs);
    compare("closing_vs_raw_rows", lance, run, cloture, [&] { bench::Ferme_Semaine(lances, jour); }, runs);
    stock::Installer_Choix_Lots(nullptr);
    ui::setPrompts(nullptr);
    return 0;
}
