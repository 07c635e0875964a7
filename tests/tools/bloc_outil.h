#pragma once
// The grid-tool block filled for a tool window on the list's active column, as the
// dispatcher fills it before it opens one, with the search window's place (0, 0: none).

#include "platform/gridview.h"
#include "shell/etat.h"
#include "tools/outil_grille.h"

#include <QPoint>

namespace fixture {

inline void Bloc_Pour(grid::GridView *grille, const QPoint &place = {})
{
    tools::Outil_Grille(shell::Vue_Etat(), -1, grille); // no window: the query split and the column read
    tools::Bloc_Outil_Grille &og = tools::Bloc_Outil();
    og.OG_Grille = grille;
    og.OG_X = place.x();
    og.OG_Y = place.y();
}

} // namespace fixture
