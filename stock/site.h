#pragma once
// The sites of the stock data base (TSITE), for the lists that choose one.

#include "platform/database.h"

#include <QList>
#include <QString>

namespace stock {

struct Site {
    QString code;
    QString libelle;
};

// The active sites in code order. Throws db::Error.
QList<Site> Sites_Actifs(const db::Database &stock);

} // namespace stock
