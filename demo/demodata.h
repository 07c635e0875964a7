#pragma once
// Fills a family folder written by createFamily with the data of a small machine shop:
// sections, operators, a two-year working calendar, articles with their families, bills
// of materials and routings, customers and jobs, manufacturing orders, stock with lots,
// suppliers with tariffs and the translations of the menu and common messages.
// The same scale always gives the same rows: the generator draws from a fixed seed and
// dates from a fixed reference day, never from the clock.

#include "demo/familybuilder.h"

#include <QDate>
#include <QMap>
#include <QString>

namespace demo {

// First day of the working calendar, and the day the demo jobs are taken on.
inline QDate dateReference() { return QDate(2027, 1, 4); }

struct DemoResume {
    QMap<QString, int> lignes; // rows written per table, keyed "BASE.TABLE"
    int total() const;
    QString texte() const;     // a one-line summary
};

// Writes the demo rows into the family's data bases, one transaction per data base, so a
// failure leaves that data base as createFamily wrote it. scale (>= 1) multiplies the
// articles, bills of materials, routings, jobs, orders and stock. Throws db::Error.
DemoResume remplirFamille(const Family &family, int scale = 1);

} // namespace demo
