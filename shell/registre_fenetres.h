#pragma once
// The windows that the menu opens. Each subsystem that builds a window registers a factory
// under the name of the menu entry that opens it; an entry without a factory stays
// disabled. Opening follows the entry's rule: a modal window is shown and waited for, a
// modeless one exists once and is only brought forward when it is opened again.

#include "platform/dberror.h"
#include "platform/prompts.h"
#include "shell/vue_etat.h"

#include <QString>
#include <functional>

class QWidget;

namespace shell {

// The main menu window: the reference for the width and height of the other windows.
QWidget *Fenetre_Menu();
void Definir_Fenetre_Menu(QWidget *menu);

// Builds the window, top-level and not yet shown, handing it the run's state. The caller
// owns it: a modeless window is deleted when closed, a modal one after it returns.
using FabriqueFenetre = std::function<QWidget *(const VueEtat &)>;

void Enregistrer_Fenetre(const QString &entree, FabriqueFenetre fabrique);

// The factory of a window that construire builds from the run's state (handing it the data
// bases it works on, say) and whose construction reads the data bases: a window that cannot
// load is not shown, half made; its failure is, after the prefix.
inline FabriqueFenetre Fabrique(FabriqueFenetre construire, const QString &prefixe = {})
{
    return [construire = std::move(construire), prefixe](const VueEtat &etat) -> QWidget * {
        try {
            return construire(etat);
        } catch (const db::Error &e) {
            ui::msg(prefixe + e.userMessage());
            return nullptr;
        }
    };
}

// The same for a window built on the run's state alone.
template <typename Fenetre>
FabriqueFenetre Fabrique(const QString &prefixe = {})
{
    return Fabrique([](const VueEtat &etat) -> QWidget * { return new Fenetre(etat); }, prefixe);
}
bool Fenetre_Disponible(const QString &entree);

// Opens the window of a menu entry by the entry's rule, building it on the run's view that
// the opening window was handed. Returns the modeless window shown (new or brought
// forward), nullptr for a modal window (closed again on return) or for an entry that has no
// window.
QWidget *Ouvrir_Fenetre(const VueEtat &etat, const QString &entree);

// The open instance of a modeless entry's window, or nullptr.
QWidget *Instance_Fenetre(const QString &entree);

} // namespace shell
