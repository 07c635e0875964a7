#pragma once
// Tables of the purchasing data base: suppliers, tariffs, purchase requests, purchase
// orders with their lines and delivery schedules, yearly order counters and the
// purchasing parameters.

#include "platform/dbschema.h"

namespace schema {

QList<db::TableDef> purchaseTables();

} // namespace schema
