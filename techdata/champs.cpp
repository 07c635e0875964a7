/*
 * A filter object on the text box sees each key press before the box does: returning true swallows
 * the key, returning false leaves it to the box.
 */
#include "techdata/champs.h"

#include "shell/keyfilters.h"
#include "shell/sendkeys.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace techdata {

namespace {

class FiltreChamp : public QObject {
public:
    FiltreChamp(QLineEdit *champ, bool nombre, bool entreeTab)
        : QObject(champ), m_champ(champ), m_nombre(nombre), m_entreeTab(entreeTab)
    {
        champ->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *touche = static_cast<QKeyEvent *>(event);
        const bool entree = touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter;
        if (entree) {
            if (m_entreeTab)
                shell::Envoi_Touches(QStringLiteral("{TAB}"));
            return true;
        }
        // Keys without text, such as the arrows, bypass the number filter and still work in the
        // box.
        if (!m_nombre || touche->text().isEmpty())
            return false;
        short code = short(touche->text().at(0).unicode());
        shell::Filtre_Num(code, shell::entryBoxOf(*m_champ), 1);
        // A code set to 0 by Filtre_Num means the key is refused.
        return code == 0;
    }

private:
    QLineEdit *m_champ;
    bool m_nombre;
    bool m_entreeTab;
};

} // namespace

void Champ_Entree_Tab(QLineEdit *champ)
{
    // The box is the filter's QObject parent and deletes it, so no pointer is kept.
    new FiltreChamp(champ, false, true);
}

void Champ_Nombre(QLineEdit *champ, bool entreeTab)
{
    new FiltreChamp(champ, true, entreeTab);
}

} // namespace techdata
