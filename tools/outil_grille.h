#pragma once
// The tools of a list bound to a query: narrow its rows, search, sort, print it and
// export it. Outil_Grille fills the shared block Bloc_Outil_Grille for the tool window it
// opens modal over the list's window, or prints or exports the list itself. The grid is
// its own record source: its query is read and rewritten through it.
//
// The calling window (the list's window) keeps in its "Tag" the condition of the list's
// query at the first use of a tool ("***" when the query had none); it is never changed
// afterwards, and the selection window goes back to it.

#include "shell/vue_etat.h"

#include <QString>

class QWidget;

namespace grid {
class GridView;
}

namespace tools {

// Actions of Outil_Grille, as the tool bar's buttons are numbered.
namespace outil {
constexpr short Selection = 0;
constexpr short Recherche = 1;
constexpr short Classement = 2;
constexpr short Impression = 3;
constexpr short Export = 4;
} // namespace outil

// Shared by the dispatcher and the tool window it opens; meaningful while that window is
// open. The texts stay until the next call.
struct Bloc_Outil_Grille {
    grid::GridView *OG_Grille = nullptr; // the list, cleared when the tool window closes
    int OG_Col = 0;                      // its active column at the call
    QString OG_Champ;                    // the column's bound field, as the grid spells it
    QString OG_Titre;                    // the column's header text
    short OG_TypeCellule = 0;            // the column's cell type (grid::CellType)
    QString OG_Select;                   // the query split, in capitals
    QString OG_Where;
    QString OG_OrderBy;
    int OG_X = 0; // the search window's place after a right click (screen pixels), 0 when none
    int OG_Y = 0;
};
Bloc_Outil_Grille &Bloc_Outil();

// The list's tools: 0 selection, 1 search, 2 sort (their windows, built on the run's view
// that the list's window was handed), 3 print, 4 export; any other action only splits the
// query and stores the initial condition.
void Outil_Grille(const shell::VueEtat &etat, short action, grid::GridView *grille);

// A right click on the list: on the column headers the selection window, on a cell the
// search window placed at the click, on the row headers nothing. pos: in the grid's
// coordinates, as the grid's rightClick reports it.
void Grille_RightClick(const shell::VueEtat &etat, QWidget *fenetre, grid::GridView *grille, int col, int row, int x,
                       int y);

// The header of the active column in italics, that of the first column marked before
// (from the left) no longer.
void Marque_Colonne(grid::GridView *grille);

// The initial condition stored in the window's Tag: "" before any tool, "***" when the
// list's query had no condition, else that condition.
QString Condition_Initiale(const QWidget *fenetre);

// Binds the list's tools to its right click: Grille_RightClick on its window.
void Brancher_Outils(const shell::VueEtat &etat, grid::GridView *grille);

} // namespace tools
