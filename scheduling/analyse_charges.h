#pragma once
// The load analysis: per section and calendar day of a period, the section's capacity,
// the scheduled hours of the plan and the planned hours of the launched orders not
// closed, gathered in the work table TMP_CHA of the local work data base, which the
// report "IMPCHARG" prints. This file is the table's home.

#include "platform/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace scheduling {

// The data bases read (planning) and written (the local work data base).
struct Bases_Charges {
    db::Database plan;
    db::Database locale;
};

struct Ligne_Charge {
    QString codSec;
    QDate date;
    double capa = 0;
    double charPla = 0; // scheduled hours
    double charOF = 0;  // planned hours of open orders
    bool operator==(const Ligne_Charge &) const = default;
};

// The section's rows, one per calendar day from debut to fin included (weekends and
// holidays too), each with the section's capacity as stored. None when the capacity or
// the largest share (pcmax) is 0, or when fin comes before debut. Pure.
QList<Ligne_Charge> Jours_Section(const QString &codSec, double capa, double pcmax, const QDate &debut,
                                  const QDate &fin);

// Adds the section's rows to TMP_CHA with their loads, all of them or none. Throws
// db::Error.
void Calcul_Charges_Section(const Bases_Charges &bases, const QString &codSec, double capa, double pcmax,
                            const QDate &debut, const QDate &fin);

struct Resultat_Charges {
    bool sectionInconnue = false; // nothing computed
    QStringList erreurs;          // one per section whose computation failed, the others done
};

// Empties TMP_CHA, then adds the rows of the section whose code is given (letter case
// aside), or of every section in code order when the code is empty. An unknown code
// leaves the table as it was. Throws db::Error when the table cannot be emptied or the
// sections read.
Resultat_Charges Analyse_Charges(const Bases_Charges &bases, const QString &codSec, const QDate &debut,
                                 const QDate &fin);

// The rows of TMP_CHA by section then day. Throws db::Error.
QList<Ligne_Charge> Lit_TMP_CHA(const db::Database &locale);

} // namespace scheduling
