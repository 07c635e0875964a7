#pragma once
// The hours of the orders (THEU of the planning data base) as the closings, the labour
// detail, the deletion of an order and the time history use them: the cost of the hours
// worked in a period, the mark that closes an order's hours, the hours per section, their
// removal, and the bookings with their operators' names.

#include "platform/database.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace techdata {

// The cost of the order's hours dated after `apres` up to `jusquA` included: each row's
// worked hours at its operator's hourly cost, or its section's when the operator's is 0,
// Null or the operator unknown. A row without cost counts nothing. The order's number is
// compared with the rows' after trimming their blanks (other writers pad it). Throws
// db::Error.
double Cout_Main_Oeuvre(const db::Database &plan, const QString &numOF, const QDate &apres, const QDate &jusquA);

// Marks every hour row of the order closed, whatever its date. Throws db::Error.
void Cloture_Heures(const db::Database &plan, const QString &numOF);
// The same for the closings of many orders in turn: the trimmed numbers of the rows padded
// on the left, read once per write transaction (none other can add rows there until it
// ends); an order none of them is gets no update of that range. Only for callers that
// write no such row themselves while the transaction lasts.
struct Blancs_Lus {
    quint64 transaction = 0; // Database::writeTransaction when read; 0: not read
    QSet<QString> numeros;
};
void Cloture_Heures(const db::Database &plan, const QString &numOF, Blancs_Lus &blancs);

// Removes every hour row of the order. Throws db::Error.
void Supprime_Heures(const db::Database &plan, const QString &numOF);

// The order's worked hours per section, in section order: only sections with hours other
// than 0 (rows of 0 worked hours count nothing). Throws db::Error.
struct Heures_Section {
    QString codSec;
    double heures = 0;
};
QList<Heures_Section> Heures_Reelles_Par_Section(const db::Database &plan, const QString &numOF);

// The planned hours of the orders not totally closed, one entry per row with hours, by
// section then day: the load already committed that scheduling counts. Throws db::Error.
struct Heures_Prevues {
    QString codSec;
    QDate date;
    double heures = 0;
};
QList<Heures_Prevues> Heures_Prevues_Ouvertes(const db::Database &plan);

// --- Load analysis

// The same for one section (letter case aside) from debut to fin included, summed per
// day: only days with hours, in day order; a row stored with a time of day counts on its
// day. Throws db::Error.
QList<Heures_Prevues> Heures_Prevues_Section(const db::Database &plan, const QString &codSec, const QDate &debut,
                                             const QDate &fin);
// Books planned hours of an order on a section and day under the planning operator
// "****": added to the row of that day, operator, order (as written) and section, or a new
// row. Throws db::Error.
inline const QString Operateur_Planifie = QStringLiteral("****");
void Ajoute_Heures_Planifiees(const db::Database &plan, const QString &numOF, const QString &codSec,
                              const QDate &date, double heures);
// The same for each entry in turn, the rows of an order made a moment ago: while the order
// has no hour row, they are written at once, one per day and section, the hours of the
// same ones added in the order given. Throws db::Error.
void Ajoute_Heures_Planifiees_OF(const db::Database &plan, const QString &numOF, const QList<Heures_Prevues> &heures);

// --- Time history

// The bookings asked for; each criterion left empty asks nothing.
struct Filtre_Heures {
    QDate debut;    // from that day
    QDate fin;      // up to that day included, whatever the time of day
    QString codOpe; // operator
    QString codSec; // section
    QString numOF;  // one order, compared with the rows' number trimmed
    // Only the bookings of these orders (rows' numbers trimmed, letter case aside).
    std::optional<QSet<QString>> ordres;
};
// The fields of a booking as Heures_Historique gives them: the row's, then its operator's
// names (Null for an unknown operator).
inline const QStringList Champs_Heure_Historique = {
    QStringLiteral("THEU_Date"),   QStringLiteral("THEU_NumAff"), QStringLiteral("THEU_CodSec"),
    QStringLiteral("THEU_NbrHPlan"), QStringLiteral("THEU_NbrHRea"), QStringLiteral("THEU_EvenPaye"),
    QStringLiteral("THEU_Notes"),  QStringLiteral("THEU_CodOpe"), QStringLiteral("TOPE_NomOpe"),
    QStringLiteral("TOPE_Prenom")};
// The bookings that match, each as its values in the order of Champs_Heure_Historique,
// in stored order. Throws db::Error.
QList<db::Values> Heures_Historique(const db::Database &plan, const Filtre_Heures &filtre);
// The key under which Filtre_Heures::ordres holds an order number.
inline QString Cle_Ordre_Heures(const QString &numOF) { return numOF.trimmed().toCaseFolded(); }

} // namespace techdata
