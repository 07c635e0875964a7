#include "tools/decoupe_sql.h"

namespace tools {

void Decoupe_SQL(const QString &instruction, QString &selection, QString &condition, QString &ordre)
{
    if (instruction.isEmpty())
        return;
    QString tete = instruction;
    if (tete.endsWith(u';'))
        tete.chop(1);
    tete = tete.toUpper();

    // The order list starts one character after "ORDER BY", normally its blank.
    if (const qsizetype p = tete.indexOf(QLatin1String("ORDER BY")); p >= 0) {
        ordre = tete.mid(p + 2).trimmed().mid(7).trimmed();
        tete.truncate(p);
    } else {
        ordre.clear();
    }
    if (const qsizetype q = tete.indexOf(QLatin1String("WHERE")); q >= 0) {
        condition = tete.mid(q + 5).trimmed();
        tete.truncate(q);
    } else {
        condition.clear();
    }
    selection = tete.trimmed();
}

QString Assemble_SQL(const QString &selection, const QString &condition, const QString &ordre)
{
    QString sql = selection;
    if (!condition.isEmpty())
        sql += QStringLiteral(" Where ") + condition.trimmed() + u' ';
    if (!ordre.isEmpty())
        sql += QStringLiteral(" Order by ") + ordre.trimmed();
    return sql + u';';
}

} // namespace tools
