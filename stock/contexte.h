#pragma once
// What the stock procedures work on: the stock data base and the stock parameters read
// from it when it was opened (Ouvre_Stock). Callers hand it to every stock call.

#include "platform/database.h"
#include "platform/tablecursor.h"

#include <QString>

#include <functional>
#include <memory>

namespace stock {

// The stock parameters (TPARA, and whether TSITE has sites).
struct ParametresStock {
    short Par_NbrDec = 3; // decimals of stock quantities
    bool Par_GestLots = false;
    QString Par_LabImp1;
    QString Par_LabImp2;
    bool Multi_Site = false;
    bool Multi_Empl = false;
    // Decimals of the weighted average cost. No stored parameter holds them (TPARA_NBRDEC
    // counts quantity decimals, often 0, which would give whole-unit costs): the cost
    // keeps the four decimals of a currency value.
    static constexpr short Dec_Prix = 4;
};

// The table cursors the stock calls move, opened once for a context: opening a cursor
// reads the table's definition and its first row, which would cost a call several times
// its own work. Calls on one context run one after the other, each placing the cursors
// where it needs them.
struct Curseurs_Stock {
    db::TableCursor Articles; // TARTI by key
    db::TableCursor Mvts;     // TMVTS
    db::TableCursor Lots;     // TARTIS by key; not open when lots are not managed
};

struct Contexte {
    // Attached to the planning connection when the planning data base is open, so that a
    // stock call inside a unit of work over the planning base is part of that unit.
    db::Database Base_Stock;
    ParametresStock Parametres;
    // Opened by the first call record built on the context, shared by its copies made after.
    mutable std::shared_ptr<Curseurs_Stock> Curseurs;
    // A context opened when first needed (the run's stock) is incomplete until its opening
    // is, and completed meanwhile by its maker's opening: false, after its messages, when
    // it still cannot be. A context opened on its own is complete.
    bool Ouverture_Complete = true;
    std::function<bool()> Completer_Ouverture;
};

} // namespace stock
