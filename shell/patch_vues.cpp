/*
 * Compares the declared views with those the file holds, then creates the absent ones in one call.
 */
#include "shell/patch_vues.h"

#include "shell/schema_vues.h"

namespace shell {

void Patch_Vues(const db::Database &plan)
{
    QList<schema::VueDef> manquantes;
    for (const schema::VueDef &v : schema::planViews())
        if (!plan.hasView(v.name))
            manquantes << v;
    schema::createViews(plan, manquantes);
}

} // namespace shell
