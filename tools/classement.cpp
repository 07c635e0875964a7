/*
 * Joins the split parts of a list's query into a new statement, the new sort key coming last.
 */
#include "tools/classement.h"

namespace tools {

Classement Requete_Classement(const QString &select, const QString &where, const QString &orderBy,
                              const QString &champ, bool decroissant, bool affiner)
{
    Classement c;
    c.orderBy = decroissant ? champ + QStringLiteral(" DESC") : champ;
    c.requete = select;
    if (!where.isEmpty())
        c.requete += QStringLiteral(" Where ") + where.trimmed() + QLatin1Char(' ');
    c.requete += QStringLiteral(" Order by ");
    // With orderBy "NOM", champ "VILLE" and both flags set, the query ends in " Order by NOM,
    // VILLE DESC;".
    if (!orderBy.isEmpty() && affiner)
        c.requete += orderBy + QStringLiteral(", ");
    c.requete += c.orderBy + QLatin1Char(';');
    c.change = orderBy != c.orderBy;
    return c;
}

} // namespace tools
