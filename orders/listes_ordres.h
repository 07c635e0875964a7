#pragma once
// The lists of orders that the print and analysis windows offer: one line of text per
// order or per job for the time history, the open orders with their level for the pick
// list. Open means not totally closed: an order whose closing state is empty (null) is
// not taken either, as the data base compares it.

#include "platform/database.h"

#include <QDate>
#include <QList>
#include <QStringList>

namespace orders {

// "number    imputation(7)article", by descending order number.
QStringList Idents_OF(const db::Database &plan);

// One line per imputation, from the group's first order (lowest number), by descending
// first order: with the common data base, "imputation customer(12) label" when a job of
// TAFS has that number and a customer, else "imputation(19)date   article"; without it
// "imputation(17)article". The job number is the first five characters.
QStringList Idents_Affaires(const db::Database &plan, bool commune);

struct Ordre_Ouvert {
    QString numOF;
    QString codArt;
    QString imput;
    QDate date;
    QDate debPrev;
    int niv = 0;
};
// The open orders by number, or by article then date.
QList<Ordre_Ouvert> Ordres_Ouverts(const db::Database &plan, bool parArticle);

} // namespace orders
