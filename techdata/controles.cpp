/*
 * Builds buttons with an optional tag and sorts focus losses by the reason Qt gives for them.
 */
#include "techdata/controles.h"

#include "shell/translation.h"

#include <QFocusEvent>
#include <QPushButton>

namespace techdata {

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
    // The cast is unchecked: callers must pass a focus event, so they test the type first.
    const Qt::FocusReason r = static_cast<QFocusEvent *>(focusOut)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

} // namespace techdata
