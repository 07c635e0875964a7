// The start on the demo family, from the first step to the menu window shown with its
// welcome window, against opening the same data base files raw, with the data layer's
// settings, and reading one row of each;
// the same at ten times the demo's size (only the empty work-table templates are
// copied, so the ratio should not grow); and the cost of one TRAD lookup with a
// translation table of 5,000 texts.
// Usage: bench_startup [runs]   (default 31; the median run of each is kept)

#include "app/stock_run.h"
#include "bench/chrono.h"
#include "bench/rawsqlite.h"
#include "demo/demodata.h"
#include "demo/familybuilder.h"
#include "platform/scriptedprompts.h"
#include "shell/etat.h"
#include "shell/demarrage.h"
#include "shell/traduction.h"
#include "shell/trad_form.h"
#include "shell/facceuil.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Each data base file of the family with the first of its tables, read by the reference.
struct FichierLu {
    QString path;
    QByteArray lecture; // the statement that reads its table
};

QList<FichierLu> fichiersLus(const demo::Family &f)
{
    QList<FichierLu> fichiers;
    for (const QString &path : {f.dbpathPath, f.planPath, f.stockPath, f.communePath, f.achatPath}) {
        sqlite3 *raw = bench::openRaw(path);
        sqlite3_stmt *first = nullptr;
        bench::check(sqlite3_prepare_v2(raw,
                                        "SELECT name FROM sqlite_master WHERE type = 'table' "
                                        "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid LIMIT 1",
                                        -1, &first, nullptr),
                     raw, "tables");
        if (sqlite3_step(first) == SQLITE_ROW)
            fichiers.append({path, "SELECT * FROM \"" + QByteArray(reinterpret_cast<const char *>(
                                                         sqlite3_column_text(first, 0))) + '"'});
        sqlite3_finalize(first);
        sqlite3_close(raw);
    }
    return fichiers;
}

// The reference's connections, closed once its time is read, as the start's end is not
// timed either.
struct Lectures {
    std::vector<sqlite3 *> bases;
    std::vector<sqlite3_stmt *> lectures;
    ~Lectures()
    {
        for (sqlite3_stmt *s : lectures)
            sqlite3_finalize(s);
        for (sqlite3 *b : bases)
            sqlite3_close(b);
    }
};

// The reference and the start below are kept out of line, so that a profile by
// instructions gives each its own cost per call. The reference opens each file raw, with
// the settings of the data layer (rawsqlite.h), and reads the first row of its table.
[[gnu::noinline]] void openAndReadOneRow(const QList<FichierLu> &fichiers, Lectures &l)
{
    for (const FichierLu &fichier : fichiers) {
        l.bases.push_back(bench::openRaw(fichier.path));
        sqlite3_stmt *s = nullptr;
        bench::check(sqlite3_prepare_v2(l.bases.back(), fichier.lecture.constData(), -1, &s, nullptr), l.bases.back(),
                     "read");
        l.lectures.push_back(s);
        bench::check(sqlite3_step(s), l.bases.back(), "read");
    }
}

// Milliseconds from the beginning of the start to the end of each stretch, last run.
QList<QPair<const char *, double>> g_marks;

// One start as the menu window makes it, up to the menu shown; then the end of the run,
// which is not timed. Gives the times of the start; false when it stopped.
[[gnu::noinline]] bool startAndShowMenu(bench::Duree &temps)
{
    const bench::Chrono chrono;
    g_marks.clear();
    auto mark = [&](const char *what) { g_marks.append({what, chrono.ecoule().mur / 1e6}); };
    QMainWindow menu;
    menu.setWindowTitle(QStringLiteral("VESTRAMO"));
    menu.menuBar()->addMenu(QStringLiteral("Fichier"))->addAction(QStringLiteral("Quitter"));
    shell::Etapes_Demarrage e;
    e.geometrie = [&] {
        mark("ini");
        return shell::Reglages.Top_Fenetres;
    };
    e.ouvreStock = [&] {
        mark("paths+bases+work base");
        const bool ok = app::Ouvre_Stock();
        mark("stock");
        return ok;
    };
    e.controleMdp = [&](const db::Database &base) {
        mark("work indexes");
        return shell::Connexion_Par_Defaut(base);
    };
    e.traduireMenu = [&] {
        mark("parameters");
        shell::Trad_Form(&menu);
    };
    e.titre = [&] { menu.setWindowTitle(shell::Titre_Menu(menu.windowTitle())); };
    e.accueil = [&] {
        mark("translation+caption");
        const shell::FAcceuil *accueil = shell::Afficher_Accueil(&menu, shell::Vue_Etat());
        mark("welcome");
        return accueil ? std::optional<int>(accueil->hauteurReference()) : std::nullopt;
    };
    const bool started = shell::Demarrage(e);
    mark("patch");
    if (started) {
        menu.show();
        QCoreApplication::processEvents();
    }
    mark("menu shown");
    temps = chrono.ecoule();
    delete shell::Fenetre_Accueil();
    shell::Fin_Execution();
    return started;
}

