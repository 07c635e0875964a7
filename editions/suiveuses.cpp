/*
 * Joins two date bounds and, when a job remains after trimming, a test on that job into one
 * selection text; nothing here runs the query.
 */
#include "editions/suiveuses.h"

namespace editions {

namespace {

// 1 March 2024 gives Date (2024,03,01), year first whatever the locale.
QString Date_Formule(const QDate &jour)
{
    return QStringLiteral("Date (") + jour.toString(QStringLiteral("yyyy,MM,dd")) + u')';
}

} // namespace

QString Formule_Suiveuses(const QDate &debut, const QDate &fin, const QString &affaire)
{
    QString f = QStringLiteral("{R_IMPSUIV.TOFA_DebPrev} >= ") + Date_Formule(debut)
                + QStringLiteral(" and {R_IMPSUIV.TOFA_FinPrev} <= ") + Date_Formule(fin);
    const QString job = affaire.trimmed();
    if (!job.isEmpty())
        f += QStringLiteral(" and {R_IMPSUIV.TOFA_IMPUT}='") + QString(job).replace(u'\'', QStringLiteral("''"))
             + u'\'';
    return f;
}

QString Affaire_De_Ligne(const QString &ligne)
{
    return ligne.left(5);
}

} // namespace editions
