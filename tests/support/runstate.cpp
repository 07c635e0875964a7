/*
 * Writes the run's values into the shell's global state, so two instances alive together would
 * overwrite each other, and the first destroyed ends the run for both.
 */
#include "runstate.h"

#include "fixturefamily.h"
#include "shell/etat.h"
#include "shell/demarrage.h"

#include <QFileInfo>

namespace fixture {

RunState::RunState()
{
    shell::Chemins.Code_Appli = 3;
    setProfile(QStringLiteral("*"));
}

RunState::RunState(const FixtureFamily &famille) : RunState()
{
    const QFileInfo stock(famille.family().stockPath);
    // A stock at /r/DONNEES/B.MDB gives "/r/DONNEES/" and "B.MDB".
    shell::Chemins.Chemin_Stock = stock.absolutePath() + QLatin1Char('/');
    shell::Chemins.Fichier_Stock = stock.fileName();
}

RunState::~RunState()
{
    shell::Fin_Execution();
}

shell::VueEtat RunState::vue() const
{
    return shell::Vue_Etat();
}

void RunState::setProfile(const QString &profil)
{
    shell::Session.Profil_Courant = profil;
}

} // namespace fixture
