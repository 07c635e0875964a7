/*
 * Computes in twips the menu bar's width and the positions and heights that follow from the
 * screen, the design size being matched exactly.
 */
#include "shell/geometrie_menu.h"

#include <cmath>

namespace shell {

double Largeur_Menu(double screenWidth)
{
    // A 15360 twip screen gives 12915.
    return screenWidth - (screenWidth == 12000 ? 0 : 2445);
}

double Gauche_Boutons_Macro(double menuWidth, double boxWidth)
{
    return menuWidth - boxWidth - 75;
}

int Haut_Fenetres(double screenHeight, double menuHeight)
{
    return screenHeight == 9000 ? 0 : int(std::lround(menuHeight + 1));
}

int Hauteur_Reference(double screenHeight, double welcomeHeight)
{
    return screenHeight == 9000 ? 9000 : int(std::lround(welcomeHeight));
}

} // namespace shell
