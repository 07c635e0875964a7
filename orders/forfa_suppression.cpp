// The order window's deletion of the current order: asked, then the stock undone and the
// order removed in one go; the list then shows the order that took its place.

#include "orders/forfa.h"

#include "orders/suppression_of.h"
#include "platform/gridview.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "shell/traduction.h"
#include "users/droits.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace orders {

void FORFA::connecterSuppression()
{
    connect(Cmd_Delete, &QPushButton::clicked, this, [this] { Supprimer(); });
    connect(Cmd_DetMDO, &QPushButton::clicked, this, [this] { Detail_MO(); });
}

void FORFA::Supprimer()
{
    // The display enables the button for a never-closed order at full rights only; the
    // issue mode and the closing panel disable it while they are open.
    if (!users::Controle_Ecriture(Niveau_Droits))
        return;
    if (!Cmd_Delete->isEnabled() || m_destockage || m_cloture) {
        ui::prompts().beep();
        return;
    }
    if (OF_En_Creation) {
        ui::prompts().beep();
        CTX_OFA_Date->setFocus();
        return;
    }
    if (listeVide()) {
        ui::prompts().beep();
        Cmd_ADD->setFocus();
        return;
    }
    const short tab = short(SST_Onglet->currentIndex());
    // Asked before anything is read or held.
    if (!ui::askYesNo(shell::TRAD("Confirmer la suppression (OF et planning associé)"))) {
        Affiche_Boutons(tab);
        return;
    }
    const int rang = DBG_Liste->activeRow();
    const QString numero = numeroCourant();
    Suppression_OF r;
    try {
        // Shown first, so that its lines hold the issued quantities the stock's exits say.
        Affiche_OF();
        // The order is the list's, even when another station removed it and the display
        // found nothing: the refusal then names it.
        Ordre_Affiche o = ordreAffiche();
        o.numOF = numero;
        const ui::BusyPointer attente;
        r = Supprime_OF(bases(), o, true); // the button is enabled for a never-closed order only
    } catch (const db::Error &e) {
        r.messages = {QStringLiteral("Cmd_Delete : ") + e.userMessage()};
    }
    for (const QString &texte : std::as_const(r.messages))
        ui::msg(texte);
    if (r.supprime)
        montreApresSuppression(rang);
    else
        montreRefus(numero);
    Affiche_Boutons(tab);
}

void FORFA::montreRefus(const QString &numero)
{
    // Another station may have closed or removed the order: the list shows it as it now is.
    try {
        repositionne(numero);
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("Cmd_Delete : ") + e.userMessage());
    }
}

void FORFA::montreApresSuppression(int rang)
{
    try {
        // The list read again: the next order took the deleted one's row, or the last
        // order is shown when the deleted one was the last.
        const int colonne = qMax(1, DBG_Liste->activeCol());
        DBG_Liste->setRecordSource(DBG_Liste->recordSource());
        if (rang > DBG_Liste->grid()->rowCount())
            DBG_Liste->grid()->countRows();
        const int lignes = DBG_Liste->grid()->rowCount();
        if (lignes > 0)
            DBG_Liste->setActiveCell(colonne, qMin(rang, lignes));
        Affiche_OF();
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("Cmd_Delete : ") + e.userMessage());
    }
}

} // namespace orders
