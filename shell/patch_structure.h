#pragma once
// Keeps the planning data base at its latest structure. The template TMP_HTMPS: the four
// columns it gained later are added when missing, and the start then asks for a restart
// (the copy made at this start still lacks them). The order component lines: a position
// held narrower than this program writes it is widened. The plan lines: a component
// delay held in whole days is given its fractions.

#include "platform/database.h"
#include "platform/dbschema.h"

namespace shell {

// Adds the missing columns (looked for without regard to letter case, as the data base
// names them) and returns true, after its message, when it added any. lus: the template's
// fields as the start already read them; none: read here.
bool Patch_Structure(const db::Database &plan, const QList<db::FieldInfo> &lus);

// Widens TOFA_MAT_POSTE of an older file (3 characters) to its declared width, the room a
// movement's first reference leaves after the order number and "-", and TMP_NumAffOF of
// the TMP_HTMPS template (10) to the width of an order's imputation, in the planning data
// base and in the work data base's copy (when open). Silent: the next start copies the
// widened template. declarees: the planning tables as this program declares them. Returns
// the fields of the planning data base's TMP_HTMPS as read (widening keeps their names),
// none when it has no such table. Throws db::Error.
QList<db::FieldInfo> Patch_Largeurs(const db::Database &plan, const db::Database &locale,
                                    const QList<db::TableDef> &declarees);

// Gives TPLA_DelaiComp of an older file, held in whole days, its fractional days, keeping
// the lines and their counters. Silent. Throws db::Error (nothing changed).
void Patch_Types(const db::Database &plan);

} // namespace shell
