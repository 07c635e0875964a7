// Suppliers, their tariffs, the open purchase orders and a few purchase requests of the
// purchasing data base.
//
// A few purchased articles are on order, some with a confirmed date or split into
// deliveries, so that the shortage and simulation views have supplies to count on. A kit
// bought whole holds two components of a product on order, so that their shortage is
// asked for as kits. The
// bought components of a few open orders have a request of the planning under the order's
// job, as the planning's generation leaves them: the deletion of such an order warns of
// them.

#include "demo/demodata_modele.h"

#include <QMultiHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace demo::donnees {

namespace {

// Which supplier sells what: the first three letters of the article code after the family.
struct Offre {
    Fournisseur fournisseur;
    QStringList genres; // type segments of material or hardware codes, or "ST" for subcontracting
};

const QList<Offre> &offres()
{
    static const QList<Offre> liste = {
        {{"ACIRHO", "Aciers Rhodaniens", "Vénissieux", "04 72 50 11 20", "04 72 50 11 21", "30 jours fin de mois",
          "Virement"},
         {"ACI", "ACT", "TOL", "PLA"}},
        {{"METALP", "Métaux des Alpes", "Sassenage", "04 76 27 40 00", "04 76 27 40 01", "45 jours fin de mois",
          "LCR"},
         {"ACI", "INO", "ALU", "LAI", "PLA"}},
        {{"VISDAU", "Visserie Dauphinoise", "Voiron", "04 76 05 62 30", "04 76 05 62 31", "30 jours net",
          "Chèque"},
         {"VIS", "ECR", "RON", "GOU"}},
        {{"ROULSA", "Roulements Service Alpes", "Chambéry", "04 79 33 18 90", "04 79 33 18 91",
          "30 jours fin de mois", "Virement"},
         {"ROU", "JOI"}},
        {{"ELECSA", "Électromécanique Savoyarde", "Annecy", "04 50 45 07 70", "04 50 45 07 71",
          "60 jours date de facture", "Virement"},
         {"MOT"}},
        {{"HYDCOM", "Hydro Composants", "Valence", "04 75 41 22 60", "04 75 41 22 61", "30 jours fin de mois",
          "LCR"},
         {"RAC", "FLX", "JOI"}},
        {{"TTGRESI", "Traitements Thermiques du Grésivaudan", "Crolles", "04 76 08 90 10", "04 76 08 90 11",
          "30 jours fin de mois", "Virement"},
         {"ST"}},
        {{"CHROMIS", "Chromage Industriel Isérois", "Pont-de-Claix", "04 76 98 30 40", "04 76 98 30 41",
          "45 jours fin de mois", "Virement"},
         {"ST"}},
    };
    return liste;
}

QString genreAchat(const Article &a)
{
    return a.genre == Genre::SousTraite ? QStringLiteral("ST") : a.code.mid(2, 3);
}

// Open purchase orders: about one purchased article in five, grouped by its usual
// supplier, at most four lines per order, numbered "STOCK-" and the year's counter.
void creerCommandes(Modele &m, Tirage &t)
{
    QMap<QString, const Tarif *> tarifUsuel;
    for (const Tarif &tarif : m.tarifs)
        if (m.article(tarif.article).fournisseur == tarif.fournisseur)
            tarifUsuel.insert(tarif.article, &tarif);
    const QDate reference = dateBascule();
    for (const Fournisseur &f : m.fournisseurs) {
        CommandeAchat *commande = nullptr;
        for (const Article &a : m.articles) {
            if (a.fournisseur != f.code || a.type != u"A" || !t.chance(20))
                continue;
            if (!commande || commande->lignes.size() == 4) {
                CommandeAchat nouvelle;
                nouvelle.date = reference.addDays(-t.entre(5, 25)); // all of one year: numbers run per year
                const int numero = ++m.numerosCommande[nouvelle.date.year()];
                nouvelle.numero = QStringLiteral("STOCK-%1").arg(numero, 4, 10, QChar(u'0'));
                nouvelle.fournisseur = f.code;
                nouvelle.livraisonSouhaitee = nouvelle.date.addDays(a.delai);
                m.commandes.append(nouvelle);
                commande = &m.commandes.last();
            }
            const Tarif *tarif = tarifUsuel.value(a.code);
            LigneAchat ligne;
            ligne.article = a.code;
            ligne.refFourn = tarif->reference;
            ligne.libelle = a.libelle;
            ligne.qte = t.entre(1, 5);
            ligne.qteLivr = t.chance(15) ? 1 : 0;
            ligne.prix = tarif->pu1;
            if (t.chance(40))
                ligne.confirmee = commande->livraisonSouhaitee.addDays(t.entre(-2, 7));
            if (ligne.qteLivr == 0 && ligne.qte >= 2 && t.chance(25)) { // two deliveries, a fortnight apart
                const double premiere = std::floor(ligne.qte / 2);
                ligne.echeances = {{commande->livraisonSouhaitee, premiere},
                                   {commande->livraisonSouhaitee.addDays(14), ligne.qte - premiere}};
            }
            commande->lignes.append(ligne);
        }
    }
}

// Open orders whose bought components have a request: the first ones with any.
constexpr int OrdresAvecDemandes = 3;

void ecrireDemandes(Ecrivain &achat, const Modele &m)
{
    QMultiHash<QString, const LigneMatiere *> lignesParOrdre;
    for (const LigneMatiere &l : m.lignesMatiere)
        lignesParOrdre.insert(l.numOF, &l);
    int ordres = 0;
    for (const Ordre &o : m.ordres) {
        if (!o.etat.isEmpty() || o.imput.isEmpty())
            continue;
        QList<const LigneMatiere *> lignes = lignesParOrdre.values(o.numOF);
        std::sort(lignes.begin(), lignes.end(), [](auto a, auto b) { return a->article < b->article; });
        bool demande = false;
        for (const LigneMatiere *l : std::as_const(lignes)) {
            const Article &a = m.articles.at(m.indexArticles.value(l->article));
            if (a.type != u"A")
                continue;
            achat.ligne(QStringLiteral("TDEM"),
                        {"TDEM_Codart", "TDEM_Qte", "TDEM_DatLivrSouh", "TDEM_CodFour", "TDEM_Imput", "TDEM_Emploi",
                         "TDEM_Ori", "TDEM_DatDem"},
                        {a.code, std::max(l->qte - l->qteOut, 1.0), o.dispoMat, a.fournisseur, o.imput, o.imput,
                         QStringLiteral("P"), o.date});
            demande = true;
        }
        if (demande && ++ordres == OrdresAvecDemandes)
            return;
    }
}

} // namespace

