// Customers and jobs (common data base), manufacturing orders with their component lines
// and hours (planning data base).
//
// The jobs are taken on from the demo's changeover day; a quarter of their lines are
// launched and have an order, and some orders are made for stock, all issued from that
// day on. The history lies before it: a few orders of the autumn, and a few machined parts
// made again and again through the year, are closed with the hours worked on them, so
// that the analyses with their default periods have something to show.

#include "demo/demodata_modele.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace demo::donnees {

namespace {

const Client clients[] = {
    {"AGRIRHO", "Agri Équipements Rhône", "M. Fabre", "04 74 20 31 00"},
    {"HYDRODAU", "Hydraulique du Dauphiné", "Mme Giraud", "04 76 40 52 10"},
    {"SACONV", "Société Alpine de Convoyage", "M. Perrin", "04 79 62 14 30"},
    {"EMBSAV", "Emballages de Savoie", "M. Blanc", "04 79 85 20 40"},
    {"ROBISE", "Robotique Isère", "Mme Chevalier", "04 76 33 71 50"},
    {"FERREST", "Ferroviaire Est Services", "M. Gauthier", "03 88 45 62 60"},
    {"TPVERC", "Matériel TP du Vercors", "M. Faure", "04 75 48 13 70"},
    {"POMPDRO", "Pompes et Vannes de la Drôme", "Mme Mercier", "04 75 82 29 80"},
    {"MSANNE", "Machines Spéciales Annecy", "M. Bonnet", "04 50 67 35 90"},
    {"AEROGRE", "Aéro Composants Grenoble", "Mme Lambert", "04 76 29 44 00"},
    {"AGROALP", "Agro-Alimentaire des Alpes", "M. Fontaine", "04 79 44 81 10"},
    {"LEVAGE38", "Levage Service 38", "M. Rousseau", "04 76 96 58 20"},
};

const char *const objets[] = {"Commande série", "Commande de renouvellement", "Prototype", "Pièces de rechange",
                              "Commande cadencée", "Affaire spéciale"};

// The component lines an order's explosion gives: (component, position) -> quantity, in
// the order met, through the kits and the made articles without routing.
struct Besoin {
    QString article, poste;
    double qte = 0;
};
// The links of each parent and index ("parent\nindex"), in the order of the bill's key.
using Nomenclatures = QHash<QString, QList<Lien>>;

// The bills the demo orders use hold no loop.
void exploserSous(const Modele &m, const Nomenclatures &nomenclature, const QSet<QString> &avecGamme, const Ordre &o,
                  const QString &pere, double qtePere, QList<Besoin> &besoins)
{
    for (const Lien &l : nomenclature.value(pere + u'\n' + o.varnom)) {
        if ((l.debut.isValid() && l.debut > o.debPrev) || (l.fin.isValid() && l.fin < o.debPrev))
            continue;
        const double qte = l.qteUni * qtePere;
        const Article &a = m.articles.at(m.indexArticles.value(l.fils));
        if (a.type == u"F" && (a.pasdOF || !avecGamme.contains(a.code)) && nomenclature.contains(l.fils + u'\n' + o.varnom)) {
            exploserSous(m, nomenclature, avecGamme, o, l.fils, qte, besoins);
            continue;
        }
        const auto meme = std::find_if(besoins.begin(), besoins.end(),
                                       [&](const Besoin &b) { return b.article == l.fils && b.poste == l.poste; });
        if (meme != besoins.end())
            meme->qte += qte;
        else
            besoins.append({l.fils, l.poste, qte});
    }
}

Nomenclatures nomenclatures(const Modele &m)
{
    Nomenclatures parPere;
    for (const Lien &l : m.liens)
        parPere[l.pere + u'\n' + l.varPere].append(l);
    for (QList<Lien> &liens : parPere)
        std::sort(liens.begin(), liens.end(),
                  [](const Lien &a, const Lien &b) { return std::pair(a.fils, a.poste) < std::pair(b.fils, b.poste); });
    return parPere;
}

QList<Besoin> exploser(const Modele &m, const Nomenclatures &liens, const QSet<QString> &avecGamme, const Ordre &o)
{
    QList<Besoin> besoins;
    exploserSous(m, liens, avecGamme, o, o.article, o.qte, besoins);
    return besoins;
}

// Component lines of an order, as its explosion gives them; the stock figures of each line
// follow the order's state.
void lignesDeMatiere(Modele &m, const Ordre &o, const Nomenclatures &liens, const QSet<QString> &avecGamme)
{
    for (const Besoin &b : exploser(m, liens, avecGamme, o)) {
        LigneMatiere ligne;
        ligne.numOF = o.numOF;
        ligne.article = b.article;
        ligne.poste = b.poste;
        ligne.qte = std::round(b.qte * 1000) / 1000;
        if (o.etat == u"T") {
            ligne.qteOut = ligne.qteCons = ligne.qte;
        } else if (o.etat == u"P") {
            ligne.qteOut = std::round(ligne.qte * 0.5 * 1000) / 1000;
            ligne.qteRes = ligne.qte - ligne.qteOut;
        } else {
            ligne.qteRes = ligne.qte;
        }
        m.lignesMatiere.append(ligne);
    }
}

// Hours of an order: one day per operation from its start; planned hours for the open ones,
// worked hours as well for the closed ones.
void heuresDeOrdre(Modele &m, Tirage &t, const Ordre &o, const QList<Operation> &gamme, const QStringList &operateurs)
{
    QDate jour = o.debPrev;
    for (const Operation &op : gamme) {
        if (op.section == u"STT")
            continue;
        while (jour.dayOfWeek() > 5)
            jour = jour.addDays(1);
        Heures h;
        h.date = jour;
        h.operateur = t.choix(operateurs);
        h.numOF = o.numOF;
        h.section = op.section;
        h.planifiees = std::round((op.tmpPrep + op.tmpPie * o.qte) * 100) / 100;
        if (o.etat == u"T")
            h.realisees = std::round(h.planifiees * t.reel(0.8, 1.3) * 100) / 100;
        h.cloture = o.etat == u"T";
        m.heures.append(h);
        jour = jour.addDays(1);
    }
}

// The articles made again and again: machined parts whose routing is all ours (no
// subcontracted operation) and has at least three operations, drawn without repetition.
QStringList articlesRepetitifs(Tirage &t, const QStringList &fabriques, const QMap<QString, QList<Operation>> &gammes,
                               int nombre)
{
    QStringList candidats;
    for (const QString &article : fabriques) {
        const QList<Operation> gamme = gammes.value(article);
        if (gamme.size() >= 3
            && std::none_of(gamme.cbegin(), gamme.cend(), [](const Operation &o) { return o.section == u"STT"; }))
            candidats.append(article);
    }
    QStringList choisis;
    while (choisis.size() < nombre && !candidats.isEmpty())
        choisis.append(candidats.takeAt(t.entre(0, int(candidats.size()) - 1)));
    return choisis;
}

} // namespace

