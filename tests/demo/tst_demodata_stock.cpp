// The stock of the demo family: the articles' quantities, lots, places and movements agree
// with one another and with the orders, at every scale and with one site or several; the
// rules and prices of the articles vary as the stock procedures need to be shown.

#include "demo/demodata.h"
#include "demo/demodata_cli.h"
#include "demo/familybuilder.h"
#include "platform/database.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using Ligne = QList<db::Value>;

// Quantities summed row by row in double pick up rounding errors, so equality means a difference
// below 1e-6: 0.1 + 0.2 passes for 0.3.
bool egal(double a, double b) { return std::abs(a - b) < 1e-6; }

// A generated family and the queries that read it back. The temporary folder belongs to the object
// and disappears with it, so the database files can be read only while the object lives.
struct FamilleStock {
    QTemporaryDir dossier;
    demo::Family famille;
    int echelle = 1;

    // createFamily must run first, as remplirFamille fills the family it returns. The scale is
    // kept because the tests multiply their thresholds by it.
    FamilleStock(int n, demo::Sites sites) : echelle(n)
    {
        famille = demo::createFamily(dossier.path());
        demo::remplirFamille(famille, n, sites);
    }
    // Runs a query on the stock database, or on the planning database when plan is true. The rows
    // are copied out in full, so callers can index them and go through them again after the
    // connection opened here has closed.
    QList<Ligne> lignes(const QString &sql, bool plan = false) const
    {
        QList<Ligne> resultat;
        const db::Database base = db::Database::open(plan ? famille.planPath : famille.stockPath);
        db::Query q = base.query(sql);
        while (q.next()) {
            Ligne l;
            for (int c = 0; c < q.columnCount(); ++c)
                l.append(q.value(c));
            resultat.append(l);
        }
        return resultat;
    }
    // Sums of a quantity column by a key made of the other columns.
    QHash<QString, double> sommes(const QString &sql) const
    {
        QHash<QString, double> s;
        for (const Ligne &l : lignes(sql)) {
            QStringList cle;
            // The last column is the quantity and the ones before it make the key: a row (A1, 3,
            // 2.5) adds 2.5 under "A1|3". The column order of each query passed here therefore
            // matters.
            for (int c = 0; c + 1 < l.size(); ++c)
                cle.append(l.at(c).toString());
            // A key met for the first time starts at 0.0 in the hash, so rows that share a key
            // simply accumulate.
            s[cle.join(u'|')] += l.last().toDouble();
        }
        return s;
    }
};

} // namespace

// Checks the generated stock by querying it and comparing the tables with one another. The
// families are built once and then only read, so the tests can share them in any order. Most tests
// run once per family: familles() makes the data rows, and famille() finds the family again from
// the current row's tag. The others pick a family by its name or generate their own.
class tst_demodata_stock : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void quantitesConcordent_data() { familles(); }
    void quantitesConcordent();
    void lotsParPlaceEtParMouvements_data() { familles(); }
    void lotsParPlaceEtParMouvements();
    void origineDesLots_data() { familles(); }
    void origineDesLots();
    void lotsVidesEtNegatifs_data() { familles(); }
    void lotsVidesEtNegatifs();
    void sortiesDesOrdres_data() { familles(); }
    void sortiesDesOrdres();
    void entreesDesLotsFinis_data() { familles(); }
    void entreesDesLotsFinis();
    void reglesDesArticles_data();
    void reglesDesArticles();
    void prixDeVente_data() { familles(); }
    void prixDeVente();
    void clesDeMagasin_data() { familles(); }
    void clesDeMagasin();
    void sites_data() { familles(); }
    void sites();
    void echelleMultiplieLeStock();
    void optionDesSites();

private:
    void familles();
    const FamilleStock &famille() const;
    // Held by shared pointer because the temporary folder makes FamilleStock impossible to copy,
    // which the values of a QMap need to be.
    QMap<QString, std::shared_ptr<FamilleStock>> m_familles;
};

