#pragma once
// What the profitability analysis reads of the hours of one order (THEU) and of the
// hourly costs of its operators (TOPE) and the sections of its routing (TGAM).

#include "platform/database.h"

#include <QDate>
#include <optional>

namespace techdata {

struct Heure_OF {
    QString codSec;
    QString codOpe;
    double planifiees = 0; // THEU_NbrHPlan, Null as 0
    double realisees = 0;  // THEU_NbrHRea, Null as 0
};

// The order's hour rows, planned and worked, up to the day included when one is given.
// The rows' order numbers are compared after trimming their blanks (other writers pad
// them), through the index on the number. Throws db::Error.
QList<Heure_OF> Heures_OF(const db::Database &plan, const QString &numOF, const std::optional<QDate> &jusquA);

// The operator's hourly cost; nothing when the operator is unknown or the cost empty.
// Throws db::Error.
std::optional<double> Cout_Horaire_Operateur(const db::Database &plan, const QString &codOpe);

// The times of an article's routing summed per section and routing index, in (section,
// index) order: every index counts.
struct Temps_Section {
    QString codSec;
    QString varGam;
    double tmpPrep = 0;
    double tmpPie = 0;
};
// Throws db::Error.
QList<Temps_Section> Temps_Gamme_Par_Section(const db::Database &plan, const QString &article);

} // namespace techdata