void construireAchats(Modele &m, Tirage &t)
{
    for (const Offre &o : offres())
        m.fournisseurs.append(o.fournisseur);
    for (Article &a : m.articles) {
        if (a.type != u"A" && a.genre != Genre::SousTraite)
            continue;
        if (a.genre == Genre::SousTraite)
            a.pmp = t.reel(12, 90);
        QList<const Fournisseur *> vendeurs;
        for (const Offre &o : offres())
            if (o.genres.contains(genreAchat(a)))
                vendeurs.append(&o.fournisseur);
        int rang = 0;
        for (const Fournisseur *f : vendeurs) {
            if (rang > 0 && !t.chance(50))
                continue;
            Tarif tarif;
            tarif.article = a.code;
            tarif.fournisseur = f->code;
            tarif.reference = QStringLiteral("%1-%2").arg(f->code.left(3)).arg(t.entre(10000, 99999));
            // Prices and bands are per purchase unit, as the purchase requests count.
            const double prixAchat = a.pmp * a.coefAchat;
            tarif.pu1 = t.reel(prixAchat * 0.95, prixAchat * 1.15, 4);
            tarif.max1 = 10;
            tarif.pu2 = tarif.pu1 * 0.94;
            tarif.max2 = 50;
            tarif.pu3 = tarif.pu1 * 0.88;
            tarif.delai = t.entre(3, 30);
            if (rang++ == 0) {
                a.fournisseur = f->code;
                a.delai = tarif.delai;
            }
            m.tarifs.append(tarif);
        }
    }
    creerCommandes(m, t);
}

