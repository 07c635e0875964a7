#pragma once
// The component lines of a new manufacturing order, exploded from the bill of materials of
// its article, with a reservation in stock for each line.

#include "orders/bases_of.h"
#include "platform/tablecursor.h"
#include "stock/article.h"
#include "stock/lien.h"
#include "stock/reservation.h"
#include "techdata/gamme.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <optional>

namespace orders {

// Deepest level of a bill of materials: a component passed through at level 32 would be
// read at level 33, which is refused.
inline constexpr int Niveau_Max_Nomenclature = 32;

// Explodes the bill of materials of the order on which the cursor on TOFA stands (its
// article, under its bill index, with the links valid on its planned start) into its
// lines of TOFA_MAT, and reserves each line's quantity unless the article is issued by
// hand. A component made without an order of its own (marked so, or made without a
// routing) is passed through: its components are taken in its place. Lines already held
// by the order add up with the new quantities.
//
// The whole bill is read and checked first: without links, with a loop, deeper than 32
// levels, or for an order without planned start, bill index or quantity, the message is
// shown and nothing is written. A component missing from the article table is reported
// and its line written without reservation. The lines and their reservations are then
// written as one unit of work on the planning data base (the stock file attached to it):
// a refused reservation leaves its line unreserved and is reported afterwards; an engine
// failure writes nothing at all. The cursor does not move; nothing reaches the caller.
void P_matiere_OF(const Bases_OF &bases, const db::TableCursor &ordre);

// What explosions read of the bills, of the articles' rules and of their routings (and
// the subcontract orders of a launch, of the routings), kept from one order to the next within one write transaction of the planning
// connection (the stock file attached to it): no other station can change them before it
// ends, and no explosion writes them. Kept on into the next transaction while nobody else
// has committed to the planning or the stock file since; emptied otherwise.
class Lectures_Nomenclature {
public:
    // The links of the parent under the index, in key order.
    QList<stock::Lien> liens(const db::Database &stock, const QString &pere, const QString &varPere);
    std::optional<stock::Regles_Article> regles(const db::Database &stock, const QString &code);
    bool aUneGamme(const db::Database &plan, const QString &code);
    // The subcontracted operations of the article's routing under the index.
    const techdata::Gamme &sousTraitees(const db::Database &plan, const QString &code, const QString &indice);
    // Keeps what was read in the transaction open on the planning connection, if any.
    void suit(const db::Database &plan, const db::Database &stock);

private:
    quint64 m_transaction = 0; // none: kept for one explosion only
    // The commits of other stations to the planning and the stock files when it was read.
    std::pair<qint64, qint64> m_versions{-1, -1};
    QHash<QString, QList<stock::Lien>> m_liens;                   // by parent in capitals and index
    QHash<QString, std::optional<stock::Regles_Article>> m_regles; // by code in capitals
    QHash<QString, bool> m_gammes;                                 // by code in capitals
    QHash<QString, techdata::Gamme> m_operations;                  // by code and index, as given
};

// What the explosion reads of an order.
struct Ordre_Matiere {
    QString numOF, codArt, varnom;
    db::Value qte;
    QDate debPrev;
};
// What the explosion did inside a caller's unit of work.
struct Matiere_Ecrite {
    QString arret;    // not empty: the bill could not be exploded, and nothing was written
    bool bip = false; // the stop is told with a beep (a loop in the bill)
    QStringList avis; // what is to be told once the unit has ended, in order
};
// The same explosion and reservations, written in the transaction the caller holds open
// on the planning data base (the stock data base attached to it, its context opened),
// telling nothing: the messages are
// returned, a stop with its own. The notices of the stock calls wait for the caller
// (stock::Avis_Unite). An engine failure throws db::Error, so that the caller's whole
// unit rolls back. The reads given are those of the explosions before it in the same
// transaction (none: it reads its own); the quantities given, those that the reservations
// before it wrote (stock::ST_res0).
Matiere_Ecrite Matiere_OF_Unite(const db::Database &plan, const db::Database &stock, const stock::Contexte &contexte,
                                const Ordre_Matiere &ordre, Lectures_Nomenclature *lectures = nullptr,
                                stock::Quantites_Reservees *reservees = nullptr);

} // namespace orders
