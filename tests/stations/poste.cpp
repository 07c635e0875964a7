// One station of the two-station tests: started on a family, in a folder of its own as a
// workstation runs the program, it runs one road and stops at each named point of its
// units of work until told to go on, so that a driver can interleave two stations' steps
// in any order.
//
//   vestramo_poste <family root> <station folder> <road>
//
// On its standard output, one line each: "POINT <name>" at each point, after which it
// waits for a line on its standard input; at the end "MESSAGE <text>" for every box shown
// (lines of a text joined by " / "), then "FIN fait <detail>" or "FIN refuse <detail>".
// A start that fails ends with "FIN demarrage", an exception with "FIN exception <text>".
//
// With VESTRAMO_PANNE set, the road runs straight through, without points, on a file
// system that counts the writes and syncs of the files under VESTRAMO_PANNE_DOSSIER (the
// family's data folder) from the road's start: "compte" fails none; "write:<k>:<once|
// lasting>" or "sync:<k>:..." fails the k-th as a full disk (SQLITE_FULL), that one only
// or it and every later one; with ":io" added, as a device that fails (an I/O error). Before its "FIN" line the station then writes "VALIDATION
// <n>" for each commit of a unit, n the writes made before it, and "ECRITURES <writes>
// <syncs> <failures>".

#include "app/stock_run.h"
#include "routes_poste.h"

#include "platform/database.h"
#include "platform/scriptedprompts.h"
#include "shell/demarrage.h"
#include "support/failingvfs.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>

namespace {

void Ecrit(const QString &ligne)
{
    const QByteArray octets = ligne.toUtf8() + '\n';
    std::fwrite(octets.constData(), 1, size_t(octets.size()), stdout);
    std::fflush(stdout);
}

QString Nom_Point(db::UnitPoint p)
{
    switch (p) {
    case db::UnitPoint::ReadsDone:
        return QStringLiteral("lectures faites");
    case db::UnitPoint::BeforeWrites:
        return QStringLiteral("avant écritures");
    case db::UnitPoint::BeforeCommit:
        break;
    }
    return QStringLiteral("avant validation");
}

// Tells the point and waits for the driver; a driver gone ends the station at once.
void Point(db::UnitPoint p)
{
    Ecrit(QStringLiteral("POINT ") + Nom_Point(p));
    char ligne[64];
    if (!std::fgets(ligne, sizeof ligne, stdin))
        std::_Exit(3);
}

void Fin(const ui::ScriptedPrompts &prompts, const QString &issue)
{
    for (QString texte : prompts.texts())
        Ecrit(QStringLiteral("MESSAGE ")
              + texte.replace(QStringLiteral("\r\n"), QStringLiteral(" / ")).replace(u'\r', QStringLiteral(" / "))
                    .replace(u'\n', QStringLiteral(" / ")));
    Ecrit(QStringLiteral("FIN ") + issue);
}

// The fault VESTRAMO_PANNE asks for; none for "compte" (or a text not understood).
std::optional<failingvfs::Fault> Panne_Demandee(const QString &panne)
{
    const QStringList parts = panne.split(u':');
    if (parts.size() != 3 && parts.size() != 4)
        return std::nullopt;
    failingvfs::Fault f;
    f.operation = parts.at(0) == u"sync" ? failingvfs::Operation::Sync : failingvfs::Operation::Write;
    f.k = parts.at(1).toInt();
    f.span = parts.at(2) == u"lasting" ? failingvfs::Span::Lasting : failingvfs::Span::Once;
    if (parts.value(3) == u"io")
        f.outcome = failingvfs::Outcome::IoError;
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const std::optional<postes::Route> route = args.size() == 4 ? postes::Route_Nommee(args.at(3)) : std::nullopt;
    if (!route) {
        std::fprintf(stderr, "usage: vestramo_poste <racine> <poste> <%s>\n",
                     qPrintable(postes::Noms_Routes().join(u'|')));
        return 2;
    }
    const QString poste = args.at(2);
    const auto prompts = std::make_shared<ui::ScriptedPrompts>();
    ui::setPrompts(prompts);
    QDir racine(args.at(1));
    if (!racine.mkpath(poste) || !QDir::setCurrent(racine.filePath(poste))) {
        std::fprintf(stderr, "dossier du poste impossible\n");
        return 2;
    }
    const QString panne = qEnvironmentVariable("VESTRAMO_PANNE");
    if (!panne.isEmpty())
        failingvfs::install(); // below the journal buffer: before the first data base opens
    shell::Etapes_Demarrage etapes;
    etapes.ouvreStock = [] { return app::Ouvre_Stock(); };
    etapes.modules = QList<shell::ModuleAcces>{};
    if (!shell::Demarrage(etapes)) {
        Fin(*prompts, QStringLiteral("demarrage"));
        // What the start opened before its refusal closes now, while the application
        // still runs, not among the static objects' destructors after it.
        shell::Fin_Execution();
        ui::setPrompts(nullptr);
        return 1;
    }
    prompts->clear();
    QList<int> validations; // the writes made before each commit of a unit
    if (panne.isEmpty()) {
        db::setUnitObserver(Point);
    } else {
        db::setUnitObserver([&validations](db::UnitPoint p) {
            if (p == db::UnitPoint::BeforeCommit)
                validations << failingvfs::writes();
        });
        const QString dossier = qEnvironmentVariable("VESTRAMO_PANNE_DOSSIER");
        if (const std::optional<failingvfs::Fault> f = Panne_Demandee(panne))
            failingvfs::arm(*f, dossier);
        else
            failingvfs::count(dossier);
    }
    QString issue;
    try {
        const postes::Issue_Route r = (*route)(poste);
        issue = (r.faite ? QStringLiteral("fait ") : QStringLiteral("refuse ")) + r.detail;
    } catch (const std::exception &e) {
        issue = QStringLiteral("exception ") + QString::fromUtf8(e.what());
    }
    db::setUnitObserver(nullptr);
    if (!panne.isEmpty()) {
        // A lasting fault lasts until the station ends: its closing of the files meets it too.
        for (const int n : std::as_const(validations))
            Ecrit(QStringLiteral("VALIDATION %1").arg(n));
        Ecrit(QStringLiteral("ECRITURES %1 %2 %3")
                  .arg(failingvfs::writes())
                  .arg(failingvfs::syncs())
                  .arg(failingvfs::failures()));
    }
    Fin(*prompts, issue);
    shell::Fin_Execution();
    ui::setPrompts(nullptr);
    return 0;
}
