/*
 * Converts between twips and pixels by the vertical density of the primary screen, for widths as
 * well as heights, read anew at each call.
 */
#include "shell/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace shell {

double Twips_Par_Pixel()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || screen->logicalDotsPerInchY() <= 0)
        return 15.0;
    return 1440.0 / screen->logicalDotsPerInchY();
}

int Twips_Vers_Pixels(double twips)
{
    // Rounds to the nearest pixel, halves away from zero: at 15 twips per pixel, 40 twips are 2.67
    // and give 3.
    return int(std::lround(twips / Twips_Par_Pixel()));
}

double Pixels_Vers_Twips(int pixels)
{
    return pixels * Twips_Par_Pixel();
}

double Largeur_Ecran()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen, 12000 twips stand for 800 pixels at 15 twips each.
    return screen ? Pixels_Vers_Twips(screen->geometry().width()) : 12000.0;
}

double Hauteur_Ecran()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? Pixels_Vers_Twips(screen->geometry().height()) : 9000.0;
}

} // namespace shell
