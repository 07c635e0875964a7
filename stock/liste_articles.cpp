/*
 * Describes the article pick lists of the different windows and builds the list widget from such a
 * description. A Forme_ function returns plain data: the query, the columns, widget names, flags
 * and possibly a function run on a row. ListeArticles names its widgets from it, then lister()
 * installs the row function, binds the query to the grid and makes the filter buttons, in that
 * order. Some code reads cells by column number, so the order of a form's columns matters beyond
 * its looks.
 */
#include "stock/liste_articles.h"

#include "platform/gridview.h"
#include "stock/article.h"
#include "tools/boutons_filtre.h"

#include <QPushButton>

namespace stock {

namespace {
// Positions count from 1 in the column lists below: in Forme_Articles_OF, TARTI_TYPE is third and
// TARTI_FOURN seventh. A column inserted before one of them must shift its constant.
constexpr int Colonne_Type_OF = 3, Colonne_Fournisseur_OF = 7;
constexpr int Colonne_QteEco_Plan = 8; // read, not shown
} // namespace

Forme_Liste_Articles Forme_Articles_Plan(short decimales)
{
    Forme_Liste_Articles f;
    f.nomFermer = QStringLiteral("Cmd_Fermer_ListeArti");
    f.requete = Requete_Articles_Plan;
    // TARTI_QTEECO has to stay eighth: Article_Plan_Courant reads it by that position. It is
    // hidden, hence its empty caption.
    f.colonnes = {{QStringLiteral("TARTI_CODART"), QStringLiteral("Code article"), 14},
                  {QStringLiteral("TARTI_LIBART"), QStringLiteral("Libellé"), 28},
                  {QStringLiteral("TARTI_TYPE"), QStringLiteral("Type"), 4},
                  {QStringLiteral("TARTI_SOUS_TYPE"), QStringLiteral("Sous Type"), 5},
                  {QStringLiteral("TARTI_NumPlan"), QStringLiteral("N° de plan"), 12},
                  {QStringLiteral("TARTI_QTEDISP"), QStringLiteral("Qté dispo."), 8, false, decimales},
                  {QStringLiteral("TARTI_UNST_LIB"), QStringLiteral("Unité"), 6},
                  {QStringLiteral("TARTI_QTEECO"), {}, 8, true, decimales}};
    f.videSiIllisible = true;
    return f;
}

Forme_Liste_Articles Forme_Articles_OF(const QString &labArt1, const QString &labArt2, short decimales)
{
    Forme_Liste_Articles f;
    f.nomFermer = QStringLiteral("Cmd_FermerArti");
    f.requete = Requete_Articles_OF;
    // A user field with an empty caption is hidden rather than left out, so the query's columns
    // and their positions are the same in both cases.
    f.colonnes = {{QStringLiteral("TARTI_CODART"), QStringLiteral("Code article"), 14},
                  {QStringLiteral("TARTI_LIBART"), QStringLiteral("Libellé"), 28},
                  {QStringLiteral("TARTI_TYPE"), QStringLiteral("Type"), 4},
                  {QStringLiteral("TARTI_SOUS_TYPE"), QStringLiteral("S/type"), 5},
                  {QStringLiteral("TARTI_QTEDISP"), QStringLiteral("Qte disp."), 8, false, decimales},
                  {QStringLiteral("TARTI_UNST_LIB"), QStringLiteral("Unité"), 6},
                  {QStringLiteral("TARTI_FOURN"), QStringLiteral("Fournisseur"), 10},
                  {QStringLiteral("TARTI_DL"), QStringLiteral("Délai"), 5},
                  {QStringLiteral("TARTI_USER1"), labArt1, 10, labArt1.isEmpty()},
                  {QStringLiteral("TARTI_USER2"), labArt2, 10, labArt2.isEmpty()}};
    // The supplier means something for bought articles only.
    f.ligne = [](forms::ListeChoix &liste, int row) {
        // The comparison is exact, case included: a type "a" or an empty one also loses its
        // supplier. Only the grid's cell is blanked.
        if (liste.grille()->text(Colonne_Type_OF, row) != QLatin1String("A"))
            liste.grille()->grid()->setCell(Colonne_Fournisseur_OF, row, QString());
    };
    return f;
}

Forme_Liste_Articles Forme_Articles_Gammes()
{
    Forme_Liste_Articles f;
    // The form starts with a default caption, which has to be cleared for these lists to have
    // none.
    f.legende.clear();
    f.nomFermer = QStringLiteral("Cmd_Fermer_Arti");
    f.requete = Requete_Liste_Articles;
    f.colonnes = {{QStringLiteral("TARTI_CODART"), QStringLiteral("Code article"), 14.37},
                  {QStringLiteral("TARTI_LIBART"), QStringLiteral("Libellé"), 31.25},
                  {QStringLiteral("TARTI_PMP"), QStringLiteral("PMP"), 8, true},
                  {QStringLiteral("TARTI_PVU1"), QStringLiteral("PVU1"), 8, true},
                  {QStringLiteral("TARTI_QTEDISP"), QStringLiteral("Qte disp."), 8, true},
                  {QStringLiteral("TARTI_UNST_LIB"), QStringLiteral("Unité"), 8, true},
                  {QStringLiteral("TARTI_TYPE"), QStringLiteral("Type"), 4, true},
                  {QStringLiteral("TARTI_SOUS_TYPE"), QStringLiteral("Sous-type"), 4, true}};
    f.boutons = false; // only some routing windows carry them
    return f;
}

Forme_Liste_Articles Forme_Articles_Code(const QString &requete, const QString &nom, const QString &nomFermer)
{
    Forme_Liste_Articles f;
    f.nom = nom;
    f.nomFermer = nomFermer;
    f.bulleFermer = QStringLiteral("Fermer la fenêtre");
    f.requete = requete;
    f.colonnes = {{QStringLiteral("TARTI_CODART"), QStringLiteral("Code article"), 16},
                  {QStringLiteral("TARTI_LIBART"), QStringLiteral("Libellé"), 32}};
    f.videSiIllisible = true;
    return f;
}

ListeArticles::ListeArticles(const Forme_Liste_Articles &forme, QWidget *parent)
    : ListeChoix(forme.nom, forme.legende, parent)
{
    grille()->setObjectName(QStringLiteral("DBG_ListeArti"));
    boutonFermer()->setObjectName(forme.nomFermer);
    if (!forme.bulleFermer.isEmpty())
        boutonFermer()->setToolTip(forme.bulleFermer);
}

// The rows are read before the constructor ends, so a db::Error that the form does not tolerate
// leaves it as an exception and no list exists.
ListeArticles::ListeArticles(const db::Database &stock, const Forme_Liste_Articles &forme, QWidget *parent)
    : ListeArticles(forme, parent)
{
    lister(stock, forme);
}

void ListeArticles::lister(const db::Database &stock, const Forme_Liste_Articles &forme)
{
    // Set before the rows are bound, so that the filling passes through it. The function is copied
    // into the lambda because `forme` is only a reference, which may be gone when the grid calls
    // it later.
    if (forme.ligne)
        grille()->grid()->setRowFill([this, ligne = forme.ligne](int row) { ligne(*this, row); });
    // With videSiIllisible the error is dropped and the list goes on to its buttons; otherwise it
    // is thrown again and the buttons are not made. Only db::Error is treated so.
    try {
        lier(stock, forme.requete, forme.colonnes);
    } catch (const db::Error &) {
        if (!forme.videSiIllisible)
            throw;
    }
    if (forme.boutons)
        boutons();
}

tools::BoutonsFiltre *ListeArticles::boutons()
{
    // A form that asks for buttons has had them made in lister(), so a later call from a window
    // returns the same ones instead of adding a second set.
    if (!m_boutons) {
        m_boutons = new tools::BoutonsFiltre(grille(), this);
        ajouterSousListe(m_boutons);
    }
    return m_boutons;
}

std::optional<Article_Plan> Article_Plan_Courant(const ListeArticles &liste)
{
    const int row = liste.grille()->activeRow();
    // Rows count from 1, so a smaller number means that no row is active. The code is tested as
    // well, since an active row may hold no article.
    if (row < 1 || liste.codeCourant().isEmpty())
        return std::nullopt;
    // Meaningful only on a list made with Forme_Articles_Plan: in the list of Forme_Articles_OF,
    // for instance, column 8 is the lead time.
    return Article_Plan{liste.codeCourant(), liste.libelleCourant(),
                        liste.grille()->grid()->cell(Colonne_QteEco_Plan, row).toDouble()};
}

} // namespace stock
