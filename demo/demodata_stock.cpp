// Physical stock and lots of the stock data base, and the cost of every article.

#include "demo/demodata_modele.h"

#include <cmath>

namespace demo::donnees {

namespace {

// Cost of the made articles, from the bottom of the bills up: components at their cost, plus
// each operation's hours (set-up spread over the economic quantity) at the section's rate.
void valoriser(Modele &m)
{
    QMap<QString, double> tauxSection;
    for (const Section &s : sections())
        tauxSection.insert(s.code, s.coutRevient);
    QMap<QString, double> heures;
    for (const Operation &o : m.operations) {
        const double eco = qMax(1.0, m.article(o.article).qteEco);
        heures[o.article] += (o.tmpPrep / eco + o.tmpPie) * tauxSection.value(o.section);
    }
    QMap<QString, double> matiere;
    for (Genre genre : {Genre::SousTraite, Genre::PieceUsinee, Genre::EnsembleBas, Genre::EnsembleHaut,
                        Genre::ProduitFini}) {
        for (const Lien &l : m.liens)
            if (m.article(l.pere).genre == genre)
                matiere[l.pere] += l.qteUni * m.article(l.fils).pmp;
        for (Article &a : m.articles)
            if (a.genre == genre)
                a.pmp = std::round((a.pmp + matiere.value(a.code) + heures.value(a.code)) * 100) / 100;
    }
}

} // namespace

void construireStock(Modele &m, Tirage &t)
{
    valoriser(m);
    for (const LigneMatiere &l : m.lignesMatiere)
        m.article(l.article).reserve += l.qteRes;
    for (Article &a : m.articles) {
        const int chanceStock = a.type == u"A" ? 95 : a.genre == Genre::PieceUsinee ? 40 : 25;
        double stock = t.chance(chanceStock) ? a.stkMin + a.qteEco * t.reel(0.2, 2, 1) : 0;
        // Most reservations are covered; a few are not, so that the shortage lists show something.
        if (stock < a.reserve && t.chance(85))
            stock = a.reserve + a.qteEco;
        if (a.unite == u"U")
            stock = std::ceil(stock);
        a.stock = std::round(stock * 100) / 100;
        if (!a.lots || a.stock == 0)
            continue;
        const bool unites = a.unite == u"U";
        const int nombre = unites ? qMin(t.entre(1, 3), int(a.stock)) : t.entre(1, 3);
        double reste = a.stock;
        for (int lot = 1; lot <= nombre; ++lot) {
            double qte = lot == nombre ? reste : std::round(reste * t.reel(0.2, 0.6) * 100) / 100;
            if (unites && lot != nombre) // at least one unit in each lot, and one for each lot after it
                qte = qBound(1.0, std::floor(qte), reste - (nombre - lot));
            reste -= qte;
            m.lots.append({a.code, lot, qte, dateBascule().addDays(-20 * (nombre - lot) - t.entre(5, 15))});
        }
    }
}

void ecrireStock(Ecrivain &stock, const Modele &m)
{
    const QStringList mouvement = {"TMVTS_CODART", "TMVTS_CODMVT", "TMVTS_PU", "TMVTS_DATE", "TMVTS_QTE",
                                   "TMVTS_IMP1", "TMVTS_IMP2", "TMVTS_LOT", "TMVTS_Nature", "TMVTS_site1",
                                   "TMVTS_MAG1", "TMVTS_Site2", "TMVTS_MAG2"};
    // Opening inventory: one entry per lot, or one per article without lots.
    for (const Lot &l : m.lots) {
        stock.ligne(QStringLiteral("TARTIS"), {"TARTIS_CODART", "TARTIS_LOT", "TARTIS_QTE"}, {l.article, l.numero, l.qte});
        stock.ligne(QStringLiteral("TMVTS"), mouvement,
                    {l.article, "E", m.articles.at(m.indexArticles.value(l.article)).pmp, l.entree, l.qte,
                     QString(), QStringLiteral("INVENTAIRE"), l.numero, QStringLiteral("INV"), QString(), QString(),
                     QString(), QString()});
    }
    for (const Article &a : m.articles)
        if (!a.lots && a.stock != 0)
            stock.ligne(QStringLiteral("TMVTS"), mouvement,
                        {a.code, "E", a.pmp, dateBascule().addDays(-4), a.stock, QString(),
                         QStringLiteral("INVENTAIRE"), 0, QStringLiteral("INV"), QString(), QString(), QString(),
                         QString()});
}

} // namespace demo::donnees
