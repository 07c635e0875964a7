#pragma once
// The stock exit: ST_OUTO takes the quantity of its record out of stock (an issue) or puts
// it back (a return, a negative quantity), with the exit cost, the new free quantity and
// the movements, and hands back the exit price and the free quantity.

#include "stock/lectures_stock.h"
#include "stock/prises_lots.h"
#include "stock/st_param.h"
#include "stock/tab_lots.h"

#include <optional>

namespace stock {

// Attempts allowed to an exit whose article another station changes or locks.
constexpr int Essais_Sortie = 5;

// True when the exit is booked. Its checks run first, in this order, each refusal with
// its message (an unknown article with none): a quantity or date no rule could book
// (Refus_Saisie); the warning of a physical stock below the
// quantity, which refuses nothing; lots managed without a lots cursor; an article by lots
// without any lot; several sites without the exit's site; a negative physical stock the
// article does not allow. Then, with sites, locations or lots, the lines of an issue are
// settled (the lot choice when there are several), and only then does one transaction
// write the article, the movements, the lots and the places: all of them or none. That
// transaction first finds every line chosen as it was listed; a line another station
// changed meanwhile refuses the exit with its message, nothing written. A conflict with
// another station runs that transaction again, up to Essais_Sortie times.
// A quantity of 0 books nothing and succeeds. p.PU gets the exit price and p.QteDisp the
// new free quantity.
bool ST_OUTO(const Contexte &c, Bloc_Stock &p);

// The lines of an issue settled before a caller's unit of work opens, since the lot
// choice waits for the user and no window may wait while the unit holds the stock.
struct Lignes_Choisies {
    bool requises = false;          // the issue is taken out by lines (sites, locations, lots)
    std::optional<Tab_Lots> lignes; // required and nothing: not listed, or the choice cancelled
    bool annulee = false;           // the user cancelled the lot choice (the stock could issue)
};
// Nothing for an unknown article. Throws db::Error. With `lectures`, taken there when read
// already, else noted there.
std::optional<Article_Etroit> Lit_Article_Etroit(const db::Database &stock, const QString &codArt,
                                                 Lectures_Stock *lectures = nullptr);

// For the exit filled in p: the lines of an issue that needs them (Lignes_Sortie, the lot
// choice asked when there are several), or nothing required for a return, an article
// without lines, or an exit that ST_OUTO would refuse anyway (it tells why then). Reads only.
// With `prises`, listed less what the earlier issues of its batch took (Lignes_Sortie).
Lignes_Choisies Choisit_Lignes_Sortie(const Contexte &c, Bloc_Stock &p, const Prises_Lots *prises = nullptr);
// Choisit_Lignes_Sortie into `r`, which holds no lines yet: the table is made where it is
// kept (one moved out of a result would still be cleared whole with the result). `lu`: the
// article as the caller has just read it by Lit_Article_Etroit (none: unknown), not read
// again here; null: read here.
// With `lectures`, the lines are listed from the rows read there (Lignes_Sortie_Dans).
void Choisit_Lignes_Sortie_Dans(Lignes_Choisies &r, const Contexte &c, Bloc_Stock &p, const Prises_Lots *prises,
                                const std::optional<Article_Etroit> *lu, Lectures_Stock *lectures = nullptr);

// Whether the exit filled in p would go without asking the lot choice, told without asking
// nor showing anything: a return, an exit its checks refuse, an article not taken out by
// lines, or a single line listed (or none). With `apresEntrees`, once entries of the
// article that open a line of their own (a lot, a place row: see Ligne_Entree) are booked
// at the exit's site before it: only when it lists no place row there now. In doubt it
// says the choice would be asked. Reads only; throws db::Error.
bool Sortie_Sans_Question(const Contexte &c, Bloc_Stock &p, bool apresEntrees = false);

// For the entry filled in p (article, quantity, site, aisle and post), the line that the
// exits listed after it find it in, so that a listing made before it can count it (see
// Prises_Lots::entre): the id of the place row it joins, 0 for an article listed without
// place rows; nothing when it opens a line of its own (a lot, a place row). Reads only;
// throws db::Error. With `lectures`, the article's place is taken there when read already.
std::optional<qint64> Ligne_Entree(const Contexte &c, Bloc_Stock &p, Lectures_Stock *lectures = nullptr);

// ST_OUTO with the lines settled beforehand by Choisit_Lignes_Sortie.
bool ST_OUTO_Lignes(const Contexte &c, const Tab_Lots &lignes, Bloc_Stock &p);

// The reservation of the line an exit books for (ST_res0's `quantite`), made on the
// article's row the exit writes, after it: the article is written once for both, with the
// values the two calls one after the other would leave. `faite` tells whether it was
// made: not when the exit failed, nor on an article whose reserved quantity is Null (the
// caller reserves apart then, by ST_res0).
struct Reservation_Jointe {
    double quantite = 0;
    bool faite = false;
};
// ST_OUTO, or ST_OUTO_Lignes with `lignes`, booking `reservation` with the exit.
bool ST_OUTO_Reserve(const Contexte &c, Bloc_Stock &p, const Tab_Lots *lignes, Reservation_Jointe &reservation);

} // namespace stock
