#pragma once
// The family ini file "kalmorin.ini" in the family root (the parent folder of the current
// directory), shared by the products of the family.
//
// Format, for every reader: text lines, each trimmed of its leading and trailing blanks;
// reading stops at the end of the file or at the first line that is empty once trimmed.
// A line sets a key when it begins, in capitals, with the key and "=", or the key, one
// blank and "=". Values: a switch (MIRE) only looks whether the line ends with "OFF"; a
// quoted value is the text between the line's first double quote and its final one (the
// line must end with one and hold an earlier one); a plain value is the rest of the line.
// The file is read as UTF-8 when it is valid UTF-8, else in the Western 8-bit code page.
//
// Keys acted on: MIRE, MIREVESTRAMO (here), LANGUE, CHARSET, FONT (the translation).

#include <QString>
#include <QStringList>
#include <optional>

namespace shell {

// The ini file of the family: Repert_Pere(current directory) + "kalmorin.ini".
QString Fichier_Ini();

// The text without its leading and trailing blanks (spaces only, as the file's readers
// count them).
QString Sans_Blancs(const QString &text);

// The lines of an ini file that a reader takes, trimmed, up to the first empty one.
struct LignesIni {
    bool existe = false;   // false: no file, nothing read, no error
    QStringList lignes;    // the lines read until an error, if any
    QString erreur;        // the description of a reading error; empty when none
};
LignesIni Lire_Ini(const QString &path);

// Whether the trimmed line sets the key ("KEY=" or "KEY =", compared in capitals).
bool Ligne_Cle(const QString &line, const QString &key);

// The quoted value of a line, or nothing when the line has no value in that shape.
std::optional<QString> Valeur_Entre_Guillemets(const QString &line);

// Sets Mire_Active and Mire_Plan from the ini file. A reading error shows
// "Procedure Init_Params_Locaux : " and its description; the values read so far stay.
void Init_Params_Locaux();

} // namespace shell
