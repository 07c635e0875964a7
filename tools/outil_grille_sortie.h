#pragma once
// What the grid tools do with a whole list: print it and export it to a spreadsheet
// file named after the list's tool tip, in the current directory.

namespace grid {
class GridView;
}

namespace tools {

// Every row, with the column headers and without the row headers, landscape, grid
// lines, no colour: shown in a preview from which it goes to a printer or a PDF file
// (a PDF file also on a machine with no printer).
void Imprime_Liste(grid::GridView *grille);

// After "Confirmez-vous la création du fichier Excel ?": every row with the column
// headers into "<tool tip>.xlsx", sheet "Feuille1", then the message that tells where.
// No writes nothing; the active cell stays where it was either way.
void Exporte_Liste(grid::GridView *grille);

} // namespace tools
