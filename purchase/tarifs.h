#pragma once
// The supplier tariffs (TTRF), with up to three quantity bands, and the imputation
// accounts by article-code prefix (TARTI_IMPUT) of the purchasing data base.

#include "platform/database.h"

#include <QList>
#include <QString>
#include <optional>

namespace purchase {

struct Tarif {
    QString reference;       // the supplier's reference of the article
    double pUnit = 0;        // price of the first band
    std::optional<int> delai; // lead time in days; nothing when not given
    double maxTranche1 = 0;  // upper quantity of the first band; 0: no break
    double pUnit2 = 0;       // price above it
    double maxTranche2 = 0;  // upper quantity of the second band; 0: no break
    double pUnit3 = 0;       // price above it
};

// The first tariff of the article and supplier in key order; nothing when there is none.
// Throws db::Error.
std::optional<Tarif> Premier_Tarif(const db::Database &achat, const QString &codArt, const QString &codFourn);

// The price of a quantity: the first band's, the second above the first limit, the third
// above the second; a quantity equal to a limit keeps the lower band.
double Prix_Tranche(const Tarif &tarif, double qte);

struct Imputation {
    QString prefixe; // leading characters of article codes
    QString compte;
};
// Every account, in key order. Throws db::Error.
QList<Imputation> Imputations(const db::Database &achat);

// The account of the article: that of the first prefix, in key order, that begins its
// code, letter case aside as the data base compares text; the walk stops once the
// prefixes pass the code; without a match, the default.
QString Imputation_Article(const QList<Imputation> &imputations, const QString &codArt, const QString &defaut);

} // namespace purchase
