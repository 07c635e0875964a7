#pragma once
// Opening of the stock data base of the family's stock product for the run: the stock
// parameters (TPARA) and the shared cursors on the stock tables, held in Stock until the
// end of the run.

#include "platform/tablecursor.h"

#include <QHash>
#include <QString>

namespace stock {

// What Ouvre_Stock leaves ready for the stock procedures and windows.
struct EtatStock {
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

    db::TableCursor Table_TARTI;
    db::TableCursor Table_TFAM;
    db::TableCursor Table_TFAM_DETAIL;
    db::TableCursor Table_TMVTS;
    db::TableCursor Table_TARTIS; // open only when lots are managed

    // Every cursor the stock procedures need is open. Until then each Ouvre_Stock opens
    // again what is missing, with its message when it still fails.
    bool Ouverture_Complete = false;
};
inline EtatStock Stock;

// Prepares the stock data base once; later calls return true at once. Returns false
// after its message when the stock folder is not set or a data base or table needed
// cannot be opened; the next call opens what is still missing. Any other error shows
// its description and number, and the opening goes on with its next step. Indexes that
// the stock procedures read through and that an older file lacks are added. The end of the run (shell::Fin_Execution) closes it again
// through Ferme_Stock.
bool Ouvre_Stock();

// Every field of the stock parameters' row (TPARA) as stored, keyed by field name in
// capitals; empty when the table has no row. Throws db::Error.
QHash<QString, db::Value> Lire_Parametres_Stock(const db::Database &stock);

// Closes the shared cursors, empties the stock call record and puts the stock parameters
// back to their defaults; the next Ouvre_Stock prepares the stock afresh.
void Ferme_Stock();

} // namespace stock