void construireAffaires(Modele &m, Tirage &t)
{
    const Nomenclatures liens = nomenclatures(m);
    QMap<QString, QList<Operation>> gammes;
    QSet<QString> avecGamme;
    for (const Operation &o : m.operations) {
        gammes[o.article].append(o);
        avecGamme.insert(o.article);
    }
    QStringList vendus, fabriques, usinees;
    for (const Article &a : m.articles) {
        if (a.genre == Genre::ProduitFini)
            vendus.append(a.code);
        if ((a.genre == Genre::PieceUsinee || a.genre == Genre::EnsembleBas) && !a.kit)
            fabriques.append(a.code);
        if (a.genre == Genre::PieceUsinee)
            usinees.append(a.code);
    }
    const QStringList operateurs = codesOperateurs();
    for (const Client &c : clients)
        m.clients.append(c);

    const QDate reference = dateBascule();
    int numeroOF = 0;
    // The launch keeps the job line's number and the customer's order reference on the order.
    auto nouvelOrdre = [&](const QString &article, double qte, const QString &imput, const QDate &fin,
                           const QString &etat, int affNumLig = 0, const QString &idProd = {},
                           const QString &varnom = QStringLiteral("00")) {
        Ordre o;
        o.varnom = varnom;
        o.affNumLig = affNumLig;
        o.idProd = idProd;
        o.numOF = QString::number(++numeroOF).rightJustified(6, u'0');
        o.article = article;
        o.qte = qte;
        o.imput = imput;
        o.finPrev = fin;
        o.debPrev = fin.addDays(-7 - int(gammes.value(article).size()));
        o.dispoMat = o.debPrev.addDays(-2);
        // A closed order was issued before it was made; an open one from the changeover day on.
        o.date = etat == u"T" ? qMin(reference, o.dispoMat).addDays(-t.entre(0, 20))
                              : qMin(reference.addDays(t.entre(0, 10)), o.dispoMat);
        o.etat = etat;
        o.secDestin = m.article(article).genre == Genre::ProduitFini ? QStringLiteral("CTL") : QStringLiteral("ASS");
        if (etat == u"T") {
            o.qteReel = qte;
            o.cloture = fin;
        } else if (etat == u"P") {
            o.qteReel = std::floor(qte / 2);
            o.cloture = o.date;
        }
        lignesDeMatiere(m, o, liens, avecGamme);
        heuresDeOrdre(m, t, o, gammes.value(article), operateurs);
        m.ordres.append(o);
    };

    for (int i = 1; i <= 40 * m.echelle; ++i) {
        const Client &c = t.choix(m.clients);
        Affaire a;
        a.numero = QString(QChar(u'A' + (i - 1) / 9999)) + QString::number((i - 1) % 9999 + 1).rightJustified(4, u'0');
        a.client = c.code;
        a.datCmde = reference.addDays(t.entre(0, 10));
        a.libelle = QStringLiteral("%1 %2").arg(QString::fromUtf8(objets[t.entre(0, int(std::size(objets)) - 1)]),
                                                c.raisonSociale).left(50);
        a.detail = QStringLiteral("Commande reçue le %1, suivi par %2. Livraison franco usine client.")
                       .arg(a.datCmde.toString(QStringLiteral("dd/MM/yyyy")), c.contact);
        a.user1 = c.contact;
        a.user2 = t.chance(20) ? QStringLiteral("Urgent") : QStringLiteral("Normal");
        const QString numCmde = QStringLiteral("CDE-%1-%2").arg(c.code.left(4)).arg(t.entre(1000, 9999));
        const int nombre = t.entre(1, 4);
        for (int n = 1; n <= nombre; ++n) {
            LigneAffaire l;
            l.numLig = n;
            l.article = t.chance(85) ? t.choix(vendus) : t.choix(fabriques); // some spare parts
            l.qte = m.article(l.article).genre == Genre::ProduitFini ? t.entre(1, 12) : 5 * t.entre(1, 10);
            // Far enough for the order to be issued from the changeover day on.
            l.livraison = reference.addDays(t.entre(30, 200));
            l.numCmde = numCmde;
            l.datCmde = a.datCmde;
            l.lance = t.chance(25);
            l.attente = !l.lance && t.chance(5);
            // The first line of an urgent job still to plan is due within three weeks of the
            // changeover: too soon for some of its bought components, whose shortages are
            // then critical. Drawn from the same number, so the other draws stay as they were.
            if (n == 1 && !l.lance && !l.attente && a.user2 == u"Urgent")
                l.livraison = reference.addDays(12 + reference.daysTo(l.livraison) % 10);
            if (l.lance)
                nouvelOrdre(l.article, l.qte, a.numero, l.livraison.addDays(-5),
                            t.chance(20) ? QStringLiteral("P") : QString(), n, numCmde);
            a.lignes.append(l);
        }
        m.affaires.append(a);
    }
    // Each draw on its own line: the order in which a call's arguments are evaluated is not fixed.
    for (int i = 0; i < 15 * m.echelle; ++i) {
        const QString article = t.choix(fabriques);
        const double qte = 10 * t.entre(1, 5);
        nouvelOrdre(article, qte, QStringLiteral("STOCK"), reference.addDays(t.entre(25, 60)), QString());
    }
    for (int i = 0; i < 10 * m.echelle; ++i) {
        const QString article = t.choix(vendus);
        const double qte = t.entre(1, 6);
        nouvelOrdre(article, qte, QStringLiteral("STOCK"), reference.addDays(-t.entre(10, 60)), QStringLiteral("T"));
    }
    // Five to ten closed orders of each part, spread from February to October. Each
    // section of its routing works at a pace of its own against the routing's times, with
    // a little spread from order to order: the routing analysis shows averages and gaps.
    for (const QString &article : articlesRepetitifs(t, usinees, gammes, 4 * m.echelle)) {
        QMap<QString, double> allure;
        for (const Operation &op : gammes.value(article))
            allure.insert(op.section, t.reel(0.8, 1.3));
        const int nombre = t.entre(5, 10);
        for (int k = 0; k < nombre; ++k) {
            const double qte = 10 * t.entre(1, 5);
            const QDate fin = dateReference().addDays(40 + k * 250 / nombre + t.entre(0, 10));
            nouvelOrdre(article, qte, QStringLiteral("STOCK"), fin, QStringLiteral("T"));
            // The order's hours are the last ones written.
            const QString numOF = m.ordres.last().numOF;
            for (auto h = m.heures.rbegin(); h != m.heures.rend() && h->numOF == numOF; ++h)
                h->realisees = std::round(h->planifiees * allure.value(h->section) * t.reel(0.95, 1.05) * 100) / 100;
        }
    }
    // The first product, whose bill holds an expired and a future link, ordered under
    // each of its two bills.
    for (const QString &indice : {QStringLiteral("00"), QStringLiteral("01")})
        nouvelOrdre(vendus.constFirst(), 4, QStringLiteral("STOCK"), reference.addDays(45), QString(), 0, {}, indice);
    // Half an hour booked late, the day after each closing, on the order's last section:
    // a closing's labour stops at its date, so the next closing's counts it.
    QMap<QString, Heures> dernieres;
    for (const Heures &h : std::as_const(m.heures))
        dernieres.insert(h.numOF, h);
    for (const Ordre &o : std::as_const(m.ordres)) {
        const auto h = dernieres.constFind(o.numOF);
        if (o.etat != u"T" || h == dernieres.cend() || o.cloture.addDays(1) >= reference)
            continue;
        Heures tardive = *h;
        tardive.date = o.cloture.addDays(1);
        tardive.planifiees = 0;
        tardive.realisees = 0.5;
        m.heures.append(tardive);
    }
}

