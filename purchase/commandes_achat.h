#pragma once
// The purchase orders of the purchasing data base: headers (TCMD), lines (TCMD_DETAIL),
// the lines' delivery schedules (TCMD_DETAIL_ECH) and the yearly order counters (TSEQ).
// This file is the tables' home: every reading and writing of them goes through it. The
// purchasing product maintains them; this program reads the open lines and adds the
// orders of subcontracted operations.
//
// The handle given may be the purchasing file on its own connection or attached to the
// planning one: the statements name the tables through it.

#include "platform/database.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace purchase {

// One instalment of a purchase line, quantities in purchase units.
struct Echeance_Achat {
    QDate date;
    double qteCmde = 0;
    double qteLivr = 0;
    double reste() const { return qteCmde - qteLivr; }
    bool operator==(const Echeance_Achat &) const = default;
};

// A purchase line marked as not closed (a line whose mark is empty is not counted on),
// with what its header says of it. Quantities in purchase
// units; the caller converts them with the article's coefficient.
struct Ligne_Achat_Ouverte {
    QString numCmde;
    QString refFourn;
    QString codArt;          // as the line stores it
    double qte = 0;          // ordered
    double qteLivr = 0;      // delivered so far
    QDate datConfirm;        // confirmed by the supplier; null when none
    bool enTete = false;     // the order's header exists
    QDate datCmde;           // the header's order date; null without header
    QDate datLivrSouh;       // the header's wished date; null when none or without header
    QList<Echeance_Achat> echeances; // in date order, delivered ones included; empty: none

    // Still to come, whatever its sign.
    double reste() const { return qte - qteLivr; }
    // The date the remainder is expected: the confirmed one, else the header's wished one;
    // null when neither is known.
    QDate datePrevue() const { return datConfirm.isValid() ? datConfirm : datLivrSouh; }
    // Whether the line can be counted on. A line whose header is missing is counted only
    // with a date of its own (confirmed, or its instalments); otherwise it is taken as not
    // coming, and the article's lead time applies to what it would have covered.
    bool attendue() const { return enTete || datConfirm.isValid() || !echeances.empty(); }

    bool operator==(const Ligne_Achat_Ouverte &) const = default;
};

// The open (not closed) lines of one article, letter case aside, with their instalments,
// by expected date (datePrevue, lines without one first), then order number and supplier
// reference. Throws db::Error, as every procedure below.
QList<Ligne_Achat_Ouverte> Lit_Lignes_Ouvertes(const db::Database &achat, const QString &codArt);

// The open lines of every article at once, in the same order per article, keyed by the
// article code in capitals: one reading for a whole run instead of one per article.
QHash<QString, QList<Ligne_Achat_Ouverte>> Lit_Lignes_Ouvertes(const db::Database &achat);

// --- The orders of subcontracted operations

// The order type of the orders this program writes.
inline const QString Type_Commande_ST = QStringLiteral("A");
// The article code of a subcontract line: no article is ever coded so, so that the
// readers of an article's lines never take it.
inline const QString Article_Commande_ST = QStringLiteral("*");

struct Commande_Achat {
    QString numCmde;
    QDate datCmde;
    QString typCmde = Type_Commande_ST;
    QString numAff;
    QString codFourn;
    QDate datLivrSouh; // null: stored empty
    QString codCli;
    QString condPaie;
    QString modRegl;
    QString site;
    bool operator==(const Commande_Achat &) const = default;
};

struct Ligne_Commande_Achat {
    QString codArt = Article_Commande_ST;
    QString refFourn;
    QString libArt;
    double qte = 1;
    double prixUnit = 0;
    QDate datCre;
    bool operator==(const Ligne_Commande_Achat &) const = default;
};

// Whether an order has that number, letter case aside.
bool Commande_Existe(const db::Database &achat, const QString &numCmde);

// Adds the header and its one line, both under the header's number, the line open with
// nothing delivered, in the caller's transaction (else in one of their own). An existing number throws db::Error
// DuplicateKey: an order is never written over.
void Ajoute_Commande(const db::Database &achat, const Commande_Achat &commande, const Ligne_Commande_Achat &ligne);

// The header of an order and its lines in their order of addition; nothing when the
// number is unknown.
std::optional<Commande_Achat> Lit_Commande(const db::Database &achat, const QString &numCmde);
QList<Ligne_Commande_Achat> Lit_Lignes_Commande(const db::Database &achat, const QString &numCmde);

// --- What remains to deliver of an article's lines: the plan grid's open-orders view

// A line of the article with more ordered than delivered, closed or not, in purchase
// units, with its order's date and the delivery expected (the confirmed date, else the
// order's wished one).
struct Reste_A_Livrer {
    QString numCmde;
    QDate datCmde;
    double reste = 0;
    QDate datLivr;
    bool operator==(const Reste_A_Livrer &) const = default;
};
// In the order the lines were stored.
QList<Reste_A_Livrer> Lit_Restes_A_Livrer(const db::Database &achat, const QString &codArt);

// --- Yearly counters

// The next order number of the year (TSEQ_NumCourCmde); nothing when the year has no row.
std::optional<qint64> Lit_Compteur(const db::Database &achat, int annee);
// Sets the next number of a year that has a row; false when it has none.
bool Ecrit_Compteur(const db::Database &achat, int annee, qint64 suivant);

// --- Open lines shown beside the shortages

// A purchase line still to be delivered, as the shortage window lists it.
struct Ligne_En_Cours {
    QString codArt;
    QString libArt;
    QString codFourn; // the order's supplier; empty without header
    QString numCmde;
    QDate datCmde;    // the order's date; null without header
    double qte = 0;
    double qteLivr = 0;
    QDate datLivrSouh; // the order's wished date; null when none
    bool operator==(const Ligne_En_Cours &) const = default;
};
// The lines not closed and not fully delivered of the articles (letter case aside), in
// the order of the articles given, then by order number.
QList<Ligne_En_Cours> Lignes_En_Cours(const db::Database &achat, const QStringList &articles);

} // namespace purchase

