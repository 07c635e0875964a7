#pragma once
// F_INIMDP, the profile administration: the profiles down the left, the selected profile's
// passwords (shown in clear, stored as codes) and its rights per menu entry; a new profile
// gets the default password and every right; the advanced part sets field rights
// (users/f_inimdp_avance.h). Each change is written as the user leaves the cell or row
// that holds it; nothing is left to write when the window closes.

#include "platform/database.h"
#include "shell/vue_etat.h"
#include "users/profils.h"

#include <QWidget>

class QGroupBox;
class QPushButton;
class QStackedWidget;

namespace grid {
class GridView;
}

namespace users {

class DroitsChamps;

class F_INIMDP : public QWidget {
    Q_OBJECT
public:
    // The profiles of base, in the tables of that suffix; etat gives the place under the
    // menu bar, the translation and the profile logged in.
    F_INIMDP(const shell::VueEtat &etat, const db::Database &base, const QString &suffixe,
             QWidget *parent = nullptr);

    QString profil() const { return m_profil; }
    DroitsChamps *avance() const { return m_avance; }

    // Reads the profiles again and selects the first one.
    void Charger_Profils();
    // Shows the profile's passwords and menu rights; "Erreur d'accès aux profils" when it
    // does not exist (any more).
    void Selectionner_Profil(const QString &profil);

    void Cmd_ADD_Click();
    void Cmd_avance_Click();
    void Cmd_Quitter_Click();

    grid::GridView *DBG_PRF;
    grid::GridView *DBG_MDP;
    grid::GridView *DBG_AUT;
    QGroupBox *Frm_menus;
    QPushButton *Cmd_avance;
    QPushButton *Cmd_ADD;
    QPushButton *Cmd_Quitter;
    // The level of its menu entry: read-only shows the profiles and changes nothing.
    short Niveau_Acces = 2;

private:
    void construire(const shell::VueEtat &etat);
    void viderProfil();
    void remplirMotsDePasse();
    void remplirDroitsMenu();
    void reprendreDroitsMenu();
    bool ecrireSaisies();

    void profilKeyDown(int *keyCode);
    void mdpLeaveCell(int col, int row, int newCol, int newRow, bool *cancel);
    void mdpClick(int col, int row);
    void mdpKeyDown(int *keyCode);
    bool ecrireMotDePasse(int row);
    void retirerDerniereVide();
    void autLeaveCell(int col, int row, int newCol, int newRow, bool *cancel);
    void autChange(int col, int row);

    db::Database m_base;
    QString m_suffixe;
    QString m_profil;
    QList<MotDePasse> m_mots;   // stored rows of DBG_MDP, in its order; later rows are new
    QList<DroitMenu> m_droits;  // rows of DBG_AUT
    DroitsChamps *m_avance = nullptr;
    QStackedWidget *m_cadres = nullptr;
};

// The window of the menu entry M_SECUR, placed under the menu bar; nullptr, after "X_mabd
// ouverte requise", when the planning data base is not open.
QWidget *Ouvrir_F_INIMDP(const shell::VueEtat &etat);

// Registers the users' windows under their menu entries; called before the menu is built.
void Enregistrer_Fenetres();

} // namespace users
