/*
 * Compares the declared indexes with those of the planning file, gathers the missing ones, then
 * creates them together, so that a complete file costs no write.
 */
#include "shell/index_plan.h"

namespace shell {

void Index_Plan(const db::Database &plan, const QList<db::TableDef> &declarees)
{
    const QStringList tables = plan.tableNames();
    const QHash<QString, QStringList> index = plan.indexNames();
    QList<std::pair<QString, db::IndexDef>> manquants;
    for (const db::TableDef &table : declarees) {
        if (table.indexes.isEmpty() || !tables.contains(table.name, Qt::CaseInsensitive))
            continue;
        // Both sides are put in capitals, so a mere difference of case does not make an index
        // count as missing.
        QStringList presents;
        for (const QString &nom : index.value(table.name.toUpper()))
            presents.append(nom.toUpper());
        // Keys come with the tables: only the indexes added for reading are made.
        for (const db::IndexDef &declare : table.indexes)
            if (!declare.primary && !presents.contains(declare.name.toUpper()))
                manquants.append({table.name, declare});
    }
    if (manquants.isEmpty())
        return;
    // An exception from createIndex leaves before the commit.
    db::Transaction ecriture(plan);
    for (const auto &[table, index] : std::as_const(manquants))
        plan.createIndex(table, index);
    ecriture.commit();
}

} // namespace shell
