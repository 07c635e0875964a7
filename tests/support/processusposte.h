#pragma once
// A station process of the station program (tests/stations/poste.cpp) as its drivers see
// it: running, stopped at a named point of a unit of work, or ended; its lines read as
// they come.

#include "deuxpostes.h"

#include <QList>
#include <QProcess>
#include <memory>

namespace fixture {

struct Poste_Processus {
    enum class Etat { Court, AuPoint, Fini };
    std::unique_ptr<QProcess> processus = std::make_unique<QProcess>();
    Etat etat = Etat::Court;
    QString point;  // where it stands, or the last point it left while it runs
    Fin_Poste fin;

    // Reads the lines written so far; true when the station's state changed.
    bool lit();
};

// Waits until one of the running stations changes state; false after `ms` without change.
bool Attend(const QList<Poste_Processus *> &courants, int ms);

} // namespace fixture
