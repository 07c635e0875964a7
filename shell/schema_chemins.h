#pragma once
// The path data base DBPATH.MDB of the family root: where each product's data base lies.

#include "platform/dbschema.h"

namespace schema {

QList<db::TableDef> pathTables();

} // namespace schema
