#include "scheduling/ecrit_planif.h"

#include "platform/prompts.h"
#include "scheduling/charge_planifiee.h"

namespace scheduling {

Planification Planification_Reservee(const Donnees_Planif &donnees)
{
    qsizetype rangs = 0;
    for (const Ligne_Plan &ligne : donnees.lignes)
        if (ligne.qte != 0)
            for (const Operation_Planif &op : donnees.gamme(ligne.codArt, ligne.varGam))
                rangs += op.estCycle() ? qsizetype(op.dureeCycle) + 1 : 1;
    Planification planif;
    planif.details.reserve(rangs);
    planif.dates.reserve(donnees.lignes.size());
    return planif;
}

void Ecrit_Planification(const db::Database &plan, const Planification &planif)
{
    db::Transaction ecriture(plan);
    Vide_Charge(plan);
    Ajoute_Charge(plan, planif.details);
    Ecrit_Dates_Prevues(plan, planif.dates);
    ecriture.commit();
}

bool Termine_Planification(const db::Database &plan, const Planification &planif, const QString &prefixe)
{
    for (const QString &avertissement : planif.avertissements)
        ui::msg(avertissement);
    try {
        Ecrit_Planification(plan, planif);
    } catch (const db::Error &e) {
        ui::msg(prefixe + e.userMessage());
        return false;
    }
    if (!planif.arret.isEmpty()) {
        ui::msg(planif.arret);
        return false;
    }
    return true;
}

bool Lance_Planification(const db::Database &plan, Sens_Planif sens, Mode_Capa mode, const QString &prefixe,
                         const std::function<Planification(Donnees_Planif &)> &marche)
{
    Donnees_Planif donnees;
    try {
        donnees = Lit_Donnees_Planif(plan, sens, mode);
    } catch (const db::Error &e) {
        ui::msg(prefixe + e.userMessage());
        return false;
    }
    if (!donnees.erreur.isEmpty()) {
        ui::msg(prefixe + donnees.erreur);
        return false;
    }
    return Termine_Planification(plan, marche(donnees), prefixe);
}

} // namespace scheduling
