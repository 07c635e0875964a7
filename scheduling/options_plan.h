#pragma once
// The options frame of the planning window: its initial states, from the general
// parameters (TPAR), as a plain struct that the window copies into its controls, and the
// rule of its two grouping boxes.

#include "techdata/parametres.h"

#include <QString>

namespace scheduling {

enum class Type_Plan { AuPlusTot, AuPlusTard };          // BXO_typeplan elements 0, 1
enum class Capacite { Finie, Infinie };                  // BXO_capa elements 0, 1
enum class Lancement { LignesVisibles, Tout };           // BXO_LANCVIS elements 0, 1
enum class Import_Plan { Aucun, Affaires, Stock };       // BXO_IMPORT: none, element 0, 1

// The scheduling pair.
struct Ordo_Plan {
    Type_Plan typePlan = Type_Plan::AuPlusTard;
    Capacite capa = Capacite::Infinie;
    bool operator==(const Ordo_Plan &) const = default;
};
// The pair from the stored defaults: "O" forward, anything else backward; "F" finite,
// anything else infinite.
Ordo_Plan Ordo_Defaut(const QString &typeplanDef, const QString &capaDef);

struct Options_Plan {
    Ordo_Plan ordo;                        // from TPAR_Typeplan and TPAR_capa
    QString typeplanDef;                   // Typeplan_Def: TPAR_TypeplanDef
    QString capaDef;                       // Capa_Def: TPAR_CapaDef
    Lancement lancement = Lancement::Tout; // never read from TPAR
    bool sansGamme = false;
    Import_Plan import = Import_Plan::Aucun;
    bool regrAffaire = false;  // CHK_REGR_AFS
    bool regrPriorite = false; // CHK_REGR_PRIOR
    QString graphMaxJours;     // texts of the chart fields, empty for Null
    QString graphNbrFrac;
    QString graphLargFrac;
    bool operator==(const Options_Plan &) const = default;
};

// The initial states from the TPAR row; communeConfiguree: a common data base is
// configured (the job import is then the default). Missing, Null or unknown values give
// the states of an empty parameter.
Options_Plan Options_Initiales(const techdata::ValeursParametres &tpar, bool communeConfiguree);

// After a click on one grouping box (parAffaire: the job box), with the states of both
// boxes after the click: the other box is unchecked when both are checked.
void Clic_Regroupement(Options_Plan &options, bool parAffaire);

} // namespace scheduling
