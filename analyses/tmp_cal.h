#pragma once
// The work table TMP_CAL of the local work data base: the progress of an article's open
// orders, one row per finished clocking, per routing step not clocked, or per order
// without clockings. Filled by the progress computation, read back by the progress
// window's grid and by the report "IMPAVANC".

#include "platform/database.h"

#include <QList>
#include <QString>

namespace analyses {

struct LigneCal {
    QString affof;      // the order number, blanks around removed
    qint64 numseq = 0;  // rank of the section block within the order; 0: order without clockings
    QString codsec;
    int numope = 0;     // routing operation done in the section; 0: none known
    QString libope;
    QString codope;     // "*" but on clockings
    double duree = 0;   // net hours of a clocking
    db::Value date;     // end of a clocking; Null on the other rows
    db::Value heure;
    db::Value qte;      // Null on the rows that are no clocking
    double ofQte = 0;
    db::Value debPrev;
    db::Value finPrev;
    QString imput;
};

// Empties the table. Throws db::Error.
void Vide_TMP_CAL(const db::Database &locale);
// Replaces its rows with these, all of them or none. Throws db::Error.
void Ecrit_TMP_CAL(const db::Database &locale, const QList<LigneCal> &lignes);
// Its rows by order, section block, then end of the clocking (rows added in the same
// place stay in their order of addition). Throws db::Error.
QList<LigneCal> Lit_TMP_CAL(const db::Database &locale);

} // namespace analyses
