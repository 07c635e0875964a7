#pragma once
// Two stations on one family, each a process of the station program (tests/stations/
// poste.cpp) running one road, stepped from one named point of their units of work to the
// next in every order, like an isolation tester. A station that does not reach its next
// point soon is waiting for the other's lock: the other is stepped then. Each interleaving
// runs on a fresh copy of a model family, and is handed with that copy to a check.

#include "demo/familybuilder.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace fixture {

// How a station ended.
struct Fin_Poste {
    QString issue;  // "fait", "refuse", "exception", "demarrage"; "arret" when it died
    QString detail; // what its road said, or why it died
    QStringList messages; // every box shown, in order
};

struct Entrelacement {
    QStringList pas;  // the steps in the order run: "1 avant écritures", "2 fin" ...
    Fin_Poste postes[2];
    bool bloques = false; // both stations stopped with neither moving: stopped by the driver
    QString trace() const { return pas.join(QStringLiteral(" → ")); }
};

// A copy of the family under another root: the same files at the same places.
demo::Family Famille_Sous(const demo::Family &modele, const QString &racine);
// Copies the whole folder of the family into racine (which must exist); false on failure.
bool Copie_Famille(const demo::Family &modele, const QString &racine);

// The messages' words of the data engine itself (English), the detail line each French
// message may end with aside; empty when none shows.
QStringList Texte_Moteur(const QStringList &messages);

class Deux_Postes {
public:
    // The station program, the family each interleaving starts from (copied, never
    // changed), the roads of station 1 and station 2. Roads of many units make too many
    // interleavings to run them all: `bascules` then bounds the times a run leaves the
    // station it stepped last for the other while both wait (-1: no bound). Most faults
    // of two stations show with one or two such switches.
    Deux_Postes(QString programme, demo::Family modele, QString route1, QString route2, int bascules = -1);

    // Runs every interleaving, at most `maximum` of them, and hands each to the check with
    // the family it ran on; returns how many ran.
    int Parcourt(const std::function<void(const demo::Family &, const Entrelacement &)> &verifie, int maximum = 400) const;

private:
    // One run whose first choices (when both wait: 0 the station stepped last, 1 the
    // other) are `prefixe`, then 0; the choices made, each with how many there were.
    Entrelacement Execute(const QString &racine, const QList<int> &prefixe, QList<std::pair<int, int>> &choix) const;

    QString m_programme;
    demo::Family m_modele;
    QString m_routes[2];
    int m_bascules;
};

} // namespace fixture
