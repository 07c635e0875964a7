#pragma once
// The work data base BDLOC.MDB of a family, in its program folder, holding the
// order print tables as the start-up makes them: copied from the planning data base's
// templates, then indexed.

#include "demo/familybuilder.h"
#include "platform/database.h"
#include "shell/schema_locale.h"

namespace fixture {

// The indexes the start-up makes on these work tables.
inline void Indexe_Travail(const db::Database &locale, const QStringList &tables)
{
    for (const schema::IndexTravail &w : schema::workTableIndexes())
        if (tables.contains(w.table))
            locale.createIndex(w.table, w.index);
}

inline db::Database Base_Travail_Impression(const demo::Family &famille)
{
    const QStringList tables = {QStringLiteral("TMP_IMPOF"), QStringLiteral("TMP_IMPOFT")};
    db::Database locale =
        db::Database::create(famille.programDir + QStringLiteral("BDLOC.MDB"), db::Durability::Scratch);
    db::Database::open(famille.planPath, true).copyTablesTo(tables, locale);
    Indexe_Travail(locale, tables);
    return locale;
}

// The work data base attached to the planning connection as the program attaches it,
// holding empty copies of these work tables.
inline db::Database Base_Travail_Attachee(const db::Database &plan, const demo::Family &famille,
                                          const QStringList &tables)
{
    const QString chemin = famille.programDir + QStringLiteral("BDLOC.MDB");
    db::Database::create(chemin, db::Durability::Scratch).close();
    db::Database locale = plan.attachedFile(chemin, QStringLiteral("locale"), db::Naming::Qualified, db::Durability::Scratch);
    plan.copyTablesTo(tables, locale);
    return locale;
}

} // namespace fixture
