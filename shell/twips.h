#pragma once
// Positions and sizes of the windows are reckoned in twips (1/1440 inch), as they were
// designed: 15 twips per pixel on a 96-dpi screen, scaled by the screen's real density.

namespace shell {

// Twips per pixel of the primary screen (15 at 96 dpi); 15 when there is no screen.
double Twips_Par_Pixel();

int Twips_Vers_Pixels(double twips);
double Pixels_Vers_Twips(int pixels);

// The primary screen's size in twips, as the windows read it.
double Largeur_Ecran();
double Hauteur_Ecran();

} // namespace shell
