#pragma once
// The issue preparation of an order: a quantity to issue proposed for every component
// line, corrected by the user, then every line saved with its new issued and consumed
// quantities, which books the exits and the reservations, and the order marked prepared.

#include "orders/enregistre_matiere.h"

#include <QList>

namespace orders {

// What the column "A déstocker" offers on a line.
struct Proposition_Destockage {
    double aDestocker = 0;    // needed - issued (negative for a line issued beyond its need)
    bool verrouillee = false; // an article issued by hand or gone: 0, and not to be changed
};

// The proposals for the lines, in order, from the articles of the stock data base. An
// article gone is reported ("Le composant … n'existe plus !") and counts as issued by hand.
// Throws db::Error.
QList<Proposition_Destockage> Propose_Destockage(const db::Database &stock, const QList<Ligne_Matiere> &lignes);

enum class Issue_Destockage {
    Annulee,    // not confirmed: nothing written, the issue mode goes on
    Faite,      // every line booked as asked; the order is marked prepared
    Incomplete, // lines saved, but some not issued or cut: listed, the order not marked
    Echec,      // "(Déstocker): …": nothing written
};

struct Destockage {
    Issue_Destockage issue = Issue_Destockage::Annulee;
    QList<Ligne_Enregistree> lignes; // the save of the lines, once confirmed
};

// Books the preparation after "Confirmer la sortie des composants." (OK or Cancel): each
// line gets aDestocker (same order as the lines) added to its consumption and issued
// quantity, and, unless reservations are made by hand, max(needed - issued, 0) as its
// reserved quantity. The lines are then booked and written (Booke_Lignes_Matiere) and,
// only when every line was issued as asked, the order's TOFA_PREDSTK set: all of it in one
// unit of work. Messages are shown once the unit has ended.
Destockage Effectue_Destockage(const Bases_OF &bases, const Ordre_Affiche &ordre, const QList<Ligne_Matiere> &lignes,
                               const QList<double> &aDestocker);

} // namespace orders
