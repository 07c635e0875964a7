#pragma once
// One station of the station program (tests/stations/poste.cpp) run alone on a family,
// stepped from one named point of its units of work to the next, and killed where a test
// wants it (at a point, or a few milliseconds after leaving one) as a power cut or a
// killed process would stop the program; with a print of every table of the family's data
// bases, to tell what a unit cut short left behind.

#include "deuxpostes.h"
#include "processusposte.h"

#include <QMap>

namespace fixture {

class Poste_Seul {
public:
    // Starts the station `poste` (its folder under the family's root) on the road.
    Poste_Seul(const QString &programme, const QString &racine, const QString &poste, const QString &route);
    ~Poste_Seul(); // a station still running is killed
    Poste_Seul(const Poste_Seul &) = delete;
    Poste_Seul &operator=(const Poste_Seul &) = delete;

    // Lets it go on from its point (from its start the first time) to the next one: true
    // when it stands at a point, false once it has ended (fin()). One that reaches no point
    // in time is killed and ends "arret".
    bool Suivant();
    // The point where it stands.
    QString point() const { return m_poste.point; }
    // Kills it (SIGKILL) where it stands, or after letting it go on from its point for
    // `apresMs` milliseconds, wherever it then is; waits until it is gone.
    void Tue(int apresMs = -1);
    const Fin_Poste &fin() const { return m_poste.fin; }
    // Once it has ended by itself: waits for its process to end; true when it exited (any
    // code) rather than died of a signal after its last line.
    bool Sortie_Propre();

private:
    Poste_Processus m_poste;
};

// Every table of the family's data bases, each as "file/TABLE" -> its number of rows and
// a digest of their values (in any order of rows). The files are opened read only: a file
// left with a hot journal must have been opened by the program first.
using Empreinte = QMap<QString, QString>;
Empreinte Empreinte_Famille(const demo::Family &famille);

// The tables whose content differs between two prints, each with both descriptions.
QStringList Ecarts(const Empreinte &attendue, const Empreinte &trouvee);

} // namespace fixture
