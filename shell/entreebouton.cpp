#include "shell/entreebouton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace shell {

namespace {

class EntreeSurBouton : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *objet, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *bouton = qobject_cast<QPushButton *>(objet);
        // A default or auto-default button is pressed by Qt itself; a key passed up from
        // a child is not for the button.
        if (!bouton || !bouton->isEnabled() || !bouton->hasFocus() || bouton->autoDefault() || bouton->isDefault())
            return false;
        const auto *touche = static_cast<QKeyEvent *>(event);
        const bool entree = touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter;
        const Qt::KeyboardModifiers m = touche->modifiers() & ~Qt::KeypadModifier;
        if (!entree || m != Qt::NoModifier)
            return false;
        bouton->click();
        return true;
    }
};

} // namespace

void Installer_Entree_Boutons()
{
    static QPointer<EntreeSurBouton> filtre;
    if (filtre || !qApp)
        return;
    filtre = new EntreeSurBouton(qApp);
    qApp->installEventFilter(filtre);
}

} // namespace shell