// The first two families differ only in their sites, the first and the last only in their scale,
// so a test that fails for one of them alone points to the setting at fault. Qt Test runs this
// before the data functions, which need the map filled.
void tst_demodata_stock::initTestCase()
{
    m_familles.insert(QStringLiteral("un site"), std::make_shared<FamilleStock>(1, demo::Sites::Un));
    m_familles.insert(QStringLiteral("plusieurs sites"), std::make_shared<FamilleStock>(1, demo::Sites::Plusieurs));
    m_familles.insert(QStringLiteral("échelle 3"), std::make_shared<FamilleStock>(3, demo::Sites::Un));
}

void tst_demodata_stock::familles()
{
    QTest::addColumn<QString>("nom");
    // The name becomes the tag of the row, and famille() looks the family up by that tag. A family
    // added in initTestCase is thus covered by these tests without further change.
    for (const QString &nom : m_familles.keys())
        QTest::newRow(qPrintable(nom)) << nom;
}

// Only for tests whose rows come from familles(): with another tag, value() would give a null
// pointer to dereference. The reference stays valid after the temporary pointer is gone, since the
// map still owns the family.
const FamilleStock &tst_demodata_stock::famille() const
{
    return *m_familles.value(QString::fromUtf8(QTest::currentDataTag()));
}

// Free + reserved = physical stock = its lots = its places = its entries less its exits.
void tst_demodata_stock::quantitesConcordent()
{
    const FamilleStock &f = famille();
    const auto lots = f.sommes(QStringLiteral("SELECT TARTIS_CODART, TARTIS_QTE FROM TARTIS"));
    const auto places = f.sommes(QStringLiteral("SELECT TARTI_LOC_Codart, TARTI_LOC_QTE FROM TARTI_LOC"));
    // An entry counts as plus and another movement as minus. A return is an exit with a negative
    // quantity, so it adds to the stock: an exit of -2 contributes +2.
    const auto mouvements = f.sommes(QStringLiteral(
        "SELECT TMVTS_CODART, CASE TMVTS_CODMVT WHEN 'E' THEN TMVTS_QTE ELSE -TMVTS_QTE END FROM TMVTS"));
    int avecPlaces = 0, sansPlace = 0, avecLots = 0;
    for (const Ligne &a : f.lignes(QStringLiteral(
             "SELECT TARTI_CODART, TARTI_QTEDISP, TARTI_QTERES, TARTI_GESTLOTS FROM TARTI"))) {
        const QString code = a.at(0).toString();
        const double physique = a.at(1).toDouble() + a.at(2).toDouble();
        // value() gives 0 for an article without movements, so such an article passes only if its
        // stock is zero too.
        QVERIFY2(egal(mouvements.value(code), physique), qPrintable(code));
        // Lots are optional, but an article that has some must be marked as kept by lots, and
        // their sum must be its whole stock. lotsVidesEtNegatifs checks the reverse, that a marked
        // article has lots.
        if (lots.contains(code)) {
            ++avecLots;
            QVERIFY2(a.at(3).toBool(), qPrintable(code));
            QVERIFY2(egal(lots.value(code), physique), qPrintable(code));
        }
        if (places.contains(code)) {
            ++avecPlaces;
            QVERIFY2(egal(places.value(code), physique), qPrintable(code));
        } else if (physique != 0) {
            // Stock without a place is allowed. Articles at zero are not counted, as they would
            // have nothing to put in a place anyway.
            ++sansPlace;
        }
    }
    // These minimums make sure that the comparisons above really took place on articles of each
    // kind; a family without lots or places would otherwise pass. They grow with the scale: more
    // than 20 at scale 1, more than 60 at scale 3.
    QVERIFY(avecLots > 20 * f.echelle);
    QVERIFY(avecPlaces > 20 * f.echelle);
    QVERIFY(sansPlace > 20 * f.echelle);
}

