#pragma once
// MENUPLA, the program's main window: a low bar across the top of the screen with the menu
// of the whole program and the row of shortcut buttons. Its load runs the start-up; every
// other window is opened from its entries and placed below it. The bar also minimises and
// restores the other windows with itself, and closing it ends the program.

#include "shell/demarrage.h"
#include "shell/vue_etat.h"

#include <QHash>
#include <QMainWindow>

class QAction;
class QToolButton;

namespace shell {

class MENUPLA : public QMainWindow {
    Q_OBJECT
public:
    // Builds the bar with every entry and button, and makes it the menu window of the run,
    // whose state is etat.
    explicit MENUPLA(const VueEtat &etat, QWidget *parent = nullptr);

    // The load: runs the start-up with the caller's steps (stock, log-in) and the bar's
    // own (geometry, translation, caption, welcome window); the log-in's marks are applied
    // to the entries once the user is in. False: the start stopped, the program ends.
    bool Form_Load(Etapes_Demarrage etapes);

    // Start-up step 2: the bar's width from the screen, the macro box at its right end;
    // returns Top_Fenetres, the top edge (twips) of the windows under the bar.
    int Geometrie_Demarrage();

    // The entry of that name (a top-level menu's action, or an entry's), or nullptr. Its
    // objectName is the entry's name; its "Tag" property holds the read-only mark.
    QAction *entree(const QString &nom) const;
    // A shortcut button (CMD_M_...), or nullptr.
    QToolButton *bouton(const QString &nom) const;

    // Hides the entries and marks read-only those that the log-in restricted.
    void Appliquer_Marques();
    // Greys the entries whose window this program does not hold yet; called again when a
    // window is registered after the bar was built.
    void Actualiser_Entrees();

    // What a click on the entry does: opens its window by its rule, or quits.
    void Clic_Entree(const QString &nom);
    // Quit: closes the planning data base, then the bar, which ends the program.
    void Quitter();

signals:
    // The bar was closed: the program ends at once, without asking the other windows.
    void finProgramme();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void construireMenu();
    void construireBoutons();
    void placerBoutons();

    QHash<QString, QAction *> m_entrees;
    QHash<QString, QToolButton *> m_boutons;
    QWidget *m_picBoutonsMacro = nullptr;
    const VueEtat m_etat;
};

// The resize rules of the bar over the other top-level windows (minimised bar: minimise
// the others unless one is maximised, in which case the bar goes back to normal; normal or
// maximised bar: restore the minimised others). Kept apart so that the rules can be
// exercised on any set of windows.
void Regle_Redimension(QWidget *menu, const QList<QWidget *> &autres);

// The other windows of the program: its top-level windows and dialogs but the menu bar,
// hidden ones included, not popups or tool tips.
QList<QWidget *> Autres_Fenetres(const QWidget *menu);

} // namespace shell
