#pragma once
// The saved queries of the planning data base, declared once and created from these
// declarations by the demo generator, the test fixtures and the start-up (for files made
// before a query was declared). R_IMPSUIV feeds the travellers: one row per order and
// step of its routing (the order's routing index), with the step's section label and
// the order's destination section label and the company title; an order without routing
// gives one row.

#include "platform/database.h"

namespace schema {

struct VueDef {
    QString name;
    QString select;
};

QList<VueDef> planViews();

// Creates every declared view of the file, replacing one of the same name. Throws
// db::Error.
void createViews(const db::Database &base, const QList<VueDef> &vues);

} // namespace schema
