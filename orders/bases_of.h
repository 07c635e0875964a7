#pragma once
// What the order procedures are handed instead of reaching for the run's state: the data
// bases they work on, the run's stock and the general parameters they follow. It refers
// to what its maker holds, as the run's view does, so that a stock data base opened
// during the work is the one read after the opening.

#include "platform/database.h"
#include "shell/vue_etat.h"
#include "stock/contexte.h"

#include <functional>

namespace orders {

// The run's stock: the context every stock call is handed, and the opening that completes
// it when the run's opening is not complete yet (its messages shown), false when it
// still cannot be. Empty: the stock is opened in full.
struct Stock_OF {
    const stock::Contexte &contexte;
    std::function<bool()> ouverture;
};

struct Bases_OF {
    const db::Database &plan;
    // The stock data base, attached to the planning connection: the one the stock's
    // context works on once the stock is opened.
    const db::Database &stock;
    // The purchasing data base; none when the purchasing product is not configured.
    const db::Database *achat;
    const stock::Contexte &contexte;
    std::function<bool()> ouvertureStock;
    const shell::EtatParametres &parametres;

    // Completes the opening of the stock when it is not complete; false, after its
    // message, when it cannot be. Never while a unit of work is open: it may attach files.
    bool Ouvre_Stock() const { return !ouvertureStock || ouvertureStock(); }
};

// The data bases and parameters of the run's view, with the run's stock.
Bases_OF Bases_Vue(const shell::VueEtat &etat, const Stock_OF &stock);

} // namespace orders
