#pragma once
// Small stateless value procedures used by every window and calculation: rounding,
// number reading and writing, comparisons, weekday, durations, SQL quoting, unit
// conversion, job number check. None traps its own errors: a conversion that fails
// throws rt::Error (type mismatch, overflow, invalid use of Null) to the caller.

#include "platform/dbvalue.h"

#include <QDate>
#include <QLocale>
#include <QString>

namespace shell {

// floor(value x 10^decimals + 0.5) / 10^decimals: halves go up, also below zero
// (-2.5 gives -2). decimals may be negative (-2 rounds to hundreds). No correction for
// the binary representation: 1.005 is below 1.005, so Arrondi(1.005, 2) = 1.
double Arrondi(double value, short decimals);

// A number typed with either decimal separator. Blank text gives 0; the first separator
// of the other kind becomes the system's, then the system's number reading applies.
// A text that is not a number (among them one holding both separators) throws
// a type mismatch, it does not give 0.
double Val_Num(const QString &text);

// One comparison a <= b: Maxi gives b when it holds, else a; Mini a when it holds,
// else b. A comparison with Null never holds: Maxi(Null, 5) is Null, Mini(Null, 5) is 5.
// Numbers, dates (as day counts) and texts that read as numbers compare with each other.
db::Value Maxi(const db::Value &a, const db::Value &b);
db::Value Mini(const db::Value &a, const db::Value &b);

// Weekday with Sunday first: 1 Sunday ... 7 Saturday. An invalid date throws.
short Jour_Semaine(const QDate &date);

// Hours from start to end (date difference in days, with whatever time the date values
// carry, plus the difference of the times of day), floored to 4 decimals. A Null
// argument throws an invalid use of Null.
db::Value Duree_Heures(const db::Value &startDate, const db::Value &startTime, const db::Value &endDate,
                       const db::Value &endTime);

// Every apostrophe doubled, for the few texts that must be built with a value in them.
QString Quote_SQL(const QString &text);

// A number as the program shows it: up to 15 significant digits, the decimal separator
// of the language (the system's by default, which the program sets to French at start),
// no group separator: 15, 3,75, 1234567,5.
QString Texte_Nombre(double valeur, QLocale langue = QLocale());

// The value as an SQL numeric literal: "." as decimal point, no zero before the point
// (0.25 gives .25), shortest text that reads back as the same value. A value that is
// not finite has no literal and throws an overflow.
QString Nombre_SQL(double value);

// The quantity as it came when the coefficient is 0 or 1, else
// Arrondi(coefficient x quantity, nbrDec). A Null coefficient throws. The callers pass
// the stock's Par_NbrDec (stock::ParametresStock): the stock's parameters sit above this layer.
double Conv_Unite(double quantity, const db::Value &coefficient, short nbrDec);

// A job number: a capital letter A-Z then four digits (A1234); trailing blanks pass,
// leading ones do not.
bool Controle_NumAffaire(const QString &text);

// True when the system's decimal separator (the default locale) is a comma. Read again
// at every call.
bool Virgule_Decimale();

} // namespace shell
