/*
 * Builds a row of four buttons whose index, 0 to 3, selects the caption, the object name, the
 * tooltip's tag and the action that Filtre_Grille runs on the list.
 */
#include "tools/boutons_filtre.h"

#include "platform/gridview.h"
#include "shell/traduction.h"
#include "tools/filtre_grille.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace tools {

BoutonsFiltre::BoutonsFiltre(grid::GridView *liste, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Cmd_Op_ListeArti"));
    const QStringList textes = {QStringLiteral("Sélect."), QStringLiteral("Rech."), QStringLiteral("Tri"),
                                QStringLiteral("Initiale")};
    auto *ligne = new QHBoxLayout(this);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(2);
    for (int i = 0; i < 4; ++i) {
        QPushButton *b = new QPushButton(textes[i], this);
        b->setObjectName(QStringLiteral("Cmd_Op_ListeArti_%1").arg(i));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus); // the list keeps the focus and its active cell
        b->setToolTip(shell::TRAD(Tag_Bouton_Filtre(i)));
        b->setProperty(shell::Propriete_Tag, Tag_Bouton_Filtre(i));
        ligne->addWidget(b);
        // The list is the connection's context object, so the connection ends when the list is
        // destroyed and a later click cannot use a dangling pointer.
        connect(b, &QPushButton::clicked, liste, [liste, i] { Filtre_Grille(liste, i); });
        Cmd_Op_ListeArti[i] = b;
    }
    ligne->addStretch(1);
}

} // namespace tools