void ajouterKitAchete(Modele &m)
{
    // The products of open job lines that no order makes: their bill may grow without
    // parting from the component lines of the orders written.
    QSet<QString> avecOrdre;
    for (const Ordre &o : m.ordres)
        avecOrdre.insert(o.article);
    QStringList produits;
    for (const Affaire &a : m.affaires)
        for (const LigneAffaire &l : a.lignes)
            if (!l.lance && !l.attente && m.article(l.article).genre == Genre::ProduitFini
                && !avecOrdre.contains(l.article) && !produits.contains(l.article))
                produits.append(l.article);
    std::sort(produits.begin(), produits.end());
    const QString type = QStringLiteral("KIT");
    for (int i = 0; i < m.echelle && i < produits.size(); ++i) {
        const auto codeKit = [&](int rang) {
            return QStringLiteral("QU%1%2").arg(type).arg(3 * i + rang, 4, 10, QChar(u'0'));
        };
        const QString kit = codeKit(1), vis = codeKit(2), rondelle = codeKit(3);
        const QList<std::pair<QString, QString>> articles = {
            {kit, QStringLiteral("Kit de fixation palier")},
            {vis, QStringLiteral("Vis CHC M10 du kit palier")},
            {rondelle, QStringLiteral("Rondelle M10 du kit palier")}};
        for (const auto &[code, libelle] : articles) {
            Article a;
            a.genre = Genre::Composant;
            a.code = code;
            a.libelle = libelle;
            a.type = QStringLiteral("A");
            a.sousType = type; // the kit and its components alike
            a.unite = a.uniteAchat = QStringLiteral("U");
            a.pmp = code == kit ? 9.6 : 0.4;
            a.pvu1 = a.pmp * 1.6;
            a.pvu2 = a.pmp * 1.4;
            if (m.sites == Sites::Plusieurs)
                a.site = QStringLiteral("USINE");
            a.fournisseur = QStringLiteral("VISDAU");
            a.delai = 12;
            a.allee = QStringLiteral("A1");
            a.poste = QStringLiteral("01");
            m.indexArticles.insert(a.code, int(m.articles.size()));
            m.articles.append(a);
        }
        // Bought whole: two screws and three washers a kit; the product takes four and three.
        m.liens.append({kit, vis, QString(), 2});
        m.liens.append({kit, rondelle, QString(), 3});
        m.liens.append({produits.at(i), vis, QStringLiteral("ASS"), 4});
        m.liens.append({produits.at(i), rondelle, QStringLiteral("ASS"), 3});
        Tarif tarif;
        tarif.article = kit;
        tarif.fournisseur = QStringLiteral("VISDAU");
        tarif.reference = QStringLiteral("VIS-KP%1").arg(i + 1);
        tarif.pu1 = 9.6;
        tarif.max1 = 10;
        tarif.pu2 = 8.9;
        tarif.max2 = 50;
        tarif.pu3 = 8.2;
        tarif.delai = 12;
        m.tarifs.append(tarif);
    }
}

