/*
 * Keeps window factories and open modeless windows in two tables keyed by menu entry name.
 * Ouvrir_Fenetre looks up the entry and its factory, then either passes the new window to
 * montrerModale, which blocks and finally deletes it, or records it for Instance_Fenetre to find
 * at the next opening.
 */
#include "shell/registre_fenetres.h"

#include "shell/entrees_menu.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QWidget>

namespace shell {

namespace {

QPointer<QWidget> &menuWindow()
{
    static QPointer<QWidget> menu;
    return menu;
}

QHash<QString, FabriqueFenetre> &fabriques()
{
    // Built on first call, so factories can be registered during the static initialisation of
    // other source files, whatever their order.
    static QHash<QString, FabriqueFenetre> f;
    return f;
}

QHash<QString, QPointer<QWidget>> &instances()
{
    static QHash<QString, QPointer<QWidget>> i;
    return i;
}

void amenerDevant(QWidget *w)
{
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    w->activateWindow();
}

void montrerModale(QWidget *w)
{
    // The window may be deleted while it is shown; the guard then turns null and the final delete
    // does nothing.
    QPointer<QWidget> guard(w);
    if (auto *dialog = qobject_cast<QDialog *>(w)) {
        dialog->exec();
    } else {
        w->setWindowModality(Qt::ApplicationModal);
        // Closing must only hide the window, as the filter is removed and the window deleted
        // below.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        QEventLoop loop;
        // The window is closed when it hides itself (not when the system minimises it).
        struct Watcher : QObject {
            QEventLoop *loop = nullptr;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Hide && !e->spontaneous())
                    loop->quit();
                return false;
            }
        } watcher;
        watcher.loop = &loop;
        w->installEventFilter(&watcher);
        QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
        w->show();
        // A window that closes itself while being shown has already sent its quit, which a loop
        // not yet running ignores; entering the loop would then wait forever.
        if (w->isVisible())
            loop.exec();
        if (guard)
            w->removeEventFilter(&watcher);
    }
    delete guard.data();
}

} // namespace

QWidget *Fenetre_Menu()
{
    return menuWindow().data();
}

void Definir_Fenetre_Menu(QWidget *menu)
{
    menuWindow() = menu;
}

void Enregistrer_Fenetre(const QString &entree, FabriqueFenetre fabrique)
{
    fabriques().insert(entree, std::move(fabrique));
}

bool Fenetre_Disponible(const QString &entree)
{
    return fabriques().contains(entree);
}

QWidget *Instance_Fenetre(const QString &entree)
{
    return instances().value(entree).data();
}

QWidget *Ouvrir_Fenetre(const VueEtat &etat, const QString &entree)
{
    const EntreeMenu *e = Entree_Menu(entree);
    // An unregistered entry yields an empty function, which tests false below.
    const FabriqueFenetre fabrique = fabriques().value(entree);
    if (!e || !fabrique)
        return nullptr;
    if (e->ouverture == Ouverture::NonModale) {
        if (QWidget *open = Instance_Fenetre(entree)) {
            amenerDevant(open);
            return open;
        }
    }
    if (e->ouverture == Ouverture::Modale) {
        if (QWidget *w = fabrique(etat))
            montrerModale(w);
        return nullptr;
    }
    // The hourglass covers the window's loading and first showing.
    if (e->sablier)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    QWidget *w = fabrique(etat);
    if (w) {
        // Closing deletes the window, which clears the QPointer recorded below, so the next
        // opening builds a new one.
        w->setAttribute(Qt::WA_DeleteOnClose);
        instances().insert(entree, w);
        amenerDevant(w);
    }
    if (e->sablier)
        QApplication::restoreOverrideCursor();
    return w;
}

} // namespace shell
