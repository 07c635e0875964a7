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
    m_charge[Cle{codSec.toCaseFolded(), jour.toJulianDay()}] += heures;
}

double Carte_Charge::charge(const QString &codSec, const QDate &jour) const
{
    return m_charge.value(Cle{codSec.toCaseFolded(), jour.toJulianDay()});
}

} // namespace scheduling
