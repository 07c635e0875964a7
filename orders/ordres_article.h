#pragma once
// The orders of one article as the progress of its open orders reads them: number,
// quantity, planned start and end, imputation and closing state.

#include "platform/database.h"

#include <QList>
#include <QString>

namespace orders {

struct Ordre_Article {
    QString numOF;
    db::Value etatCloture; // as stored: Null, "", "P" or "T"
    double qte = 0;        // Null reads as 0
    db::Value debPrev;
    db::Value finPrev;
    QString imputation;
};

// The orders whose article is that very code (letter case included), by closing state
// then number, as the index on article and state gives them. Throws db::Error.
QList<Ordre_Article> Ordres_Article(const db::Database &plan, const QString &codArt);

} // namespace orders
