#pragma once
// The welcome window FAcceuil: a picture that fills the screen under the menu bar for
// the whole run. Its height, once fitted to the screen, gives the reference height
// Hauteur_Ref by which the other windows place themselves.

#include "shell/vue_etat.h"

#include <QWidget>

class QLabel;

namespace shell {

class FAcceuil : public QWidget {
    Q_OBJECT
public:
    // Loads the window: the picture (the family's MIREVESTRAMO file, else the built-in
    // one; none when MIRE=OFF, from the settings of etat) and the fitting to the screen.
    explicit FAcceuil(const VueEtat &etat, QWidget *parent = nullptr);

    // The reference height (twips) that the window's height gives, once fitted: the
    // start-up keeps it as Hauteur_Ref.
    int hauteurReference() const { return m_hauteurReference; }

    QLabel *image() const { return m_image; }
    // Whether the family's picture file was shown instead of the built-in picture.
    bool imageFamille() const { return m_imageFamille; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_image; // Img_Acceuil
    bool m_imageFamille = false;
    int m_hauteurReference = 0;
};

// The built-in picture, shipped in the program's resources.
QString Image_Accueil_Integree();

// The last step but one of the start: when the menu is the only window shown, shows the
// welcome window without waiting and places it under the menu bar (menu's left and
// width, from the menu's bottom edge to the bottom of the screen). Returns the window,
// or nullptr when another window is still shown. The window is built once, on etat.
FAcceuil *Afficher_Accueil(QWidget *menu, const VueEtat &etat);

// The welcome window of the run, or nullptr.
FAcceuil *Fenetre_Accueil();

} // namespace shell
