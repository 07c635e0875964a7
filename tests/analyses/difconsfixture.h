#pragma once
// A family's files for the profitability computation: planning and stock, and the work
// file holding an empty TMP_DIFCONS, set as the running family so that the report window
// finds the tables' roles in it.

#include "analyses/calcul_difcons.h"
#include "demo/familybuilder.h"
#include "shell/etat.h"

#include <QFileInfo>

namespace fixture {

inline analyses::Bases_DifCons Bases_DifCons_Famille(const demo::Family &famille)
{
    db::Database locale = db::Database::create(famille.programDir + "BDLOC.MDB", db::Durability::Scratch);
    db::Database::open(famille.planPath, true).copyTablesTo({QStringLiteral("TMP_DIFCONS")}, locale);
    shell::Bases.Base_Locale = locale;
    shell::Chemins.Chemin_Plan = QFileInfo(famille.planPath).absolutePath() + u'/';
    shell::Chemins.Fichier_Plan = QFileInfo(famille.planPath).fileName();
    return {db::Database::open(famille.planPath), db::Database::open(famille.stockPath), locale};
}

} // namespace fixture
