#pragma once
// The component lines of the manufacturing orders (TOFA_MAT of the planning data base):
// one line per order, component and position, with the quantity the order needs, what is
// still reserved for it, what was issued and what was consumed.

#include "platform/database.h"

#include <QString>

namespace orders {

// Adds the quantities to the order's line of the component at the position, or adds the
// line with its four quantities at 0 before the addition. An empty position is held as
// Null or ""; the line looked up is then the first such one in index order (Null before
// ""). The issued and consumed quantities of a line found stay as they were. Throws
// db::Error.
void Ajoute_Ligne_Matiere(const db::Database &plan, const QString &numOF, const QString &codArt, const QString &poste,
                          double qte, double qteRes);

// What a re-sync from the stock's exits makes of a line's reserved quantity.
enum class Reserve_Resync {
    Zero,      // a totally closed order reserves nothing more
    Reste,     // what is still to issue: needed less issued, never below 0
    Inchangee, // reservations kept by hand
};

// The issued quantity that a re-sync gives the order's line of a component at a position.
struct Sortie_Ligne {
    QString codArt;
    QString poste; // empty: the line held with "", else the one held with Null
    double qteOut = 0;
};

// Sets the issued quantity of each line and its reserved quantity as asked; adds the line
// the order lacks, issued qteOut and its three other quantities 0. Runs in the caller's
// transaction, else in its own. Throws db::Error.
void Resync_Lignes_Matiere(const db::Database &plan, const QString &numOF, const QList<Sortie_Ligne> &lignes,
                           Reserve_Resync reserve);

} // namespace orders
