/*
 * Carries the parameter row between the data base and a hash of values, and works out what an
 * editing session changed. The hash read first serves as the reference for Valeurs_Changees, whose
 * result is what Ecrire_Parametres is meant to receive.
 */
#include "techdata/parametres.h"

#include "platform/tablecursor.h"

namespace techdata {

ValeursParametres Lire_Parametres(const db::Database &base)
{
    db::TableCursor par(base, QStringLiteral("TPAR"), true);
    par.moveFirst();
    ValeursParametres valeurs;
    for (const db::FieldInfo &f : base.fields(QStringLiteral("TPAR")))
        valeurs.insert(f.name.toUpper(), par.field(f.name));
    return valeurs;
}

void Ecrire_Parametres(const db::Database &base, const ValeursParametres &valeurs)
{
    // The commit comes only after the cursor's update, so an error thrown on any field leaves
    // before it and no partial row is kept.
    db::Transaction travail(base);
    db::TableCursor par(base, QStringLiteral("TPAR"));
    par.moveFirst();
    par.edit();
    for (auto it = valeurs.cbegin(); it != valeurs.cend(); ++it)
        par.setField(it.key(), it.value());
    par.update();
    travail.commit();
}

ValeursParametres Valeurs_Changees(const ValeursParametres &lus, const ValeursParametres &saisies)
{
    // Only the fields of saisies are walked: one that was read but not entered is not reported.
    ValeursParametres changees;
    for (auto it = saisies.cbegin(); it != saisies.cend(); ++it) {
        const db::Value lu = lus.value(it.key());
        // A yes/no field compares as the window shows it: Null reads as unticked.
        const bool pareil = it.value().kind() == db::Value::Kind::Boolean ? lu.toBool() == it.value().toBool()
                                                                          : lu == it.value();
        if (!pareil)
            changees.insert(it.key(), it.value());
    }
    return changees;
}

QString Code_Regroupement(bool clicParAffaire, bool cocheeMaintenant, bool autreCochee)
{
    const QString code = clicParAffaire ? QStringLiteral("A") : QStringLiteral("P");
    const QString autre = clicParAffaire ? QStringLiteral("P") : QStringLiteral("A");
    // Unticking a box falls back on the other one: the job box cleared while the priority box is
    // ticked gives "P".
    if (cocheeMaintenant)
        return code;
    return autreCochee ? autre : QStringLiteral(" ");
}

} // namespace techdata
