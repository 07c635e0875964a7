#pragma once
// The report templates that ship with the program (the folder reports/ of the sources),
// written into a family's program folder, where the printing windows look for them.

#include <QString>
#include <QStringList>

namespace demo {

// Writes every template into the folder; a template of the same name already there is
// replaced. Returns the names written. Throws db::Error when a file cannot be written.
QStringList Ecrire_Modeles(const QString &dossierProgramme);

} // namespace demo