// Lot by lot too: a lot's places and its movements come to its quantity.
void tst_demodata_stock::lotsParPlaceEtParMouvements()
{
    const FamilleStock &f = famille();
    // With the lot as second column, the keys become article and lot, such as "A1|3", and must
    // match the key built for each lot below.
    const auto places = f.sommes(QStringLiteral("SELECT TARTI_LOC_Codart, TARTI_LOC_lot, TARTI_LOC_QTE FROM TARTI_LOC"));
    const auto mouvements = f.sommes(QStringLiteral(
        "SELECT TMVTS_CODART, TMVTS_LOT, CASE TMVTS_CODMVT WHEN 'E' THEN TMVTS_QTE ELSE -TMVTS_QTE END FROM TMVTS"));
    QSet<QString> articlesAvecPlaces;
    // The part before the first bar is the article: "A1|3" gives "A1".
    for (const QString &cle : places.keys())
        articlesAvecPlaces.insert(cle.section(u'|', 0, 0));
    const auto lots = f.lignes(QStringLiteral("SELECT TARTIS_CODART, TARTIS_LOT, TARTIS_QTE FROM TARTIS"));
    for (const Ligne &l : lots) {
        const QString cle = l.at(0).toString() + u'|' + l.at(1).toString();
        QVERIFY2(egal(mouvements.value(cle), l.at(2).toDouble()), qPrintable(cle));
        // Once an article has any place, all its lots are compared with places, so a lot found in
        // none of them counts as 0 there and must be empty. Articles without places are left out,
        // having nothing to compare.
        if (articlesAvecPlaces.contains(l.at(0).toString()))
            QVERIFY2(egal(places.value(cle), l.at(2).toDouble()), qPrintable(cle));
    }
    // Movements and places of articles without lots carry lot 0.
    QCOMPARE(f.lignes(QStringLiteral("SELECT COUNT(*) FROM TMVTS JOIN TARTI ON TARTI_CODART = TMVTS_CODART "
                                     "WHERE COALESCE(TARTI_GESTLOTS, 0) = 0 AND TMVTS_LOT <> 0"))
                 .first().first().toLong(),
             0);
}

// Each lot begins with a positive entry that names its references and date, before any
// other movement of the lot; only the lots of a negative entry have none.
void tst_demodata_stock::origineDesLots()
{
    const FamilleStock &f = famille();
    // Movements grouped by article and lot. The query sorts by date and append keeps that order,
    // so the first of each list is the earliest of its lot.
    QHash<QString, QList<Ligne>> parLot;
    for (const Ligne &m : f.lignes(QStringLiteral("SELECT TMVTS_CODART, TMVTS_LOT, TMVTS_CODMVT, TMVTS_QTE, TMVTS_IMP1, "
                                                  "TMVTS_IMP2, TMVTS_DATE FROM TMVTS ORDER BY TMVTS_DATE")))
        parLot[m.at(0).toString() + u'|' + m.at(1).toString()].append(m);
    int sansOrigine = 0;
    for (const Ligne &l : f.lignes(QStringLiteral("SELECT TARTIS_CODART, TARTIS_LOT, TARTIS_QTE, TARTI_stkneg "
                                                  "FROM TARTIS JOIN TARTI ON TARTI_CODART = TARTIS_CODART"))) {
        const QString cle = l.at(0).toString() + u'|' + l.at(1).toString();
        const QList<Ligne> mouvements = parLot.value(cle);
        QVERIFY2(!mouvements.isEmpty(), qPrintable(cle));
        // An entry of exactly zero also counts as the origin; only entries below zero are passed
        // over.
        const auto origine = std::find_if(mouvements.cbegin(), mouvements.cend(), [](const Ligne &m) {
            return m.at(2).toString() == u"E" && m.at(3).toDouble() >= 0;
        });
        // A lot may lack an origin only if its quantity is below zero and its article allows that.
        // An empty TARTI_stkneg counts as allowed, and only an explicit false refuses.
        if (origine == mouvements.cend()) {
            ++sansOrigine;
            QVERIFY2(l.at(2).toDouble() < 0, qPrintable(cle));
            QVERIFY2(l.at(3).isNull() || l.at(3).toBool(), qPrintable(cle));
            continue;
        }
        QVERIFY2(!origine->at(4).toString().isEmpty() && !origine->at(5).toString().isEmpty(), qPrintable(cle));
        QVERIFY2(origine->at(6).toDate().isValid(), qPrintable(cle));
        // Dates are compared rather than positions in the list, because the query leaves the order
        // of movements with equal dates open. The origin may thus share its date with another
        // movement but not come after one.
        QVERIFY2(origine->at(6).toDate() <= mouvements.first().at(6).toDate(), qPrintable(cle));
    }
    // The generator makes exactly one such lot per unit of scale: 1 at scale 1, 3 at scale 3.
    QCOMPARE(sansOrigine, f.echelle);
}

