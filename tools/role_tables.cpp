/*
 * Fills in the missing locations of a report's tables from their roles. Localise_Par_Role changes
 * the template in place, and Base_Du_Role turns a role, letter case aside, into a path.
 */
#include "tools/role_tables.h"

#include "platform/reporttemplate.h"

namespace tools {

namespace {

QString Chemin(const QString &dossier, const QString &fichier)
{
    // Half a path is worse than none, so both parts are required. No separator is added: the
    // folder must end with its own.
    return dossier.isEmpty() || fichier.isEmpty() ? QString() : dossier + fichier;
}

QString Base_Du_Role(const QString &role, const shell::VueEtat &etat)
{
    const shell::EtatChemins &c = etat.Chemins;
    // The work data base gives the path it was opened with, hence nothing while closed.
    if (role.compare(QLatin1String("work"), Qt::CaseInsensitive) == 0)
        return etat.Bases.Base_Locale.isOpen() ? etat.Bases.Base_Locale.path() : QString();
    if (role.compare(QLatin1String("planning"), Qt::CaseInsensitive) == 0)
        return Chemin(c.Chemin_Plan, c.Fichier_Plan);
    if (role.compare(QLatin1String("stock"), Qt::CaseInsensitive) == 0)
        return Chemin(c.Chemin_Stock, c.Fichier_Stock);
    if (role.compare(QLatin1String("common"), Qt::CaseInsensitive) == 0)
        return Chemin(c.Chemin_Commune, c.Fichier_Commune);
    return {};
}

} // namespace

void Localise_Par_Role(rpt::Template &report, const shell::VueEtat &etat)
{
    for (rpt::Table &table : report.tables)
        if (table.location.isEmpty() && !table.role.isEmpty())
            table.location = Base_Du_Role(table.role, etat);
}

} // namespace tools
