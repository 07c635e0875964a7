#pragma once
// Fitting windows to the screen. The windows are designed for a screen 9000 twips high
// under a menu bar; the large windows that live under the bar are stretched to its width
// and their controls rescaled (Ajuste_Ecran), the others centre themselves in the band
// under the bar. The computations are apart from the widgets, in twips.

#include "shell/vue_etat.h"

#include <QRect>
#include <QString>

class QWidget;

namespace shell {

// Adjustment state kept by each calling window between calls.
inline constexpr short Etat_Placement = -1; // first call, from the load handler
inline constexpr short Etat_Minimise = -2;  // the window was minimised at the last call

struct MesuresEcran {
    double menuLargeur = 0; // the menu window, the reference width
    double menuHauteur = 0; // from the top of the screen to the menu window's bottom edge
    double ecranLargeur = 0;
    double ecranHauteur = 0;
};

// What one call does to a window before its controls are visited.
struct Ajustement {
    bool controles = false;  // false: return resultat and change nothing more
    short resultat = 0;      // the state to return when controles is false
    bool placer = false;     // put the window under the bar, at the bar's width (too wide: its own)
    double r = 1;            // factor applied to the controls
    // Placement when placer: top, left, width and height of the window (twips).
    double top = 0, left = 0, width = 0, height = 0;
};

// etatFenetre: 0 normal, 2 maximised. fenLargeur, fenHauteur: the window's size (twips).
Ajustement Calcul_Ajustement(short etat, bool minimise, short etatFenetre, double fenLargeur,
                             double fenHauteur, const MesuresEcran &m);

// The kinds of control that the rescaling tells apart.
enum class Genre {
    CaseACocher, Option, Texte, Etiquette, Bouton, Cadre, Combo, Ligne, Menu, ListeImages,
    BoutonImage, ListeCombo, Grille, Onglets, Autre
};

struct GeometrieControle {
    QString nom;
    Genre genre = Genre::Autre;
    bool ascenseurs = false; // a text box with scroll bars (several lines)
    double top = 0, left = 0, width = 0, height = 0; // twips
    double police = 0;       // font size in points; 0: none
};

// Rescales one control by r: its place, size and font, each by the rule of its kind.
// A control whose name begins with a capital Z is left as it is.
void Ajuste_Controle(GeometrieControle &c, double r);

// Factor for the columns of a grid: r when the grid had clearly more room than its visible
// columns (w0: its width before, colonnes: the sum of the visible columns, both twips);
// otherwise the factor that makes the columns fill the new width less a 250-twip margin.
// Columns are widened only when the factor is above 1.
double Facteur_Colonnes(double w0, double colonnes, double nouvelleLargeur, double r);

// Rescales a window and its controls; returns the new adjustment state. Never fails and
// never shows a message: a step that a control does not support is left undone. A window
// too wide to be stretched to the menu bar is not scaled but still put under the bar.
// Labels are scaled whether named or not; a grid's columns follow the grid's new width.
// A child that filled a window without a layout of its own fills it again.
short Ajuste_Ecran(QWidget *fenetre, short etat);
// The same on given screen and menu-bar measures.
short Ajuste_Ecran(QWidget *fenetre, short etat, const MesuresEcran &m);

// The placing of the other windows, centred in the band under the menu bar:
// top = Top_Fenetres + (Hauteur_Ref - height) / diviseur, left = (menu width - width) / 2.
double Top_Sous_Menu(double topFenetres, double hauteurRef, double hauteur, double diviseur = 2);
double Left_Sous_Menu(double menuLargeur, double largeur);
// Moves a window to that place under the given settings (Top_Fenetres, Hauteur_Ref); the
// pick-list window passes 4 as diviseur.
void Place_Sous_Menu(QWidget *fenetre, const EtatReglages &reglages, double diviseur = 2);

// A window that opens centred on the screen at its design size, not rescaled: its frame
// (pixels) on a screen whose free room is `ecran`, under a menu bar whose bottom edge is
// at basMenu. Centred when it fits; otherwise shrunk to the room and moved within it,
// so that the window never runs off the screen nor covers the bar.
QRect Cadre_Centre_Ecran(const QSize &cadre, const QRect &ecran, int basMenu);
// Gives a window of fixed size its design size (frame excluded), or the size its layout
// needs when that is larger, and that place on its screen, under the program's menu bar;
// again once it is first shown, with its frame.
void Centre_Ecran(QWidget *fenetre, const QSize &taille);

} // namespace shell
