#pragma once
// The result of a scheduling run and its writing: the scheduled load replaces the whole
// of TPLA_DETAIL and the lines reached get their planned dates, in one transaction.

#include "platform/database.h"
#include "scheduling/donnees_planif.h"
#include "scheduling/plan_lignes.h"

#include <functional>

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace scheduling {

// One placement of an operation's hours on a day of its section (a row of TPLA_DETAIL).
struct Ligne_Detail {
    qint64 numLig = 0; // the plan line's counter
    QString codArt;
    QString numAff;
    QString varNom;
    QString varGam;
    QString codSec;
    QDate date;
    double duree = 0; // hours, cut to four decimals
    double fracDeb = 0;
    double fracFin = 1;
    bool operator==(const Ligne_Detail &) const = default;
};

// What a run produced, up to its end or to the message that stopped it.
struct Planification {
    QList<Ligne_Detail> details; // in the order placed
    QList<Dates_Prevues> dates;  // the lines finished, in the order finished
    QStringList avertissements;  // messages that let the run go on, in the order met
    QString arret;               // the message that stopped the run; empty when it ran to the end
};

// An empty result with room for what a walk of those data writes at least: a date per
// line and a row per operation of the lines with a quantity, a cycle's days counted. A
// large plan's rows then grow in place instead of being moved at every doubling.
Planification Planification_Reservee(const Donnees_Planif &donnees);

// Empties TPLA_DETAIL, inserts the rows and writes the lines' dates, in one transaction.
// Throws db::Error, and nothing is written.
void Ecrit_Planification(const db::Database &plan, const Planification &planif);

// The end of a run: shows its warnings, writes its result, then shows the message that
// stopped it. A data base failure writes nothing and shows the prefix ("Proc. Calcul_tot
// : ") with its description. Returns whether the run reached its end and was written.
bool Termine_Planification(const db::Database &plan, const Planification &planif, const QString &prefixe);

// A whole run of either scheduler: reads its inputs (a failure, or a faulty line, is shown
// after the prefix and nothing is written), walks them, then ends as above.
bool Lance_Planification(const db::Database &plan, Sens_Planif sens, Mode_Capa mode, const QString &prefixe,
                         const std::function<Planification(Donnees_Planif &)> &marche);

} // namespace scheduling
