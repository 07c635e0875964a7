#include "shell/patch_vues.h"

#include "shell/etat.h"
#include "shell/schema_vues.h"

namespace shell {

void Patch_Vues()
{
    QList<schema::VueDef> manquantes;
    for (const schema::VueDef &v : schema::planViews())
        if (!Bases.Base_Plan.hasView(v.name))
            manquantes << v;
    schema::createViews(Bases.Base_Plan, manquantes);
}

} // namespace shell
