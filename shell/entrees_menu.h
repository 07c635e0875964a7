#pragma once
// The entries of the main menu bar and its shortcut buttons, as data: the menu window is
// built from these lists, the log-in marks entries by these names and the rights check
// reads the marks back by them.

#include <QList>
#include <QString>

namespace shell {

enum class Ouverture {
    SousMenu,   // a top-level menu holding entries
    Separateur, // a "-" line between entries
    Modale,     // the window is shown modally; the menu waits until it is closed
    NonModale,  // the window is shown and the menu returns; an open one is brought forward
    Quitter,    // ends the program
};

struct EntreeMenu {
    QString nom;     // M_...
    QString legende; // with its "&" access key and its spacing blanks
    int index = 0;   // the entry's number; 0 for the entries that have none
    QString parent;  // the top-level menu; empty for a top-level entry
    QString fenetre; // the window it opens; empty for menus, separators and quit
    Ouverture ouverture = Ouverture::SousMenu;
    bool sablier = false; // hourglass pointer before the window opens
};

// Every entry in display order: each top-level entry followed by its own entries.
const QList<EntreeMenu> &Entrees_Menu();
// The entry of that exact name, or nullptr.
const EntreeMenu *Entree_Menu(const QString &nom);

struct BoutonRaccourci {
    QString nom;     // CMD_M_...
    QString tag;     // display text, kept as stored
    QString entree;  // the menu entry whose click it runs
    int index = 0;   // the index passed to that click
};

// The three shortcut buttons of the bar, in the menu window's order.
const QList<BoutonRaccourci> &Boutons_Raccourci();

} // namespace shell
