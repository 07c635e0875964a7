#pragma once
// The exit over lots and places, used by ST_OUTO when the stock has sites or locations or
// the article is managed by lots. An issue takes its quantity from lines, one lot at one
// place each, settled before the exit's transaction; a return gives the quantity back to
// the lots and places the same first reference was issued from, highest lots first, and
// what goes beyond the earlier issues into a new lot.

#include "platform/fixed4.h"
#include "stock/emplacement.h"
#include "stock/liste_lots.h"
#include "stock/prises_lots.h"
#include "stock/st_param.h"
#include "stock/tab_lots.h"

#include <optional>

namespace stock {

// What the checks of an issue's lines read inside the exit's transaction, before anything
// was written: the article's place rows (Emplacements_Article, in the order of addition)
// when they read them, and the lot whose row the lots cursor stands on, if any.
struct Lignes_Verifiees {
    std::optional<QList<Ligne_Emplacement>> places;
    std::optional<qint16> lotCourant;
};

// What the exit read on the article row, as it stands after the exit.
struct Article_Sortie {
    bool gestLots = false; // TARTI_GESTLOTS
    double physique = 0;   // free + reserved, the exit made
    QString site;          // the article's own place
    QString allee;
    QString poste;
    Lignes_Verifiees verifiees; // what the checks of the lines read
};

// The lines of an issue: Init_Liste_Lots, then one made-up line at the exit's site when
// it lists none, the whole quantity on the only line, or the lot choice (Choix_Lots) when
// there are several. Nothing when the issue must stop: the lines could not be listed (its
// message is shown) or their quantities add up to zero (a cancelled choice). Reads only.
// Several lines while a caller's unit of work holds the stock throw Echec_Stock: the
// user cannot be asked then. With `prises`, the lines are listed less what the earlier
// issues of its batch took of them. `annulee`, when given, tells a choice the user
// cancelled from lines that could not be listed.
std::optional<Tab_Lots> Lignes_Sortie(const Contexte &c, Bloc_Stock &p, const Prises_Lots *prises = nullptr,
                                      bool *annulee = nullptr);
// Lignes_Sortie into `liste` (a table just made, or none: one is made), left empty when
// the issue must stop: for a caller whose result holds the table, made where it stays.
// With `article`, listed on the article's fields as the caller read them (Init_Liste_Lots);
// with `lectures`, from the rows read there when read already (else noted there).
void Lignes_Sortie_Dans(std::optional<Tab_Lots> &liste, const Contexte &c, Bloc_Stock &p, const Prises_Lots *prises,
                        bool *annulee, const Article_Liste *article = nullptr, Lectures_Stock *lectures = nullptr);

// Inside the exit's transaction, before anything is written: every line the issue takes
// from still holds what it held when listed (Lot_Lu), its lot row and its place row,
// else throws Refus_Stock naming the line, numbered as a change by another station. A
// line listed without a lot row keeps the road of a lot that is not found. Returns what
// it read, for the exit's writes to go on from. `lotLu`: the lots cursor stands on that
// lot's row, read inside the exit's transaction and not written since, which is taken
// as read for the first line checked on a lot row.
Lignes_Verifiees Verifie_Lignes(const Contexte &c, const Tab_Lots &lignes, Bloc_Stock &p,
                                std::optional<qint16> lotLu = std::nullopt);

// Books the exit inside ST_OUTO's transaction: for an issue (p.Qte above 0) the lines
// given, for a return the earlier exits of p.IMP1. `prix` is the exit price of the issue
// lines, p.PU the exit cost of a return beyond the earlier issues. False, with nothing to
// keep, when a group of earlier exits sums below zero; a data base error throws
// Refus_Stock with the procedure's message, a conflict throws db::Error for a retry.
bool ST_OUT0_MvtLots(const Contexte &c, num::Fixed4 prix, const Tab_Lots &lignes, const Article_Sortie &article, Bloc_Stock &p);

} // namespace stock
