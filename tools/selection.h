#pragma once
// The conditions of the selection window: one piece of condition per launch, built from
// the column's field and cell type, the chosen operator and the typed value, and joined
// to the conditions already in force with " and ". The pieces keep the query dialect of
// the stored lists (left(F,n), InStr(1, F, 'x') <> 0, #mm/dd/yyyy# dates, F / not F for
// check boxes), which the data layer reads; typed texts have their apostrophes doubled.

#include <QString>
#include <QStringList>

namespace tools {

// Operators of the selection window, in list order.
namespace operateur {
constexpr int CommencantPar = 0;
constexpr int EgalA = 1;
constexpr int DifferentDe = 2;
constexpr int SuperieurA = 3;
constexpr int InferieurA = 4;
constexpr int Contient = 5;
} // namespace operateur
QStringList Textes_Operateurs();

struct PieceSelection {
    enum class Issue {
        Piece,          // piece to join
        Rien,           // nothing to join: an unknown word on a check-box column
        ModeImpossible, // "Contient" on a date, check-box or number column
        DateAttendue,   // the value does not read as a date
        NombreAttendu,  // the value does not read as a number
    };
    Issue issue = Issue::Rien;
    QString piece;
    QString valeur; // the value box after the launch: in capitals on a check-box column
};

// The piece for a non-empty value on a column (cell type as the grid numbers them).
// "NULL" or "VIDE" on a date column asks for the rows without a date ("Egal à",
// "Commençant par") or with one ("Différent de"); a comparison with it is refused as a
// date that does not read. Numbers take "," or "." and are written with ".".
PieceSelection Piece_Selection(const QString &champ, short typeCellule, int operateur, const QString &valeur);

// The condition with the piece joined: the conditions in force (trimmed) and " and "
// before it when there are any.
QString Joint_Condition(const QString &condition, const QString &piece);

// The condition that an empty value brings back: the initial condition kept in the
// calling window's Tag, "***" standing for none.
QString Condition_Restauree(const QString &tag);

} // namespace tools
