#pragma once
// The component lines of the manufacturing orders (TOFA_MAT of the planning data base):
// one line per order, component and position, with the quantity the order needs, what is
// still reserved for it, what was issued and what was consumed.

#include "platform/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace orders {

// Adds the quantities to the order's line of the component at the position, or adds the
// line with its four quantities at 0 before the addition. An empty position is held as
// Null or ""; the line looked up is then the first such one in index order (Null before
// ""). The issued and consumed quantities of a line found stay as they were. Throws
// db::Error.
void Ajoute_Ligne_Matiere(const db::Database &plan, const QString &numOF, const QString &codArt, const QString &poste,
                          double qte, double qteRes);
// Whether the order has a component line. Throws db::Error.
bool A_Lignes_Matiere(const db::Database &plan, const QString &numOF);
// Adds the order's line of the component at the position with the quantities given, the
// issued and consumed ones at 0, without looking for one to add to: for an order known to
// have no such line. An empty position is held as Null. Throws db::Error.
void Insere_Ligne_Matiere(const db::Database &plan, const QString &numOF, const QString &codArt, const QString &poste,
                          double qte, double qteRes);

// One component line as stored, or as a window holds it to be written. An empty position
// is "" whether the row holds Null or ""; Null quantities read as 0.
struct Ligne_Matiere {
    qint64 id = 0; // the row's id; 0 for a line not stored yet
    QString numOF;
    QString codArt;
    QString poste;
    double qte = 0;     // needed
    double qteRes = 0;  // still reserved
    double qteOut = 0;  // issued
    double qteCons = 0; // consumption noted
    // The quantities (needed, reserved, issued, consumed) as the line was read from the
    // data base: a save finding the stored row changed since then by another station
    // refuses to write over it. None for a line that was not read.
    std::optional<std::array<double, 4>> lu;
};

// The line of that id; nothing when no row holds it any more. Throws db::Error.
std::optional<Ligne_Matiere> Lit_Ligne_Matiere(const db::Database &plan, qint64 id);

// The order's line of the component at the position: for an empty position the line
// holding "", else one holding Null. Throws db::Error.
std::optional<Ligne_Matiere> Cherche_Ligne_Matiere(const db::Database &plan, const QString &numOF, const QString &codArt,
                                                   const QString &poste);

// The order's lines in the order they were written. Throws db::Error.
QList<Ligne_Matiere> Lignes_Matiere_OF(const db::Database &plan, const QString &numOF);

// Removes every line of the order. Throws db::Error.
void Supprime_Lignes_Matiere(const db::Database &plan, const QString &numOF);

// Writes the line over the row of its id, or adds it when it has none; an empty position
// is written "". Returns the row's id. Throws db::Error.
qint64 Ecrit_Ligne_Matiere(const db::Database &plan, const Ligne_Matiere &ligne);

// The lines of one order, for the materials grid; the order number is its one value.
inline const QString Requete_Lignes_OF = QStringLiteral("SELECT * FROM TOFA_MAT WHERE TOFA_MAT_NUMOF = ?");

// The grid's query narrowed to the order's lines whose field begins with the text, letter
// case aside, its order list kept; its values are {text length, text, order number}. The
// field is one of the grid's own columns, never a typed text.
QString Requete_Selection_Lignes(const QString &requete, const QString &champ);
// The grid's query with its condition kept and its lines sorted on the field; its values
// stay those of the query.
QString Requete_Classement_Lignes(const QString &requete, const QString &champ);

// What a re-sync from the stock's exits makes of a line's reserved quantity.
enum class Reserve_Resync {
    Zero,      // a totally closed order reserves nothing more
    Reste,     // what is still to issue: needed less issued (its decimal value), never below 0
    Inchangee, // reservations kept by hand
};

// The issued quantity that a re-sync gives the order's line of a component at a position.
struct Sortie_Ligne {
    QString codArt;
    QString poste; // empty: the line held with "", else the one held with Null
    double qteOut = 0;
};

// Sets the issued quantity of each line and its reserved quantity as asked; adds the line
// the order lacks, issued qteOut and its three other quantities 0: all of it or nothing,
// in the caller's transaction, else in its own. Throws db::Error.
void Resync_Lignes_Matiere(const db::Database &plan, const QString &numOF, const QList<Sortie_Ligne> &lignes,
                           Reserve_Resync reserve);

// Sets every line of the order to nothing issued, its reserved quantity as asked (Reste:
// the whole quantity needed, never below 0). Throws db::Error.
void Remise_A_Zero_Lignes_Matiere(const db::Database &plan, const QString &numOF, Reserve_Resync reserve);

// --- Material search on orders

// What the orders not totally closed (open or partly closed) still need of one article:
// the order's lines of the article summed. The remaining need counts each line's needed
// minus issued quantity, a line issued beyond its need counting 0. Lines of an order that
// no longer exists are left out.
struct Besoin_OF {
    QString codArt; // as the lines store it
    QString numOF;
    db::Value date;    // the order's date
    db::Value debPrev; // its planned start; Null when none
    QString imput;
    double qteTheo = 0; // needed
    double qteOut = 0;  // issued
    double reste = 0;
};
// Of the article (letter case aside), or of every article when the code is empty, by
// article, planned start (orders without one first) and order number. Throws db::Error.
QList<Besoin_OF> Besoins_OF_Ouverts(const db::Database &plan, const QString &codArt);

// --- The pick list

// A component line still reserved (a quantity other than 0), with the fields of its order
// the pick list copies, as stored.
struct Composant_Reserve {
    QString numOF;
    db::Value imput, debPrev, finPrev, codArtOF; // the order's
    QString codArt;                              // the component
    db::Value qteRes;
    db::Value poste;
};
// The lines of one order, in the order they were written. Throws db::Error.
QList<Composant_Reserve> Composants_Reserves_OF(const db::Database &plan, const QString &numOF);
// The lines of every order not closed in full (its closing state set, and not "T"),
// planned to start strictly before `avant` (invalid: any day), at the station (empty: any),
// by order then as written. Throws db::Error.
QList<Composant_Reserve> Composants_Reserves_Ouverts(const db::Database &plan, const QString &poste,
                                                     const QDate &avant);

} // namespace orders

