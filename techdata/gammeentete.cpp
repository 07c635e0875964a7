// The routing editor's header: the article field with its family-code composition and
// article look-up, the routing index, and the grid taking the focus only under an article.

#include "forms/controles.h"
#include "platform/gridview.h"
#include "platform/prompts.h"
#include "shell/keyfilters.h"
#include "shell/startstate.h"
#include "stock/article.h"
#include "techdata/codecompose.h"
#include "techdata/codecomposewindow.h"
#include "techdata/gammewindow.h"
#include "techdata/listechoix.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace techdata {

void FGAMM::connecterEntete()
{
    // textChanged also fires when the program sets the text, so the value shown is cleared for
    // every change of article. textEdited, below, fires for the user's typing alone: filling the
    // field from code does not mark it as modified.
    connect(CTX_CODART_PERE, &QLineEdit::textChanged, this, [this](const QString &t) {
        CTX_VALMO->clear();
        if (t.isEmpty())
            CTX_LIBART->clear();
    });
    connect(CTX_CODART_PERE, &QLineEdit::textEdited, this, [this] { m_articleModifie = true; });
    connect(Cmd_Lst_Codart, &QPushButton::clicked, this, [this] {
        if (CTX_CODART_PERE->isVisible() && !CTX_CODART_PERE->isReadOnly()) {
            CTX_CODART_PERE->setFocus();
            ouvreListeArticles(QStringLiteral("CTX_CODART_PERE"));
        }
    });
}

// Returning true stops the event before the widget sees it; false lets the widget handle it as
// usual.
bool FGAMM::filtreEntete(QObject *objet, QEvent *event)
{
    if (objet == CTX_CODART_PERE) {
        switch (event->type()) {
        case QEvent::FocusIn:
            Champ_Appelant = QStringLiteral("CTX_CODART_PERE");
            // A composed code waits in Code_Compose until the field gets the focus back. It is
            // cleared once taken, so a later entry does not overwrite what was typed. The flag is
            // set by hand because setText does not emit textEdited.
            if (!Code_Compose.isEmpty()) {
                CTX_CODART_PERE->setText(Code_Compose);
                m_articleModifie = true;
                Code_Compose.clear();
            }
            CTX_CODART_PERE->selectAll();
            break;
        case QEvent::KeyPress:
            if (shell::Est_Entree(event)) {
                entreeArticle(CTX_CODART_PERE, CTX_LIBART, CTX_TGAM_VarGam);
                return true;
            }
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F4 && !CTX_CODART_PERE->isReadOnly()) {
                ouvreListeArticles(QStringLiteral("CTX_CODART_PERE"));
                return true;
            }
            break;
        case QEvent::FocusOut:
            // The routing is loaded only for an article that was modified and has an index. While
            // the article list shows, the choice is still open and nothing is loaded.
            if (forms::Depart_Interne(event) && !FRM1_ListeArti->isVisible() && m_articleModifie &&
                !CTX_CODART_PERE->text().isEmpty() && !CTX_TGAM_VarGam->text().isEmpty())
                Affiche_Detail();
            break;
        default:
            break;
        }
    } else if (objet == CTX_TGAM_VarGam) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // The index is proposed only once an article is there; Controle_Gamme refuses a blank
            // one at the save.
            if (!CTX_CODART_PERE->text().isEmpty() && CTX_TGAM_VarGam->text().trimmed().isEmpty())
                CTX_TGAM_VarGam->setText(QStringLiteral("00"));
            CTX_TGAM_VarGam->selectAll();
            break;
        case QEvent::KeyPress:
            if (shell::Est_Entree(event)) {
                focusNextChild();
                return true;
            }
            break;
        case QEvent::FocusOut:
            // Unlike the article field, no modified flag is tested here.
            if (forms::Depart_Interne(event))
                Affiche_Detail();
            break;
        default:
            break;
        }
    } else if (objet == DBG_SaisieGam && event->type() == QEvent::FocusIn) {
        return entreeGrille();
    }
    return false;
}

