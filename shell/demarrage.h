#pragma once
// The start of the program, step by step, as the main menu window runs it when it loads:
// ini file, window geometry, application codes, paths, data bases and work data base,
// stock data base, stock tables, work-table indexes, log-in, parameters, translation of
// the menu, caption, welcome window, structure patch. Every step that stops the start
// shows its own message; Demarrage then reports the stop and the caller ends the program.
//
// The steps that need a window, and the steps served by the subsystems above this one
// (the stock tables, the log-in), are handed in by the caller, so that the sequence runs
// without windows in tests.

#include "platform/database.h"
#include "shell/ouverture_bases.h"

#include <QString>
#include <functional>
#include <optional>

namespace shell {

// The log-in used until the log-in window is handed in: accepts the start with the
// profile "*".
bool Connexion_Par_Defaut(const db::Database &basePlan);

struct Etapes_Demarrage {
    std::function<int()> geometrie;        // step 2: size the menu window; gives Top_Fenetres
    std::function<bool()> ouvreStock;      // step 7: Ouvre_Stock; its result is not used
    // step 9: Controle_MDP on the planning data base; true when the user is logged in
    std::function<bool(const db::Database &)> controleMdp = Connexion_Par_Defaut;
    std::function<void()> traduireMenu;    // step 11: Trad_Form of the menu window
    std::function<void()> titre;           // step 12: the caption (Titre_Menu)
    // step 13: the welcome window (Afficher_Accueil); gives Hauteur_Ref when it was built
    std::function<std::optional<int>()> accueil;
    // The data-access modules checked in step 5; unset: those loaded in this process.
    std::optional<QList<ModuleAcces>> modules;
};

// Runs the whole sequence once. True: the menu window may be shown; false: the start
// stopped after its message and the program must end.
bool Demarrage(const Etapes_Demarrage &etapes);

// The caption of the menu window: the current caption, "   V", major.minor., the
// revision on two digits, 26 blanks and the data folder's name.
QString Titre_Menu(const QString &caption, int major, int minor, int revision, const QString &dossier);
// The same with this program's version and Nom_Dossier: "VESTRAMO   V9.5.09" + 26 blanks
// + the data folder.
QString Titre_Menu(const QString &caption);

// Step 8: the indexes of the work tables copied without them into BDLOC.MDB (a work base
// copied from its model already has them).
void Index_Tables_Travail();

// The end of a run: releases every data base, cursor and the work data base's lock, and
// puts the shared state back to what it is before a start (a new start in the same
// process, as the tests make, then begins afresh).
void Fin_Execution();

// A subsystem above this one that keeps state of its own for the run hands in how to put
// it back: Fin_Execution calls it first, before the data bases close. A procedure handed
// in again is kept once.
void Inscrire_Fin_Execution(void (*remise)());

} // namespace shell
