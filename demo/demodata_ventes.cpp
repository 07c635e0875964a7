// Finished products delivered ahead of the orders that make them: the delivery note took
// their physical stock below zero, where the article allows it. Their open job lines are
// then not all covered by stock and open orders, and the needs import leaves part of them
// to make, beside the lines that stock and orders cover.

#include "demo/demodata_modele.h"
#include "stock/mouvement.h"

#include <cmath>

namespace demo::donnees {

void ajouterLivraisonsAnticipees(Modele &m)
{
    // A draw of its own, so that the rows drawn before stay what they were.
    Tirage t(20270415u);
    QHash<QString, double> ouvert; // quantity of the open job lines, by article
    for (const Affaire &a : m.affaires)
        for (const LigneAffaire &l : a.lignes)
            if (!l.lance && !l.attente)
                ouvert[l.article] += l.qte;
    // Delivery notes are numbered on from the stock product's last one.
    int numero = 0;
    for (const Mouvement &v : m.mouvements)
        if (v.imp1.startsWith(u"BL") || v.imp1.startsWith(u"BS"))
            numero = qMax(numero, v.imp1.mid(2).toInt());
    for (Article &a : m.articles) {
        if (a.genre != Genre::ProduitFini || a.stkneg == false || !ouvert.contains(a.code) || !t.chance(60))
            continue;
        const double manque = std::ceil(ouvert.value(a.code) * t.reel(0.3, 0.9));
        const double livre = a.stock + manque;
        // Taken from its fullest lot, at that lot's first place when it has places.
        Lot *lot = nullptr;
        for (Lot &l : m.lots)
            if (l.article == a.code && (!lot || l.qte > lot->qte))
                lot = &l;
        if (a.lots && !lot)
            continue;
        const int numeroLot = a.lots ? lot->numero : 0;
        Emplacement *place = nullptr;
        for (Emplacement &e : m.emplacements)
            if (e.article == a.code && e.lot == numeroLot) {
                place = &e;
                break;
            }
        const auto enMoins = [livre](double &qte) { qte = std::round((qte - livre) * 1000) / 1000; };
        if (a.lots)
            enMoins(lot->qte);
        if (place)
            enMoins(place->qte);
        const QString site = place ? place->site : a.site, allee = place ? place->allee : a.allee,
                      poste = place ? place->poste : a.poste;
        m.mouvements.append({a.code, QStringLiteral("S"),
                             std::round(a.pmp * (1 + a.coefFRG.value_or(0) / 100.0) * 10000) / 10000,
                             dateBascule().addDays(-t.entre(1, 5)), livre,
                             QStringLiteral("BL") + QString::number(++numero).rightJustified(5, u'0'),
                             QStringLiteral("VENTE"), numeroLot, QString(), site, stock::Code_Site_Mag(allee, poste)});
        a.stock = -manque;
    }
}

} // namespace demo::donnees
