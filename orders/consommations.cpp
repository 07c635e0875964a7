/*
 * Brings component lines back in step with the stock's exits, one order after another. The list of
 * orders is read once; each order then gets its own transaction, in which its exits are read, its
 * lines reset and the exits laid over them. The first engine error ends the loop, and the result
 * keeps the count of orders finished before it.
 */
#include "orders/consommations.h"

#include "orders/affiche_of.h"
#include "orders/ligne_matiere.h"
#include "orders/ordre.h"

namespace orders {

namespace {

// One order's lines rewritten; nothing written when it has no exit and none is forced.
void Actualise_OF(const db::Database &plan, const db::Database &stock, const Etat_Ordre &ordre,
                  const Options_Consommations &options)
{
    // The exits are read inside the unit, so that the lines agree with one state of the stock.
    db::Transaction unite(plan);
    const QList<Sortie_Ligne> sorties = Sorties_Lignes_OF(stock, ordre.numOF);
    // Leaving here drops the transaction before anything is written; the caller still counts the
    // order as done.
    if (sorties.isEmpty() && !options.forcerZero)
        return;
    const Reserve_Resync reserve = Reserve_Apres_Sorties(ordre.etatCloture, options.reservManu);
    // The reset comes first because the next step reaches only lines with exits: a line whose
    // exits are gone would otherwise keep its old issued quantity.
    Remise_A_Zero_Lignes_Matiere(plan, ordre.numOF, reserve);
    Resync_Lignes_Matiere(plan, ordre.numOF, sorties, reserve);
    unite.commit();
}

} // namespace

Resultat_Consommations Actualise_Consommations(const db::Database &plan, const db::Database &stock,
                                               const Options_Consommations &options,
                                               const Avancement_Consommations &avancement)
{
    Resultat_Consommations r;
    QList<Etat_Ordre> ordres;
    try {
        ordres = OF_A_Actualiser(plan, options.tousOF);
    } catch (const db::Error &e) {
        r.issue = Issue_Consommations::Arretee;
        r.erreur = e.userMessage();
        return r;
    }
    if (ordres.isEmpty()) {
        r.issue = Issue_Consommations::AucunOF;
        return r;
    }
    for (const Etat_Ordre &ordre : ordres) {
        // With three orders the calls are (0, 3), (1, 3), (2, 3), then (3, 3) after the loop.
        if (avancement)
            avancement(r.ordres, ordres.size());
        try {
            Actualise_OF(plan, stock, ordre, options);
        } catch (const db::Error &e) {
            r.issue = Issue_Consommations::Arretee;
            r.ofArrete = ordre.numOF;
            r.erreur = e.userMessage();
            return r;
        }
        ++r.ordres;
    }
    if (avancement)
        avancement(r.ordres, ordres.size());
    return r;
}

} // namespace orders
