#pragma once
// The working calendar of a scheduling run, read once into an array: a day's position,
// its activity rate, the row before or after it, all in constant time. Rows are the
// stored days only (a day without a row is no working day); closed days (rate 0) are rows.

#include "platform/database.h"
#include "techdata/calendrier.h"

#include <QDate>
#include <QList>
#include <vector>

namespace scheduling {

class Index_Calendrier {
public:
    Index_Calendrier() = default;
    // The days in ascending date order, each once.
    explicit Index_Calendrier(const QList<techdata::JourCalendrier> &jours);
    // Every stored day of TCAL. Throws db::Error.
    static Index_Calendrier Lit(const db::Database &plan);

    int taille() const { return int(m_dates.size()); }
    bool vide() const { return m_dates.empty(); }
    // Whether pos is a row: 0 <= pos < taille(). Stepping before the first row or past
    // the last one gives a position that is no row.
    bool valide(int pos) const { return pos >= 0 && pos < taille(); }

    // The row's day and activity rate; pos must be valide().
    QDate date(int pos) const;
    double taux(int pos) const { return m_taux[size_t(pos)]; }
    QDate premier() const; // invalid when the calendar is empty
    QDate dernier() const;

    // The row of that day; -1 when the day has none.
    int position(const QDate &jour) const;
    // The first row dated on or after the day; taille() when there is none.
    int premierDepuis(const QDate &jour) const;
    // The first row dated after the day; taille() when there is none.
    int premierApres(const QDate &jour) const { return premierDepuis(jour.addDays(1)); }
    // The rate of the day's row, 0 when the day has none.
    double tauxDuJour(const QDate &jour) const;

private:
    std::vector<qint64> m_dates; // julian day of each row, ascending
    std::vector<double> m_taux;
    // For each day from the first row's to the last row's, the first row on or after it.
    std::vector<int> m_depuis;
};

} // namespace scheduling
