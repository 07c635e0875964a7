#pragma once
// The light filter of the article lists, for the row of four small buttons under such a
// list (Cmd_Op_ListeArti): 0 keeps the rows whose active column begins with a typed
// text, 1 moves to the first row whose active column contains a typed text, 2 sorts the
// list by its active column, 3 brings back the list as it was first shown. The list's
// first query is kept in its Tag the first time the filter runs on it. Every list served
// has an order list in its query.

#include <QString>

namespace grid {
class GridView;
}

namespace tools {

// What the buttons of the row say on their tag, by action.
QString Tag_Bouton_Filtre(int action);

// The query of action 0: the select part, the beginning of the field equal to the value
// (apostrophes doubled) in place of any condition, the order list.
QString Source_Selection_Filtre(const QString &select, const QString &champ, const QString &valeur,
                                const QString &orderBy);
// The query of action 2: the condition kept, the order list replaced by the field.
QString Source_Classement_Filtre(const QString &select, const QString &where, const QString &champ);

// Runs one action on a bound list; any other action only puts the active cell back. The
// active column stays the one it was. A query that the data base refuses leaves the list
// as it was and is told to the user.
void Filtre_Grille(grid::GridView *liste, int action);

} // namespace tools
