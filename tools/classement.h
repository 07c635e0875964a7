#pragma once
// The sort of the grid tools: the list's query ordered by one column, ascending or
// descending, alone or after the order already in force.

#include <QString>

namespace tools {

struct Classement {
    QString requete; // the list's new query
    QString orderBy; // the order list now in force: the new key
    // False when the order in force is exactly the new key (letter case counts): the
    // list is then left as it is.
    bool change = false;
};

// select, where and orderBy: the parts of the list's query as split; champ: the column's
// bound field; affiner: the new key comes after the order in force instead of replacing it.
Classement Requete_Classement(const QString &select, const QString &where, const QString &orderBy,
                              const QString &champ, bool decroissant, bool affiner);

} // namespace tools