// The unusual lots must exist in sufficient number, and the rules on lots and on stock below zero
// must hold for the whole family. Most of the checks count the rows that break a rule and expect
// 0.
void tst_demodata_stock::lotsVidesEtNegatifs()
{
    const FamilleStock &f = famille();
    // A comparison is worth 1 or 0 in this SQL, so summing it counts the rows where it holds.
    const auto comptes = f.lignes(QStringLiteral(
        "SELECT SUM(TARTIS_QTE = 0), SUM(TARTIS_QTE < 0), COUNT(DISTINCT TARTIS_CODART) FROM TARTIS"));
    QVERIFY(comptes.first().at(0).toLong() >= 5 * f.echelle);
    QVERIFY(comptes.first().at(1).toLong() >= 5 * f.echelle);
    // Several lots per article that has lots.
    QCOMPARE(f.lignes(QStringLiteral("SELECT COUNT(*) FROM (SELECT TARTIS_CODART FROM TARTIS GROUP BY TARTIS_CODART "
                                     "HAVING COUNT(*) < 2)"))
                 .first().first().toLong(),
             0);
    // Every article kept by lots has some, from which a closing's entry numbers its own.
    QCOMPARE(f.lignes(QStringLiteral("SELECT COUNT(*) FROM TARTI WHERE TARTI_GESTLOTS AND TARTI_CODART NOT IN "
                                     "(SELECT TARTIS_CODART FROM TARTIS)"))
                 .first().first().toLong(),
             0);
    // Stock below zero, in a lot or in all, only where the article allows it.
    const QString refuse = QStringLiteral("TARTI_stkneg IS NOT NULL AND TARTI_stkneg = 0");
    // An article with a null rule is not counted as a refusal, which agrees with origineDesLots.
    QCOMPARE(f.lignes(QStringLiteral("SELECT COUNT(*) FROM TARTIS JOIN TARTI ON TARTI_CODART = TARTIS_CODART "
                                     "WHERE TARTIS_QTE < 0 AND ") + refuse)
                 .first().first().toLong(),
             0);
    // Checked on the article as well as on the lot, since neither covers the other: lots of -2 and
    // 5 make a positive stock of 3, and an article without lots has no row in TARTIS.
    QCOMPARE(f.lignes(QStringLiteral("SELECT COUNT(*) FROM TARTI WHERE TARTI_QTEDISP + TARTI_QTERES < 0 AND ") + refuse)
                 .first().first().toLong(),
             0);
}

