#pragma once
// The translation data base BDTRAD.MDB: the French texts and one translation column per
// language, T_TRAD followed by the language number (T_TRAD1, T_TRAD2 ...).

#include "platform/dbschema.h"

namespace schema {

// TTRAD with the columns of languages 1 to languageCount.
QList<db::TableDef> tradTables(int languageCount = 3);

// Name of the translation column of a language: "T_TRAD" and its number.
QString tradColumn(int language);

} // namespace schema
