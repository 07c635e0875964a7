/*
 * Adds up hours in a hash keyed by section number and day. The functions taking a code fold its
 * case and then go through the numbered ones, so both ways reach the same totals.
 */
#include "scheduling/carte_charge.h"

#include "techdata/heures.h"

namespace scheduling {

Carte_Charge Carte_Charge::Lit(const db::Database &plan)
{
    Carte_Charge carte;
    for (const techdata::Heures_Prevues &h : techdata::Heures_Prevues_Ouvertes(plan))
        carte.ajoute(h.codSec, h.date, h.heures);
    return carte;
}

void Carte_Charge::ajoute(const QString &codSec, const QDate &jour, double heures)
{
    ajoute(section(codSec), jour, heures);
}

double Carte_Charge::charge(const QString &codSec, const QDate &jour) const
{
    // An unknown code is not given a number here: reading leaves the map unchanged.
    const auto it = m_sections.constFind(codSec.toCaseFolded());
    return it == m_sections.cend() ? 0 : charge(*it, jour);
}

int Carte_Charge::section(const QString &codSec)
{
    const QString cle = codSec.toCaseFolded();
    if (const auto it = m_sections.constFind(cle); it != m_sections.cend())
        return *it;
    // Numbers run 0, 1, 2 in order of first use and stay valid, since no entry is removed.
    const int numero = int(m_sections.size());
    m_sections.insert(cle, numero);
    return numero;
}

void Carte_Charge::ajoute(int section, const QDate &jour, double heures)
{
    m_charge[Cle{section, jour.toJulianDay()}] += heures;
}

double Carte_Charge::charge(int section, const QDate &jour) const
{
    return m_charge.value(Cle{section, jour.toJulianDay()});
}

} // namespace scheduling