// The exits of an order line (its reference: the order number alone for a line without
// position, else the number, "-" and the position) add up to its issued quantity, from one
// lot or two; a return is an exit below zero at the price of the issue before it.
void tst_demodata_stock::sortiesDesOrdres()
{
    const FamilleStock &f = famille();
    // Keeps the exits whose reference has the form of an order line: six characters and a dash, or
    // six digits alone. Returns are included with their negative quantity, so an issue of 5 and a
    // return of -2 sum to 3.
    const auto sorties = f.sommes(QStringLiteral("SELECT TMVTS_CODART, TMVTS_IMP1, TMVTS_QTE FROM TMVTS "
                                                 "WHERE TMVTS_CODMVT = 'S' AND (TMVTS_IMP1 LIKE '______-%' "
                                                 "OR TMVTS_IMP1 GLOB '[0-9][0-9][0-9][0-9][0-9][0-9]')"));
    int lignesSorties = 0;
    // Builds the reference of each issued line the way the movements write it: order 000012 with
    // position 10 gives "000012-10", and with a null or empty position "000012".
    for (const Ligne &l : f.lignes(QStringLiteral("SELECT TOFA_MAT_CODART, TOFA_MAT_NUMOF || CASE WHEN COALESCE("
                                                  "TOFA_MAT_POSTE, '') = '' THEN '' ELSE '-' || TOFA_MAT_POSTE END, "
                                                  "TOFA_MAT_QTEOUT FROM TOFA_MAT WHERE TOFA_MAT_QTEOUT > 0"),
                                   true)) {
        const QString cle = l.at(0).toString() + u'|' + l.at(1).toString();
        QVERIFY2(egal(sorties.value(cle), l.at(2).toDouble()), qPrintable(cle));
        ++lignesSorties;
    }
    // The loop goes from the order lines to the exits. Equal counts cover the other direction: an
    // exit whose line is missing, or shows nothing issued, would leave one key too many in
    // sorties.
    QCOMPARE(lignesSorties, sorties.size());
    // For each return, counts the issues of the same article, references and price with a strictly
    // earlier date. The loop at the end wants at least one for each return.
    const auto retours = f.lignes(QStringLiteral(
        "SELECT r.TMVTS_CODART, r.TMVTS_IMP1, (SELECT COUNT(*) FROM TMVTS s WHERE s.TMVTS_CODMVT = 'S' AND "
        "s.TMVTS_QTE > 0 AND s.TMVTS_CODART = r.TMVTS_CODART AND s.TMVTS_IMP1 = r.TMVTS_IMP1 AND "
        "s.TMVTS_IMP2 = r.TMVTS_IMP2 AND s.TMVTS_PU = r.TMVTS_PU AND s.TMVTS_DATE < r.TMVTS_DATE) "
        "FROM TMVTS r WHERE r.TMVTS_CODMVT = 'S' AND r.TMVTS_QTE < 0"));
    QVERIFY(retours.size() >= 5 * f.echelle);
    // Issues of one line taken from two lots.
    const auto deuxLots = f.lignes(QStringLiteral(
        "SELECT COUNT(*) FROM (SELECT 1 FROM TMVTS WHERE TMVTS_CODMVT = 'S' AND TMVTS_QTE > 0 AND TMVTS_LOT > 0 "
        "GROUP BY TMVTS_CODART, TMVTS_IMP1 HAVING COUNT(DISTINCT TMVTS_LOT) > 1)"));
    QVERIFY(deuxLots.first().first().toLong() >= 3 * f.echelle);
    for (const Ligne &r : retours)
        QVERIFY2(r.at(2).toLong() >= 1, qPrintable(r.at(0).toString() + u' ' + r.at(1).toString()));
}

// The entries of the closings are those of the orders' finished lots: the order's number,
// then its lot's, on the order's product, dated on or before its last closing.
void tst_demodata_stock::entreesDesLotsFinis()
{
    const FamilleStock &f = famille();
    QHash<QString, Ligne> ordres; // number -> product, last closing, state
    // mid(1) drops the order number, which becomes the key, so the remaining values move down: 0
    // is the product, 1 the last closing and 2 the state.
    for (const Ligne &o : f.lignes(QStringLiteral("SELECT TOFA_NumOF, TOFA_CodArt, TOFA_Cloture, TOFA_EtatCloture "
                                                  "FROM TOFA"),
                                   true))
        ordres.insert(o.at(0).toString(), o.mid(1));
    QSet<QString> lots;
    for (const Ligne &l : f.lignes(QStringLiteral("SELECT TOFA_FINI_NUMOF, TOFA_FINI_NUMLOT FROM TOFA_FINI"), true))
        lots.insert(l.at(0).toString() + u'|' + l.at(1).toString());
    int entrees = 0;
    // A first reference of six digits is what tells the entry of a closing from other entries, and
    // the finished lot is then looked up under both references.
    for (const Ligne &e : f.lignes(QStringLiteral("SELECT TMVTS_IMP1, TMVTS_IMP2, TMVTS_CODART, TMVTS_DATE FROM TMVTS "
                                                  "WHERE TMVTS_CODMVT = 'E' AND TMVTS_QTE > 0 AND "
                                                  "TMVTS_IMP1 GLOB '[0-9][0-9][0-9][0-9][0-9][0-9]'"))) {
        const QString cle = e.at(0).toString() + u'|' + e.at(1).toString();
        QVERIFY2(lots.contains(cle), qPrintable(cle));
        // An unknown order gives an empty list, from which value() reads a default instead of
        // running past the end, so the comparison of the product fails with the key in its
        // message.
        const Ligne o = ordres.value(e.at(0).toString());
        QVERIFY2(o.value(0).toString() == e.at(2).toString(), qPrintable(cle));
        QVERIFY2(o.value(2).toString() == u"T" && e.at(3).toDate() <= o.value(1).toDate(), qPrintable(cle));
        ++entrees;
    }
    // Without at least one such entry per unit of scale, the loop would have checked nothing and
    // still passed.
    QVERIFY(entrees >= f.echelle);
}