void ecrireAchats(Ecrivain &achat, const Modele &m)
{
    QMap<QString, Fournisseur> conditions;
    for (const Fournisseur &f : m.fournisseurs)
        conditions.insert(f.code, f);
    achat.parametres(QStringLiteral("TPAR"), {"TPAR_IMPUTFOU"}, {QStringLiteral("601000")});
    for (const Fournisseur &f : m.fournisseurs)
        achat.ligne(QStringLiteral("TFOU"),
                    {"TFOU_CodFourn", "TFOU_RSFourn", "TFOU_CmdeVille", "TFOU_CorrTel1", "TFOU_CorrFAX1",
                     "TFOU_CONDREGL", "TFOU_MODREGL"},
                    {f.code, f.raisonSociale, f.ville, f.tel, f.fax, f.condRegl, f.modRegl});
    for (const Tarif &t : m.tarifs)
        achat.ligne(QStringLiteral("TTRF"),
                    {"TTRF_CODART", "TTRF_CODFOURN", "TTRF_Reffourn", "TTRF_PUNIT", "TTRF_DELAI",
                     "TTRF_maxtranche1", "TTRF_PUnit2", "TTRF_maxtranche2", "TTRF_PUnit3"},
                    {t.article, t.fournisseur, t.reference, t.pu1, t.delai, t.max1, t.pu2, t.max2, t.pu3});
    const QList<QPair<QString, QString>> comptes = {
        {"MP", "601100"}, {"QU", "602200"}, {"ST", "604000"}};
    for (const auto &[prefixe, compte] : comptes)
        achat.ligne(QStringLiteral("TARTI_IMPUT"), {"TARTI_IMPUT_CODART", "TARTI_IMPUT_COMPTE"}, {prefixe, compte});
    for (const CommandeAchat &c : m.commandes) {
        achat.ligne(QStringLiteral("TCMD"),
                    {"TCMD_NumCmde", "TCMD_DatCmde", "TCMD_TYPCMDE", "TCMD_NUMAFF", "TCMD_CodFourn",
                     "TCMD_DatLivrSouh", "TCMD_CODCLI", "TCMD_CONDPAIE", "TCMD_MODREGL", "TCMD_Site"},
                    {c.numero, c.date, "A", "STOCK", c.fournisseur, c.livraisonSouhaitee, "STOCK",
                     conditions.value(c.fournisseur).condRegl, conditions.value(c.fournisseur).modRegl, QString()});
        for (const LigneAchat &l : c.lignes) {
            achat.ligne(QStringLiteral("TCMD_DETAIL"),
                        {"TCMD_DETAIL_NumCmde", "TCMD_DETAIL_CodArt", "TCMD_DETAIL_RefFourn", "TCMD_DETAIL_LibArt",
                         "TCMD_DETAIL_Qte", "TCMD_DETAIL_QteLivr", "TCMD_DETAIL_PRIXUNIT", "TCMD_DETAIL_DATCRE",
                         "TCMD_DETAIL_DatConfirm", "TCMD_DETAIL_Solde"},
                        {c.numero, l.article, l.refFourn, l.libelle, l.qte, l.qteLivr, l.prix, c.date, l.confirmee,
                         false});
            for (const auto &[date, qte] : l.echeances)
                achat.ligne(QStringLiteral("TCMD_DETAIL_ECH"),
                            {"TCMD_DETAIL_ECH_NUMCMDE", "TCMD_DETAIL_ECH_REFFOURN", "TCMD_DETAIL_ECH_CODART",
                             "TCMD_DETAIL_ECH_DATECH", "TCMD_DETAIL_ECH_QTECMDE", "TCMD_DETAIL_ECH_QTELIVR"},
                            {c.numero, l.refFourn, l.article, date, qte, 0.0});
        }
    }
    ecrireDemandes(achat, m);
    // Counters of the years around the demo's, so that the launch can number the orders of
    // subcontracted operations whatever the year it is run in.
    for (int annee = dateReference().year() - 1; annee <= dateReference().year() + 3; ++annee)
        achat.ligne(QStringLiteral("TSEQ"), {"TSEQ_Annee", "TSEQ_NumCourCmde"},
                    {QString::number(annee), m.numerosCommande.value(annee) + 1});
}

} // namespace demo::donnees
