/*
 * Builds TTRAD from a language count, naming each column through tradColumn.
 */
#include "shell/schema_trad.h"

using namespace db;

namespace schema {

QString tradColumn(int language)
{
    return QStringLiteral("T_TRAD") + QString::number(language);
}

QList<TableDef> tradTables(int languageCount)
{
    TableDef ttrad{"TTRAD", {text("T_VALEUR", 255)}, {}}; // widths chosen
    // Languages count from 1; a count of 0 leaves T_VALEUR alone.
    for (int language = 1; language <= languageCount; ++language)
        ttrad.fields.append(text(tradColumn(language), 255));
    return {ttrad};
}

} // namespace schema
