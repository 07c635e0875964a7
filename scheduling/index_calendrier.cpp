/*
 * Turns the list of calendar days into parallel arrays of day numbers and rates, with a table that
 * has one slot for each date from the first row to the last. Look-ups by date go through
 * premierDepuis, which reads that table, so nothing is searched once the constructor has run.
 */
#include "scheduling/index_calendrier.h"

namespace scheduling {

Index_Calendrier::Index_Calendrier(const QList<techdata::JourCalendrier> &jours)
{
    m_dates.reserve(size_t(jours.size()));
    m_taux.reserve(size_t(jours.size()));
    for (const techdata::JourCalendrier &j : jours) {
        m_dates.push_back(j.date.toJulianDay());
        m_taux.push_back(j.taux);
    }
    if (m_dates.empty())
        return;
    // Rows on days 10, 11 and 14 give five slots holding 0, 1, 2, 2, 2: days 12 and 13 point to
    // the next row. Because pos only moves forward, the dates must come in ascending order.
    m_depuis.resize(size_t(m_dates.back() - m_dates.front() + 1));
    int pos = 0;
    for (size_t jour = 0; jour < m_depuis.size(); ++jour) {
        while (m_dates[size_t(pos)] < m_dates.front() + qint64(jour))
            ++pos;
        m_depuis[jour] = pos;
    }
}

Index_Calendrier Index_Calendrier::Lit(const db::Database &plan)
{
    return Index_Calendrier(techdata::Lit_Jours(plan));
}

QDate Index_Calendrier::date(int pos) const
{
    return QDate::fromJulianDay(m_dates[size_t(pos)]);
}

QDate Index_Calendrier::premier() const
{
    return vide() ? QDate() : date(0);
}

QDate Index_Calendrier::dernier() const
{
    return vide() ? QDate() : date(taille() - 1);
}

int Index_Calendrier::premierDepuis(const QDate &jour) const
{
    if (vide())
        return 0;
    const qint64 j = jour.toJulianDay();
    if (j <= m_dates.front())
        return 0;
    if (j > m_dates.back())
        return taille();
    return m_depuis[size_t(j - m_dates.front())];
}

int Index_Calendrier::position(const QDate &jour) const
{
    const int pos = premierDepuis(jour);
    return valide(pos) && m_dates[size_t(pos)] == jour.toJulianDay() ? pos : -1;
}

double Index_Calendrier::tauxDuJour(const QDate &jour) const
{
    const int pos = position(jour);
    return pos < 0 ? 0 : taux(pos);
}

} // namespace scheduling
