#pragma once
// The release-notes data base of the family: its modules and their revision notes.

#include "platform/dbschema.h"

namespace schema {

QList<db::TableDef> relnotesTables();

} // namespace schema
