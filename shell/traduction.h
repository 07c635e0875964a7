#pragma once
// Translation of the program's French texts into the language chosen in the family ini
// file (LANGUE), from the translation data base BDTRAD.MDB.
//
// Ouvre_Trad copies the chosen language's translations into TMP_TRAD of the work data
// base, indexes it, and keeps them in memory keyed by the whole text in capitals, so that
// TRAD is one hash lookup however large the table. Where several rows hold the same text
// (letter case aside) the first one in the order of TMP_TRAD's index wins. The translation
// loaded is this module's for the run: TRAD is called from everywhere, with nothing handed.

#include <QString>

namespace codepage {
class Converter;
}
namespace db {
class Database;
}

namespace shell {

struct EtatReglages;

// Reads LANGUE, CHARSET and FONT from the ini file into the settings and loads the
// translations of that language from the translation data base (fichierTrad) into the
// work data base. A missing translation data base while a language is set shows its
// message and throws ArretProgramme. Any other failure shows "Procedure Ouvre_Trad : "
// and its description, and the start goes on untranslated (Langue back to 0).
void Ouvre_Trad(EtatReglages &reglages, const QString &fichierTrad, const db::Database &locale);
// Puts the translation back to none: the end of a run.
void Ferme_Trad();

// Whether a language is in force: its translations are loaded.
bool Traduction_En_Vigueur();
// The font given to the translated windows (FONT); empty: not configured.
QString Police_Traduction();

// The translation of the text, with the text's leading and trailing blanks kept, or the
// text itself when no language is in force or it has no translation. The match is on the
// whole text without its blanks, letter case aside. The translation found passes through
// the code-page conversion (Conv_Texte, "windows-1250").
QString TRAD(const QString &text);
// The same, giving the translation as stored, without the conversion.
QString TRAD_Brut(const QString &text);
// Any second argument asks for the translation as stored: only its presence counts.
template <typename T>
QString TRAD(const QString &text, const T &)
{
    return TRAD_Brut(text);
}

// The code-page conversion component, created on first use and held for the run.
codepage::Converter &Conv_Texte();
bool Conv_Texte_Cree();

// Number of texts that have a translation in the language loaded.
int Nombre_Traductions();

// The dynamic property that holds a control's tag (display names kept by the windows
// for rights and actions).
inline constexpr char Propriete_Tag[] = "Tag";

} // namespace shell
