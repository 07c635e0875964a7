/*
 * Creates declared tables one by one; an empty list creates nothing.
 */
#include "shell/schema.h"

namespace schema {

void createTables(const db::Database &base, const QList<db::TableDef> &tables)
{
    for (const db::TableDef &table : tables)
        base.createTable(table);
}

} // namespace schema
