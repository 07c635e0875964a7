#pragma once
// The overloads: the section-days, from a day on, whose scheduled load plus the planned
// hours of the open orders exceed the section's capacity. The sums are gathered per
// section and day into the work table TMP_SCH (this file is its home), each side summed
// on its own before they meet, so that neither sum counts the other side's rows.

#include "platform/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace scheduling {

// One row of TMP_SCH: a section and day with scheduled load.
struct Charge_Section_Jour {
    QString codSec;
    QDate date;
    QString libSec;             // empty when the section no longer exists
    std::optional<double> capa; // nothing when the section no longer exists
    double heuresPlan = 0;      // scheduled hours
    std::optional<double> heuresOF; // open planned hours of launched orders; nothing when none
    bool operator==(const Charge_Section_Jour &) const = default;
};

// The scheduled hours of each section and day from `depuis` on, with the section and the
// open order hours of the same day, by section then day. Throws db::Error.
QList<Charge_Section_Jour> Charges_Sections_Jours(const db::Database &plan, const QDate &depuis);

// Empties TMP_SCH and writes the rows in their order, in one transaction. Throws db::Error.
void Remplit_TMP_SCH(const db::Database &locale, const QList<Charge_Section_Jour> &lignes);

// The overload of a row: its load less its capacity; nothing without capacity.
std::optional<double> Surcharge(const Charge_Section_Jour &ligne);

// The rows of TMP_SCH whose overload is above 0 (to the fourth decimal, as the hours are
// kept), by section then day. Throws db::Error.
QList<Charge_Section_Jour> Lit_Surcharges(const db::Database &locale);

} // namespace scheduling
