/*
 * Clears the schedule, alone or together with plan lines, and picks the options that follow. The
 * commands run their work through effacement, which commits at the end and turns a db::Error into
 * a message; Efface_planif lets it through.
 */
#include "scheduling/efface_planif.h"

#include "scheduling/charge_planifiee.h"
#include "scheduling/plan_lignes.h"

namespace scheduling {
namespace {

// Runs the clearing in one transaction; "" when done, else the prefix and the reason.
template<typename Travail>
QString effacement(const db::Database &plan, const QString &prefixe, Travail travail)
{
    try {
        db::Transaction ecriture(plan);
        travail();
        ecriture.commit();
        return QString();
    } catch (const db::Error &e) {
        // Reached with no commit made: ecriture was destroyed on the way out, before the message
        // is built.
        return prefixe + e.userMessage();
    }
}

} // namespace

void Efface_planif(const db::Database &plan)
{
    db::Transaction ecriture(plan);
    Efface_Dates_Prevues(plan);
    Vide_Charge(plan);
    ecriture.commit();
}

QString Vide_Plan(const db::Database &plan)
{
    return effacement(plan, QStringLiteral("Cmd_Vider : "), [&] {
        Supprime_Lignes(plan, Clause_Select());
        // Its transaction is opened inside the one effacement holds, so the lines and the schedule
        // go together.
        Efface_planif(plan);
    });
}

QString Efface_Induits(const db::Database &plan, bool confirme)
{
    return effacement(plan, QStringLiteral("(Efface induits): "), [&] {
        if (confirme)
            Supprime_Induits(plan);
        Efface_planif(plan);
    });
}

QString Annule_Simu(const db::Database &plan)
{
    return effacement(plan, QStringLiteral("Proc. Efface_planif. : "), [&] { Efface_planif(plan); });
}

std::optional<Ordo_Plan> Init_TypeCapa(bool aLignes, bool ligneCourantePlanifiee, const QString &typeplanDef,
                                       const QString &capaDef)
{
    if (aLignes && ligneCourantePlanifiee)
        return std::nullopt;
    return Ordo_Defaut(typeplanDef, capaDef);
}

} // namespace scheduling