// The ratios of the start to the reference at that scale, wall time and processor time:
// the start writes its log and its work base, so that the disk weighs on the first.
bench::Duree startupRatio(int scale, int runs)
{
    QTemporaryDir dir;
    const demo::Family f = demo::createFamily(dir.path());
    demo::remplirFamille(f, scale);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(f.programDir);

    // The reference and the start by turns, so that a busy spell of the machine weighs
    // on both alike; each timed run follows an untimed one of its own kind, so that it
    // meets the machine as a series of its own would leave it. The median of each.
    bool ok = true;
    const QList<FichierLu> fichiers = fichiersLus(f);
    if (fichiers.size() != 5)
        std::fprintf(stderr, "a data base of the family has no table\n");
    QList<bench::Duree> opens, starts;
    for (int i = 0; i < runs; ++i) {
        {
            Lectures l;
            openAndReadOneRow(fichiers, l);
        }
        {
            Lectures l;
            const bench::Chrono chrono;
            openAndReadOneRow(fichiers, l);
            opens.append(chrono.ecoule());
        }
        bench::Duree start;
        ok = startAndShowMenu(start) && ok;
        ok = startAndShowMenu(start) && ok;
        starts.append(start);
    }
    const bench::Duree open = bench::median(opens), start = bench::median(starts);
    QDir::setCurrent(previous);
    if (!ok)
        std::fprintf(stderr, "the start stopped at scale %d\n", scale);
    std::printf("# scale %d: open %.2f ms (processor %.2f), start %.2f ms (processor %.2f);", scale, open.mur / 1e6,
                open.cpu / 1e6, start.mur / 1e6, start.cpu / 1e6);
    for (const auto &[what, ms] : g_marks)
        std::printf(" %s %.1f", what, ms);
    std::printf("\n");
    return {start.mur / open.mur, start.cpu / open.cpu};
}

double tradMicroseconds()
{
    QTemporaryDir dir;
    const demo::Family f = demo::createFamily(dir.path());
    QStringList texts;
    {
        const db::Database trad = db::Database::open(f.tradPath);
        db::Transaction t(trad);
        for (int i = 0; i < 5000; ++i) {
            texts << QStringLiteral("Texte de l'application numéro %1").arg(i);
            trad.execute(QStringLiteral("INSERT INTO TTRAD (T_VALEUR, T_TRAD1) VALUES (?, ?)"),
                         {texts.last(), QStringLiteral("Application text number %1").arg(i)});
        }
        t.commit();
    }
    demo::writeIni(f, {QStringLiteral("LANGUE=1")});
    const QString previous = QDir::currentPath();
    QDir::setCurrent(f.programDir);
    shell::Etapes_Demarrage e;
    e.ouvreStock = [] { return app::Ouvre_Stock(); };
    shell::Demarrage(e);

    // Found texts, with blanks and in capitals, and texts without a translation.
    QStringList lookups;
    for (int i = 0; i < 1000; ++i) {
        const QString &t = texts.at((i * 7919) % texts.size());
        lookups << t << (QStringLiteral("  ") + t.toUpper() + u' ') << QStringLiteral("Absent %1").arg(i);
    }
    const int rounds = 200;
    qsizetype sink = 0;
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < rounds; ++r)
        for (const QString &t : lookups)
            sink += shell::TRAD(t).size();
    const double us = timer.nsecsElapsed() / 1e3 / (double(rounds) * lookups.size());
    if (sink == 0 || shell::Nombre_Traductions() != 5000)
        std::fprintf(stderr, "the translation table was not loaded\n");
    shell::Fin_Execution();
    QDir::setCurrent(previous);
    return us;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 31;
    auto prompts = std::make_shared<ui::ScriptedPrompts>();
    ui::setPrompts(prompts);

    const bench::Duree ratio1 = startupRatio(1, runs);
    const bench::Duree ratio10 = startupRatio(10, runs);
    std::printf("RATIO startup_vs_open %.2f target<=5\n", ratio1.mur);
    std::printf("RATIO startup_vs_open_cpu %.2f target<=5\n", ratio1.cpu);
    std::printf("RATIO startup_vs_open_10x %.2f target<=5\n", ratio10.mur);
    std::printf("RATIO startup_growth_10x %.2f target<=1.5\n", ratio10.mur / ratio1.mur);
    std::printf("RATIO trad_lookup_us %.3f target<=1\n", tradMicroseconds());
    for (const QString &t : prompts->texts())
        std::fprintf(stderr, "shown: %s\n", qPrintable(t));
    return 0;
}
