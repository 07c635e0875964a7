#pragma once
// Tables of the common data base of the jobs product: jobs, job lines, customers and
// custom jobs. This program only reads them, apart from the launched flag of job lines.

#include "platform/dbschema.h"

namespace schema {

QList<db::TableDef> commonTables();

} // namespace schema
