#pragma once
// The choice of a report template. Every printed document has its prefix ("IMPOF",
// "IMPSUIV", ...); its templates are the files of the program's folder named by the
// prefix, an optional variant and ".rpt", names compared without regard to case. When
// several variants exist the user picks one in the chooser FCHXRPT.

#include "shell/vue_etat.h"

#include <QString>
#include <QStringList>

namespace tools {

// The program's folder, ending with "/": the program is started from it, and the report
// templates are kept there.
QString Dossier_Programme();

// The ordinary files of a folder whose names match a wildcard pattern, letter case aside,
// in the order in which the family's file servers list them (names compared in
// capitals, so "IMPOFA" comes before "IMPOF_2").
QStringList Recherche_Fichiers(const QString &folder, const QString &pattern);

// The templates of the prefix in the folder ("\" or "/" separators, with or without a
// trailing one): ordinary files named prefix*.rpt, letter case aside, by name.
QStringList Modeles_Rpt(const QString &folder, const QString &prefix);

// The word-processor templates of the prefix (".dot", ".dotx", ".dotm"), by name. The folder
// and the prefix are joined as written, so the folder must end with a separator; whatever
// precedes the last separator is the folder searched.
QStringList Modeles_Dot(const QString &folder, const QString &prefix);

// The template file name to print with: the only template of the prefix, or the one
// the user chose among several; "" when there is none (after the message "Aucun modèle
// d'impression trouvé") or when the user cancelled. The chooser is built on the run's view
// that the printing window was handed.
QString Choix_Rpt(const shell::VueEtat &etat, const QString &folder, const QString &prefix);

// The path of a template of the folder whose name matches, letter case aside (the
// chooser spells names in capitals, the files may not be); the folder followed by the
// name as given when no file matches, so that opening it reports the missing file.
QString Fichier_Modele(const QString &folder, const QString &name);

} // namespace tools
