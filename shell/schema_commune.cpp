#include "shell/schema_commune.h"

using namespace db;

namespace schema {
namespace {

// Jobs.
TableDef tafs()
{
    return {"TAFS",
            {
                text("TAFS_Numaff", 5),
                text("TAFS_CODCLI", 10), // chosen
                text("TAFS_LibOpe", 50), // chosen
                memo("TAFS_detailOpe"), // type chosen: printed cut to 255 characters
                text("TAFS_User1", 50), // chosen
                text("TAFS_User2", 50), // chosen
                text("TAFS_NomClient", 50), // chosen
                date("TAFS_DATCMDE"),
            },
            {primaryKey({"TAFS_Numaff"})}};
}

// Job lines.
TableDef tafsDetail()
{
    return {"TAFS_DETAIL",
            {
                text("TAFS_DETAIL_NUMAFF", 5),
                longField("TAFS_DETAIL_NUMLIG"),
                text("TAFS_DETAIL_CODART", 20),
                text("TAFS_DETAIL_VARNOM", 2),
                text("TAFS_DETAIL_VARGAM", 2),
                dbl("TAFS_DETAIL_QTE"),
                date("TAFS_DETAIL_DATLIVR"),
                text("TAFS_DETAIL_NUMCMDE", 20), // chosen
                date("TAFS_DETAIL_DatCmde"),
                boolean("TAFS_DETAIL_LANCE"),
                boolean("TAFS_DETAIL_FLGATT"),
            },
            {primaryKey({"TAFS_DETAIL_NUMAFF", "TAFS_DETAIL_NUMLIG"})}};
}

// Customers.
TableDef tcli()
{
    return {"TCLI",
            {
                text("TCLI_CODCLI", 10), // name and width chosen: the code that TAFS_CODCLI holds
                text("TCLI_RS", 50), // chosen
                text("TCLI_User1", 50), // chosen
                text("TCLI_User2", 50), // chosen
            },
            {primaryKey({"TCLI_CODCLI"})}};
}

// Custom jobs.
TableDef taff()
{
    return {"TAFF",
            {
                text("TAFF_NUMAFF", 10), // chosen
                text("TAFF_TypTrav", 3),
                text("TAFF_CM", 20), // type and width chosen
                text("TAFF_Cal", 20), // type and width chosen
                text("TAFF_CODCLI", 10), // chosen
            },
            {primaryKey({"TAFF_NUMAFF"})}}; // key chosen
}

} // namespace

QList<TableDef> commonTables()
{
    return {tafs(), tafsDetail(), tcli(), taff()};
}

} // namespace schema
