#pragma once
// The advanced part of the profile administration: the field rights of the selected profile
// on one open window. "Avancé" takes the window loaded last (other than the administration
// and the menu bar), lists its tagged controls; a double click on one gives it a read-only
// right, the access typed in the rights grid changes it (2 removes the right), and "Voir le
// résultat" opens that window again so that its load applies the rights.

#include "platform/database.h"
#include "shell/vue_etat.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QGroupBox;
class QPushButton;
class QWidget;

namespace grid {
class GridView;
}

namespace users {

// Keeps the program's windows in the order they are first shown, from the call on (once is
// enough; later calls do nothing). The registration of the users' windows calls it before
// the menu bar is built.
void Suivre_Fenetres_Chargees();
// The windows still open, first loaded first.
QList<QWidget *> Fenetres_Chargees();

// The window to protect: the last loaded one still shown that is neither the
// administration, the menu bar nor the welcome picture behind the windows (which has no
// control to protect and no caption); nullptr when there is none.
QWidget *Fenetre_A_Proteger(const QWidget *administration);

// A control that field rights can reach: it has a tag. The display text is the tag, after
// "<Btn> " for a push button, cut to 30 characters.
struct ChampProtegeable {
    QString texte;
    QString nom;
};
QList<ChampProtegeable> Champs_Protegeables(const QWidget *fenetre);

class DroitsChamps : public QObject {
    Q_OBJECT
public:
    // Builds the two frames (hidden) as children of the administration window, which hands
    // on the run's view that the window it opens again is built on.
    DroitsChamps(const shell::VueEtat &etat, const db::Database &base, const QString &suffixe,
                 QWidget *administration);

    QGroupBox *Frm_avance;
    QGroupBox *FRM_ChoixChp;
    grid::GridView *DBG_CHP;
    grid::GridView *DBG_ListeChp;
    QPushButton *CMD_Voir_Avance;
    QPushButton *Cmd_close_avance;

    // "Avancé" for the profile: shows the rights on the window to protect and the list of
    // its controls. False, with "Vous devez préalablement activer l'élément du menu que vous
    // désirez paramétrer.", when no window can be protected.
    bool Avance(const QString &profil);
    // Adds the control of row `row` of DBG_ListeChp read-only; nothing when it has a row.
    void Ajouter_Champ(int row);
    // Writes the access being typed, then opens the protected window again; nothing when
    // the access is refused, or the window was closed meanwhile or cannot be reopened from
    // the menu.
    void Voir_Resultat();
    // Writes the access typed and not yet written, as when its cell is left; false, after
    // its message, when it is refused or cannot be written.
    bool Ecrire_Saisie();
    // Hides the field rights once the access typed is written; nothing when it is refused.
    void Fermer();

    QString fenetreProtegee() const { return m_fenetre; }

signals:
    void ouvert(); // the field rights frame comes in front of the menu rights
    void ferme();  // the menu rights come back in front

private:
    void remplirDroits();
    bool ecrireDroit(int row); // false, after its message, when refused

    const shell::VueEtat m_etat;
    db::Database m_base;
    QString m_suffixe;
    QWidget *m_administration;
    QString m_profil;
    QString m_fenetre; // objectName of the window to protect
};

} // namespace users
