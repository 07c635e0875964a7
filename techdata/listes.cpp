#include "techdata/listes.h"

#include "platform/gridview.h"
#include "purchase/fournisseur.h"
#include "shell/procs_fenetres.h"
#include "stock/article.h"
#include "techdata/gamme.h"
#include "techdata/section.h"
#include "tools/boutons_filtre.h"

#include <QMouseEvent>
#include <QPushButton>

namespace techdata {

using forms::ListeChoix;

ListeArticles::ListeArticles(const db::Database &stock, const db::Database &plan, QWidget *parent)
    : ListeChoix(QStringLiteral("FRM1_ListeArti"), {}, parent), m_plan(plan)
{
    grille()->setObjectName(QStringLiteral("DBG_ListeArti"));
    boutonFermer()->setObjectName(QStringLiteral("Cmd_Fermer_Arti"));
    // Articles that already have a routing stand out in blue.
    grille()->grid()->setRowFill([this](int row) {
        if (enBleu(row))
            grille()->grid()->setForeColor(m_codeSeul ? 1 : -1, row, QColor(0, 0, 255));
    });
    lier(stock, stock::Requete_Liste_Articles,
         {{QStringLiteral("TARTI_CODART"), QStringLiteral("Code article"), 14.37},
          {QStringLiteral("TARTI_LIBART"), QStringLiteral("Libellé"), 31.25},
          {QStringLiteral("TARTI_PMP"), QStringLiteral("PMP"), 8, true},
          {QStringLiteral("TARTI_PVU1"), QStringLiteral("PVU1"), 8, true},
          {QStringLiteral("TARTI_QTEDISP"), QStringLiteral("Qte disp."), 8, true},
          {QStringLiteral("TARTI_UNST_LIB"), QStringLiteral("Unité"), 8, true},
          {QStringLiteral("TARTI_TYPE"), QStringLiteral("Type"), 4, true},
          {QStringLiteral("TARTI_SOUS_TYPE"), QStringLiteral("Sous-type"), 4, true}});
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

tools::BoutonsFiltre *ListeArticles::boutonsFiltre()
{
    if (!m_boutonsFiltre) {
        m_boutonsFiltre = new tools::BoutonsFiltre(grille(), this);
        ajouterSousListe(m_boutonsFiltre);
    }
    return m_boutonsFiltre;
}

bool ListeArticles::enBleu(int row) const
{
    auto *self = const_cast<ListeArticles *>(this);
    if (!m_gammesLues && m_plan.isOpen()) {
        self->m_avecGamme = Articles_Avec_Gamme(m_plan);
        self->m_gammesLues = true;
    }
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
