#pragma once
// The multiple closing: each ticked order closed in full for what remains to produce, at
// today's date, each as one unit of work of its own, the units run in groups (one
// transaction holding many of them, each a save point: db::UnitGroup).

#include "orders/ecriture_cloture.h"
#include "stock/lectures_stock.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace orders {

// Why an order of the batch was not closed.
struct OF_Ecarte {
    QString numOF;
    QString raison;
};

struct Bilan_Cloture_Multiple {
    bool demandee = false; // something was ticked and the question answered OK
    QStringList closes;
    QList<OF_Ecarte> ecartes;
};

// Closes one order in full, found in TOFA: the remainder R = planned - produced enters
// stock whenever it is not 0 (at the cost of the exits under the number and its
// positions, the components' unissued quantities and the hours since the last closing,
// shared over R; at the average cost when that cost price is not used, or for R < 0);
// the order becomes "T" today, every component line consumed = issued = needed and
// unreserved through the line save, and its hours are closed. Nothing is shown: the
// reason of a failure is returned (nothing written then), empty once closed; warnings
// on components gone are added to `avis`.
QString Cloture_OF(const Bases_OF &bases, const QString &numOF, const QString &site, const QDate &aujourdhui,
                   QStringList &avis);

// Its first half: the order read and everything decided from it into `e`, nothing
// written; the reason when it is not to be closed, empty otherwise. Its second half is
// Ecrit_Cloture, whose unit refuses the closing when another station closed or changed
// the order in between. With `lectures`, the articles' costs read there already are taken
// (its caller vouches for them: stock::Lectures_Stock::Valide).
QString Prepare_Cloture_OF(const Bases_OF &bases, const QString &numOF, const QString &site, const QDate &aujourdhui,
                           QStringList &avis, Ecritures_Cloture &e, stock::Lectures_Stock *lectures = nullptr);

// The batch: nothing ticked gives "Aucun élément sélectionné ..."; otherwise "Clôturer les
// OFs sélectionnés ?" (OK, Cancel), then each order in the order given. The end message,
// "Les Ofs sélectionnés ont été clôturés ...", goes on with the orders closed and those
// left, with why; an order whose group could not be committed is left with that reason.
// A group that cannot begin, or whose commit another station's lock refused beyond the
// wait, stops the batch there: the orders not reached are left with that reason.
// `avancement`, when given, is told the rank of each order before it is closed (inside
// the group: it may repaint, but ask nothing), and the count once all are done, before
// the end message.
Bilan_Cloture_Multiple Cloture_Multiple(const Bases_OF &bases, const QStringList &coches, const QString &site,
                                        const QDate &aujourdhui, const std::function<void(int rang)> &avancement = {});

} // namespace orders
