/*
 * Builds a ready-made article list: it names the panel's widgets, binds the grid to the caller's
 * query on two columns, code and label, and sets the filter buttons under it.
 */
#include "tools/liste_articles_filtree.h"

#include "platform/gridview.h"
#include "tools/boutons_filtre.h"

#include <QPushButton>

namespace tools {

ListeArticlesFiltree::ListeArticlesFiltree(const db::Database &stock, const QString &requete, const QString &nom,
                                           const QString &nomFermer, QWidget *parent)
    : ListeChoix(nom, QStringLiteral("Liste des articles"), parent)
{
    grille()->setObjectName(QStringLiteral("DBG_ListeArti"));
    boutonFermer()->setObjectName(nomFermer);
    boutonFermer()->setToolTip(QStringLiteral("Fermer la fenêtre"));
    try {
        lier(stock, requete,
             {{QStringLiteral("TARTI_CODART"), QStringLiteral("Code article"), 16},
              {QStringLiteral("TARTI_LIBART"), QStringLiteral("Libellé"), 32}});
    } catch (const db::Error &) {
    }
    // Outside the try block, so the filter buttons are there even when the query failed.
    ajouterSousListe(new BoutonsFiltre(grille(), this));
}

} // namespace tools
