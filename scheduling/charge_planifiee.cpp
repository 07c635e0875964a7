#include "scheduling/charge_planifiee.h"

namespace scheduling {

void Vide_Charge(const db::Database &plan)
{
    plan.execute(QStringLiteral("DELETE FROM TPLA_DETAIL"));
}

void Ajoute_Charge(const db::Database &plan, const QList<Ligne_Detail> &lignes)
{
    static const QStringList champs = {
        QStringLiteral("TPLA_DETAIL_NUMLIG"), QStringLiteral("TPLA_DETAIL_CODART"),  QStringLiteral("TPLA_DETAIL_NUMAFF"),
        QStringLiteral("TPLA_DETAIL_VARNOM"), QStringLiteral("TPLA_DETAIL_VARGAM"),  QStringLiteral("TPLA_DETAIL_CODSEC"),
        QStringLiteral("TPLA_DETAIL_DATE"),   QStringLiteral("TPLA_DETAIL_DUREE"),   QStringLiteral("TPLA_DETAIL_FRACDEB"),
        QStringLiteral("TPLA_DETAIL_FRACFIN")};
    QList<db::Values> valeurs;
    valeurs.reserve(lignes.size());
    for (const Ligne_Detail &l : lignes)
        valeurs.append({l.numLig, l.codArt, l.numAff, l.varNom, l.varGam, l.codSec, l.date, l.duree, l.fracDeb,
                        l.fracFin});
    plan.insertRows(QStringLiteral("TPLA_DETAIL"), champs, valeurs);
}

} // namespace scheduling
