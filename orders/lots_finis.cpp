/*
 * Stores the finished lots of an order and works out what a closing may do with them.
 * Prepare_Lots_Cloture sets up the rows for a closing quantity q, the checks judge what was typed,
 * and Entrees_Lots turns the rows into stock entries. The sign of q decides the path throughout:
 * lots are filled when it is positive and taken back from when it is negative.
 */
#include "orders/lots_finis.h"

#include "platform/sqlspelling.h"
#include "shell/traduction.h"

#include <algorithm>
#include <cmath>

namespace orders {

namespace {

// Quantities typed with decimals add up with binary tails (1.1 + 2.2 is just above 3.3, 1 - 0.9
// just below 0.1): a value above its bound by no more than such a tail is not above it.
bool Au_Dessus(double valeur, double borne)
{
    // The tolerance grows with the values but never falls below 1e-9. So 1.1 + 2.2 against 3.3 is
    // not above, while 3.31 is.
    return valeur - borne > 1e-9 * std::max({1.0, std::abs(valeur), std::abs(borne)});
}

} // namespace

QList<Lot_Fini> Lots_Finis_OF(const db::Database &plan, const QString &numOF)
{
    QList<Lot_Fini> lots;
    db::Query q = plan.query(QStringLiteral("SELECT %1, TOFA_FINI_NUMLOT, TOFA_FINI_QTE FROM TOFA_FINI "
                                            "WHERE TOFA_FINI_NUMOF = ? ORDER BY %1")
                                 .arg(db::sql::rowId()),
                             {numOF});
    while (q.next()) {
        Lot_Fini l;
        l.id = q.value(0).toLong();
        l.numLot = q.value(1).toString();
        l.qte = q.value(2).toDouble();
        // A number made of spaces only counts as no number, here and in the closing functions.
        l.verrouille = !l.numLot.trimmed().isEmpty();
        lots.append(l);
    }
    return lots;
}

void Ecrit_Lot_Fini(const db::Database &plan, const QString &numOF, const Lot_Fini &lot)
{
    if (lot.id == 0) {
        plan.execute(QStringLiteral("INSERT INTO TOFA_FINI (TOFA_FINI_NUMOF, TOFA_FINI_NUMLOT, TOFA_FINI_QTE) "
                                    "VALUES (?, ?, ?)"),
                     {numOF, lot.numLot, lot.qte});
        return;
    }
    // The row is found by its id alone; numOF serves the insertion only.
    if (plan.execute(QStringLiteral("UPDATE TOFA_FINI SET TOFA_FINI_NUMLOT = ?, TOFA_FINI_QTE = ? WHERE %1 = ?")
                         .arg(db::sql::rowId()),
                     {lot.numLot, lot.qte, lot.id})
        == 0)
        throw db::Error(db::err::RecordChanged,
                        shell::TRAD("Le lot ") + lot.numLot + shell::TRAD(" a été supprimé par un autre poste."));
}

void Supprime_Lots_Finis(const db::Database &plan, const QString &numOF)
{
    plan.execute(QStringLiteral("DELETE FROM TOFA_FINI WHERE TOFA_FINI_NUMOF = ?"), {numOF});
}

Lots_Cloture Prepare_Lots_Cloture(QList<Lot_Fini> stockes, double q)
{
    Lots_Cloture r;
    for (Lot_Fini &l : stockes) {
        l.verrouille = q == 0 || !l.numLot.trimmed().isEmpty();
        l.aRessortir = 0;
    }
    r.lots = std::move(stockes);
    // Added after the loop, so this row stays unlocked with id 0 and is stored by an INSERT.
    if (q > 0)
        r.lots.append(Lot_Fini());
    r.colonneReprise = q < 0;
    return r;
}

bool Cumul_Lots_Depasse(const QList<Lot_Fini> &lots, double produit, double q)
{
    double s = 0;
    for (const Lot_Fini &l : lots)
        s += l.qte;
    // Locked lots count too, because produit covers the earlier closings. With 40 in old lots, 40
    // produced and q = 10, a new lot of 10 passes and one of 11 does not.
    return Au_Dessus(s, produit + q);
}

bool Reprise_Depasse_Lot(const Lot_Fini &lot)
{
    return Au_Dessus(lot.aRessortir, lot.qte);
}

bool Cumul_Reprises_Depasse(const QList<Lot_Fini> &lots, double q)
{
    double s = 0;
    for (const Lot_Fini &l : lots)
        s += l.aRessortir;
    return Au_Dessus(s, std::abs(q));
}

std::optional<QString> Controle_Lots_Cloture(const QList<Lot_Fini> &lots, double produit, double q)
{
    if (q >= 0) {
        // As in the grid, only a quantity typed for this closing is refused.
        const bool saisie = std::any_of(lots.cbegin(), lots.cend(), [](const Lot_Fini &l) { return !l.verrouille && l.qte != 0; });
        if (std::any_of(lots.cbegin(), lots.cend(), [](const Lot_Fini &l) { return !l.verrouille && l.qte < 0; }))
            return shell::TRAD(Msg_Qte_Lot);
        if (saisie && Cumul_Lots_Depasse(lots, produit, q))
            return shell::TRAD(Msg_Cumul_Lots);
        return std::nullopt;
    }
    // Negative take-backs are refused before the sum is tested, since they could hide an excess: 7
    // and -2 add up to 5 and would pass for q = -5.
    if (std::any_of(lots.cbegin(), lots.cend(), [](const Lot_Fini &l) { return l.aRessortir < 0; }))
        return shell::TRAD(Msg_Qte_Lot);
    for (const Lot_Fini &l : lots)
        if (Reprise_Depasse_Lot(l))
            return shell::TRAD("La quantité à ressortir du lot ") + l.numLot + shell::TRAD(" dépasse sa quantité.");
    if (Cumul_Reprises_Depasse(lots, q))
        return shell::TRAD(Msg_Cumul_Reprises);
    return std::nullopt;
}

QList<Entree_Lot> Entrees_Lots(QList<Lot_Fini> &lots, double q)
{
    QList<Entree_Lot> entrees;
    for (int i = 0; i < lots.size() && !lots.at(i).numLot.trimmed().isEmpty(); ++i) {
        Lot_Fini &l = lots[i];
        double x = 0;
        if (q >= 0) {
            x = l.verrouille ? 0 : l.qte;
        } else {
            // For q = -5, a lot of 20 with a take-back of 5 becomes 15 and gives an entry of -5.
            // The take-back is then cleared, so a second call does not lower the lot again.
            l.qte -= l.aRessortir;
            x = -l.aRessortir;
            l.aRessortir = 0;
        }
        if (x != 0)
            entrees.append({i, x});
    }
    return entrees;
}

} // namespace orders
