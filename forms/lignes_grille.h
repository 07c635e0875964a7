#pragma once
// The row behaviour shared by the editable grids bound to a table: appending a row past
// the last one, dropping an empty row when it is left, inserting a row before the
// selected one, selecting a row from its header, deleting the selected row after a
// question, and the decimal character of every number column of a window.
// Rows and columns count from 1; column 0 is the row header.

class QWidget;

namespace grid {
class GridView;
}

namespace forms {

// The highest row from `from` to the last that is not hidden; 0 when all are hidden.
int Derniere_Ligne_Visible(grid::GridView *grille, int from);

// Down (40) on the last visible row, or Enter (13) in the last column (0: the grid's
// last) of the last visible row, when column 1 of that row is filled: appends a row and
// makes it active (column 1 after Down, the first column after Enter); the key becomes 0.
void Grille_AjoutLigne(grid::GridView *grille, int &keyCode, int derniereColonne = 0);

// Called when the user leaves a row: removes it when its key column is empty.
void Grille_SupprLigneVide(grid::GridView *grille, int colonneCle = 1);

// With a row selected: a blank row is inserted at the active row, the selection is
// released and the Delete key is sent to the window. Nothing without a selection.
void Grille_InsereLigne(grid::GridView *grille);

// A click on the row header (column 0) selects that row; any other click releases it.
void Grille_SelectLigne(grid::GridView *grille, int row, int col);

// With a row selected: asks "Confirmez-vous la suppression?" and on Yes deletes the
// active row. True when a row was deleted. A refusal of the data base shows
// "Cette fiche ne peut pas être supprimée".
bool Grille_SupprLignes(grid::GridView *grille);

// The decimal character of the float and number columns of every grid of the window:
// "," when the system's decimal separator is a comma, else ".".
void Grille_Decimales(QWidget *fenetre);

} // namespace forms
