#include "scheduling/ecrit_planif.h"

#include "platform/prompts.h"
#include "shell/traduction.h"

namespace scheduling {

void Ecrit_Planification(const db::Database &plan, const Marche_Planif &marche, Planification &planif,
                         const db::RowVersion &lues)
{
    db::Transaction ecriture(plan);
    lues.check(plan);
    Vide_Charge(plan);
    {
        Ecrivain_Charge charge(plan);
        marche(charge, planif);
    }
    Ecrit_Dates_Prevues(plan, planif.dates);
    ecriture.commit();
}

QString Texte_Planning_Modifie()
{
    return shell::TRAD(QStringLiteral("Le planning a été modifié par un autre poste pendant l'échelonnement : rien "
                                      "n'a été enregistré. Relancez l'échelonnement."));
}

bool Termine_Planification(const db::Database &plan, const Marche_Planif &marche, const QString &prefixe,
                           const db::RowVersion &lues)
{
    Planification planif;
    QString echec;
    try {
        Ecrit_Planification(plan, marche, planif, lues);
    } catch (const db::Error &e) {
        echec = e.number() == db::err::RecordChanged ? Texte_Planning_Modifie() : prefixe + e.userMessage();
    }
    // Told once the transaction is over: nobody waits on the plan meanwhile.
    for (const QString &avertissement : planif.avertissements)
        ui::msg(avertissement);
    const QString fin = echec.isEmpty() ? planif.arret : echec;
    if (!fin.isEmpty())
        ui::msg(fin);
    return fin.isEmpty();
}

bool Lance_Planification(const db::Database &plan, Sens_Planif sens, Mode_Capa mode, const QString &prefixe,
                         const std::function<void(Donnees_Planif &, Sortie_Charge &, Planification &)> &marche)
{
    Donnees_Planif donnees;
    db::RowVersion lues; // the lines walked, checked unchanged when the result is written
    try {
        donnees = Lit_Donnees_Planif(plan, sens, mode, &lues);
    } catch (const db::Error &e) {
        ui::msg(prefixe + e.userMessage());
        return false;
    }
    if (!donnees.erreur.isEmpty()) {
        ui::msg(prefixe + donnees.erreur);
        return false;
    }
    return Termine_Planification(
        plan, [&](Sortie_Charge &charge, Planification &planif) { marche(donnees, charge, planif); }, prefixe, lues);
}

} // namespace scheduling
