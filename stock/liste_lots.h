#pragma once
// The lot lists of an exit (stock/tab_lots.h): the places an article can be taken from,
// and the entry that created each lot.

#include "platform/dynaset.h"
#include "stock/lectures_stock.h"
#include "stock/st_param.h"
#include "stock/tab_lots.h"

#include <optional>

namespace stock {

// Fills `lots` with the article's lines and returns their count: one line per place row
// of the article at the exit's site (p.Site; every site when empty) when sites or
// locations are kept and the article has place rows, else one line per lot of the
// article, else one line without lot holding its physical stock; the end mark after the
// last line. The place cursor receives the article's place rows when sites or locations
// are kept and the caller asks for it (not null). p.Rs_Articles stands on the article. Nothing after its message when a read
// fails or the lines would be more than 99: the exit must not go on.
std::optional<int> Init_Liste_Lots(const Contexte &c, Tab_Lots &lots, const QString &codArt, db::Dynaset *emplacements,
                                   Bloc_Stock &p);

// What the listing reads of the article row.
struct Article_Liste {
    bool gestLots = false; // TARTI_GESTLOTS
    QString allee;         // TARTI_Allee
    QString poste;         // TARTI_Poste
    db::Value libre;       // TARTI_QTEDISP
    db::Value reserve;     // TARTI_QTERES
};
// Init_Liste_Lots on the article's fields as the caller read them, rather than on the
// row p.Rs_Articles stands on.
std::optional<int> Init_Liste_Lots(const Contexte &c, Tab_Lots &lots, const QString &codArt, db::Dynaset *emplacements,
                                   Bloc_Stock &p, const Article_Liste &article);

// Init_Liste_Lots for p.CodArt (on the article's fields given, else on p.Rs_Articles)
// without reading the origins of its lots, which only the lot choice shows: every line
// has empty references and the zero date until Origines_Lots reads them.
// With `lectures`, the place rows and lots read there already are taken, the others noted.
std::optional<int> Liste_Sans_Origines(const Contexte &c, Tab_Lots &lots, Bloc_Stock &p, const Article_Liste *article,
                                       Lectures_Stock *lectures = nullptr);
// The origins (Origine_Lot) of the lines so listed, for an article managed by lots
// (`gestLots`, its TARTI_GESTLOTS) when the stock is; false after the listing's message
// when they could not be read. With `lectures`, those read there already are taken.
bool Origines_Lots(const Contexte &c, Tab_Lots &lots, Bloc_Stock &p, bool gestLots, Lectures_Stock *lectures = nullptr);

// The references and date of the first entry (an "E" movement of 0 or more) of the lot,
// through p.Rs_Mvts on its index NTX_LOT; empty references and the zero date when the
// lot is 0 or has no such entry. Errors go to the caller.
void Origine_Lot(const QString &codArt, qint16 lot, QString &imp1, QString &imp2, db::Value &date,
                 Bloc_Stock &p);

} // namespace stock
