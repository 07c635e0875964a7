#pragma once
// The report record that a printing window fills and hands to the report window, and
// what the report window does with it on an opened template: translation of the
// template's texts and formula literals, then table locations, formula texts, record
// selection and sort fields. Entries are numbered from 1, as the printing windows
// number them; index 0 of each array is never read.

#include "shell/vue_etat.h"

#include <QString>
#include <array>

namespace rpt {
class Template;
}

namespace tools {

inline constexpr int NbTables = 6;
inline constexpr int NbTris = 6;
inline constexpr int NbFormules = 60;

struct Bloc_Edition {
    QString NomRpt; // template file, relative to the program's folder; empty: nothing to print
    std::array<QString, NbTables + 1> LocTable;   // full path of a data base file
    std::array<QString, NbTables + 1> NomTable;   // table of that location; empty: by position
    QString Formule_Selection;                    // empty: the template's own selection
    std::array<QString, NbTris + 1> Champs_Tri;   // "{TABLE.FIELD}", compared without case
    std::array<QString, NbFormules + 1> ValFormule;
    short ModeImpression = 0;                     // 0 preview, 1 print, 2 printer dialog
    std::array<QString, NbFormules + 1> NomFormule; // "{@NAME}", with case; empty: by position
};

// Empties every text of the record, as the report window does when it closes, so that
// the next print starts from nothing; the print mode stays, every caller sets it.
void Vide_Edition(Bloc_Edition &bloc);

// Text objects take the font Police and the character set Charset of the settings, and
// their text is translated as stored (no code-page conversion): the engine draws Unicode
// text.
void Traduit_Textes(rpt::Template &report, const shell::EtatReglages &reglages);

// The formula text with each quoted literal that has a translation replaced, everywhere
// it occurs in the text. A literal loses the blanks after its opening quote, keeps the
// ones before its closing quote; an opening quote left without a closing one ends the
// scan.
QString Traduit_Litteraux(const QString &formula);
// The same for every formula field of the template.
void Traduit_Formules(rpt::Template &report);

// Table locations, formula texts, record selection and sort fields from the record.
// A name the template does not have is ignored; a formula position beyond the
// template's formulas throws rpt::Error.
void Applique_Edition(rpt::Template &report, const Bloc_Edition &bloc);

} // namespace tools
