#pragma once
// The bills of materials of the stock data base (TLIEN), written by the stock product and
// only read here: the links from a parent article, under one index, to its components.

#include "platform/database.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace stock {

struct Lien {
    QString fils;   // the component
    double qteUni = 0; // per unit of the parent; an empty quantity counts as 0
    QString poste;  // position in the parent's list; empty when none
    QDate debApplic; // first day of validity; invalid: no lower bound
    QDate finApplic; // last day of validity; invalid: no upper bound
    QString varFils; // the component's bill-of-materials index
};

// The links of the parent under the index, in the order of the key (component, position),
// whatever their validity. Throws db::Error.
QList<Lien> Liens_Nomenclature(const db::Database &stock, const QString &pere, const QString &varPere);

// The links of one parent under one index, in the order of the key.
struct Nomenclature {
    QString pere;
    QString varPere;
    QList<Lien> liens;
};
// Every bill of materials of the table, read at once, parent and index in key order.
// Throws db::Error.
QList<Nomenclature> Toutes_Nomenclatures(const db::Database &stock);
// The bills, under every index, of those parents (codes ignoring case), read at once.
// Throws db::Error.
QList<Nomenclature> Nomenclatures_Des_Articles(const db::Database &stock, const QStringList &peres);

// A link whose parent is a kit: the kit, and how many of the component one kit holds.
struct Lien_Kit {
    QString kit;
    double qteUni = 0;
};
// The links of the kits (parents of sub-type "KIT"), by component code in capitals; a
// component of several kits keeps its first link in key order. Throws db::Error.
QHash<QString, Lien_Kit> Liens_Kits(const db::Database &stock);
// The components of a parent valid on a day, from the links of every index of the
// parent, with their quantity per unit, in component order. Throws db::Error.
struct Composant_Valide {
    QString fils;
    double qteUni = 0;
};
QList<Composant_Valide> Composants_Valides(const db::Database &stock, const QString &pere, const QDate &jour);

// A link is valid on a day inside its bounds, both included; an empty bound is open.
inline bool Lien_Valide(const Lien &lien, const QDate &jour)
{
    return (!lien.debApplic.isValid() || lien.debApplic <= jour) && (!lien.finApplic.isValid() || lien.finApplic >= jour);
}

} // namespace stock
