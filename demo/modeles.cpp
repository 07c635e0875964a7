/*
 * Copies the templates embedded in the program's resources into a folder, each through a
 * QSaveFile, so that a template already there gives way only to a complete copy.
 */
#include "demo/modeles.h"

#include "platform/dberror.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSaveFile>

namespace demo {

QStringList Ecrire_Modeles(const QString &dossierProgramme)
{
    QStringList noms;
    QDirIterator modeles(QStringLiteral(":/modeles"), {QStringLiteral("*.rpt")}, QDir::Files);
    while (modeles.hasNext()) {
        const QString source = modeles.next();
        const QString nom = modeles.fileName();
        QFile lu(source);
        QSaveFile ecrit(QDir(dossierProgramme).filePath(nom));
        if (!lu.open(QIODevice::ReadOnly) || !ecrit.open(QIODevice::WriteOnly) || ecrit.write(lu.readAll()) < 0
            || !ecrit.commit())
            throw db::Error(db::err::CannotOpen,
                            QStringLiteral("Le modèle d'impression %1 n'a pu être écrit : %2").arg(nom, ecrit.errorString()));
        noms << nom;
    }
    // The order in which the resources are walked is not one to rely on; sorting gives callers a
    // stable list.
    noms.sort();
    return noms;
}

} // namespace demo
