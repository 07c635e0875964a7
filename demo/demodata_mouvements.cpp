// Lots, places and movements of the stock data base, built so that they agree: an article's
// movements (entries less exits) come to its physical stock, its lots hold that stock and so
// do its places when it has some, and each lot begins with the entry that opened it.
//
// The exits are the component issues of the orders (their issued quantities are what the
// exits add up to), some taken from two lots, a few partly given back, and exits made in the
// stock product; the entries are the opening inventory, receipts from suppliers and the
// closings of orders. A few lots are left empty or below zero by the exits, and one per
// scale was opened by a negative entry (stock found short) and so has no entry of origin.

#include "demo/demodata_modele.h"
#include "stock/mouvement.h"

#include <cmath>

namespace demo::donnees {

namespace {

double r3(double x) { return std::round(x * 1000) / 1000; }
double r4(double x) { return std::round(x * 10000) / 10000; }

struct Place {
    QString site, allee, poste;
};

// An exit of an article: an issue to an order line with what came back of it later, or a
// delivery.
struct Sortie {
    double qte = 0, retour = 0;
    QDate date;
    QString imp1, imp2;
    int lot = 0; // rank of the lot in the article's lots
};

// An entry that opens a lot or adds to an article without lots.
struct Origine {
    QString imp1, imp2, nature;
    QDate date;
};

struct Contexte {
    Modele &m;
    Tirage &t;
    QMap<QString, QList<const Ordre *>> closes; // closed orders per article
    int receptions = 0, livraisons = 0, articlesLots = 0, sansOrigine = 0;
};

QMap<QString, QList<Sortie>> sortiesDesOrdres(Modele &m, Tirage &t)
{
    QMap<QString, const Ordre *> ordres;
    for (const Ordre &o : m.ordres)
        ordres.insert(o.numOF, &o);
    QMap<QString, QList<Sortie>> sorties;
    for (const LigneMatiere &l : m.lignesMatiere) {
        if (l.qteOut <= 0)
            continue;
        const Ordre &o = *ordres.value(l.numOF);
        Sortie s;
        s.date = o.date;
        s.imp1 = l.poste.isEmpty() ? l.numOF : l.numOF + u'-' + l.poste;
        s.imp2 = o.imput;
        s.qte = l.qteOut;
        if (t.chance(15)) { // more was issued than the line needed, and the rest came back
            s.retour = m.article(l.article).unite == u"U" ? t.entre(1, 3) : r3(l.qteOut * t.reel(0.05, 0.3));
            s.qte = r3(s.qte + s.retour);
        }
        sorties[l.article].append(s);
    }
    return sorties;
}

// total shared into n parts; whole parts of at least one unit each when entier.
QList<double> decouper(double total, int n, bool entier, Tirage &t)
{
    QList<double> parts;
    double reste = total;
    for (int i = 1; i <= n; ++i) {
        double q = i == n ? reste : r3(reste * t.reel(0.2, 0.6));
        if (entier && i != n)
            q = qBound(1.0, std::floor(q), reste - (n - i));
        reste = r3(reste - q);
        parts.append(q);
    }
    return parts;
}

Origine inventaire()
{
    return {QStringLiteral("INV%1").arg(dateInventaire().year()), QStringLiteral("INVENTAIRE"), QStringLiteral("INV"),
            dateInventaire()};
}

// Where the rank-th entry of an article comes from: the closing of one of its orders (the
// entry of its finished lot, as the closing books it), a receipt from its supplier, or the
// opening inventory.
Origine origine(Contexte &c, const Article &a, int rang)
{
    const QList<const Ordre *> ordres = c.closes.value(a.code);
    if (rang < ordres.size())
        return {ordres.at(rang)->numOF, ordres.at(rang)->lotFini(), QString(), ordres.at(rang)->cloture};
    if (a.type != u"A")
        return inventaire();
    return {QStringLiteral("REC%1").arg(++c.receptions, 5, 10, QChar(u'0')),
            a.fournisseur.isEmpty() ? QStringLiteral("ACHAT") : a.fournisseur, QString(),
            dateReference().addDays(15 + 50 * rang + c.t.entre(0, 15))};
}

// The article's places: its usual one, and for some a second in aisle "N" (the shipping
// bay), with or without a post, at the other site when the family keeps several.
QList<Place> places(Contexte &c, const Article &a)
{
    const Place usuelle{a.site, a.allee, a.poste};
    if (!c.t.chance(35))
        return {};
    QString autreSite = a.site;
    if (c.m.sites == Sites::Plusieurs)
        autreSite = a.site == u"USINE" ? QStringLiteral("DEPOT") : QStringLiteral("USINE");
    const QString poste = c.t.chance(50) ? QStringLiteral("") : QString::number(c.t.entre(1, 9)).rightJustified(2, u'0');
    return {usuelle, {autreSite, QStringLiteral("N"), poste}};
}

// Spreads a quantity over the places: all at one, or split between the two.
void placer(Contexte &c, const Article &a, const QList<Place> &lieux, int lot, double qte)
{
    if (lieux.isEmpty() || qte == 0)
        return;
    const bool entier = a.unite == u"U";
    if (qte > 0 && (!entier || qte >= 2) && c.t.chance(40)) {
        const double part = entier ? double(c.t.entre(1, int(qte) - 1)) : r3(qte * c.t.reel(0.3, 0.7));
        c.m.emplacements.append({a.code, lieux.at(0).site, lieux.at(0).allee, lieux.at(0).poste, lot, part});
        c.m.emplacements.append({a.code, lieux.at(1).site, lieux.at(1).allee, lieux.at(1).poste, lot, r3(qte - part)});
        return;
    }
    const Place &p = lieux.at(c.t.chance(70) ? 0 : 1);
    c.m.emplacements.append({a.code, p.site, p.allee, p.poste, lot, qte});
}

// The place an exit or an entry without lot was booked at: one of the article's place rows
// of that lot, else its usual place.
Place lieuDe(Contexte &c, const Article &a, int lot)
{
    QList<Place> candidats;
    for (const Emplacement &e : c.m.emplacements)
        if (e.article == a.code && e.lot == lot)
            candidats.append({e.site, e.allee, e.poste});
    return candidats.isEmpty() ? Place{a.site, a.allee, a.poste} : c.t.choix(candidats);
}

// The exit rows of one exit: the issue, and the return at the price a few days on.
void sortir(Contexte &c, const Article &a, const Sortie &s, int lot)
{
    const Place lieu = lieuDe(c, a, lot);
    const double prix = r4(a.pmp * (1 + a.coefFRG.value_or(0) / 100.0));
    Mouvement v{a.code, QStringLiteral("S"), prix, s.date, s.qte, s.imp1, s.imp2, lot, QString(),
                lieu.site, stock::Code_Site_Mag(lieu.allee, lieu.poste)};
    c.m.mouvements.append(v);
    if (s.retour > 0) {
        v.date = s.date.addDays(c.t.entre(1, 5));
        v.qte = -s.retour;
        c.m.mouvements.append(v);
    }
}

// An exit made in the stock product itself: a delivery note for a finished product, an
// issue slip to the workshop for anything else.
Sortie livraison(Contexte &c, const Article &a, double qte, const QDate &date)
{
    const bool vente = a.genre == Genre::ProduitFini;
    Sortie s;
    s.qte = qte;
    s.date = date;
    s.imp1 = (vente ? QStringLiteral("BL") : QStringLiteral("BS"))
             + QString::number(++c.livraisons).rightJustified(5, u'0');
    s.imp2 = vente ? QStringLiteral("VENTE") : QStringLiteral("ATELIER");
    return s;
}

void stockParLots(Contexte &c, const Article &a, QList<Sortie> sorties)
{
    Tirage &t = c.t;
    const bool entier = a.unite == u"U";
    const int rangArticle = c.articlesLots++;
    const bool negatifPermis = a.stkneg != false;
    const double negatif = negatifPermis && t.chance(35) ? (entier ? t.entre(1, 3) : t.reel(0.5, 3)) : 0;
    const bool sansOrigine = negatifPermis && c.sansOrigine < c.m.echelle && rangArticle % 5 == 2;
    const double correction = sansOrigine ? (entier ? t.entre(1, 2) : t.reel(0.2, 2)) : 0;
    c.sansOrigine += sansOrigine;

    // The final quantity of each lot: the stock shared into lots, beside an emptied lot,
    // a lot taken below zero and the lot of the negative entry.
    const double positif = r3(a.stock + negatif + correction);
    int nombre = positif > 0 ? t.entre(2, 3) : 0;
    if (entier)
        nombre = qMin(nombre, int(positif));
    QList<double> quantites = decouper(positif, nombre, entier, t);
    if (rangArticle % 4 == 0)
        quantites.prepend(0);
    while (quantites.size() + (negatif > 0) < 2) // stock below one unit still spreads over two lots
        quantites.prepend(0);
    if (negatif > 0)
        quantites.append(-negatif);
    const int avecOrigine = int(quantites.size());

    // Each exit from one lot; a lot that its exits leave short is topped up by a delivery,
    // so that every lot with an origin was opened by a positive entry.
    for (Sortie &s : sorties)
        s.lot = t.entre(0, avecOrigine - 1);
    // Some issues were taken from two lots, one exit row each; the return goes to the first.
    QList<Sortie> secondes;
    for (Sortie &s : sorties) {
        if (avecOrigine < 2 || !t.chance(20))
            continue;
        Sortie autre = s;
        autre.retour = 0;
        autre.qte = qMin(entier ? std::floor(s.qte / 2) : r3(s.qte * t.reel(0.3, 0.7)), r3(s.qte - s.retour));
        autre.lot = (s.lot + t.entre(1, avecOrigine - 1)) % avecOrigine;
        if (autre.qte <= 0)
            continue;
        s.qte = r3(s.qte - autre.qte);
        secondes.append(autre);
    }
    sorties += secondes;
    const QList<Place> lieux = places(c, a);
    for (int rang = 0; rang < avecOrigine; ++rang) {
        double sorti = 0;
        QDate premiere;
        for (const Sortie &s : sorties)
            if (s.lot == rang) {
                sorti += s.qte - s.retour;
                if (!premiere.isValid() || s.date < premiere)
                    premiere = s.date;
            }
        Origine o = origine(c, a, rang);
        if (premiere.isValid() && premiere <= o.date)
            o.date = premiere.addDays(-t.entre(2, 6));
        double entre = r3(quantites.at(rang) + sorti);
        if (entre <= 0) {
            const double ouverture = entier ? t.entre(1, 5) : t.reel(1, 10);
            // Delivered within the history, before the changeover day when there is room.
            const QDate jour = qMax(o.date.addDays(1), qMin(o.date.addDays(t.entre(10, 30)), dateBascule().addDays(-1)));
            Sortie l = livraison(c, a, r3(ouverture - entre), jour);
            l.lot = rang;
            sorties.append(l);
            entre = ouverture;
        }
        const int numero = rang + 1;
        c.m.lots.append({a.code, numero, quantites.at(rang)});
        placer(c, a, lieux, numero, quantites.at(rang));
        c.m.mouvements.append({a.code, QStringLiteral("E"), r4(a.pmp * t.reel(0.9, 1.1, 3)), o.date, entre, o.imp1,
                               o.imp2, numero, o.nature, db::Value(), db::Value()});
    }
    for (const Sortie &s : sorties)
        sortir(c, a, s, s.lot + 1);
    if (sansOrigine) {
        const int numero = avecOrigine + 1;
        c.m.lots.append({a.code, numero, -correction});
        placer(c, a, lieux, numero, -correction);
        // A correction of stock found short, booked as a negative entry: it opens a lot of its own.
        c.m.mouvements.append({a.code, QStringLiteral("E"), a.pmp, dateBascule().addDays(-t.entre(5, 15)), -correction,
                               QStringLiteral("REGUL%1").arg(dateBascule().year()), QStringLiteral("CORRECTION"),
                               numero, QString(), db::Value(), db::Value()});
    }
}

void stockSansLots(Contexte &c, const Article &a, const QList<Sortie> &sorties)
{
    double sorti = 0;
    for (const Sortie &s : sorties)
        sorti += s.qte - s.retour;
    const double total = r3(a.stock + sorti);
    if (total <= 0)
        return;
    placer(c, a, places(c, a), 0, a.stock);
    // The opening inventory, and for some a later entry of part of it.
    const bool entier = a.unite == u"U";
    const bool deux = (!entier || total >= 2) && c.t.chance(40);
    const QList<double> parts = decouper(total, deux ? 2 : 1, entier, c.t);
    for (int rang = 0; rang < parts.size(); ++rang) {
        const Origine o = rang == 0 ? inventaire() : origine(c, a, 0);
        const Place lieu = lieuDe(c, a, 0);
        c.m.mouvements.append({a.code, QStringLiteral("E"), r4(a.pmp * c.t.reel(0.9, 1.1, 3)), o.date, parts.at(rang),
                               o.imp1, o.imp2, 0, o.nature, lieu.site, stock::Code_Site_Mag(lieu.allee, lieu.poste)});
    }
    for (const Sortie &s : sorties)
        sortir(c, a, s, 0);
}

} // namespace

void construireMouvements(Modele &m, Tirage &t)
{
    if (m.sites == Sites::Plusieurs)
        m.sitesStock = {{QStringLiteral("DEPOT"), QStringLiteral("Dépôt de Moirans"), false},
                        {QStringLiteral("RIVES"), QStringLiteral("Atelier de Rives (fermé)"), true},
                        {QStringLiteral("USINE"), QStringLiteral("Usine de Voiron"), false}};
    Contexte c{m, t, {}};
    for (const Ordre &o : m.ordres)
        if (o.etat == u"T")
            c.closes[o.article].append(&o);
    const QMap<QString, QList<Sortie>> sorties = sortiesDesOrdres(m, t);
    for (Article &a : m.articles) {
        // An article kept by lots holds at least one lot: a closing's entry numbers its lot
        // from the article's last one, and refuses an article without any.
        if (a.lots && a.stock == 0 && !sorties.contains(a.code))
            a.stock = a.unite == u"U" ? std::max(3.0, std::ceil(a.qteEco)) : std::max(1.0, r3(a.qteEco));
        if (a.lots)
            stockParLots(c, a, sorties.value(a.code));
        else
            stockSansLots(c, a, sorties.value(a.code));
    }
}

} // namespace demo::donnees
