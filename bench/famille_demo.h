#pragma once
// Demo families for the benchmarks that measure growth with the demo's scale: written by
// the generator (the plan empty, where the planner's road starts), copied afresh for each
// run that changes them, and opened as the program starts in them.

#include "app/stock_run.h"
#include "demo/demodata.h"
#include "demo/familybuilder.h"
#include "platform/dberror.h"
#include "shell/demarrage.h"
#include "shell/etat.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cstdio>

namespace bench {

// Writes the demo family at that scale into the folder; false, told, when it cannot.
inline bool Cree_Demo(const QString &dossier, int echelle)
{
    try {
        demo::remplirFamille(demo::createFamily(dossier), echelle);
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.description()));
        return false;
    }
    return true;
}

// A copy of the family's folders and files; false when a file cannot be copied.
inline bool Copie_Demo(const QString &de, const QString &vers)
{
    QDirIterator it(de, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QDir().mkpath(vers);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString cible = vers + source.mid(de.size());
        if (it.fileInfo().isDir() ? !QDir().mkpath(cible) : !QFile::copy(source, cible))
            return false;
    }
    return true;
}

// Starts in the family as the program does, from its program folder (which becomes the
// current one); shell::Fin_Execution ends the run.
inline bool Ouvre_Demo(const QString &dossier)
{
    if (!QDir::setCurrent(dossier + QStringLiteral("/VESTRAMO")))
        return false;
    shell::Etapes_Demarrage etapes;
    etapes.ouvreStock = [] { return app::Ouvre_Stock(); };
    return shell::Demarrage(etapes);
}

} // namespace bench
