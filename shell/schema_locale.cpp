/*
 * Declares the indexes of the local work tables and selects, in a fixed table order, those made at
 * start-up.
 */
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

QList<IndexTravail> workTableIndexesAtStart()
{
    const QStringList order = {"TMP_CAL", "TMP_CHA", "TMP_IMPOFT", "TMP_KIT"};
    QList<IndexTravail> indexes;
    // The outer loop sets the order: the two TMP_CAL indexes come first, as declared, then those
    // of TMP_CHA, TMP_IMPOFT and TMP_KIT, five in all.
    for (const QString &table : order)
        for (const IndexTravail &w : workTableIndexes())
            if (w.table == table)
                indexes << w;
    return indexes;
}

} // namespace schema
