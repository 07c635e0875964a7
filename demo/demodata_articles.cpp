// Articles with their families and code layouts, bills of materials and routings.
//
// Bills of materials go down four kinds of made articles to what is bought:
//   finished product -> upper assembly -> lower assembly -> machined or subcontracted part -> material
// and every product holds at least one lower assembly, every other one an upper assembly,
// so that a product's bill is three or four links deep. Some assemblies are kits, made on
// their parent's line without an order of their own: an order's lines go through them.

#include "demo/demodata_modele.h"

#include <algorithm>
#include <cmath>

namespace demo::donnees {

namespace {

// The number alone keeps codes apart within a family: a type segment is extra information, since
// numbering does not restart for each type.
struct Famille {
    const char *code, *libelle; // every article code of the family begins with its code
    int chiffres;           // width of the number segment
    const char *typeTitre;  // title of a three-letter type segment, none when null
};

// The order of the rows matters, because creerArticles and ajouterBoucle pick a family by its
// index: 0 products, 1 assemblies, 2 machined parts, 3 subcontracted parts, 4 materials, 5
// components. A new family goes at the end, or those indexes must follow.
const Famille familles[] = {
    {"PF", "Produits finis", 5, nullptr},
    {"SE", "Sous-ensembles", 5, nullptr},
    {"PU", "Pièces usinées", 5, nullptr},
    {"ST", "Pièces sous-traitées", 4, nullptr},
    {"MP", "Matières premières", 4, "Matière"},
    {"QU", "Quincaillerie et composants", 4, "Type"},
};

// Base counts at scale 1.
constexpr int nbProduits = 30, nbEnsHauts = 25, nbEnsBas = 45, nbPieces = 130, nbSousTraites = 12,
              nbMatieres = 60, nbComposants = 60;

struct Produit {
    const char *libelle, *description;
};
// Products cycle through these rows, so the ninth reuses the first text. The model number in the
// label, 100 plus the rank, is what tells them apart.
const Produit produits[] = {
    {"Vérin double effet", "Vérin hydraulique double effet, tige chromée, testé à 250 bar."},
    {"Pompe à engrenages", "Pompe hydraulique à engrenages extérieurs, corps aluminium."},
    {"Réducteur à arbres parallèles", "Réducteur deux trains, carter mécano-soudé, livré avec huile."},
    {"Convoyeur à rouleaux", "Convoyeur motorisé, rouleaux Ø60, longueur utile selon plan client."},
    {"Treuil électrique", "Treuil de levage, frein à manque de courant, câble galvanisé."},
    {"Table élévatrice", "Table à ciseaux, plateau tôle larmée, commande par boîtier."},
    {"Presse d'établi", "Presse manuelle à crémaillère pour emmanchement de roulements."},
    {"Mélangeur vertical", "Mélangeur pour l'agro-alimentaire, cuve et pales en inox 304L."},
};
const char *const ensHauts[] = {"Ensemble châssis", "Groupe motorisation", "Ensemble tête", "Bloc hydraulique",
                                "Ensemble carter"};
const char *const ensBas[] = {"Cadre mécano-soudé", "Sous-ensemble palier", "Ensemble arbre", "Platine support",
                              "Ensemble tige", "Berceau moteur"};
const char *const pieces[] = {"Arbre de transmission", "Bride", "Entretoise", "Axe", "Moyeu", "Flasque", "Pignon",
                              "Douille", "Palier", "Tige", "Fond de vérin", "Chape", "Plaque d'appui",
                              "Support moteur", "Bague"};
// Each entry is one word for the part followed by its treatment, because creerArticles copies
// everything after the first space into user2: "Tige chromée dure" gives "chromée dure".
const char *const sousTraites[] = {"Arbre traité", "Pignon cémenté", "Tige chromée dure", "Carter zingué",
                                   "Couvercle peint époxy"};

// Stock is counted in unite and bought in uniteAchat. coefAchat is how many stock units one
// purchase unit holds: a BARRE of C45 round is 6 M. prix is per stock unit, before the size factor
// applied in creerArticles.
struct Matiere {
    const char *code, *nom, *dimension, *unite, *uniteAchat; // dimension: %1 the size in mm
    double coefAchat, prix;
};
// A name is three words, shape, metal and grade, since creerArticles takes the grade from the
// third word on. The code must keep three letters, the width ecrireArticles declares for the type
// segment.
const Matiere matieres[] = {
    {"ACI", "Rond acier C45", "Ø%1", "M", "BARRE", 6, 9.5},
    {"ACT", "Tube acier E355", "Ø%1x4", "M", "BARRE", 6, 14},
    {"TOL", "Tôle acier S235", "ép. %1/10", "KG", "FEUIL", 120, 1.4},
    {"PLA", "Plat acier S235", "%1x10", "M", "BARRE", 6, 7.2},
    {"INO", "Rond inox 304L", "Ø%1", "M", "BARRE", 3, 28},
    {"ALU", "Rond aluminium 2017", "Ø%1", "M", "BARRE", 3, 18},
    {"LAI", "Rond laiton CuZn39", "Ø%1", "M", "BARRE", 3, 31},
};
const int dimensions[] = {12, 16, 20, 25, 30, 40, 50, 60, 80, 100};

// In nom, %1 receives the size. prix is per stock unit and does two jobs in creerArticles: it is
// the base of the average price, and below 1 it marks the article as small hardware.
struct Composant {
    const char *code, *nom, *unite, *uniteAchat;
    double coefAchat, prix;
};
const Composant composants[] = {
    {"VIS", "Vis CHC M%1 classe 8.8", "U", "BTE", 100, 0.12},
    {"ECR", "Écrou HM M%1", "U", "BTE", 100, 0.05},
    {"RON", "Rondelle plate M%1", "U", "BTE", 200, 0.02},
    {"ROU", "Roulement 62%1 2RS", "U", "U", 1, 6.8},
    {"JOI", "Joint torique %1x3", "U", "SACH", 50, 0.35},
    {"GOU", "Goupille élastique %1x30", "U", "BTE", 100, 0.08},
    {"MOT", "Moteur électrique %1 kW", "U", "U", 1, 185},
    {"RAC", "Raccord hydraulique DN%1", "U", "U", 1, 4.2},
    {"FLX", "Flexible hydraulique DN%1", "M", "COUR", 25, 11},
};

// Gives family code, optional type, then the number padded with zeros: family 0 and number 7 give
// PF00007, family 4 with ACI and 1 gives MPACI0001. A number wider than the segment is not cut, so
// the code grows longer instead of colliding with another.
QString code(const Famille &f, int numero, const QString &type = {})
{
    return QString::fromLatin1(f.code) + type + QString::number(numero).rightJustified(f.chiffres, u'0');
}

// Fills what all the articles share. The label is cut to 50 characters, and the purchase unit
// starts equal to the stock unit, so made articles need nothing more while bought ones overwrite
// it together with coefAchat.
Article nouveau(Genre genre, const QString &codeArticle, const QString &libelle, const QString &type,
                const QString &sousType, const QString &unite)
{
    Article a;
    a.genre = genre;
    a.code = codeArticle;
    a.libelle = libelle.left(50);
    a.type = type;
    a.sousType = sousType;
    a.unite = unite;
    a.uniteAchat = unite;
    return a;
}

// Gives the article its storage place and, when it is made here (type F), a drawing number built
// from its code, so code and type must be set before the call.
void ajouter(Modele &m, Article a, Tirage &t)
{
    a.allee = QStringLiteral("A%1").arg(t.entre(1, 6));
    a.poste = QString::number(t.entre(1, 24)).rightJustified(2, u'0');
    if (a.type == u"F")
        a.numPlan = QStringLiteral("PL-%1-%2").arg(a.code).arg(QChar(u'A' + t.entre(0, 3)));
    // The index holds the position the article is about to take, so it has to be computed before
    // the append. Positions stay right as long as articles are only added at the end, never sorted
    // or removed.
    m.indexArticles.insert(a.code, int(m.articles.size()));
    m.articles.append(a);
}

// Creates the articles family by family, each base count multiplied by the scale. Numbers run from
// 1 without a gap within a family, and the creation order is the order in which codesDe later
// returns the codes.
void creerArticles(Modele &m, Tirage &t)
{
    const int n = m.echelle;
    for (int i = 1; i <= nbProduits * n; ++i) {
        const Produit &p = produits[(i - 1) % std::size(produits)];
        Article a = nouveau(Genre::ProduitFini, code(familles[0], i),
                            QStringLiteral("%1 modèle %2").arg(QString::fromUtf8(p.libelle)).arg(100 + i),
                            QStringLiteral("F"), QStringLiteral("PF"), QStringLiteral("U"));
        a.description = QString::fromUtf8(p.description);
        a.qteEco = t.entre(1, 5);
        a.lots = true;
        ajouter(m, a, t);
    }
    // Upper and lower assemblies share one family and one number sequence: at scale 1, SE00001 to
    // SE00025 are upper and SE00026 to SE00070 lower. The code does not tell them apart, only the
    // genre does.
    for (int i = 1; i <= (nbEnsHauts + nbEnsBas) * n; ++i) {
        const bool haut = i <= nbEnsHauts * n;
        const QString nom = haut ? QString::fromUtf8(ensHauts[(i - 1) % std::size(ensHauts)])
                                 : QString::fromUtf8(ensBas[(i - 1) % std::size(ensBas)]);
        Article a = nouveau(haut ? Genre::EnsembleHaut : Genre::EnsembleBas, code(familles[1], i),
                            QStringLiteral("%1 %2").arg(nom, code(familles[1], i)), QStringLiteral("F"),
                            QStringLiteral("SF"), QStringLiteral("U"));
        a.qteEco = t.entre(1, 10);
        ajouter(m, a, t);
    }
    // The C array is copied to a list once, outside the loop, for the random choice of a diameter.
    const QList<int> diametres(std::begin(dimensions), std::end(dimensions));
    for (int i = 1; i <= nbPieces * n; ++i) {
        const QString nom = QString::fromUtf8(pieces[(i - 1) % std::size(pieces)]);
        Article a = nouveau(Genre::PieceUsinee, code(familles[2], i),
                            QStringLiteral("%1 Ø%2").arg(nom).arg(t.choix(diametres)), QStringLiteral("F"),
                            QStringLiteral("SF"), QStringLiteral("U"));
        a.qteEco = 10 * t.entre(1, 10);
        a.stkMin = t.chance(30) ? 5 * t.entre(1, 4) : 0;
        ajouter(m, a, t);
    }
    for (int i = 1; i <= nbSousTraites * n; ++i) {
        const QString nom = QString::fromUtf8(sousTraites[(i - 1) % std::size(sousTraites)]);
        Article a = nouveau(Genre::SousTraite, code(familles[3], i), QStringLiteral("%1 %2").arg(nom).arg(i),
                            QStringLiteral("F"), QStringLiteral("STT"), QStringLiteral("U"));
        a.qteEco = 25;
        a.user2 = nom.section(u' ', 1);
        ajouter(m, a, t);
    }
    for (int i = 1; i <= nbMatieres * n; ++i) {
        const Matiere &mat = matieres[(i - 1) % std::size(matieres)];
        // The size moves on only after all seven materials have had the current one, so material
        // and size pairs do not repeat before 70 articles. Article 9 is the second material in the
        // second size: MPACT0009, "Tube acier E355 Ø16x4". From article 71 labels come back under
        // new numbers.
        const int dim = dimensions[((i - 1) / int(std::size(matieres))) % std::size(dimensions)];
        Article a = nouveau(Genre::Matiere, code(familles[4], i, QString::fromLatin1(mat.code)),
                            QString::fromUtf8(mat.nom) + u' ' + QString::fromUtf8(mat.dimension).arg(dim),
                            QStringLiteral("A"),
                            QStringLiteral("MP"), QString::fromLatin1(mat.unite));
        a.uniteAchat = QString::fromLatin1(mat.uniteAchat);
        a.coefAchat = mat.coefAchat;
        // The price grows with the size and equals the table's at 20: size 12 gives a factor of
        // 0.8, so C45 round costs 7.6 instead of 9.5, and size 100 gives 3.
        a.pmp = mat.prix * (0.5 + dim / 40.0);
        // Order quantity and minimum stock are multiples of coefAchat, so that they come to whole
        // bars or sheets once converted to the purchase unit.
        a.qteEco = mat.coefAchat * t.entre(2, 10);
        a.stkMin = mat.coefAchat * t.entre(1, 3);
        a.lots = true; // material certificates follow the lot
        a.user1 = QString::fromUtf8(mat.nom).section(u' ', 2);
        ajouter(m, a, t);
    }
    for (int i = 1; i <= nbComposants * n; ++i) {
        const Composant &c = composants[(i - 1) % std::size(composants)];
        // Sizes run from 4 to 15 and change every nine articles, once each kind of component has
        // had the current one. At scale 1 the 60 components stop at size 10.
        const int taille = 4 + ((i - 1) / int(std::size(composants))) % 12;
        Article a = nouveau(Genre::Composant, code(familles[5], i, QString::fromLatin1(c.code)),
                            QString::fromUtf8(c.nom).arg(taille), QStringLiteral("A"), QStringLiteral("ACH"),
                            QString::fromLatin1(c.unite));
        a.uniteAchat = QString::fromLatin1(c.uniteAchat);
        a.coefAchat = c.coefAchat;
        a.pmp = c.prix * (1 + taille / 10.0);
        a.qteEco = c.coefAchat * t.entre(1, 5);
        a.stkMin = c.coefAchat;
        // The test is on the table price, not on pmp, so a kind of component is treated alike in
        // all its sizes.
        a.destockManu = c.prix < 1; // small hardware is taken from open bins, never issued per order
        ajouter(m, a, t);
    }
}

// Every fourth upper and every third lower assembly is a kit.
void marquerKits(Modele &m)
{
    int haut = 0, bas = 0;
    for (Article &a : m.articles) {
        if (a.genre == Genre::EnsembleHaut)
            a.kit = haut++ % 4 == 2;
        else if (a.genre == Genre::EnsembleBas)
            a.kit = bas++ % 3 == 1;
        // Kits and subcontracted parts are the two cases without a manufacturing order of their
        // own. The flag is assigned for every article, so a value set earlier would be lost.
        a.pasdOF = a.kit || a.genre == Genre::SousTraite;
    }
}

QStringList codesDe(const Modele &m, Genre genre)
{
    QStringList codes;
    for (const Article &a : m.articles)
        if (a.genre == genre)
            codes.append(a.code);
    return codes;
}

// Links to count distinct articles drawn from the list.
void lier(Modele &m, Tirage &t, const QString &pere, const QStringList &candidats, int nombre, double qteMin,
          double qteMax, const QString &poste)
{
    // Distinctness holds within one call only. Callers keep a parent from getting the same child
    // twice by drawing from lists of different genres in each call.
    QStringList pris;
    // The second condition ends the loop when fewer candidates exist than were asked for. It also
    // keeps an empty list from being drawn from at all.
    while (pris.size() < nombre && pris.size() < candidats.size()) {
        const QString fils = t.choix(candidats);
        if (pris.contains(fils))
            continue;
        pris.append(fils);
        // Articles counted in U get whole quantities, the others a fraction. The bounds are
        // truncated for whole ones, so the 0.05 to 0.8 used for materials suits only units such as
        // M and KG: for U it would give 0 to 0.
        const bool entier = m.article(fils).unite == u"U";
        const double qte = entier ? double(t.entre(int(qteMin), int(qteMax))) : t.reel(qteMin, qteMax, 3);
        m.liens.append({pere, fils, poste, qte});
    }
}

// Apart from the dated links at the end, each call links a genre to genres further down, so these
// bills cannot loop. The articles must all exist already, since lier looks up each child's unit.
void creerNomenclatures(Modele &m, Tirage &t)
{
    const QStringList hauts = codesDe(m, Genre::EnsembleHaut), bas = codesDe(m, Genre::EnsembleBas);
    const QStringList usinees = codesDe(m, Genre::PieceUsinee), sousTraites = codesDe(m, Genre::SousTraite);
    const QStringList matieresListe = codesDe(m, Genre::Matiere), quincaillerie = codesDe(m, Genre::Composant);
    // Assemblies draw from both kinds of part, while products draw from the machined ones alone: a
    // subcontracted part therefore reaches a product through an assembly.
    const QStringList piecesEtSt = usinees + sousTraites;
    const QString montage = QStringLiteral("ASS");
    int rang = 0;
    for (const QString &pf : codesDe(m, Genre::ProduitFini)) {
        // The first, third, fifth products get an upper assembly. The increment happens here, so
        // the test on rang for the hardware sees the next value: those same products are the ones
        // whose hardware has no position.
        if (rang++ % 2 == 0)
            lier(m, t, pf, hauts, 1, 1, 1, montage);
        lier(m, t, pf, bas, t.entre(1, 2), 1, 2, montage);
        lier(m, t, pf, usinees, t.entre(1, 3), 1, 4, montage);
        // Hardware is given a position on every other product's bill only.
        lier(m, t, pf, quincaillerie, t.entre(2, 4), 2, 12, rang % 2 ? QString() : montage);
    }
    for (const QString &se : hauts) {
        lier(m, t, se, bas, t.entre(1, 2), 1, 2, montage);
        lier(m, t, se, piecesEtSt, t.entre(1, 3), 1, 4, montage);
        lier(m, t, se, quincaillerie, t.entre(1, 3), 2, 16, montage);
    }
    for (const QString &se : bas) {
        // One position is drawn per lower assembly and used for all its links. creerGammes depends
        // on this, as it keeps a single position per parent.
        const QString poste = t.chance(50) ? QStringLiteral("SOU") : montage;
        lier(m, t, se, piecesEtSt, t.entre(2, 4), 1, 4, poste);
        lier(m, t, se, quincaillerie, t.entre(1, 3), 2, 8, poste);
    }
    // A part's bar is cut at the saw; every other part's bill leaves the position out, and
    // its issues are booked to the order as a whole.
    for (qsizetype i = 0; i < piecesEtSt.size(); ++i)
        lier(m, t, piecesEtSt.at(i), matieresListe, 1, 0.05, 0.8, i % 2 ? QStringLiteral("DEB") : QString());

    // The first product: a link that expired last year, one that starts in two years, and a
    // second bill (index "01", the reinforced model) with twice each quantity.
    const QString premier = codesDe(m, Genre::ProduitFini).constFirst();
    // The copies are gathered apart because appending to m.liens while looping over it would
    // invalidate the loop. They are taken before the two dated links are added, so index "01"
    // holds neither of them; a quantity of 3 becomes 6.
    QList<Lien> secondIndice;
    for (const Lien &l : m.liens)
        if (l.pere == premier)
            secondIndice.append({l.pere, l.fils, l.poste, 2 * l.qteUni, QStringLiteral("01")});
    m.liens += secondIndice;
    m.liens.append({premier, quincaillerie.at(0), QStringLiteral("ANC"), 4, QStringLiteral("00"), {},
                    dateReference().addYears(-1)});
    m.liens.append({premier, quincaillerie.at(1), QStringLiteral("NOU"), 6, QStringLiteral("00"),
                    dateReference().addYears(2), {}});
}

// Appends an operation numbered after those the article already has in m: 10 for the first, 30 for
// the third. Times are drawn below the given maxima, down to a quarter for preparation and a fifth
// per piece: 1.5 and 0.4 give 0.375 to 1.5 and 0.08 to 0.4.
void operation(Modele &m, Tirage &t, const QString &article, const QString &section, const QString &libelle,
               double prepMax, double pieceMax)
{
    Operation o;
    o.article = article;
    o.numOpe = 10 * (1 + int(std::count_if(m.operations.cbegin(), m.operations.cend(),
                                            [&article](const Operation &x) { return x.article == article; })));
    o.section = section;
    o.libelle = libelle;
    o.tmpPrep = t.reel(prepMax / 4, prepMax, 2);
    o.tmpPie = t.reel(pieceMax / 5, pieceMax, 3);
    if (t.chance(10))
        o.note = QStringLiteral("Voir plan");
    m.operations.append(o);
}

void creerGammes(Modele &m, Tirage &t)
{
    // A lower assembly is put together where its bill says its parts are consumed.
    QMap<QString, QString> posteAssemblage;
    // Later links overwrite earlier ones, so a parent keeps the position of its last link. Only
    // lower assemblies are looked up afterwards, and all their links agree.
    for (const Lien &l : m.liens)
        posteAssemblage.insert(l.pere, l.poste);
    // Each routing is built apart, so that numbering an operation counts only its own.
    for (const Article &a : m.articles) {
        // operation already filters by article, so the numbers would be the same in the full
        // model; the short local list spares a scan of all earlier operations each time.
        Modele local;
        if (a.kit)
            continue; // made on its parent's line, within the parent's routing
        switch (a.genre) {
        // Sawing always opens the routing and inspection closes it, with optional steps between in
        // working order. The shortest is 10 DEB, 20 CTL; with every option drawn, CTL is number
        // 70.
        case Genre::PieceUsinee:
            operation(local, t, a.code, "DEB", "Débit", 0.3, 0.05);
            if (t.chance(70))
                operation(local, t, a.code, "TOU", "Tournage", 1.5, 0.4);
            if (t.chance(50))
                operation(local, t, a.code, "FRA", "Fraisage", 2, 0.5);
            if (t.chance(40))
                operation(local, t, a.code, "PER", "Perçage taraudage", 0.5, 0.15);
            // The subcontracted step is filled by hand because it needs a supplier and a cycle
            // time, which operation does not set. Its number follows the same rule: after two
            // operations it is 30, and the next call to operation counts it and gives 40.
            if (t.chance(25)) {
                Operation stt;
                stt.article = a.code;
                stt.section = QStringLiteral("STT");
                stt.libelle = QStringLiteral("Trait. thermique");
                stt.tmpPrep = t.reel(0.2, 0.5);
                stt.tmpPie = t.reel(0.02, 0.1, 3);
                stt.dureeCycle = t.entre(3, 6);
                stt.joursCycle = t.chance(50) ? QStringLiteral("26") : QString();
                stt.fournisseur = QStringLiteral("TTGRESI");
                stt.numOpe = 10 * (int(local.operations.size()) + 1);
                local.operations.append(stt);
            }
            if (t.chance(20))
                operation(local, t, a.code, "RCT", "Rectification", 1, 0.3);
            operation(local, t, a.code, "CTL", "Contrôle", 0.2, 0.05);
            break;
        case Genre::EnsembleBas:
            if (t.chance(40))
                operation(local, t, a.code, "PLI", "Pliage", 0.8, 0.3);
            // The section comes from the bill, so the assembly operation and the consumption of
            // its parts fall at the same place, SOU or ASS.
            operation(local, t, a.code, posteAssemblage.value(a.code), "Assemblage", 1, 1.2);
            if (t.chance(50))
                operation(local, t, a.code, "PEI", "Peinture", 0.5, 0.4);
            operation(local, t, a.code, "CTL", "Contrôle", 0.2, 0.2);
            break;
        case Genre::EnsembleHaut:
            operation(local, t, a.code, "ASS", "Montage", 1, 2);
            operation(local, t, a.code, "CTL", "Contrôle", 0.3, 0.3);
            break;
        case Genre::ProduitFini:
            operation(local, t, a.code, "ASS", "Montage final", 1.5, 3);
            operation(local, t, a.code, "PEI", "Peinture finition", 0.5, 0.8);
            operation(local, t, a.code, "CTL", "Essais et contrôle", 0.5, 0.5);
            break;
        default:
            break; // bought and subcontracted articles have no routing of ours
        }
        m.operations += local.operations;
    }
}

} // namespace

// The order is fixed: kits are marked on existing articles, bills draw from those articles, and
// routings need both the kit flags and the positions in the links.
void construireArticles(Modele &m, Tirage &t)
{
    creerArticles(m, t);
    marquerKits(m);
    creerNomenclatures(m, t);
    creerGammes(m, t);
}

// To be called after construireArticles. Present earlier, these upper assemblies would be drawn
// into products' bills, bringing the loop there, and marquerKits would reset their flags.
void ajouterBoucle(Modele &m)
{
    // Per scale, an upper assembly kept for a study, whose two kits each hold the other.
    const Famille &se = familles[1];
    for (int i = 0; i < m.echelle; ++i) {
        // Three codes per scale step, from SE90001 to SE90003 for the first. Starting at 90001
        // keeps them clear of the ordinary assemblies, which number 70 per scale step.
        const QString tete = code(se, 90001 + 3 * i), k1 = code(se, 90002 + 3 * i), k2 = code(se, 90003 + 3 * i);
        for (const QString &c : {tete, k1, k2}) {
            Article a = nouveau(Genre::EnsembleHaut, c, QStringLiteral("Étude ensemble %1").arg(c), QStringLiteral("F"),
                                QStringLiteral("SF"), QStringLiteral("U"));
            // Only the head can have an order; the two kits are made within it, and so get no
            // operation below, as in creerGammes.
            a.kit = a.pasdOF = c != tete;
            a.pmp = 120;
            a.pvu1 = 192;
            a.pvu2 = 168;
            if (m.sites == Sites::Plusieurs)
                a.site = QStringLiteral("USINE");
            m.indexArticles.insert(a.code, int(m.articles.size()));
            m.articles.append(a);
            if (a.kit)
                continue;
            Operation montage;
            montage.article = c;
            montage.numOpe = 10;
            montage.section = QStringLiteral("ASS");
            montage.libelle = QStringLiteral("Montage");
            montage.tmpPrep = 0.5;
            montage.tmpPie = 1;
            m.operations.append(montage);
        }
        // Quantities grow on each turn of the loop: one head needs 1 of the first kit, then 2 of
        // the second, 2 of the first again, 4 of the second, without end. Code that goes through
        // kits has to detect the repeat itself.
        m.liens.append({tete, k1, QStringLiteral("ASS"), 1});
        m.liens.append({k1, k2, QString(), 2});
        m.liens.append({k2, k1, QString(), 1});
    }
}

// Writes families, articles, links and the stock parameters. Column names and values are matched
// by position, so a column added to one list needs its value at the same place in the other.
void ecrireArticles(Ecrivain &stock, const Modele &m)
{
    for (const Famille &f : familles) {
        stock.ligne(QStringLiteral("TFAM"), {"TFAM_CODE", "TFAM_LIBELLE"},
                    {QString::fromLatin1(f.code), QString::fromUtf8(f.libelle)});
        const QStringList champs = {"TFAM_DETAIL_CODE", "TFAM_DETAIL_RANG", "TFAM_DETAIL_TYPE",
                                    "TFAM_DETAIL_LONG", "TFAM_DETAIL_NBRDEC", "TFAM_DETAIL_TITRE"};
        // A composed code is the family code followed by the segments, and the articles'
        // codes begin with their family code: no constant segment repeats it.
        int rang = 1;
        if (f.typeTitre)
            stock.ligne(QStringLiteral("TFAM_DETAIL"), champs,
                        {QString::fromLatin1(f.code), rang++, "C", 3, 0, QString::fromUtf8(f.typeTitre)});
        stock.ligne(QStringLiteral("TFAM_DETAIL"), champs,
                    {QString::fromLatin1(f.code), rang++, "N", f.chiffres, 0, QStringLiteral("Numéro")});
    }
    // An unset rate is written as null, so that it stays distinct from a rate of 0.
    auto taux = [](const std::optional<int> &t) { return t ? db::Value(double(*t)) : db::Value(); };
    // The available quantity is stock less reservations, rounded to three decimals to drop binary
    // residue: 0.3 less 0.1 is stored as 0.2, not 0.19999999999999998. Null is also written for an
    // unstated lot setting, an unset stkneg and an empty site.
    for (const Article &a : m.articles)
        stock.ligne(QStringLiteral("TARTI"),
                    {"TARTI_CODART", "TARTI_LIBART", "TARTI_DESCR", "TARTI_TYPE", "TARTI_SOUS_TYPE",
                     "TARTI_QTEDISP", "TARTI_QTERES", "TARTI_PMP", "TARTI_CoefFRG", "TARTI_COEFU1", "TARTI_COEFU2",
                     "TARTI_PVU1", "TARTI_PVU2", "TARTI_stkneg", "TARTI_GESTLOTS", "TARTI_Site", "TARTI_Allee",
                     "TARTI_Poste", "TARTI_DatDernInv", "TARTI_STKTAMP", "TARTI_DestockManu", "TARTI_PasdOF",
                     "TARTI_NonEditOF", "TARTI_NumPlan", "TARTI_User1", "TARTI_User2", "TARTI_User3",
                     "TARTI_User4", "TARTI_UNST_LIB", "TARTI_UNACH_LIB", "TARTI_UNACH_COEF", "TARTI_DL",
                     "TARTI_FOURN", "TARTI_QTEECO", "TARTI_STKMIN", "TARTI_QteENT", "TARTI_InitOper"},
                    {a.code, a.libelle, a.description, a.type, a.sousType,
                     std::round((a.stock - a.reserve) * 1000) / 1000, a.reserve, db::Value::currency(a.pmp),
                     taux(a.coefFRG), taux(a.coefU1), taux(a.coefU2), a.pvu1, a.pvu2,
                     a.stkneg ? db::Value(*a.stkneg) : db::Value(), a.lotsNonDit ? db::Value() : db::Value(a.lots),
                     a.site.isEmpty() ? db::Value() : db::Value(a.site), a.allee, a.poste, dateInventaire(),
                     0.0, a.destockManu, a.pasdOF, a.nonEditOF, a.numPlan, a.user1, a.user2, QString(), QString(), a.unite,
                     a.uniteAchat, a.coefAchat, double(a.delai), a.fournisseur, a.qteEco, a.stkMin, a.unite == u"U",
                     QStringLiteral("MDU")});
    // The parent carries its own index, "01" for the reinforced bill of the first product, but the
    // child is always taken at index "00".
    for (const Lien &l : m.liens)
        stock.ligne(QStringLiteral("TLIEN"),
                    {"TLIEN_PERE", "TLIEN_VARPERE", "TLIEN_FILS", "TLIEN_VARFILS", "TLIEN_QteUni", "TLIEN_Poste",
                     "TLIEN_DebApplic", "TLIEN_finApplic"},
                    {l.pere, l.varPere, l.fils, "00", l.qteUni, l.poste, l.debut, l.fin});
    // The first two article labels name what creerArticles puts in user1 for materials, the grade,
    // and in user2 for subcontracted parts, the treatment. The three decimals agree with the
    // rounding of the quantities above.
    stock.parametres(QStringLiteral("TPARA"),
                     {"TPARA_NBRDEC", "TPARA_GestLots", "TPARA_MultiEmpl", "TPARA_LABIMP1", "TPARA_LABIMP2",
                      "TPARA_LABART1", "TPARA_LABART2", "TPARA_LabArt3", "TPARA_LabArt4"},
                     {3, true, true, QStringLiteral("N° OF"), QStringLiteral("Imputation"),
                      QStringLiteral("Matière"), QStringLiteral("Traitement"), QStringLiteral("Client"),
                      QStringLiteral("Réf. client")});
}

void ecrireGammes(Ecrivain &plan, const Modele &m)
{
    // A cycle time of 0 stands for none and is written as null. In creerGammes only the
    // subcontracted step is given one.
    for (const Operation &o : m.operations)
        plan.ligne(QStringLiteral("TGAM"),
                   {"TGAM_CodArt", "TGAM_VarGam", "TGAM_NumOpe", "TGAM_CodSec", "TGAM_LibOpe", "TGAM_TmpPrep",
                    "TGAM_TmpPie", "TGAM_Note", "TGAM_DureeCycle", "TGAM_JoursCycle", "TGAM_CodFourn"},
                   {o.article, o.varGam, o.numOpe, o.section, o.libelle, o.tmpPrep, o.tmpPie, o.note,
                    o.dureeCycle == 0 ? db::Value() : db::Value(o.dureeCycle), o.joursCycle, o.fournisseur});
}

} // namespace demo::donnees
