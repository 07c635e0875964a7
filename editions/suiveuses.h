#pragma once
// The traveller print without its window: the record selection formula on the saved query
// R_IMPSUIV for a period of planned dates and, optionally, one job.

#include <QDate>
#include <QString>

namespace editions {

// The bounds of an empty date field: fixed days, never texts read with the locale.
inline const QDate Premier_Jour_Suiveuses{1900, 1, 1};
inline const QDate Dernier_Jour_Suiveuses{2100, 12, 12};

// Planned start on or after the first day, planned end on or before the last, and, when a
// job is given (trimmed, not empty), the imputation equal to it, its apostrophes doubled.
QString Formule_Suiveuses(const QDate &debut, const QDate &fin, const QString &affaire);

// The job of a line of the job list: its first five characters.
QString Affaire_De_Ligne(const QString &ligne);

} // namespace editions
