#include "shell/schema_locale.h"

using namespace db;

namespace schema {

QList<IndexTravail> workTableIndexes()
{
    return {
        {"TMP_TRAD", db::index("NTX_ABREGE", {"T_ABREGE"})},
        {"TMP_KIT", db::index("NTX_CODFILS", {"TMAT_CODFILS", "TMAT_NUMAFF"})},
        {"TMP_CHA", primaryKey({"TCHA_CodSec", "TCHA_Date"})},
        {"TMP_IMPOFT", primaryKey({"NumOF"})},
        {"TMP_CAL", db::index("NDX_OFSEC", {"TMPCAL_AFFOF", "TMPCAL_CODSEC"})},
        {"TMP_CAL", db::index("NDX_SECCHRONO", {"TMPCAL_AFFOF", "TMPCAL_NUMSEQ", "TMPCAL_DATE", "TMPCAL_HEURE"})},
    };
}

} // namespace schema
