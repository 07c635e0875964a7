#pragma once
// The closing panel's procedures without widgets: the checks of its fields, the question
// on an order already closed in full, and the proposal (Init_Cloture) that turns the
// quantity typed into a closing type, a theoretical and a noted quantity per component
// and the lots grid of the closing.

#include "orders/ligne_matiere.h"
#include "orders/lots_finis.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace orders {

enum class Type_Cloture { Totale, Partielle };

// Opening the panel on an order of that state: an order closed in full ("T") is closed
// again only after "Cet OF est clôturé en totalité !" answered OK.
bool Ouverture_Cloture(const QString &etat);

// The closing date typed: empty gives today; a text that is no date shows "Date
// incorrecte..." and gives nothing.
std::optional<QDate> Date_Cloture(const QString &texte, const QDate &aujourdhui);

// The quantity typed ("," or "."; empty is 0): a text that is no number shows "Valeur
// saisie incorrecte." and gives nothing (the field goes back to "0").
std::optional<double> Qte_Cloture(const QString &texte);

// Why the closing refuses the quantity Q before writing anything, translated: one the stock
// cannot take (a billion or more in size), or with more decimals than the stock keeps
// (nbrDec), which its rounding would silently change; nothing when it passes.
std::optional<QString> Refus_Qte_Cloture(double q, short nbrDec);

// The message of a quantity typed in a grid of the order window (a needed or noted
// quantity, a lot, a take-back) that its cell refused: no number, beyond its range, or more
// decimals than the stock keeps (nbrDec), translated.
QString Refus_Saisie_Cloture(short nbrDec);

// The quantities typed in the closing and issue grids of the order window.
enum class Qte_Saisie_Cloture {
    Relevee,     // "Qté relevée"
    A_Destocker, // "A déstocker"
    Lot,         // a lot's "Qté"
    A_Ressortir, // "A ressortir", the take-back of a negative closing
};

// The message of such a quantity typed beyond its cell's range, naming it, with the
// decimals the stock keeps (nbrDec), translated.
QString Refus_Limites_Cloture(Qte_Saisie_Cloture quantite, short nbrDec);

// What the quantity field shows when it gets the focus: the remainder, never below 0.
double Reste_A_Produire(double n, double r);

// A component line as the proposal reads it.
struct Composant_Cloture {
    QString codArt; // an empty code ends the list
    double qte = 0;     // needed, C
    double qteOut = 0;  // issued, S
    bool manuel = false; // issued by hand, or gone from the article file
};

// The lines' components with their manual-issue mark from the article file; an article
// gone shows "Le composant … n'existe plus !" and counts as issued by hand. Throws
// db::Error.
QList<Composant_Cloture> Composants_Cloture(const db::Database &stock, const QList<Ligne_Matiere> &lignes);

struct Proposition_Ligne {
    double theorique = 0;     // column "Qté Théo."
    double releve = 0;        // column "Qté relevée", when proposed
    bool releveGarde = false; // planned quantity 0: the noted quantity is left as it was
    bool verrouillee = false; // issued by hand or gone: 0, not to be typed into
};

struct Proposition_Cloture {
    bool refusee = false; // Q + R < 0: "Quantité saisie incorrecte...", the field back to "0"
    QString message;      // shown (the refusal's, or the planned quantity 0 one)
    Type_Cloture type = Type_Cloture::Totale;
    QList<Proposition_Ligne> lignes; // one per component, up to the first empty code
    Lots_Cloture lots;               // the lots grid, rebuilt from the stored lots
};

// The proposal for a closing of q on an order of planned quantity n that produced r, its
// quantities rounded to nbrDec decimals. Refused (Q + R < 0): every line at 0, the type
// and the lots left as they are. A planned quantity of 0 with q not 0 cannot share out q:
// every line at 0 and the message says why.
Proposition_Cloture Init_Cloture(double n, double r, double q, const QList<Composant_Cloture> &composants,
                                 const QList<Lot_Fini> &lotsStockes, short nbrDec);

// The noted quantities again for the type picked (the type itself does not count).
QList<Proposition_Ligne> Repropose_Releves(double n, double r, double q, const QList<Composant_Cloture> &composants,
                                           short nbrDec);

} // namespace orders
