#pragma once
// Reservations: a quantity of an article moved from its free quantity to its reserved
// quantity, or back; the physical stock does not change and no movement is written.

#include "platform/dbvalue.h"
#include "stock/contexte.h"

#include <QHash>
#include <QString>

#include <optional>
#include <utility>

namespace stock {

// The free and reserved quantities that a run of reservations last wrote to each article:
// for its next reservation of one of them, an estimate that the write checks, as it
// checks the article cursor's. Nothing is written, and the article is read, when the
// article no longer holds them (another station wrote it, or a unit of work was undone).
class Quantites_Reservees {
public:
    std::optional<std::pair<double, double>> de(const QString &codArt) const;
    void note(const QString &codArt, double libre, double reserve);

private:
    QHash<QString, std::pair<double, double>> m_quantites; // by code in capitals, as codes compare
};

// Reserves `quantite` of the article (negative: releases; a release never takes more
// than what is reserved). One stock call: the article is read and written in its own
// transaction, tried again once after a conflict. The quantity is first rounded to
// Par_NbrDec (halves away from zero). On success `quantite` becomes the quantity moved,
// which is what the caller records as reserved, and `libre` and `reserve` the new free
// and reserved quantities, both rounded to Par_NbrDec. False after the message when the
// article is unknown (the out arguments untouched) or the update failed (they hold the
// quantities before the call). Inside a caller's unit of work a failure throws
// Echec_Stock.
// The article is read and written by two narrow statements, not through an articles
// cursor: reservations are the most frequent stock call (every line of every
// order), and reading the article's whole row twice would cost three times the work.
// When the context's article cursor is on the article already (an exit of the line just
// wrote it), its quantities are written against instead of read: the write takes place
// only while the article still holds them, else the article is read as above.
// With `ecrites`, the quantities it last wrote to the article, when the cursor does not
// hold them, are written against in the same way, and those written are noted there.
bool ST_res0(const Contexte &c, const QString &codArt, db::Value &quantite, double &libre, double &reserve,
             Quantites_Reservees *ecrites = nullptr);

// What ST_res0 books for `quantite` on an article holding `libre` free and `reserve`
// reserved: the quantity moved and the new free and reserved quantities, all rounded.
struct Reservation_Calculee {
    double quantite = 0;
    double libre = 0;
    double reserve = 0;
};
Reservation_Calculee Calcule_Reservation(const Contexte &c, double quantite, double libre, double reserve);

} // namespace stock
