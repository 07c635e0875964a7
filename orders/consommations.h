#pragma once
// The consumption update: the issued and reserved quantities of the orders' component
// lines rewritten from the exits that the stock holds for each order, after exits were
// booked for orders straight in the stock product. No stock moves.

#include "platform/database.h"

#include <QString>
#include <functional>

namespace orders {

struct Options_Consommations {
    bool tousOF = false;     // closed orders too (CHK_TOUSOF)
    bool forcerZero = false; // an order without exits gets its lines reset too (CHK_FORCER_ZERO)
    bool reservManu = false; // reservations are kept by hand (Par_ReservManu)
};

enum class Issue_Consommations {
    Faite,
    AucunOF, // no order to update
    Arretee, // an engine error stopped the update
};

struct Resultat_Consommations {
    Issue_Consommations issue = Issue_Consommations::Faite;
    qsizetype ordres = 0;  // orders brought up to date
    QString ofArrete;      // the order whose update failed; empty when the list could not be read
    QString erreur;        // the engine's failure, in the user's words
};

// Called before each order with the orders done and their total.
using Avancement_Consommations = std::function<void(qsizetype fait, qsizetype total)>;

// For each order (open ones, or all), lowest number first: when it has exits in the
// stock (Sorties_Lignes_OF) or forcerZero is set, every line is reset to nothing issued
// and reserved as the order's state says (Reserve_Apres_Sorties: the quantity needed,
// none on a totally closed order, untouched when reservations are kept by hand); then
// each line reached by exits gets their net sum issued and what remains to issue
// reserved, and a line the order lacks is added. Each order is one unit of work on the
// planning connection (the stock attached to it): an engine error leaves that order as
// it was, stops the run there and says so; the orders before it stay updated.
Resultat_Consommations Actualise_Consommations(const db::Database &plan, const db::Database &stock,
                                               const Options_Consommations &options,
                                               const Avancement_Consommations &avancement = {});

} // namespace orders
