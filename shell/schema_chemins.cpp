#include "shell/schema_chemins.h"

using namespace db;

namespace schema {

QList<TableDef> pathTables()
{
    // One row per application code. The code is only ever sought through PrimaryKey,
    // never read by name.
    return {{"TPATH",
             {
                 integer("TPATH_CODAPPLI"), // name chosen
                 text("TPATH_path", 255), // chosen
                 text("TPATH_NOMMDB", 100), // chosen
                 text("TPATH_PROD", 50), // chosen
             },
             {primaryKey({"TPATH_CODAPPLI"})}}};
}

} // namespace schema
