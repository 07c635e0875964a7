// The stock rules and prices of the articles, their physical stock, and the writing of the
// stock rows: sites, lots, places and movements.

#include "demo/demodata_modele.h"

#include <cmath>

namespace demo::donnees {

namespace {

// The cost as the currency field keeps it, in ten-thousandths.
qint64 enDixMilliemes(double montant) { return std::llround(montant * 10000); }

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
            if (m.article(l.pere).genre == genre && l.varPere == u"00" && !l.debut.isValid() && !l.fin.isValid())
                matiere[l.pere] += l.qteUni * m.article(l.fils).pmp;
        for (Article &a : m.articles)
            if (a.genre == genre)
                a.pmp = std::round((a.pmp + matiere.value(a.code) + heures.value(a.code)) * 100) / 100;
    }
    for (Article &a : m.articles)
        a.pmp = double(enDixMilliemes(a.pmp)) / 10000;
}

// A sale price as an entry sets it: cost × (1 + margin) × (1 + overhead), halves up to the
// cent, worked on the four-decimal cost so that no binary artefact moves a half.
double prixVente(double pmp, int marge, int frais)
{
    const qint64 produit = enDixMilliemes(pmp) * (100 + marge) * (100 + frais); // hundred-millionths
    return double((produit + 500000) / 1000000) / 100;
}

// The rules of the stock product vary from article to article, so that each road of the
// entries and exits meets some: negative stock allowed, refused or not said, lots managed
// or not said, overhead and margin rates given or not.
void regles(Modele &m, Tirage &t)
{
    const std::optional<bool> negatif[] = {std::nullopt, true, false};
    int rang = 0;
    for (Article &a : m.articles) {
        a.stkneg = negatif[rang % 3];
        a.lotsNonDit = !a.lots && rang % 4 == 1;
        ++rang;
        a.pasdOF = a.pasdOF || (a.type == u"A" && t.chance(50)); // kits and subcontracted parts already are
        if (t.chance(60))
            a.coefFRG = t.entre(5, 15);
        if (t.chance(80))
            a.coefU1 = 5 * t.entre(4, 8);
        if (t.chance(60))
            a.coefU2 = 5 * t.entre(2, 5);
        // Without a margin rate the price is the catalogue's, in whole euros.
        const int frais = a.coefFRG.value_or(0);
        a.pvu1 = a.coefU1 ? prixVente(a.pmp, *a.coefU1, frais) : std::ceil(a.pmp * 1.6);
        a.pvu2 = a.coefU2 ? prixVente(a.pmp, *a.coefU2, frais) : std::ceil(a.pmp * 1.4);
        a.site = QStringLiteral("");
        if (m.sites == Sites::Plusieurs) // finished products wait for delivery at the depot
            a.site = a.genre == Genre::ProduitFini && t.chance(50) ? QStringLiteral("DEPOT") : QStringLiteral("USINE");
    }
}

} // namespace

void construireStock(Modele &m, Tirage &t)
{
    valoriser(m);
    regles(m, t);
    for (const LigneMatiere &l : m.lignesMatiere)
        m.article(l.article).reserve += l.qteRes;
    for (Article &a : m.articles) {
        a.reserve = std::round(a.reserve * 1000) / 1000;
        const int chanceStock = a.type == u"A" ? 95 : a.genre == Genre::PieceUsinee ? 40 : 25;
        double stock = t.chance(chanceStock) ? a.stkMin + a.qteEco * t.reel(0.2, 2, 1) : 0;
        // Most reservations are covered; a few are not, so that the shortage lists show something.
        if (stock < a.reserve && t.chance(85))
            stock = a.reserve + a.qteEco;
        if (a.unite == u"U")
            stock = std::ceil(stock);
        a.stock = std::round(stock * 1000) / 1000;
    }
}

void ecrireStock(Ecrivain &stock, const Modele &m)
{
    for (const Site &s : m.sitesStock)
        stock.ligne(QStringLiteral("TSITE"), {"TSITE_Code", "TSITE_LIBELLE", "TSITE_Inactif"},
                    {s.code, s.libelle, s.inactif});
    for (const Lot &l : m.lots)
        stock.ligne(QStringLiteral("TARTIS"), {"TARTIS_CODART", "TARTIS_LOT", "TARTIS_QTE"}, {l.article, l.numero, l.qte});
    for (const Emplacement &e : m.emplacements)
        stock.ligne(QStringLiteral("TARTI_LOC"),
                    {"TARTI_LOC_Codart", "TARTI_LOC_Site", "TARTI_LOC_Allee", "TARTI_LOC_Poste", "TARTI_LOC_lot",
                     "TARTI_LOC_QTE", "TARTI_LOC_DatDernInv"},
                    {e.article, e.site, e.allee, e.poste, e.lot, e.qte, dateInventaire()});
    const QStringList mouvement = {"TMVTS_CODART", "TMVTS_CODMVT", "TMVTS_PU", "TMVTS_DATE", "TMVTS_QTE",
                                   "TMVTS_IMP1", "TMVTS_IMP2", "TMVTS_LOT", "TMVTS_Nature", "TMVTS_site1",
                                   "TMVTS_MAG1", "TMVTS_Site2", "TMVTS_MAG2"};
    // The second site and store key: "" on the exits, as the exits write them; Null on the entries.
    for (const Mouvement &v : m.mouvements) {
        const db::Value second = v.code == u"S" ? db::Value(QStringLiteral("")) : db::Value();
        stock.ligne(QStringLiteral("TMVTS"), mouvement,
                    {v.article, v.code, v.pu, v.date, v.qte, v.imp1, v.imp2, v.lot, v.nature, v.site1, v.mag1,
                     second, second});
    }
}

} // namespace demo::donnees
