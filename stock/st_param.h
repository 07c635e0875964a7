#pragma once
// The stock call record (Bloc_Stock): a caller builds one on the stock's context, fills
// every field, calls the entry or the exit, then reads back PU and QteDisp. The records of
// one context move that context's cursors (Curseurs_Stock): one call at a time.

#include "platform/fixed4.h"
#include "platform/tablecursor.h"
#include "stock/contexte.h"

#include <QDate>
#include <QString>

namespace stock {

// The context's cursors, opened at the first call. Throws db::Error.
const Curseurs_Stock &Curseurs_Contexte(const Contexte &contexte);

struct Bloc_Stock {
    Bloc_Stock() = default; // no cursor open
    // On the context's cursors, opened by the first record. Throws db::Error.
    explicit Bloc_Stock(const Contexte &contexte);

    db::TableCursor Rs_Articles; // TARTI by key, left by the caller on the article (the entry reads its lot flag)
    db::TableCursor Rs_Mvts;     // TMVTS: movements are added through it
    db::TableCursor Rs_Lots;     // TARTIS by key; not open when lots are not managed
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
    // The caller left Rs_Articles on CodArt, read inside the transaction still open and
    // not written since: the call's first read of the article is spared. Used once.
    bool ArticleLu = false;
};

// Whether the call may take the article row the caller left current instead of reading it:
// p.ArticleLu set, the cursor on CodArt with no edit pending, its row read inside the write
// transaction still open (a row read outside one may have changed since). Clears
// p.ArticleLu, so that a try after a conflict reads again.
bool Article_Lu_Par_L_Appelant(Bloc_Stock &p);

// The record of one stock call, empty, on the context's cursors: every call fills one of
// its own rather than a record shared by all. Throws db::Error.
inline Bloc_Stock ST_Param(const Contexte &contexte)
{
    return Bloc_Stock(contexte);
}

} // namespace stock
