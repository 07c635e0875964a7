#pragma once
// The material search on orders: where one article, or every article, is still needed by
// the open manufacturing orders, and how much of that need neither the physical stock nor
// the purchase supplies due in time cover. The stock goes to the orders in order of their
// planned start (orders without one first); each supply then goes, in date order, only to
// orders that start on or after its delivery date. The result is the work table
// TMP_RECHOF of the local work data base, which the report "IMPRECHM" prints. This file
// is the table's home.

#include "platform/database.h"

#include <QDate>
#include <QList>
#include <QString>

namespace purchase {
struct Ligne_Achat_Ouverte;
}

namespace requirements {

// One row of TMP_RECHOF: one article and one open order.
struct Ligne_Rechof {
    QString codArt;
    double qtePhys = 0; // physical stock of the article
    double pmp = 0;     // valuation price
    QString libArt;
    QString unite;
    double encCde = 0;  // the article's open purchase quantity in stock units, on each of its rows
    db::Value date;     // the order's date
    db::Value debPrev;  // the order's planned start
    QString numOF;
    QString imput;
    double qteTheo = 0, valTheo = 0; // needed, and its value
    double qteOut = 0, valQOut = 0;  // issued, and its value
    double reste = 0;     // remaining need
    double manque = 0;    // what the physical stock leaves uncovered
    double manqueNet = 0; // what the supplies due in time leave of it
    bool operator==(const Ligne_Rechof &) const = default;
};

// One purchase supply of an article: an instalment of an open line, or an open line
// without instalments, with what remains to come in purchase units (above 0) and its
// date (the instalment's, else the line's confirmed one, else the order's wished one;
// null when none is known: such a supply serves no order).
struct Appro_Rechof {
    QDate date;
    double qte = 0;
    bool operator==(const Appro_Rechof &) const = default;
};
// The supplies of an article's open lines, by date (undated ones first).
QList<Appro_Rechof> Appros_Rechof(const QList<purchase::Ligne_Achat_Ouverte> &lignes);

// The stock units of one purchase unit: the stored coefficient when both it and the
// purchase unit are given and the purchase unit is not the stock unit, else 1.
db::Value Coef_Rechof(const QString &uniteStock, const QString &uniteAchat, const db::Value &coefAchat);

// The allocation over one article's rows, in their order: the physical stock (qtePhys of
// the first row), then the supplies, each converted with the coefficient and rounded to
// nbrDec decimals. Sets reste (rounded), manque, manqueNet and encCde on every row.
void Repartit_Article(QList<Ligne_Rechof> &lignes, const QList<Appro_Rechof> &appros, const db::Value &coef,
                      short nbrDec);

// The data bases read (planning, stock, purchasing) and written (the local work data
// base). A purchasing file that is not open means no purchasing: no supply counts.
struct Bases_Rechof {
    db::Database plan;
    db::Database stock;
    db::Database achat;
    db::Database locale;
};

struct Resultat_Rechof {
    QList<Ligne_Rechof> lignes; // the rows written, by article, planned start and order
    QString erreur;             // the failure that left the table empty; empty when none
};

// Fills TMP_RECHOF for the article (letter case aside; every article when empty), each
// row computed, written at once. Material lines of articles that the stock does not know
// are left out. With critiques, rows without any shortage are left out. Tells nothing.
Resultat_Rechof Prepa_TMP(const Bases_Rechof &bases, const QString &codArt, bool critiques, short nbrDec);

// The rows of TMP_RECHOF in the order written. Throws db::Error.
QList<Ligne_Rechof> Lit_TMP_RECHOF(const db::Database &locale);

} // namespace requirements
