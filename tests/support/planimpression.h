#pragma once
// What a print window finds at start-up besides its family's rows: the planning data base
// opened as the run opens it, and the report templates in the program folder.

#include "demo/familybuilder.h"
#include "platform/database.h"
#include "shell/etat.h"

#include <QFile>
#include <QFileInfo>

namespace fixture {

// The family's planning file named in the run's paths, its connection the run's.
inline void Ouvre_Plan_Famille(const demo::Family &famille)
{
    const QFileInfo plan(famille.planPath);
    shell::Chemins.Chemin_Plan = plan.absolutePath() + u'/';
    shell::Chemins.Fichier_Plan = plan.fileName();
    shell::Bases.Base_Plan = db::Database::open(famille.planPath);
}

// The source tree's template NOM.rpt copied into the program folder; false when it could
// not be.
[[nodiscard]] inline bool Copie_Modele(const demo::Family &famille, const QString &nom)
{
    return QFile::copy(qEnvironmentVariable("VESTRAMO_SOURCE_DIR") + QStringLiteral("/reports/") + nom
                           + QStringLiteral(".rpt"),
                       famille.programDir + nom + QStringLiteral(".rpt"));
}

} // namespace fixture
