#pragma once
// Opening of the family's data bases at start and re-creation of the local work data
// base BDLOC.MDB in the current directory.
//
// Before anything is opened, the data-access modules actually loaded (the SQLite library
// and Qt's SQL module) are checked against the versions the program was built with: a
// different major.minor could damage the data and stops the start; a different build is
// only written to the start-up log DAOCHECK.LOG (current directory, rewritten at every
// start); a module whose version cannot be read is passed over.
//
// Only one running copy may use a current directory: the work data base is private to
// it. The copy holds the lock file BDLOC.LCK beside BDLOC.MDB for its whole run; a second
// copy finds it held and stops without touching the first one's work data base.

#include "platform/database.h"

#include <QList>
#include <QString>
#include <optional>

namespace shell {

struct ModuleAcces {
    QString chemin;               // the loaded file, or its bare name when not found
    QString attenduMajMin;        // "3.40"
    QString attenduBuildRev;      // "1.0"
    std::optional<QString> trouve; // the version found, "3.40.1" or "3.40.1.0"; none: unreadable
};

// The fixed table of the modules, with the versions found in this process.
QList<ModuleAcces> Modules_Installes();

// The major.minor and build.revision texts of a version "a.b[.c[.d]]" (missing numbers 0).
QString Version_MajMin(const QString &version);
QString Version_BuildRev(const QString &version);

// The title, the hyphens and the lines of DAOCHECK.LOG, written with CR LF.
inline const QString Titre_Log = QStringLiteral("Contrôle des Version de modules pour l'accès aux bases de données");

// Checks the modules, opens the data bases of Liste_Applis (every other one attached to the
// planning one's connection, so that one transaction covers them all), re-creates BDLOC.MDB
// from the planning data base's TMP_ templates (a copy of its model, shell/modele_locale.h,
// while they are unchanged and empty), also attached there, and loads the translation
// table. Returns false (after its message) when the start must stop; throws
// ArretProgramme where the program stops at once.
bool Ouverture_Bases(const QList<ModuleAcces> &modules = Modules_Installes());

// Opens the file of a product of Liste_Applis (1 stock, 2 common, 5 purchasing ...). When
// the planning file is open, the others are attached to its connection, so that a unit of
// work writing planning rows with stock, common or purchase rows is one transaction: all
// of it or nothing. The purchasing file's TPAR has the name of the planning file's: its
// statements name its tables with their file (db::Database::table), as those of the work
// data base BDLOC.MDB do. Throws db::Error.
db::Database Ouvre_Base_Produit(short code, const QString &path);

// Releases the lock on the current directory's work data base (the end of a run; tests).
void Liberer_Base_Locale();

} // namespace shell
