#pragma once
// What the stock procedures work on: the stock data base and the stock parameters read
// from it when it was opened (Ouvre_Stock). Callers hand it to every stock call.

#include "platform/database.h"

#include <QString>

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

struct Contexte {
    // Attached to the planning connection when the planning data base is open, so that a
    // stock call inside a unit of work over the planning base is part of that unit.
    db::Database Base_Stock;
    ParametresStock Parametres;
};

} // namespace stock
