#pragma once
// The stock call record (Bloc_Stock): a caller fills every field, calls the entry or the
// exit, then reads back PU and QteDisp. There is one record for the run, ST_Param: a call
// completes before the record is filled for the next one.

#include "platform/fixed4.h"
#include "platform/tablecursor.h"

#include <QDate>
#include <QString>

namespace stock {

struct Bloc_Stock {
    db::TableCursor Rs_Articles; // Table_TARTI, left by the caller on the article (the entry reads its lot flag)
    db::TableCursor Rs_Mvts;     // Table_TMVTS: movements are added through it
    db::TableCursor Rs_Lots;     // Table_TARTIS; not open when lots are not managed
    QString CodArt;
    double Qte = 0;     // an entry may be negative
    num::Fixed4 PU;     // in: unit price of an entry; out: the new average cost, or the exit cost
    QDate DateMvt;
    QString IMP1;       // first reference of the movement
    QString IMP2;       // second reference
    double QteDisp = 0; // out: the article's free quantity after the movement
    QString Nature;     // "" from this program
    QString Site;
    QString Allee;
    QString Poste;
    bool Inventaire = false; // the entry also stamps the inventory dates
};
inline Bloc_Stock ST_Param;

} // namespace stock
