#pragma once
// A date typed in a window: a day-first form (dd/mm/yyyy, d/m/yy, dd.mm.yy ...), the ISO
// form, or the system's short form that the date picker writes into a text box.

#include <QDate>
#include <QString>

#include <optional>

namespace forms {

// The date the text holds (blanks around it ignored); none when it holds no date.
std::optional<QDate> Date_Saisie(const QString &texte);

// A date as the windows write it in a text box: dd/mm/yyyy.
QString Ecrire_Date(const QDate &jour);

} // namespace forms
