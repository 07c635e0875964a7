// The routing editor's header: the article fields (the header's and the insertion's) with
// their family-code composition and article look-up, the routing index, and the grid
// taking the focus only under an article.

#include "forms/champarticle.h"
#include "forms/controles.h"
#include "forms/listechoix.h"
#include "platform/gridview.h"
#include "platform/prompts.h"
#include "shell/filtres.h"
#include "techdata/fcompart.h"
#include "techdata/fgamm.h"
#include "techdata/listes.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

namespace techdata {

forms::ChampArticle *FGAMM::champArticle(QLineEdit *code, QPushButton *bouton, QLineEdit *libelle)
{
    auto *champ =
        new forms::ChampArticle(code, bouton, libelle, FRM1_ListeArti, Recherche_Article(m_etat, m_contexteStock, m_bases.stock, this));
    // F4 and the list buttons open the list over the grid.
    champ->setPlacementListe([this] { return DBG_SaisieGam->geometry().adjusted(20, 20, -300, -20); });
    return champ;
}

void FGAMM::connecterEntete()
{
    connect(CTX_CODART_PERE, &QLineEdit::textChanged, this, [this](const QString &t) {
        CTX_VALMO->clear();
        if (t.isEmpty())
            CTX_LIBART->clear();
    });
    m_champArticle = champArticle(CTX_CODART_PERE, Cmd_Lst_Codart, CTX_LIBART);
    connect(m_champArticle, &forms::ChampArticle::trouve, this,
            [this] { CTX_TGAM_VarGam->setFocus(Qt::TabFocusReason); });
    // The field's changed flag is never cleared: once typed in, leaving it always loads.
    connect(m_champArticle, &forms::ChampArticle::quitte, this, [this] {
        if (!CTX_CODART_PERE->text().isEmpty() && !CTX_TGAM_VarGam->text().isEmpty())
            Affiche_Detail();
    });
}

bool FGAMM::filtreEntete(QObject *objet, QEvent *event)
{
    if (objet == CTX_TGAM_VarGam) {
        switch (event->type()) {
        case QEvent::FocusIn:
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

bool FGAMM::entreeGrille()
{
    // While a list shows over the grid, the keys go to the list, and no editor opens.
    if (forms::ListeChoix *liste = listeGrille()) {
        liste->grille()->setFocus();
        return true;
    }
    if (CTX_CODART_PERE->text().isEmpty()) {
        CTX_LIBART->clear();
        CTX_CODART_PERE->setFocus();
        return true;
    }
    // Edits always start from the stored routing of the article and index shown.
    if (!DBG_SaisieGam->changeMade() &&
        (CTX_CODART_PERE->text().compare(m_articleCharge, Qt::CaseInsensitive) != 0 ||
         CTX_TGAM_VarGam->text().compare(m_indiceCharge, Qt::CaseInsensitive) != 0)) {
        if (CTX_TGAM_VarGam->text().trimmed().isEmpty())
            CTX_TGAM_VarGam->setText(QStringLiteral("00"));
        Affiche_Detail();
    }
    if (DBG_SaisieGam->maxRows() == 0)
        DBG_SaisieGam->setMaxRows(1);
    if (DBG_SaisieGam->activeRow() < 1)
        DBG_SaisieGam->setActiveCell(col::NumOpe, 1);
    marqueur(DBG_SaisieGam->activeRow());
    if (Niveau_Acces == 2)
        DBG_SaisieGam->setEditModePermanent(true);
    return false;
}

bool FGAMM::Cherche_Article()
{
    return m_champArticle->Cherche_Article();
}

} // namespace techdata
