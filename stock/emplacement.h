#pragma once
// The stock by place (TARTI_LOC): an article's quantity per site, aisle, post and lot.
// Read by queries on the article; rows are written back by their row id.

#include "platform/database.h"
#include "platform/dbvalue.h"
#include "platform/dynaset.h"

#include <QList>

namespace stock {

struct Ligne_Emplacement {
    qint64 id = 0; // row id; 0 for a row not yet written
    QString CodArt;
    QString Site;  // each "" when Null
    QString Allee;
    QString Poste;
    qint16 Lot = 0;
    double Qte = 0;
    db::Value DatDernInv; // date of the last inventory entry at the place, or Null
};

// The article's rows in the order of addition, or by site (then in order of addition).
// Throws db::Error.
QList<Ligne_Emplacement> Emplacements_Article(const db::Database &stock, const QString &codArt, bool parSite);

// A cursor over the article's rows by site, through which an exit updates them.
db::Dynaset Curseur_Emplacements(const db::Database &stock, const QString &codArt);

// Writes a new row (its id is set), or an existing one. Throws db::Error.
void Ajoute_Emplacement(const db::Database &stock, Ligne_Emplacement &ligne);
void Ecrit_Emplacement(const db::Database &stock, const Ligne_Emplacement &ligne);
void Supprime_Emplacement(const db::Database &stock, qint64 id);

// The place of a row equals this one (site, aisle, post), letter case aside as in SQL.
bool Meme_Place(const Ligne_Emplacement &ligne, const QString &site, const QString &allee, const QString &poste);

} // namespace stock
