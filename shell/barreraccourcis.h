#pragma once
// The row of shortcut buttons on the menu bar: a button shows while its window is open,
// the row runs from the left edge in the order the windows were opened and closes its gaps.
// The row is kept here in twips; the menu window draws it and follows its changes.

#include <QList>
#include <QObject>
#include <QString>

namespace shell {

class BarreRaccourcis : public QObject {
    Q_OBJECT
public:
    struct Bouton {
        QString nom;
        double left = 0;  // twips
        double width = 0; // twips
        bool visible = false;
    };

    static constexpr double Ecart = 45;    // between buttons, and before the first one
    static constexpr double Top = 60;      // below the top of the bar
    static constexpr double Hauteur = 345;
    static constexpr double Largeur = 375; // chosen: a square picture with its margin

    // The buttons of the menu bar, all hidden.
    BarreRaccourcis();

    // Shows the named button (name in any case) at the right end of the row. A button
    // already shown stays where it is. False for a name that is not a shortcut button.
    bool allumer(const QString &nom);
    // Hides the named button and moves the shown buttons to its right left by its width and
    // the gap. A button already hidden moves nothing. False for an unknown name.
    bool eteindre(const QString &nom);

    const QList<Bouton> &boutons() const { return m_boutons; }
    const Bouton *bouton(const QString &nom) const;

signals:
    void changee();

private:
    int indexOf(const QString &nom) const;
    QList<Bouton> m_boutons;
};

// The row of the running program's menu bar.
BarreRaccourcis &Barre_Raccourcis();

// Called by the load and unload handlers of the windows that have a shortcut button. An
// unknown name shows "Procédure Allumer_Menu : Nom de contrôle inconnu " (or Eteindre_Menu)
// followed by the name, and changes nothing.
void Allumer_Menu(const QString &nom);
void Eteindre_Menu(const QString &nom);

} // namespace shell