// Each row names a column, an article type and the kinds of value that must occur there. "True",
// "False", "Null" and "donné" are the words reglesDesArticles derives from the data, so both must
// use the same spelling.
void tst_demodata_stock::reglesDesArticles_data()
{
    QTest::addColumn<QString>("champ");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("valeurs"); // each found on some article of the type
    const QStringList troisEtats{"True", "False", "Null"};
    const QStringList donneOuNon{"donné", "Null"};
    // These five columns are tried on both article types; the type is part of the row's name to
    // keep the names distinct.
    for (const char *type : {"A", "F"}) {
        const QString t = QString::fromLatin1(type);
        QTest::addRow("stkneg %s", type) << "TARTI_stkneg" << t << troisEtats;
        QTest::addRow("frais %s", type) << "TARTI_CoefFRG" << t << donneOuNon;
        QTest::addRow("marge 1 %s", type) << "TARTI_COEFU1" << t << donneOuNon;
        QTest::addRow("marge 2 %s", type) << "TARTI_COEFU2" << t << donneOuNon;
        QTest::addRow("pas d'OF %s", type) << "TARTI_PasdOF" << t << QStringList{"True", "False"};
    }
    QTest::newRow("lots") << "TARTI_GESTLOTS" << "A" << troisEtats;
    QTest::newRow("lots F") << "TARTI_GESTLOTS" << "F" << troisEtats;
    QTest::newRow("déstockage manuel") << "TARTI_DestockManu" << "A" << QStringList{"True", "False"};
}

// Looks for variety, not for agreement between tables, so one family is enough and the rows do not
// come from familles().
void tst_demodata_stock::reglesDesArticles()
{
    QFETCH(QString, champ);
    QFETCH(QString, type);
    QFETCH(QStringList, valeurs);
    const FamilleStock &f = *m_familles.value(QStringLiteral("un site"));
    QSet<QString> vues;
    for (const Ligne &l : f.lignes(QStringLiteral("SELECT %1 FROM TARTI WHERE TARTI_TYPE = '%2'").arg(champ, type))) {
        const db::Value &v = l.first();
        // A boolean keeps its text and another value becomes "donné", whatever its amount: a rate
        // of 5 and one of 12 both count as given.
        vues.insert(v.isNull() ? QStringLiteral("Null")
                    : v.kind() == db::Value::Kind::Boolean ? v.toString()
                                                           : QStringLiteral("donné"));
    }
    // Only the presence of the listed values is required. Another value on some article does not
    // fail the row.
    for (const QString &valeur : valeurs)
        QVERIFY2(vues.contains(valeur), qPrintable(valeur));
    // An article marked "no order" has neither routing nor order.
    if (champ == u"TARTI_PasdOF") {
        // Routings and orders are in the planning database and the articles in the stock database,
        // so the codes are collected here and compared in memory instead of being joined in SQL.
        QSet<QString> fabriques;
        const QString sql = QStringLiteral("SELECT TGAM_CodArt FROM TGAM UNION SELECT TOFA_CodArt FROM TOFA");
        for (const Ligne &l : f.lignes(sql, true))
            fabriques.insert(l.first().toString());
        for (const Ligne &l : f.lignes(QStringLiteral("SELECT TARTI_CODART FROM TARTI WHERE TARTI_PasdOF <> 0")))
            QVERIFY2(!fabriques.contains(l.first().toString()), qPrintable(l.first().toString()));
    }
}

