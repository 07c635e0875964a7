#pragma once
// Tables of the stock data base, which the stock product of the family maintains: this
// program books movements, lots, places and reservations in them and reads the rest.

#include "platform/dbschema.h"

namespace schema {

QList<db::TableDef> stockTables();

} // namespace schema
