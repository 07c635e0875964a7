#pragma once
// Where an entry goes in the stock by place (TARTI_LOC), when sites or locations are
// kept: the rules of the entry by lots and of the entry without lots.

#include "stock/st_param.h"

#include <optional>

namespace stock {

// The places of an entry by lots, once the article and lots are updated: with place rows,
// a positive entry adds its own row and a negative one takes from the row of its place
// and lot (gone at 0); without, every lot of the article gets a row, the entry's lot at
// the entry's place and the others at the article's usual place. The article's row is the
// one Rs_Articles stands on when read or written inside the transaction still open (as the
// entry leaves it), else read. Throws db::Error.
void Emplacements_Entree_Lots(const Contexte &c, Bloc_Stock &p, qint16 lotEntree);

// The article as it stood before an entry without lots.
struct Place_Avant_Entree {
    double physique = 0; // free + reserved
    QString site;        // the usual place, each "" when Null
    QString allee;
    QString poste;
};

// The places of an entry without lots: a row of the entry's site receives it (with
// locations, the last one at the entry's aisle and post, or the site's single empty
// row); else a new row, preceded, for an article without place rows, by one holding the
// stock before the entry at its usual place. Throws db::Error.
void Emplacements_Entree_Simple(const Contexte &c, const Bloc_Stock &p, const Place_Avant_Entree &avant);

// The row that entry, at the place of p, goes into (its id), as the exits will list it
// after it: 0 when the article has no rows and the entry stays at its usual place; nothing
// when it adds rows, or changes the place of the row it joins. Reads only; throws db::Error.
std::optional<qint64> Ligne_Entree_Simple(const Contexte &c, const Bloc_Stock &p, const Place_Avant_Entree &avant);

} // namespace stock
