#pragma once
// Where the family's files are: the parent-folder rule, the folders of TPATH as this
// system reaches them, and the lookup of every product's data base in DBPATH.MDB.
//
// Folders in TPATH may have been written on another system, with "\" or "/":
//   - a relative folder ("PLAN\", "..\PLAN\") is taken from the current directory, as
//     the program has always done with relative names;
//   - an absolute folder of this system ("/data/PLAN/") is used as it is;
//   - a folder that cannot exist here (a drive "C:\KALMORIN\PLAN\", a share
//     "\\SERVER\DATA\PLAN\") names the place of the family on the system that wrote the
//     table. It is looked for under the family root (the parent of the current
//     directory) by its trailing folder names, shortest first (PLAN, then KALMORIN/PLAN),
//     then the family root itself: the first of these that holds the file is taken,
//     else the first that exists as a folder, else the family root followed by the last
//     folder name.
// The folders kept in shared state are these local ones, ending with "/", so that
// folder followed by file name is always a usable path.

#include "platform/database.h"
#include "platform/tablecursor.h"

#include <QString>

namespace shell {

// The path up to and including its last "\", "/" or ":"; empty when it has none.
// C:\DATA\PLAN gives C:\DATA\, C:\ gives C:\, C: gives C:, PLAN gives "".
QString Repert_Pere(const QString &path);

// The family root: Repert_Pere of the current directory.
QString Repert_Famille();

// A folder written in TPATH as this system reaches it (rules above), ending with "/";
// empty stays empty. The file, when given, decides between the candidates of a
// foreign folder.
QString Dossier_Local(const QString &folder, const QString &file = {});

// The folder name shown in captions: the characters after the last separator found from
// the second-to-last character backwards, up to but not including the last character
// (C:\X\Y\ gives Y); the whole folder when there is no such separator (PLAN\ stays PLAN\).
QString Nom_Dossier_De(const QString &folder);

// The shared folder, file and data base handle of one application code (3, 1, 2, 5);
// null pointers for any other code.
struct Produit {
    QString *chemin = nullptr;
    QString *fichier = nullptr;
    db::Database *base = nullptr;
};
Produit Produit_De(short code);

// Looks up one application code in TPATH (cursor on PrimaryKey). A missing row leaves
// folder and file empty (the product is absent) and returns true. Returns false, after a
// message, when the row names a data base file that does not exist; folder and file are
// then left as read. A run-time error shows its message and stops the program.
bool Control_Appli(db::TableCursor &tpath, short code, QString &folder, QString &file);

// Reads DBPATH.MDB of the family root once: the own row and data base, Nom_Dossier, the
// translation folder and the folder and file of every code of Liste_Applis.
// Throws ArretProgramme when the start must stop.
void Init_Path();

} // namespace shell
