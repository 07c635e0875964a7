#include "forms/date_saisie.h"

#include "platform/gridformat.h"

#include <QLocale>

namespace forms {

std::optional<QDate> Date_Saisie(const QString &texte)
{
    const QString t = texte.trimmed();
    QDate d = grid::parseDate(t);
    if (!d.isValid()) {
        d = QLocale().toDate(t, QLocale::ShortFormat);
        // A two-digit year of the short form falls in the century of the day-first form.
        if (d.isValid() && !QLocale().dateFormat(QLocale::ShortFormat).contains(QLatin1String("yyyy"))
            && d.year() < 1930)
            d = d.addYears(100);
    }
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString Ecrire_Date(const QDate &jour)
{
    return jour.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace forms
