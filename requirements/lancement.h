#pragma once
// The launch of a scheduled plan into manufacturing orders, without a window: the check
// of the routings of the lines shown, the shortages of the stock, the hand-over of the
// lines made without an order, then, line by line, the order with its material lines,
// reservations, planned hours and subcontract orders, the job line marked launched and
// the plan line deleted; last, the purchase requests of the shortages of the lines
// launched.
//
// Each plan line is one unit of work over every file attached to the planning data
// base's connection: all of its writes or none. The units run in groups (db::UnitGroup),
// one transaction holding many of them, each unit a save point: a crash loses the open
// group only, its lines then all in the plan, unlaunched. A unit first takes its line out of the plan,
// and writes nothing when the line is gone: another station launching the same plan
// took it, so that a line becomes one order whichever station gets it. A line that
// another station changed since it was read, or whose load it changed (a scheduling run),
// stops the launch as a failure does, without an order made of what the plan no longer
// says; so does an article of the lines read that another station has since marked made
// without an order, or no longer, or whose routing the routing check found and another
// station has since removed (the articles named, each with what changed). A failure stops
// the launch there: the lines launched before stay launched (their
// group commits without the failing unit), the failing one stays in the plan untouched,
// and the message names the line and the step, then tells how many lines the files hold
// launched. A group refused for a lock that another station holds beyond the wait stops
// the launch too, the busy file named; the purchase requests are then not attempted,
// since they would wait as long, and the message says so.

#include "platform/database.h"
#include "platform/progressreport.h"
#include "requirements/genere_da.h"
#include "scheduling/calcul_select.h"
#include "scheduling/plan_lignes.h"
#include "stock/contexte.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

namespace requirements {

// The data bases, all on the planning data base's connection; the common and the
// purchasing ones are not open when their product is not configured (no job line is
// then marked, and no subcontract order or purchase request is written). The local work
// file holds the shortages that become purchase requests.
struct Bases_Lancement {
    db::Database plan;
    db::Database stock;
    db::Database commune;
    db::Database achat;
    db::Database locale;
};

// A row of the plan grid as the routing check reads it.
struct Ligne_Controlee {
    QString codArt;
    QString varGam;
    int niv = 0;
};

// What the routing check decided from, for the launch's units to see it still holds: the
// flag "made without an order" of each article of the rows (found in the stock), the
// articles and indexes whose routing it found, and the files' versions then (-1: no
// check ran).
struct Controle_Lu {
    QHash<QString, bool> sansOF; // by code in capitals
    QSet<QString> gammes;        // code and index in capitals, a line feed between
    qint64 versionStock = -1;
    qint64 versionPlan = -1;
};

// The first row without routing: its rank among the rows given and the message to
// show; rang -1 when every row checked has one, with what the check read.
struct Resultat_Controle {
    int rang = -1;
    QString message;
    Controle_Lu lu;
};

// Checks that each row has a routing of its article and variant; with sansGamme the rows
// of a level other than 0 are not checked. An article made without an order has none. An
// article no longer in the stock is told ("L'article … n'existe plus !") once the rows
// are read, and the check goes on. Throws db::Error.
Resultat_Controle Controle_Gammes(const Bases_Lancement &bases, const QList<Ligne_Controlee> &lignes, bool sansGamme);

struct Options_Lancement {
    // The lines launched; empty: every line.
    scheduling::Clause_Select portee;
    // The selection in force on the grid and its order: the lines whose shortages are
    // turned into purchase requests, and those the lines without order hand on to.
    scheduling::Clause_Select selection;
    scheduling::Ordre_Plan ordreGrille = scheduling::Ordre_Plan::Grille;
    QString site; // empty with a single site
    QDate aujourdhui;
    // What the routing check read: a line's unit stops when another station has since
    // changed the flag of its article or removed its routing. Empty: nothing is checked.
    Controle_Lu controle;
    // Reservations made by hand: no purchase request for the stock.
    bool reservManu = false;
    Parametres_DA demandes; // decimals of quantities and imputation account of the requests
    // Told each progress text, on its line of the progress frame (1 to 4): the routing
    // check's line is the window's; the subcontract orders' and the purchase requests'
    // "en cours" and the preparation of the orders before the first line, the number of
    // each order inside its line's unit of work, then the counts of subcontract orders,
    // of purchase requests and of orders once the last group has committed; advanced
    // with the count of lines done before each group of units, outside any transaction.
    // Null: nothing is told.
    ui::ProgressReport *progression = nullptr;
    // Called before each line's unit of work, outside any transaction, the lines already
    // read: where another station's work on the same plan may come in between. Each call
    // ends the group of units open before it, so that every unit is then a group of its
    // own: for the tests of two stations; the program leaves it null.
    std::function<void()> avantUnite;
};

struct Resultat_Lancement {
    int commandesST = 0;      // subcontract orders of the launched lines
    int demandes = 0;         // purchase requests for the stock
    int dejaDemandees = 0;    // needs of the lines launched already requested from the shortage window
    int ordres = 0;           // manufacturing orders
    int lignesSansHeures = 0; // lines in scope left in the plan: a quantity but no scheduled hours
    int dejaLancees = 0;      // lines in scope that another station launched after they were read
    QString echec;            // not empty: where and why the launch stopped
};

// The launch after the routing check. The shortages of the selection are computed first,
// on the stock as it stands; those of the lines this run launched become purchase
// requests at its end, written with the last group, after a stop too (told as their runs
// tell them; a failure there does not stop the launch), except the needs the shortage
// window requested before: its progress line then ends with ", N DA déjà créées depuis la
// fenêtre des manquants". A line whose quantity no order may hold
// (orders::Qte_OF_Admise) stops the launch there, as a failure does. The notices of the material lines
// and of the stock are told after the unit of work of their line, the group committed
// first. Once every line in scope is done, the schedule of
// the lines left is cleared; after a stop it is kept, and so it is when another station
// scheduled the plan again meanwhile (told at the end: "Un autre poste a refait
// l'échelonnement pendant le lancement : il est conservé."). Lines that another station
// had launched are told at the end: "N ligne(s) du planning avaient déjà été lancées par
// un autre poste."
// The product of a line entered on a job is reserved on the stock `contexte` (whose data
// base is bases.stock).
Resultat_Lancement Lance_Plan(const Bases_Lancement &bases, const stock::Contexte &contexte,
                              const Options_Lancement &options);

} // namespace requirements