// Returns true when the focus is refused and sent back to the article, false when the grid may
// take it.
bool FGAMM::entreeGrille()
{
    if (CTX_CODART_PERE->text().isEmpty()) {
        CTX_LIBART->clear();
        CTX_CODART_PERE->setFocus();
        return true;
    }
    // Edits always start from the stored routing of the article and index shown.
    if (!DBG_SaisieGam->changeMade() &&
        (CTX_CODART_PERE->text().compare(m_articleCharge, Qt::CaseInsensitive) != 0 ||
         CTX_TGAM_VarGam->text().compare(m_indiceCharge, Qt::CaseInsensitive) != 0)) {
        // Reached only while the grid holds no change, so typed operations are not replaced by a
        // reload. Codes are compared regardless of case: "a1" over a loaded "A1" reloads nothing.
        if (CTX_TGAM_VarGam->text().trimmed().isEmpty())
            CTX_TGAM_VarGam->setText(QStringLiteral("00"));
        Affiche_Detail();
    }
    // An empty routing gets one row to type in. This comes before the active cell is set, which
    // needs row 1 to exist.
    if (DBG_SaisieGam->maxRows() == 0)
        DBG_SaisieGam->setMaxRows(1);
    if (DBG_SaisieGam->activeRow() < 1)
        DBG_SaisieGam->setActiveCell(col::NumOpe, 1);
    marqueur(DBG_SaisieGam->activeRow());
    // While a pick list shows, the cursor stays in its cell without an editor.
    if (Niveau_Acces == 2 && !FRM1_ListeSec->isVisible() && !Frm_Fou->isVisible())
        DBG_SaisieGam->setEditModePermanent(true);
    return false;
}

// Enter in either article field. A family code goes to the composition, a known article moves the
// focus to its index, and an unknown one opens the article list.
void FGAMM::entreeArticle(QLineEdit *champ, QLineEdit *libelle, QLineEdit *indice)
{
    Champ_Appelant = champ == CTX_CODART_PERE ? QStringLiteral("CTX_CODART_PERE") : QStringLiteral("CTX_CODARTINS");
    const QString texte = champ->text();
    if (texte.isEmpty())
        return;
    try {
        // Tried before the article look-up, so a code that is a family's goes to the composition
        // even if an article bears it too.
        if (const std::optional<QString> famille = stock::Code_Famille(shell::Base_Stock, texte)) {
            Code_Compose = *famille;
            Affiche_Composition(this);
            return;
        }
        if (champ == CTX_CODART_PERE) {
            // On failure Cherche_Article has already opened the list, so the focus is not moved to
            // the index.
            if (Cherche_Article())
                CTX_TGAM_VarGam->setFocus(Qt::TabFocusReason);
            return;
        }
        if (const std::optional<stock::Article> a = stock::Cherche_Article_Stock(shell::Base_Stock, texte)) {
            libelle->setText(a->libelle);
            // Replaces whatever index the field held, unlike the header's index, which is filled
            // only when blank.
            indice->setText(QStringLiteral("00"));
            indice->setFocus(Qt::TabFocusReason);
            return;
        }
        ui::prompts().beep();
        libelle->clear();
        // The list is placed on the typed text before it opens.
        FRM1_ListeArti->positionner(texte);
        FRM1_ListeArti->ouvrir(champ);
    } catch (const db::Error &e) {
        ui::msg(e.description());
    }
}

// True for an empty field, which is not an error here. A db::Error is left to the caller.
bool FGAMM::Cherche_Article()
{
    const QString texte = CTX_CODART_PERE->text();
    if (texte.isEmpty())
        return true;
    if (const std::optional<stock::Article> a = stock::Cherche_Article_Stock(shell::Base_Stock, texte)) {
        CTX_LIBART->setText(a->libelle);
        return true;
    }
    ui::prompts().beep();
    CTX_LIBART->clear();
    FRM1_ListeArti->positionner(texte);
    FRM1_ListeArti->ouvrir(CTX_CODART_PERE);
    return false;
}

void FGAMM::ouvreListeArticles(const QString &appelant)
{
    Champ_Appelant = appelant;
    // Set inside the grid, with more room left on the right: over a grid of 900 by 400 the list
    // takes 580 by 360.
    FRM1_ListeArti->setGeometry(DBG_SaisieGam->geometry().adjusted(20, 20, -300, -20));
    FRM1_ListeArti->ouvrir();
}

QLineEdit *FGAMM::champAppelant() const
{
    // Any value other than the header field's name, even an empty one, gives CTX_CodartINS.
    return Champ_Appelant == QLatin1String("CTX_CODART_PERE") ? CTX_CODART_PERE : CTX_CodartINS;
}

} // namespace techdata
