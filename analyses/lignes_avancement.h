#pragma once
// The progress of an article's open orders as the progress window's grid shows it: per
// order a heading line (job, planned start and end, order, quantity), then one line per
// row of TMP_CAL, the operation columns on the first line of each section block; a
// blank line between two orders.

#include "analyses/tmp_cal.h"

#include <QList>
#include <QString>
#include <array>

namespace analyses {

inline constexpr int Colonnes_Avancement = 9;

struct LigneAvancement {
    std::array<QString, Colonnes_Avancement + 1> colonnes; // 1 to 9; 0 unused
    bool entete = false; // an order's heading, shown on grey
};

// Hours as "<h>h<mm>", the total rounded to the nearest minute: 0.3333 gives "0h20",
// 3.75 "3h45", 2 "2h00".
QString Texte_Duree(double heures);

// The grid's lines from TMP_CAL read in its order; the last line is the blank one left
// current after the last order. Nothing for no row.
QList<LigneAvancement> Lignes_Avancement(const QList<LigneCal> &lignes);

} // namespace analyses
