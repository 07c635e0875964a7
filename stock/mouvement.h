#pragma once
// The stock movements (TMVTS): one movement row, the store key of a place, and the search
// for an earlier entry with the same references.

#include "platform/database.h"
#include "platform/fixed4.h"
#include "platform/tablecursor.h"
#include "stock/contexte.h"

#include <QDate>
#include <optional>

namespace stock {

// One movement row. Entries by lot leave the site and store fields empty.
struct Mouvement {
    QString CodArt;
    QString CodMvt; // "E" entry, "S" exit (a return is an exit of a negative quantity)
    double Qte = 0;
    num::Fixed4 PU;
    QDate Date;
    QString IMP1;
    QString IMP2;
    qint16 Lot = 0; // 0 for an article without lots
    QString Nature;
    // Site and store key (Code_Site_Mag) of each side; nothing: the field stays Null.
    std::optional<QString> Site1;
    std::optional<QString> Mag1;
    std::optional<QString> Site2;
    std::optional<QString> Mag2;
};

// Adds the row through the movements cursor, its quantity as its decimal value (Qte_Nette):
// a quantity computed as a difference carries no binary tail into the movements. Throws
// db::Error.
void Ecrit_Mouvement(db::TableCursor &mvts, const Mouvement &mvt);
// Takes back the row the cursor added last, for a call refused after writing it that has
// no save point to go back to. Throws db::Error, never one of a refusal by a rule
// (stock::Refus_Regle): a movement that stays must end the caller's unit.
void Reprend_Mouvement(db::TableCursor &mvts);

// Adds a movement without site and store. Inside a stock call a failure fails the call;
// alone it is its own transaction and shows "CREA_MVT, Err. n° ..." on failure.
void CREA_MVT(const Contexte &c, db::TableCursor &mvts, const QString &codArt, const QString &codMvt, double qte, num::Fixed4 pu,
              const QDate &date, const QString &imp1, const QString &imp2, qint16 lot, const QString &nature);

// The 6-character store key: the aisle, then the post, each cut or padded with blanks to 3.
QString Code_Site_Mag(const QString &allee, const QString &poste);
// The aisle (first 3 characters) and post (last 3) of a store key, blanks trimmed.
void Decode_Site_Mag(const QString &cle, QString &allee, QString &poste);

// The lot of the first entry of the article (positive "E" movement) with these
// references, when it has one and the references are not both blank. Throws db::Error.
std::optional<qint16> Lot_Entree_Anterieure(const db::Database &stock, const QString &codArt, const QString &imp1,
                                            const QString &imp2);

// The value of the order's exits (quantity x price of every "S" movement, returns
// negative), whether booked under the bare order number or under the number, "-" and a
// position. Throws db::Error.
double Valeur_Sorties_OF(const db::Database &stock, const QString &numOF);

} // namespace stock
