#pragma once
// Tables of the planning data base: this program's own data, the profile tables and the
// empty templates of the work tables (names beginning with TMP_) that start-up copies
// into BDLOC.MDB. The templates carry no index; start-up indexes the copies
// (schema_local.h).

#include "platform/dbschema.h"

namespace schema {

QList<db::TableDef> planTables();

} // namespace schema
