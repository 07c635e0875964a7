/*
 * Dispatches the tools of a query-bound list, from a tool bar or a right click. Outil_Grille
 * splits the list's query into the shared block, remembers the initial condition on the list's
 * window, then prints or opens a modal tool window that finds its column and grid in that block.
 * Grille_RightClick first sets the click position and the active cell, then takes the same path.
 * As there is a single block for the whole program, its contents belong to the latest call.
 */
#include "tools/outil_grille.h"

#include "platform/gridview.h"
#include "platform/prompts.h"
#include "shell/traduction.h"
#include "tools/decoupe_sql.h"
#include "tools/fcherche.h"
#include "tools/fclasse.h"
#include "tools/fselect.h"
#include "tools/outil_grille_sortie.h"

#include <QCoreApplication>
#include <QHash>
#include <cmath>

namespace tools {

namespace {

// Gives the tool dialogs one common signature so that they fit in a table. exec() returns only
// when the dialog closes, which lets Outil_Grille clear the grid pointer right after the call.
template <class Fenetre>
void montre(const shell::VueEtat &etat, QWidget *appelante)
{
    Fenetre fenetre(etat, appelante);
    fenetre.exec();
}

// The window of each interactive tool, shown modal over the list's window.
const QHash<short, void (*)(const shell::VueEtat &, QWidget *)> &fenetresOutils()
{
    static const QHash<short, void (*)(const shell::VueEtat &, QWidget *)> fenetres = {
        {outil::Selection, montre<FSELECT>},
        {outil::Recherche, montre<FCHERCHE>},
        {outil::Classement, montre<FCLASSE>},
    };
    return fenetres;
}

} // namespace

Bloc_Outil_Grille &Bloc_Outil()
{
    static Bloc_Outil_Grille bloc;
    return bloc;
}

QString Condition_Initiale(const QWidget *fenetre)
{
    return fenetre->property(shell::Propriete_Tag).toString();
}

void Outil_Grille(const shell::VueEtat &etat, short action, grid::GridView *grille)
{
    // Export leaves before the query is split, so it changes neither the shared block nor the
    // stored condition.
    if (action == outil::Export) {
        Exporte_Liste(grille);
        return;
    }
    Bloc_Outil_Grille &og = Bloc_Outil();
    Decoupe_SQL(grille->recordSource(), og.OG_Select, og.OG_Where, og.OG_OrderBy);
    // The list's window is the calling window: the one whose initial condition counts.
    QWidget *fenetre = grille->window();
    // Written only while blank. The "***" mark makes a query without a condition count as stored
    // too; if the Tag stayed empty, a later call would take a condition added by the selection
    // tool for the initial one.
    if (Condition_Initiale(fenetre).trimmed().isEmpty())
        fenetre->setProperty(shell::Propriete_Tag,
                             og.OG_Where.trimmed().isEmpty() ? QStringLiteral("***") : og.OG_Where);
    if (action == outil::Impression) {
        Imprime_Liste(grille);
        return;
    }

    // With no active column, the first one is used.
    og.OG_Col = qMax(1, grille->activeCol());
    const grid::Column &colonne = grille->column(og.OG_Col);
    og.OG_Champ = colonne.field;
    // A column without a bound field gives the tools nothing to put in a query.
    if (og.OG_Champ.isEmpty()) {
        ui::prompts().beep();
        ui::msg(shell::TRAD(QStringLiteral("Opération impossible sur cette colonne.")));
        return;
    }
    // The tools read the list again from its query: rows typed and not yet written go first.
    if (grille->changeMade() && !grille->writeChanges())
        return;
    og.OG_TypeCellule = short(colonne.type);
    og.OG_Titre = colonne.header;
    og.OG_Grille = grille;
    // An action missing from the table yields a null pointer, and no window opens.
    if (const auto montre = fenetresOutils().value(action))
        montre(etat, fenetre);
    og.OG_Grille = nullptr;
}

void Grille_RightClick(const shell::VueEtat &etat, QWidget *fenetre, grid::GridView *grille, int col, int row, int x,
                       int y)
{
    Bloc_Outil_Grille &og = Bloc_Outil();
    if (col > 0) {
        og.OG_X = x;
        // Half the window's top position is added to the click's. A window at 101 and a click at
        // 20 give 70.5, rounded to 70; a window at 103 gives 71.5, rounded to 72.
        og.OG_Y = int(std::nearbyint(fenetre->y() / 2.0 + y)); // halves to even
        // A click on a column header has no row of its own, so the active row is kept, or row 1
        // when there is none.
        if (grille->grid()->rowCount() > 0)
            grille->setActiveCell(col, row > 0 ? row : qMax(1, grille->activeRow()));
        Marque_Colonne(grille);
        // Lets pending repaints show the new cell and the italic header before the modal window
        // opens.
        QCoreApplication::processEvents();
        Outil_Grille(etat, row > 0 ? outil::Recherche : outil::Selection, grille);
    }
    // Cleared once the tool has closed, so that one opened later from a button does not take the
    // place of an old click.
    og.OG_X = 0;
    og.OG_Y = 0;
}

void Marque_Colonne(grid::GridView *grille)
{
    const int active = grille->activeCol();
    if (active <= 0)
        return;
    for (int col = 1; col <= grille->maxCols(); ++col) {
        if (grille->headerItalic(col)) {
            grille->setHeaderItalic(col, false);
            break;
        }
    }
    grille->setHeaderItalic(active, true);
}

void Brancher_Outils(const shell::VueEtat &etat, grid::GridView *grille)
{
    QObject::connect(grille, &grid::GridView::click, grille, [grille](int col, int) {
        if (col > 0)
            Marque_Colonne(grille);
    });
    // The state is captured by value because the caller's reference may be gone when the click
    // comes. The grid is the context object, so the connection ends with it.
    QObject::connect(grille, &grid::GridView::rightClick, grille, [etat, grille](int col, int row, const QPoint &pos) {
        Grille_RightClick(etat, grille->window(), grille, col, row, pos.x(), pos.y());
    });
}

} // namespace tools
