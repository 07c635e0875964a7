#pragma once
// The load of each section and day during a scheduling run: the planned hours of the
// launched orders not yet closed, read once, plus the hours of every row the run has
// placed so far. A day's load is then one look-up instead of two range reads, with the
// same sum: the stored hours first, then the run's rows in the order they were placed.
// Section codes match ignoring case, as the data base compares them.

#include "platform/database.h"

#include <QDate>
#include <QHash>
#include <QString>

namespace scheduling {

class Carte_Charge {
public:
    Carte_Charge() = default;
    // The open planned hours (THEU rows not closed). Throws db::Error.
    static Carte_Charge Lit(const db::Database &plan);

    // Adds hours to a section's day: a stored planned row, or a row the run writes.
    void ajoute(const QString &codSec, const QDate &jour, double heures);
    // The section's load on that day; 0 when nothing is there.
    double charge(const QString &codSec, const QDate &jour) const;

    // The same by the section's number in this map, given once per code: a walk adds and
    // reads a section's days many times without folding its code each time.
    int section(const QString &codSec);
    void ajoute(int section, const QDate &jour, double heures);
    double charge(int section, const QDate &jour) const;

private:
    struct Cle {
        int section = 0; // number of the case-folded code
        qint64 jour = 0; // julian day
        bool operator==(const Cle &) const = default;
    };
    friend size_t qHash(const Cle &cle, size_t seed) { return qHashMulti(seed, cle.section, cle.jour); }
    QHash<QString, int> m_sections; // case-folded code: its number
    QHash<Cle, double> m_charge;
};

} // namespace scheduling
