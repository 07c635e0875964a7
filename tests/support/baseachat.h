#pragma once
// The purchasing file of a fixture family, on its own connection or attached to the
// planning one as the program opens it (its TPAR then shares a name with the planning one,
// and statements must name it through table()).

#include "shell/etat.h"
#include "shell/ouverture_bases.h"
#include "support/fixturefamily.h"

namespace fixture {

inline db::Database baseAchat(const FixtureFamily &famille, bool attachee)
{
    if (!attachee)
        return famille.open(famille.family().achatPath);
    shell::Bases.Base_Plan = db::Database::open(famille.family().planPath);
    return shell::Ouvre_Base_Produit(5, famille.family().achatPath);
}

} // namespace fixture
