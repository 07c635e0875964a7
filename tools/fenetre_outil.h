#pragma once
// What the small windows of the grid tools share: a fixed tool window without control
// box, modal; a close button that is a picture alone; a launch button whose caption is bold
// except while it has the focus; Enter on an option button moving to the next control; the row
// a search found made active.

class QDialog;
class QPushButton;
class QWidget;

namespace grid {
class GridView;
}

namespace tools {

void Prepare_Fenetre_Outil(QDialog *fenetre);
QPushButton *Bouton_Fermer_Outil(QWidget *parent, const char *nom);
// The button's caption is in bold, except while the button has the focus: the launch
// stands out until the user is on it.
void Gras_Hors_Focus(QPushButton *bouton);
// Enter on the control is dropped and "{TAB}" is sent.
void Entree_Tab(QWidget *controle);

// A row found by a search becomes the list's active row, shown, also when the list has
// not read or counted that far yet.
void Montre_Ligne(grid::GridView *liste, int col, qint64 ligne);

} // namespace tools
