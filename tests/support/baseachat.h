#pragma once
// The purchasing file of a fixture family, on its own connection or attached to the
// planning one as the program opens it (its TPAR then shares a name with the planning one,
// and statements must name it through table()).

#include "shell/etat.h"
#include "shell/ouverture_bases.h"
#include "support/fixturefamily.h"

#include <QTest>

namespace fixture {

inline db::Database baseAchat(const FixtureFamily &famille, bool attachee)
{
    if (!attachee)
        return famille.open(famille.family().achatPath);
    shell::Bases.Base_Plan = db::Database::open(famille.family().planPath);
    return shell::Ouvre_Base_Produit(5, famille.family().achatPath);
}

// For initTestCase_data(): every test of the class runs on both openings, the global
// column "attached" telling which.
inline void deuxOuverturesAchat()
{
    QTest::addColumn<bool>("attached");
    QTest::newRow("own connection") << false;
    QTest::newRow("attached") << true;
}

// The purchasing file opened as the running global row says.
inline db::Database baseAchatDuCas(const FixtureFamily &famille)
{
    QFETCH_GLOBAL(bool, attached);
    return baseAchat(famille, attached);
}

// Closes what baseAchatDuCas() opened, the planning connection it may have taken included.
inline void fermeAchat(db::Database &achat)
{
    achat = {};
    shell::Bases.Base_Plan = {};
}

} // namespace fixture
