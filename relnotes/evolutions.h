#pragma once
// The revision notes of the family's modules, as the release-notes window shows them:
// where the release-notes data base is, which module a command line names, the modules
// and notes read from the file, and the text the notes make.

#include "platform/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace relnotes {

// The module whose notes the stand-alone program shows when its command line names none.
inline constexpr qint64 Module_Tous = 99;

// The environment variable that, when set, names the release-notes data base instead of
// the family's own (tests, installations that keep it elsewhere).
inline constexpr char Variable_Chemin[] = "NOVRASKET_MDB";

// The release-notes data base: the variable above when set, else "NOVRASKET.MDB" in the
// family's "kalmorin" folder, looked for from the current directory as every family file
// written with a foreign folder is.
QString Chemin_Base_Notes();

// Opens it read only. Throws db::Error (FileNotFound ...).
db::Database Ouvre_Base_Notes();

// The module a command line names: the line with every "/" removed, untrimmed.
QString Module_De_Ligne(const QString &ligne);

// The module a program opens on, and whether the module chooser is shown.
struct Ouverture {
    QString module;
    bool choix = false;
};

// The stand-alone program: the module of its command line without chooser, else every
// module's chooser on module 99.
Ouverture Ouverture_Programme(const QString &ligne);

// The planning program: the module of its command line without chooser, else its own
// application code (the chooser only for module 99, which is never its code).
Ouverture Ouverture_Application(const QString &ligne, qint64 codeAppli);

// The module text as a number (blanks around it allowed); nothing when it is not a whole
// number, so that no query is made with it.
std::optional<qint64> Numero_Module(const QString &texte);

// The description of a module text that is not a whole number.
QString Module_Invalide(const QString &texte);

struct Module {
    qint64 numero = 0;
    QString nom;
};

// Every module, by number. Throws db::Error.
QList<Module> Lit_Modules(const db::Database &notes);

// The caption of a module's window: "Evolutions " and its name, or its number when the
// file has no row for it. Throws db::Error.
QString Titre_Module(const db::Database &notes, qint64 module);

struct Note {
    qint32 revision = 0;
    QDate date;
    QString detail;
};

// The notes of one module, newest revision first. Throws db::Error.
QList<Note> Lit_Notes(const db::Database &notes, qint64 module);

// The text of the notes in that order: each revision opens with a line of 72 hyphens,
// "Révision n", a tab and its first note's date "(dd/mm/yyyy)", and another line of
// hyphens; each note follows trimmed, then an empty line. Lines end with CR LF.
QString Texte_Notes(const QList<Note> &notes);

} // namespace relnotes