// A sale price with a margin rate is the cost × (1 + margin) × (1 + overhead) to the cent,
// halves up, as an entry would set it.
void tst_demodata_stock::prixDeVente()
{
    const FamilleStock &f = famille();
    int calcules = 0;
    for (const Ligne &a : f.lignes(QStringLiteral("SELECT TARTI_CODART, TARTI_PMP, TARTI_CoefFRG, TARTI_COEFU1, "
                                                  "TARTI_PVU1, TARTI_COEFU2, TARTI_PVU2 FROM TARTI"))) {
        // The cost is held as a whole number of ten-thousandths, 12.3456 being 123456, so that the
        // product below is exact and a half cent is not lost to binary rounding.
        const qint64 pmp = std::llround(a.at(1).toDouble() * 10000);
        QVERIFY2(pmp > 0, qPrintable(a.at(0).toString()));
        const qint64 frais = std::llround(a.at(2).toDouble());
        // The column of a margin, whose price is in the column after it: 3 goes with 4 and 5 with
        // 6. The price must be above zero even where no margin is given.
        for (int c : {3, 5}) {
            QVERIFY2(a.at(c + 1).toDouble() > 0, qPrintable(a.at(0).toString()));
            if (a.at(c).isNull())
                continue;
            // The three factors carry 10000 × 100 × 100, so dividing by 1000000 leaves cents, and
            // adding 500000 first rounds halves up. A cost of 10 with margin 30 and overhead 5
            // gives 100000 × 130 × 105 = 1365000000, hence 1365 cents; a cost of 1.0050 without
            // either gives 101.
            const qint64 cents = (pmp * (100 + std::llround(a.at(c).toDouble())) * (100 + frais) + 500000) / 1000000;
            QCOMPARE(std::llround(a.at(c + 1).toDouble() * 100), cents);
            ++calcules;
        }
    }
    QVERIFY(calcules > 100 * f.echelle);
}

// Entries by lot leave the site and store key empty; the other entries and the exits carry
// the store key of their place, among them a one-letter aisle alone and with a post.
void tst_demodata_stock::clesDeMagasin()
{
    const FamilleStock &f = famille();
    QCOMPARE(f.lignes(QStringLiteral("SELECT COUNT(*) FROM TMVTS WHERE TMVTS_CODMVT = 'E' AND TMVTS_LOT <> 0 AND "
                                     "(TMVTS_site1 IS NOT NULL OR TMVTS_MAG1 IS NOT NULL)"))
                 .first().first().toLong(),
             0);
    // Null has a test of its own because LENGTH of null is null, and a comparison with null does
    // not select the row.
    QCOMPARE(f.lignes(QStringLiteral("SELECT COUNT(*) FROM TMVTS WHERE (TMVTS_CODMVT = 'S' OR TMVTS_LOT = 0) AND "
                                     "(TMVTS_site1 IS NULL OR LENGTH(TMVTS_MAG1) <> 6 OR TMVTS_MAG1 IS NULL)"))
                 .first().first().toLong(),
             0);
    QSet<QString> vues;
    // The aisle letter is padded to three characters in the key, and whatever follows is the post.
    // Trimming leaves "N" alone only when the rest is blank.
    const QString sql = QStringLiteral("SELECT TMVTS_CODMVT, TMVTS_MAG1 FROM TMVTS WHERE TMVTS_MAG1 LIKE 'N  %'");
    for (const Ligne &l : f.lignes(sql))
        vues.insert(l.at(0).toString() + (l.at(1).toString().trimmed() == u"N" ? QStringLiteral(" N")
                                                                               : QStringLiteral(" N-poste")));
    // All four cases must occur, so a generator that stopped writing one of them would be noticed
    // here and not just leave the checks above with fewer rows.
    QCOMPARE(vues, (QSet<QString>{"E N", "E N-poste", "S N", "S N-poste"}));
}

