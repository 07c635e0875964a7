#include "forms/controles.h"

#include "shell/keyfilters.h"
#include "shell/sendkeys.h"
#include "shell/translation.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace forms {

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
        if (!m_nombre || touche->text().isEmpty())
            return false;
        short code = short(touche->text().at(0).unicode());
        shell::Filtre_Num(code, shell::entryBoxOf(*m_champ), 1);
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
    new FiltreChamp(champ, false, true);
}

void Champ_Nombre(QLineEdit *champ, bool entreeTab)
{
    new FiltreChamp(champ, true, entreeTab);
}

QPushButton *Bouton(QWidget *parent, const QString &nom, const QString &texte, const QString &tag)
{
    auto *b = new QPushButton(texte, parent);
    b->setObjectName(nom);
    b->setAutoDefault(false);
    if (!tag.isEmpty()) {
        b->setProperty(shell::Propriete_Tag, tag);
        b->setToolTip(tag);
    }
    return b;
}

bool Depart_Interne(QEvent *focusOut)
{
    const Qt::FocusReason r = static_cast<QFocusEvent *>(focusOut)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

} // namespace forms
