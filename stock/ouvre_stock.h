#pragma once
// Opening of the stock data base of the family's stock product: the stock parameters
// (TPARA) and the check that every stock table the procedures use can be opened.

#include "stock/contexte.h"

#include <QHash>
#include <QString>
#include <optional>

namespace stock {

// Opens the stock of folder `chemin` (ending with "/") and file `fichier`. `base` is used
// when it is open on that file, else the file is opened (attached to the planning
// connection when the planning data base is open) and left in `base`. Nothing, after its
// message, when the folder is not set or a data base or table needed cannot be opened.
// Any other error shows its description and number, and the opening goes on with its
// next step. Indexes that the stock procedures read through and that an older file lacks
// are added.
std::optional<Contexte> Ouvre_Stock(const QString &chemin, const QString &fichier, db::Database &base);

// The run's opening, from the stock folder and data base of the run's state: once
// complete, later calls return true at once; after a failure the next call opens what is
// still missing, with its message when it still fails. The end of the run
// (shell::Fin_Execution) closes it again through Ferme_Stock.
bool Ouvre_Stock();

// Whether the run's opening is complete.
bool Stock_Ouvert();

// Whether the stock calls can work on the context: the run's opening, when it is that
// context, is completed first if it was not (Ouvre_Stock, with its messages). A context
// opened on its own is complete.
bool Stock_Pret(const Contexte &c);

// Transitional, for the windows and procedures above the stock not yet handed a context:
// the run's stock as far as it was opened (default parameters before any opening).
const Contexte &Stock_Run();

// Every field of the stock parameters' row (TPARA) as stored, keyed by field name in
// capitals; empty when the table has no row. Throws db::Error.
QHash<QString, db::Value> Lire_Parametres_Stock(const db::Database &stock);

// Forgets the run's opening and puts the stock parameters back to their defaults; the
// next Ouvre_Stock prepares the stock afresh.
void Ferme_Stock();

} // namespace stock
