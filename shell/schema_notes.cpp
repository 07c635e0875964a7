#include "shell/schema_notes.h"

using namespace db;

namespace schema {

QList<TableDef> relnotesTables()
{
    return {
        {"TNUMAPPLI",
         {longField("NUMAPPLI"), text("Module", 50)}, // width chosen
         {primaryKey({"NUMAPPLI"})}}, // key chosen
        // One row per note; the notes of a revision share its number.
        {"TEVOLUTION",
         {longField("NUMAPPLI"), longField("REVISION"), date("DATE"), memo("DETAIL")}, // REVISION and DETAIL types chosen
         {db::index("NDX_REVISION", {"NUMAPPLI", "REVISION"})}}, // index chosen
    };
}

} // namespace schema
