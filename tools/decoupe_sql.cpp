#include "tools/decoupe_sql.h"

namespace tools {

namespace {

// The first place of mot in texte that is outside quoted values and names and outside
// parentheses; -1 when none. A quote left open runs to the end of the text.
qsizetype Position_Hors_Citations(const QString &texte, QLatin1String mot)
{
    int profondeur = 0;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte.at(i);
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            // A doubled quote inside a value closes and opens it again: the same state.
            const qsizetype fin = texte.indexOf(c == u'[' ? QChar(u']') : c, i + 1);
            if (fin < 0)
                return -1;
            i = fin;
        } else if (c == u'(') {
            ++profondeur;
        } else if (c == u')') {
            profondeur = qMax(0, profondeur - 1);
        } else if (profondeur == 0 && QStringView(texte).mid(i).startsWith(mot)) {
            return i;
        }
    }
    return -1;
}

} // namespace

void Decoupe_SQL(const QString &instruction, QString &selection, QString &condition, QString &ordre)
{
    if (instruction.isEmpty())
        return;
    QString tete = instruction;
    if (tete.endsWith(u';'))
        tete.chop(1);
    tete = tete.toUpper();

    // The order list starts one character after "ORDER BY", normally its blank.
    if (const qsizetype p = Position_Hors_Citations(tete, QLatin1String("ORDER BY")); p >= 0) {
        ordre = tete.mid(p + 2).trimmed().mid(7).trimmed();
        tete.truncate(p);
    } else {
        ordre.clear();
    }
    if (const qsizetype q = Position_Hors_Citations(tete, QLatin1String("WHERE")); q >= 0) {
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
