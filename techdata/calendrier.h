#pragma once
// The working calendar TCAL of the planning data base: one row per worked day with its
// activity rate. The seven weekday rates of TPAR say which weekdays are worked, and at
// which rate, whenever the calendar is extended. These procedures run without a window:
// the calendar window and the needs import both extend the calendar through them.

#include "platform/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace techdata {

// Indexed by the weekday number of Jour_Semaine (1 Sunday ... 7 Saturday); 0 unused.
using TauxJours = std::array<double, 8>;
using LibellesJours = std::array<QString, 8>;

// The TPAR fields of the weekday rates, indexed as above.
const std::array<QString, 8> &Champs_Taux_Jours();
// The French weekday names, indexed as above ("Dimanche" ... "Samedi"), never translated.
const LibellesJours &Noms_Jours();

// The stored weekday rates, from the first TPAR row. A Null rate throws rt::Error
// (invalid use of Null), as does a missing row.
TauxJours Lire_Taux_Jours(const db::Database &base);
// Writes the seven rates into the TPAR row in one transaction. Throws db::Error; a rate
// outside 0 to 1 throws rt::Error (Taux_Admis), nothing written.
void Ecrire_Taux_Jours(const db::Database &base, const TauxJours &taux);

// A day's activity rate goes from 0 (not worked) to 1 (a full day): anything else would
// give the schedulers a negative or swollen capacity. Throws rt::Error with the message
// "Le taux d'activité doit être compris entre 0 et 1." when out of it.
void Taux_Admis(double taux);
QString Message_Taux();
// The calendar grid shows a day's rate with two decimals and takes no more, so that the
// day keeps the rate it shows; a weekday rate, which its days take, is held to the same.
// The refusal of either says both.
QString Message_Taux_Grille();

// Every stored day in date order: the calendar grid.
inline const QString Requete_TCAL = QStringLiteral("SELECT * FROM TCAL ORDER BY TCAL_DATE");

// The first and the last day of the calendar; invalid when TCAL is empty.
QDate Premier_Jour(const db::Database &base);
QDate Dernier_Jour(const db::Database &base);
bool Jour_Existe(const db::Database &base, const QDate &jour);
// The number of stored days before the day.
int Jours_Avant(const db::Database &base, const QDate &jour);

struct JourCalendrier {
    QDate date;
    QString libelle; // the first three letters of the weekday's name
    double taux = 0;
    bool operator==(const JourCalendrier &) const = default;
};

// The worked days from debut to fin, both included: every day whose weekday rate is not
// 0, labelled with the first three characters of its weekday's name. Nothing when fin
// precedes debut.
QList<JourCalendrier> Jours_Periode(const QDate &debut, const QDate &fin, const TauxJours &taux,
                                    const LibellesJours &noms = Noms_Jours());

// Appends the days to TCAL in one transaction: all of them or, on a failure (a day
// already stored, a rate outside 0 to 1, a locked data base), none. Throws db::Error.
// Returns the rows written.
int Ajoute_Jours(const db::Database &base, const QList<JourCalendrier> &jours);

// The first day of an extension: the day after the last day, or, for an empty calendar,
// 1 January of the year two years before today's.
QDate Debut_Extension(const db::Database &base, const QDate &aujourdhui);

// Extends the calendar in one transaction from the day after its last day, or from
// debutSiVide when it is empty, up to fin (none: the first day plus four years). The last
// day is read inside the transaction:
// two stations extending at once never write the same day, the second one goes on from
// where the first one stopped. Throws db::Error, with nothing written. Returns the rows
// written.
int Etend_Calendrier(const db::Database &base, const std::optional<QDate> &fin, const TauxJours &taux,
                     const QDate &debutSiVide,
                     const LibellesJours &noms = Noms_Jours());

// Extends the calendar past its last day up to fin (default: the first day plus four
// years) from the weekday rates stored in TPAR, in one transaction that reads the last
// day, as Etend_Calendrier does. A failure shows its message alone in an OK box and
// writes nothing. Returns the rows written.
int Genere_Calendrier(const db::Database &base, const std::optional<QDate> &fin = std::nullopt,
                      const QDate &aujourdhui = QDate::currentDate());

// Empties the calendar; returns the days removed. Throws db::Error.
int Efface_Calendrier(const db::Database &base);
// Deletes the stored days given. Throws db::Error; nothing is deleted then.
void Supprime_Jours(const db::Database &base, const QList<QDate> &jours);

// A date typed in a window (forms::Date_Saisie). Anything else throws rt::Error whose
// description is "Date incorrecte".
QDate Lire_Date(const QString &texte);
// A rate typed in a window: a number with either decimal separator, from 0 to 1, with
// two decimals at most. An empty or non-numeric text throws rt::Error (type mismatch),
// one out of range the message of Taux_Admis, one with more decimals that of
// Message_Taux_Grille, so that no day is written with it. A rate not typed (`saisi`
// false: the box shows it as read) keeps its decimals: an older file may hold three.
double Lire_Taux(const QString &texte, bool saisi = true);

// Every stored day in date order, label left empty: the calendar of a scheduling run.
// A Null rate reads as 0. Throws db::Error.
QList<JourCalendrier> Lit_Jours(const db::Database &base);

} // namespace techdata
