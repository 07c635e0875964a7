#pragma once
// Writes a family folder that the program can start in: the ini file and DBPATH.MDB in
// the family root, the program's folder under it, and every data base named by TPATH,
// with all tables and the few rows a start needs (parameters, version). The demo
// generator fills it with its data; test fixtures use it as is or add a few rows.
//
// Layout under the root:
//   kalmorin.ini, DBPATH.MDB, NOVRASKET.MDB (release notes)
//   VESTRAMO/   the program's folder, the current directory at start
//   DONNEES/    VESTRAMO.MDB, BRUNELDA.MDB, TORQUAL.MDB, SYLDANTE.MDB, BDTRAD.MDB
// TPATH names the data folder as the family's programs write it, relative to the
// program's folder and with backslashes ("..\DONNEES\"), so the family can be moved.

#include <QString>
#include <QStringList>

namespace demo {

struct Family {
    QString root;        // kalmorin.ini, DBPATH.MDB
    QString programDir;  // the current directory at start: BDLOC.MDB, DAOCHECK.LOG
    QString planPath;    // full paths of the family's data bases
    QString stockPath;
    QString communePath;
    QString achatPath;
    QString tradPath;
    QString dbpathPath;   // DBPATH.MDB
    QString iniPath;      // kalmorin.ini
    QString relnotesPath; // NOVRASKET.MDB
};

// The data folder as TPATH holds it, and the name it shows in captions.
inline const QString Dossier_TPATH = QStringLiteral("..\\DONNEES\\");
inline const QString Nom_Dossier_Demo = QStringLiteral("DONNEES");

// Number of translation languages that BDTRAD.MDB has a column for.
inline constexpr int Langues_Demo = 3;

// Creates the family under root (which may exist and must hold no family yet).
// Throws db::Error when a file cannot be written.
Family createFamily(const QString &root);

// Replaces the family's ini file with these lines (CR LF, the Western 8-bit code page
// the family's programs write).
void writeIni(const Family &family, const QStringList &lines);

} // namespace demo
