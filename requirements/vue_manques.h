#pragma once
// What the shortage window shows of each group of missing material (article, need date
// and job): the article's label and usual supplier, the date by which it must be ordered
// (the need date less the article's lead time), and whether that date is already past.
// Pure rules over what the article master says; the window reads and shows them.

#include "platform/database.h"

#include <QDate>
#include <QString>
#include <optional>

namespace stock {
struct Article_Manque;
}

namespace requirements {

struct Rangee_Manque {
    QString codArt;
    QString libelle;     // "?" for an article the master no longer holds
    QDate besoin;
    double quantite = 0; // to buy, in stock units
    QString affaire;
    QDate dateCde;       // null: none (unknown article, or no lead time)
    QString fournisseur; // "?" for an unknown article
    bool inconnu = false;
    bool retard = false; // the order date is before today: its cell shows red
    bool operator==(const Rangee_Manque &) const = default;
};

// The row of one group, from the article as the master holds it (nothing when unknown).
Rangee_Manque Rangee_De_Manque(const QString &codArt, const QDate &besoin, const QString &affaire, double quantite,
                               const std::optional<stock::Article_Manque> &article, const QDate &aujourdhui);

// Whether the row shows: limited to the critical rows, a row whose order date is today or
// later is hidden; a row without order date always shows.
inline bool Rangee_Visible(const Rangee_Manque &r, bool critiques)
{
    return !critiques || !r.dateCde.isValid() || r.retard;
}

} // namespace requirements