// One site: no site row and every site field empty. Several: two active sites and a
// closed one, and the stock only at the active ones.
void tst_demodata_stock::sites()
{
    const FamilleStock &f = famille();
    QStringList actifs;
    // first() reads the first column of the table, which must therefore be the site code. Sorting
    // by code fixes the order of the list compared below.
    for (const Ligne &l : f.lignes(QStringLiteral("select * from TSITE where TSITE_Inactif = false order by TSITE_Code")))
        actifs.append(l.first().toString());
    const qint64 inactifs =
        f.lignes(QStringLiteral("SELECT COUNT(*) FROM TSITE WHERE TSITE_Inactif <> 0")).first().first().toLong();
    // The distinct sites named by places, movements and articles. Movements without a site are
    // left out, since entries by lot leave it null, while an article without one counts as an
    // empty text.
    QSet<QString> utilises;
    for (const Ligne &l : f.lignes(QStringLiteral("SELECT TARTI_LOC_Site FROM TARTI_LOC UNION SELECT TMVTS_site1 FROM "
                                                  "TMVTS WHERE TMVTS_site1 IS NOT NULL UNION SELECT "
                                                  "COALESCE(TARTI_Site, '') FROM TARTI")))
        utilises.insert(l.first().toString());
    if (QByteArray(QTest::currentDataTag()) == "plusieurs sites") {
        QCOMPARE(actifs, (QStringList{"DEPOT", "USINE"}));
        QCOMPARE(inactifs, 1);
        QCOMPARE(utilises, (QSet<QString>{"DEPOT", "USINE"}));
    } else {
        QVERIFY(actifs.isEmpty());
        QCOMPARE(inactifs, 0);
        // The set holds one empty text and is not itself empty: places and articles do contribute
        // rows, but without a site.
        QCOMPARE(utilises, QSet<QString>{QString()});
    }
    const auto parametres = f.lignes(QStringLiteral("SELECT TPARA_GestLots, TPARA_MultiEmpl FROM TPARA"));
    QCOMPARE(parametres.size(), 1);
    QVERIFY(parametres.first().at(0).toBool());
    QVERIFY(parametres.first().at(1).toBool());
}

void tst_demodata_stock::echelleMultiplieLeStock()
{
    const FamilleStock &un = *m_familles.value(QStringLiteral("un site"));
    const FamilleStock &trois = *m_familles.value(QStringLiteral("échelle 3"));
    for (const QString table : {"TARTIS", "TARTI_LOC", "TMVTS"}) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table;
        // Compares row counts, as the scale multiplies the number of lots, places and movements.
        const double rapport = trois.lignes(sql).first().first().toDouble() / un.lignes(sql).first().first().toDouble();
        // The ratio need not be exactly 3, and about a fifth either way is accepted: 100 rows at
        // scale 1 may become 250 or 350 at scale 3, but not 200.
        QVERIFY2(rapport > 2.4 && rapport < 3.6, qPrintable(table + u' ' + QString::number(rapport)));
    }
}

// Goes through the command line instead of the generator's functions, to show that --sites reaches
// the generation. The three rows are the two active sites and the closed one.
void tst_demodata_stock::optionDesSites()
{
    QTemporaryDir dossier;
    const QString racine = dossier.filePath(QStringLiteral("FAMILLE"));
    QString sortie, erreurs;
    QTextStream flotSortie(&sortie), flotErreurs(&erreurs);
    QCOMPARE(demo::executerDemo({racine, QStringLiteral("--sites")}, flotSortie, flotErreurs), 0);
    const db::Database stock = db::Database::open(QDir(racine).filePath(QStringLiteral("DONNEES/BRUNELDA.MDB")));
    QCOMPARE(stock.scalar(QStringLiteral("SELECT COUNT(*) FROM TSITE")).toLong(), 3);
}

QTEST_GUILESS_MAIN(tst_demodata_stock)
#include "tst_demodata_stock.moc"
