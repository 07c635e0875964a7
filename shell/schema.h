#pragma once
// The tables of the family's data bases, declared once and created from these declarations
// by the demo generator and the test fixtures. One module per data base:
//   schema_plan.h      planning data base (with the TMP_ work-table templates)
//   schema_stock.h     stock data base
//   schema_common.h    common data base of the jobs product
//   schema_purchase.h  purchasing data base
//   schema_path.h      DBPATH.MDB
//   schema_trad.h      BDTRAD.MDB
//   schema_local.h     indexes that start-up gives to the copies in BDLOC.MDB
//   schema_relnotes.h  release-notes data base
// In the declarations, "chosen" marks a width, type, name or key that the data do not
// dictate and that this program picked; the others follow what the data hold.

#include "platform/database.h"
#include "platform/dbschema.h"

namespace schema {

// Creates each table with its fields and indexes, in list order.
void createTables(const db::Database &base, const QList<db::TableDef> &tables);

} // namespace schema
