#pragma once
// The geometry that the start gives the menu window and the windows under it, in twips.
// The windows were designed for a screen 12000 twips wide and 9000 high.

namespace shell {

// The menu window's width: the whole screen when it is exactly 12000 twips wide,
// otherwise 2445 twips narrower.
double Largeur_Menu(double screenWidth);

// Left edge of the macro picture box Pic_Boutons_Macro: 75 twips short of the menu's width.
double Gauche_Boutons_Macro(double menuWidth, double boxWidth);

// Top_Fenetres: 0 on a screen exactly 9000 twips high, else the menu's height + 1, rounded.
int Haut_Fenetres(double screenHeight, double menuHeight);

// Hauteur_Ref: 9000 on a screen exactly 9000 twips high, else the welcome window's height,
// rounded.
int Hauteur_Reference(double screenHeight, double welcomeHeight);

} // namespace shell
