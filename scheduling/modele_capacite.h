#pragma once
// The capacity rules shared by both schedulers: an operation's hours, a section's day
// capacity, the placement of hours on a day, the rows of cycle operations and the weekday
// rule that ends a cycle. Pure computation: the callers walk the calendar and keep the
// day load.
//
// A day's used part is the share of its maximum capacity that the line being placed has
// taken, from 0 to 1: counted from the end of the day backward, from its start forward.

#include <QDate>
#include <QString>
#include <QStringList>

namespace scheduling {

// Finite capacity: the load already on a section limits what a line may add.
enum class Mode_Capa { Finie, Infinie };

// The direction of a walk on the calendar.
enum class Sens_Planif { Arriere, Avant };

// A cycle of this duration takes no day: only its weekday rule applies.
inline constexpr double Cycle_Zero_Jour = 0.01;

struct Section_Planif {
    QString codSec; // as stored
    double capa = 0;  // hours a day at rate 1; 0: no capacity
    double pcmax = 0; // maximum load in percent of capa
};

struct Operation_Planif {
    int numOpe = 0;
    QString codSec;
    double tmpPrep = 0;
    double tmpPie = 0;
    double dureeCycle = 0; // days; 0: an ordinary operation
    QString joursCycle;    // weekday digits allowed when the cycle hands over; empty: any day
    QString codFourn;      // subcontractor; empty: done in house

    bool estCycle() const { return dureeCycle != 0; }
    bool cycleSansJour() const { return dureeCycle == Cycle_Zero_Jour; }
    bool sousTraitee() const { return !codFourn.trimmed().isEmpty(); }
};

// Set-up plus the quantity's piece hours.
double Heures_Operation(const Operation_Planif &op, double qte);
// Hours as stored: cut, not rounded, to four decimals.
double Coupe_Heures(double heures);

double Capacite_Nominale(const Section_Planif &sec, double taux);
double Capacite_Maximale(const Section_Planif &sec, double taux);

// The hours of one placement on one day.
struct Placement {
    double place = 0;        // hours placed on the day, not yet cut
    double restant = 0;      // hours left for the next days
    double partUtilisee = 0; // the day's used part after the placement; 0 once finished
    bool jourFini = false;   // the next placement goes to the next row of the walk
    double disponible = 0;   // what the day offered
};
// Places up to `heures` (> 0) on a day of rate `taux` whose used part is `partUtilisee`.
// In finite mode `chargeJour` (the section's load on that day) limits the offer to the
// free part of the nominal capacity; infinite mode ignores it. An offer that the hours
// use up exactly finishes the day, as does an empty offer.
Placement Place_Sur_Jour(const Section_Planif &sec, double taux, double partUtilisee, double heures, Mode_Capa mode,
                         double chargeJour = 0);

// The part of the day a capacity row covers, from the used part before a placement and
// the placement: backward rows fill the day from its end, forward rows from its start.
struct Fractions {
    double deb = 0;
    double fin = 1;
};
Fractions Fractions_Ligne(Sens_Planif sens, double partAvant, const Placement &p);

// The hours of each day a cycle takes: the operation's hours cut to four decimals,
// spread over the cycle's duration.
double Duree_Jour_Cycle(const Operation_Planif &op, double qte);
// How many days a cycle takes: backward, Int(D) plus one when its fraction exceeds the
// used part of the current day (none for the zero-day marker); forward, Int(D) + 1.
int Jours_Cycle(Sens_Planif sens, double duree, double partUtilisee);
// The used part after a forward cycle: the fraction of its duration.
double Part_Apres_Cycle_Avant(double duree);

// Weekday with Sunday first: 1 Sunday ... 7 Saturday.
int Jour_Semaine(const QDate &jour);
// The day on which a cycle may hand over: the day itself when its weekday is allowed,
// else the nearest allowed weekday before it (backward) or after it (forward). Only the
// date moves; a character that is no digit reads as 0. Empty or blank: the day itself.
QDate Regle_Jours(Sens_Planif sens, const QDate &jour, const QString &joursCycle);

// The warning about a section without capacity.
QString Message_Capacite_Zero(const QString &codSec);
// Adds that warning to a run's list unless the section was already told: one box per
// operation met would repeat the same text for every line that passes there.
void Avertit_Capacite_Zero(QStringList &avertissements, const QString &codSec);

} // namespace scheduling
