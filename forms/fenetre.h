#pragma once
// The base of the subsystems' windows (Base: QWidget or QDialog). A window is handed the
// run's view when it is built and does, while it loads, what every window does, in the
// order its own load asks: translate its texts, apply the rights of the profile logged
// in, append the data folder to its caption, take its place (stretched under the menu
// bar, centred in the band under it, or centred on the screen) and, when it prints, lay
// out the three print buttons.

#include "forms/controles.h"
#include "platform/database.h"
#include "shell/vue_etat.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QWidget>

namespace forms {

// The caption of a window of the run: the caption, 20 blanks and the data folder's name.
QString Legende_Dossier(const QString &legende, const QString &nomDossier);

// What the base does, on any window.
void Traduire_Fenetre(QWidget *fenetre, const shell::VueEtat &etat);
short Droits_Fenetre(QWidget *fenetre, const shell::VueEtat &etat, const db::Database &base, const QString &cle);
short Placer_Fenetre_Sous_Menu(QWidget *fenetre, short etatEcran);
void Centrer_Fenetre_Sous_Menu(QWidget *fenetre, const shell::EtatReglages &reglages, double diviseur);
void Centrer_Fenetre_Ecran(QWidget *fenetre, const QSize &taille);

template <typename Base>
class Fenetre : public Base {
public:
    // The rights level of the profile on the window (users/droits.h), once applied.
    short Niveau_Acces = 0;

protected:
    explicit Fenetre(const shell::VueEtat &etat, QWidget *parent = nullptr, Qt::WindowFlags flags = {})
        : Base(parent, flags), m_etat(etat)
    {
    }

    // Points the window's record sources at the planning data base and translates its
    // texts when a language is in force.
    void Traduire() { Traduire_Fenetre(this, m_etat); }

    // Applies the profile's rights on the window's menu entry (cle) and its fields' rights
    // read from base; keeps and returns the level. Throws db::Error when they cannot be read.
    short Appliquer_Droits(const db::Database &base, const QString &cle)
    {
        Niveau_Acces = Droits_Fenetre(this, m_etat, base, cle);
        return Niveau_Acces;
    }

    // The caption becomes legende followed by the data folder.
    void Afficher_Dossier(const QString &legende)
    {
        this->setWindowTitle(Legende_Dossier(legende, m_etat.Chemins.Nom_Dossier));
    }

    // A large window: stretched under the menu bar to its width, its controls rescaled.
    // Takes and returns the adjustment state (shell::Etat_Placement on load).
    short Placer_Sous_Menu(short etatEcran) { return Placer_Fenetre_Sous_Menu(this, etatEcran); }
    // Centred in the band under the menu bar; the pick lists pass 4 as diviseur.
    void Centrer_Sous_Menu(double diviseur = 2) { Centrer_Fenetre_Sous_Menu(this, m_etat.Reglages, diviseur); }
    // Centred on the screen at its design size (pixels).
    void Centrer_Ecran(const QSize &taille) { Centrer_Fenetre_Ecran(this, taille); }

    // The three print buttons of the window added to ligne; a click hands its print mode
    // to Imprimer.
    QList<QPushButton *> Poser_Boutons_Imprimer(QBoxLayout *ligne);
    // Prints in a mode: 0 preview, 1 the default printer, 2 with the printer dialog.
    virtual void Imprimer(short /*mode*/) {}

    // The run's state as the window was handed it.
    const shell::VueEtat m_etat;
};

template <typename Base>
QList<QPushButton *> Fenetre<Base>::Poser_Boutons_Imprimer(QBoxLayout *ligne)
{
    return Boutons_Imprimer(this, ligne, [this](short mode) { Imprimer(mode); });
}

} // namespace forms
