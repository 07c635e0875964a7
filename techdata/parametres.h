#pragma once
// The general parameters: the single row of TPAR in the planning data base, read and
// written by field name, and the rules of the parameters window that turn its
// option groups and grouping boxes into the one-letter codes stored in the row.

#include "platform/database.h"

#include <QHash>
#include <QString>

namespace techdata {

// Field values of the TPAR row, keyed by field name in capitals.
using ValeursParametres = QHash<QString, db::Value>;

// Reads every field of the first TPAR row. Throws db::Error (no row: NoCurrentRecord).
ValeursParametres Lire_Parametres(const db::Database &base);
// Writes the given fields into the first TPAR row, all of them or none. Throws db::Error.
void Ecrire_Parametres(const db::Database &base, const ValeursParametres &valeurs);
// The values of saisies that differ from those read (lus) when the window opened: only
// these are written, so that what another station changed meanwhile in the other fields
// stays. A yes/no value compares as a yes/no, whatever kind the field was read as, and
// Null as no, as the window shows it.
ValeursParametres Valeurs_Changees(const ValeursParametres &lus, const ValeursParametres &saisies);

// Grouping code after a click on one of the two grouping boxes, which exclude each
// other: "A" by job, "P" by priority, " " none. cocheeMaintenant is the clicked box's
// state after the click; autreCochee the other box's.
QString Code_Regroupement(bool clicParAffaire, bool cocheeMaintenant, bool autreCochee);

// The code of an option group: the first code when option 0 is chosen, else the second.
// The stored code decides which option is chosen at opening: option 0 only for its own
// code, so any other stored value (empty included) becomes the second code.
inline bool Option_Zero(const QString &code, const QString &codeOptionZero) { return code == codeOptionZero; }

} // namespace techdata