void ecrireCommune(Ecrivain &commune, const Modele &m)
{
    for (const Client &c : m.clients)
        commune.ligne(QStringLiteral("TCLI"), {"TCLI_CODCLI", "TCLI_RS", "TCLI_User1", "TCLI_User2"},
                      {c.code, c.raisonSociale, c.contact, c.tel});
    QMap<QString, QString> noms;
    for (const Client &c : m.clients)
        noms.insert(c.code, c.raisonSociale);
    for (const Affaire &a : m.affaires) {
        commune.ligne(QStringLiteral("TAFS"),
                      {"TAFS_Numaff", "TAFS_CODCLI", "TAFS_LibOpe", "TAFS_detailOpe", "TAFS_User1", "TAFS_User2",
                       "TAFS_NomClient", "TAFS_DATCMDE"},
                      {a.numero, a.client, a.libelle, a.detail, a.user1, a.user2, noms.value(a.client), a.datCmde});
        for (const LigneAffaire &l : a.lignes)
            commune.ligne(QStringLiteral("TAFS_DETAIL"),
                          {"TAFS_DETAIL_NUMAFF", "TAFS_DETAIL_NUMLIG", "TAFS_DETAIL_CODART", "TAFS_DETAIL_VARNOM",
                           "TAFS_DETAIL_VARGAM", "TAFS_DETAIL_QTE", "TAFS_DETAIL_DATLIVR", "TAFS_DETAIL_NUMCMDE",
                           "TAFS_DETAIL_DatCmde", "TAFS_DETAIL_LANCE", "TAFS_DETAIL_FLGATT"},
                          {a.numero, l.numLig, l.article, "00", "00", l.qte, l.livraison, l.numCmde, l.datCmde,
                           l.lance, l.attente});
    }
}

