#pragma once
// The time axis of the load chart: days cut into equal fractions from the chart's first
// day, the columns that a point of time falls in, the week numbers of the week strip and
// the day that each navigation button scrolls to. Pure functions, without widgets.

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace scheduling {

// Weeks run from Sunday to Saturday. The first Sunday after 1 January (8 January when
// that day is a Sunday) begins week 2; every day before it is in week 1.
int Semaine(const QDate &date);

// The chart's columns are numbered from 1: day k after the first day (k = 0, 1, ...)
// covers columns 1 + f·k to f·(k + 1), fraction j of it being column 1 + f·k + j.
enum class Bord { Debut, Fin };
// The column of a point of time (a day and a share of it from 0 to 1): its start counts
// the fraction it falls in, its end the last fraction it reaches past the middle (at
// least the day's first). 0 when the day lies outside the days shown, before the first
// day included: such a placement is not drawn.
int XL_DatEnCol(const QDate &premierJour, const QDate &date, double fraction, Bord bord, int joursAffiches,
                int nbrFrac);

// The day and the share of it that a column covers.
struct Position_Colonne {
    QDate date;
    double fracDeb = 0;
    double fracFin = 0;
};
Position_Colonne XL_NumEnDate(const QDate &premierJour, int colonne, int nbrFrac);

// One column of the week strip from the first visible day: its width as the number of
// fraction columns it spans, and its text ("Sem. " and the week number) or nothing when
// it is too narrow to hold it.
struct Colonne_Semaine {
    int fractions = 0;
    QString texte;
};
// Width of a strip column that can hold its text, in twips.
inline constexpr double Largeur_Texte_Semaine = 6 * 121.75;
QList<Colonne_Semaine> Colonnes_Semaines(const QDate &premierJour, const QDate &premierVisible, int joursAffiches,
                                         int nbrFrac, double largFracTwips);

// The navigation buttons and where each one scrolls, from the first visible day. Nothing
// when the move is refused (forward past the days shown); a move back stops at the
// chart's first day.
enum class Navigation { SemainePrecedente, SemaineSuivante, MoisPrecedent, MoisSuivant };
std::optional<QDate> Jour_Navigation(Navigation sens, const QDate &premierVisible, const QDate &premierJour,
                                     int joursAffiches);

// The chart settings as typed in the options frame: the leading number of the text
// (blank gives 0), rounded, for the days shown and the fractions per day; the fraction
// width in twips, either decimal separator.
struct Reglages_Graphe {
    int joursAffiches = 0;
    int nbrFrac = 0;
    double largFrac = 0;
};
Reglages_Graphe Lit_Reglages_Graphe(const QString &maxJours, const QString &nbrFrac, const QString &largFrac);

} // namespace scheduling
