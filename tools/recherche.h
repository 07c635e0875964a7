#pragma once
// The search of the grid tools: the next row of a list whose field matches a typed
// value, read from the list's query row by row in the list's order, the typed value
// never going into a statement. How the value is compared follows the cell type of the
// column searched: a date, a number (either decimal mark), a yes/no word, else a text
// compared ignoring case, as the data bases compare texts.

#include "platform/dbvalue.h"

#include <QString>
#include <optional>

namespace grid {
class RecordSource;
}

namespace tools {

// The three options of the search window, in their order.
enum class ModeRecherche { ChampEntier = 0, DebutChamp = 1, NImporteOu = 2 };

struct CritereRecherche {
    enum class Genre { Date, Nombre, OuiNon, Texte };
    Genre genre = Genre::Texte;
    ModeRecherche mode = ModeRecherche::NImporteOu; // texts only
    QString texte;
    QDate date;
    double nombre = 0;
    bool oui = false;
};

// The criterion of a typed value on a column of the cell type (0 date, 2 float and
// 3 integer numbers, 10 check box, any other a text, the number type 13 included).
// A check box takes "OUI", "VRAI", "TRUE", "NON", "FAUX", "FALSE" in any case; any other
// word gives no criterion. A date or number that does not read throws rt::Error (type
// mismatch).
std::optional<CritereRecherche> Critere_Recherche(int typeCellule, ModeRecherche mode, const QString &valeur);

// Whether a field's value meets the criterion; Null meets none.
bool Satisfait(const CritereRecherche &critere, const db::Value &champ);

// The first row after the row `apres` (0: from the first row), counted from 1 in the
// source's order, whose field meets the criterion; 0 when no row after it does. The
// source must be open. Throws db::Error (a field the query does not read among them).
qint64 Cherche_Ligne(const grid::RecordSource &source, const QString &champ, const CritereRecherche &critere,
                     qint64 apres);

} // namespace tools