void ecrireOrdres(Ecrivain &plan, const Modele &m)
{
    for (const Ordre &o : m.ordres)
        plan.ligne(QStringLiteral("TOFA"),
                   {"TOFA_NumOF", "TOFA_Date", "TOFA_CodArt", "TOFA_VarGam", "TOFA_Varnom", "TOFA_IMPUT", "TOFA_Qte",
                    "TOFA_DatDispoMat", "TOFA_DebPrev", "TOFA_FinPrev", "TOFA_Sec_Destin", "TOFA_Instr",
                    "TOFA_USER1", "TOFA_USER2", "TOFA_USER3", "TOFA_Site", "TOFA_EDITE", "TOFA_PREDSTK",
                    "TOFA_QteReel", "TOFA_Cloture", "TOFA_EtatCloture", "TOFA_IDPROD", "TOFA_AFFNUMLIG", "TOFA_NIV"},
                   {o.numOF, o.date, o.article, "00", o.varnom, o.imput, o.qte, o.dispoMat, o.debPrev, o.finPrev,
                    o.secDestin, QString(), QString(), QString(), QString(), QString(), o.edite, false,
                    o.qteReel, o.cloture, o.etat, o.idProd, o.affNumLig, 0});
    for (const LigneMatiere &l : m.lignesMatiere)
        plan.ligne(QStringLiteral("TOFA_MAT"),
                   {"TOFA_MAT_NUMOF", "TOFA_MAT_CODART", "TOFA_MAT_POSTE", "TOFA_MAT_QTE", "TOFA_MAT_QTERES",
                    "TOFA_MAT_QTEOUT", "TOFA_MAT_QTECONS"},
                   {l.numOF, l.article, l.poste, l.qte, l.qteRes, l.qteOut, l.qteCons});
    // The output of every closed order went into one lot named after it.
    for (const Ordre &o : m.ordres)
        if (o.qteReel > 0)
            plan.ligne(QStringLiteral("TOFA_FINI"), {"TOFA_FINI_NUMOF", "TOFA_FINI_NUMLOT", "TOFA_FINI_QTE"},
                       {o.numOF, o.lotFini(), o.qteReel});
    for (const Heures &h : m.heures)
        plan.ligne(QStringLiteral("THEU"),
                   {"THEU_Date", "THEU_CodOpe", "THEU_NumAff", "THEU_CodSec", "THEU_NbrHPlan", "THEU_NbrHRea",
                    "THEU_Cloture", "THEU_EvenPaye", "THEU_Notes"},
                   {h.date, h.operateur, h.numOF, h.section, h.planifiees, h.realisees, h.cloture, QString(),
                    QString()});
}

} // namespace demo::donnees
