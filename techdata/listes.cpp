/*
 * Fills the pick lists for articles, sections and suppliers. The section and supplier lists name
 * their grid and close button, then bind a query with each column's field, title and width. The
 * article list takes a form shared with the stock module and adds a row hook that paints blue the
 * codes found in a set read from the planning data base.
 */
#include "techdata/listes.h"

#include "platform/gridview.h"
#include "purchase/fournisseur.h"
#include "shell/procs_fenetres.h"
#include "techdata/gamme.h"
#include "techdata/section.h"

#include <QMouseEvent>
#include <QPushButton>

namespace techdata {

using forms::ListeChoix;

ListeArticles::ListeArticles(const db::Database &stock, const db::Database &plan, QWidget *parent)
    : stock::ListeArticles(stock::Forme_Articles_Gammes(), parent), m_plan(plan)
{
    stock::Forme_Liste_Articles forme = stock::Forme_Articles_Gammes();
    // The hook has to be in the form before lister receives it. It captures this, so it follows
    // the list's current colouring mode.
    forme.ligne = [this](ListeChoix &, int row) {
        // Column 1 holds the article code; -1 in its place colours the whole row.
        if (enBleu(row))
            grille()->grid()->setForeColor(m_codeSeul ? 1 : -1, row, QColor(0, 0, 255));
    };
    lister(stock, forme);
}

void ListeArticles::mousePressEvent(QMouseEvent *event)
{
    shell::Cadre_MouseDown(this, event->button(), event->position().toPoint());
}

void ListeArticles::mouseMoveEvent(QMouseEvent *event)
{
    shell::Cadre_MouseMove(this, event->buttons(), event->position().toPoint());
}

void ListeArticles::colorerCodeSeul()
{
    m_codeSeul = true;
    relire(); // rows read so far were coloured whole
}

bool ListeArticles::enBleu(int row) const
{
    // The set is filled on first need from a const method, hence the cast. While the planning data
    // base is closed the flag stays false: no row is blue and the next call tries again.
    auto *self = const_cast<ListeArticles *>(this);
    if (!m_gammesLues && m_plan.isOpen()) {
        self->m_avecGamme = Articles_Avec_Gamme(m_plan);
        self->m_gammesLues = true;
    }
    // The cell is put in capitals for the lookup, so the set must hold its codes in capitals too.
    return m_avecGamme.contains(grille()->text(1, row).toUpper());
}

ListeSections::ListeSections(const db::Database &plan, QWidget *parent)
    : ListeChoix(QStringLiteral("FRM1_ListeSec"), QStringLiteral("Liste des sections"), parent)
{
    m_lettresSeules = true;
    grille()->setObjectName(QStringLiteral("DBG_ListeSec"));
    boutonFermer()->setObjectName(QStringLiteral("Cmd_Fermer_Sec"));
    lier(plan, Requete_Liste_Sections,
         {{QStringLiteral("TSEC_CodSec"), QStringLiteral("Code section"), 10.25},
          {QStringLiteral("TSEC_LibSec"), QStringLiteral("Libellé section"), 38.1}});
}

ListeFournisseurs::ListeFournisseurs(const db::Database &achat, QWidget *parent)
    : ListeChoix(QStringLiteral("Frm_Fou"), QStringLiteral("Fournisseurs"), parent)
{
    grille()->setObjectName(QStringLiteral("DBG_FOU"));
    boutonFermer()->setObjectName(QStringLiteral("Cmd_CloseFou"));
    lier(achat, purchase::Requete_Liste_Fournisseurs,
         {{QStringLiteral("TFOU_CodFourn"), QStringLiteral("Code"), 13.5},
          {QStringLiteral("TFOU_RSFourn"), QStringLiteral("Raison sociale"), 33.1},
          {QStringLiteral("TFOU_CmdeVille"), QStringLiteral("Ville"), 21.25},
          {QStringLiteral("TFOU_CorrTel1"), QStringLiteral("Tél."), 12.12},
          {QStringLiteral("TFOU_CorrFAX1"), QStringLiteral("FAX"), 12.37}});
}

} // namespace techdata
