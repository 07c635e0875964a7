// The demo family generator: what it writes, that it writes the same each time, and its
// command line.

#include "app/stock_run.h"
#include "demo/demodata.h"
#include "demo/demodata_cli.h"
#include "demo/familybuilder.h"
#include "platform/database.h"
#include "platform/scriptedprompts.h"
#include "shell/entrees_menu.h"
#include "shell/demarrage.h"
#include "shell/traduction.h"
#include "stock/famille.h"
#include "support/fixturefamily.h"
#include "techdata/codecompose.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

// Fills a demo family of databases in a temporary folder, then checks by SQL that its rows are in
// range, agree with each other and come out the same twice. Most tests read one family of scale 1,
// built before the first of them and shared through m_demo; the tests of scale, of repeatability
// and of the command line build their own. The helpers take a base by its short name and open it
// anew at each call, so no connection is kept from one test to the next. The last tests count the
// rows of the special cases that the editions must meet.
struct FamilleDemo {
    // Declared first, so it exists when the constructor's body asks for its path and goes last. It
    // removes the folder when destroyed, so a path kept from famille is of no use after this
    // object.
    QTemporaryDir dossier;
    demo::Family famille;
    // The summary of the fill: lignes gives the number of rows by "BASE.TABLE", such as
    // "STOCK.TARTI".
    demo::DemoResume resume;

    // The two calls keep this order: the fill writes into the databases whose paths createFamily
    // returned.
    explicit FamilleDemo(int echelle)
    {
        famille = demo::createFamily(dossier.path());
        resume = demo::remplirFamille(famille, echelle);
    }
    // The names are those of the test tables, not file names. Whatever is not one of the four
    // compared here leads to the translation base, which the tests call "TRAD".
    QString chemin(const QString &base) const
    {
        return base == u"PLAN"      ? famille.planPath
               : base == u"STOCK"   ? famille.stockPath
               : base == u"COMMUNE" ? famille.communePath
               : base == u"ACHAT"   ? famille.achatPath
                                    : famille.tradPath;
    }
    // For queries that return one number. The values are bound to the question marks in the order
    // they are given.
    qint64 nombre(const QString &base, const QString &sql, const db::Values &valeurs = {}) const
    {
        return db::Database::open(chemin(base)).scalar(sql, valeurs).toLong();
    }
    // The table name is joined to the text because SQL binds values only, not identifiers.
    int compte(const QString &base, const QString &table) const
    {
        return int(db::Database::open(chemin(base)).scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLong());
    }
    // Copies the whole result as text, one list per row with the columns in the order of the
    // SELECT, so the caller can keep it once the connection is closed.
    QList<QStringList> lignes(const QString &base, const QString &sql) const
    {
        QList<QStringList> resultat;
        const db::Database ouverte = db::Database::open(chemin(base)); // must outlive its query
        db::Query q = ouverte.query(sql);
        while (q.next()) {
            QStringList ligne;
            for (int c = 0; c < q.columnCount(); ++c)
                ligne.append(q.value(c).toString());
            resultat.append(ligne);
        }
        return resultat;
    }
    // Every row of the table, whatever the order they were written in.
    QByteArray empreinte(const QString &base, const QString &table) const
    {
        QStringList textes;
        // The separator between columns keeps neighbouring values apart: "A" then "BC" would
        // otherwise read the same as "AB" then "C".
        for (const QStringList &l : lignes(base, QStringLiteral("SELECT * FROM ") + table))
            textes.append(l.join(u'\x1f'));
        // A SELECT without ORDER BY promises no order, so the rows are sorted as text before the
        // hash.
        textes.sort();
        return QCryptographicHash::hash(textes.join(u'\n').toUtf8(), QCryptographicHash::Sha1).toHex();
    }
};

} // namespace

// Qt Test runs initTestCase first, then the other slots in the order declared here; a slot whose
// name ends in _data is no test but supplies the rows of the one it is named after.
class tst_demodata : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tablesRemplies_data();
    void tablesRemplies();
    void deterministe();
    void nomenclaturesDeTroisAQuatreNiveaux();
    void codificationDesFamilles_data();
    void codificationDesFamilles();
    void gammesSurSectionsConnues();
    void lignesProtegees_data();
    void lignesProtegees();
    void calendrierDeDeuxAns();
    void historiqueAvantLaBascule_data();
    void historiqueAvantLaBascule();
    void gammesAvecHistorique();
    void stockCoherentAvecLotsEtReservations();
    void closingsHaveLotsAndBothRates();
    void menuTraduit();
    void programmeDemarreSansMessage_data();
    void programmeDemarreSansMessage();
    void echelleMultiplieLesLignes();
    void ligneDeCommande_data();
    void ligneDeCommande();
    void demandesDesOrdresOuverts();
    void casDesEditions_data();
    void casDesEditions();
    void ordreDontLArticleEstSupprime();
    void sortiesDesOrdresClos();

private:
    // Held by pointer because the family is built in initTestCase and not with the test object;
    // its temporary folder makes it impossible to copy. The tests read its databases without
    // writing rows of their own into them.
    std::unique_ptr<FamilleDemo> m_demo;
};

void tst_demodata::initTestCase()
{
    // Has to be done before any _data slot that reads the demo, as codificationDesFamilles_data
    // does to list its families.
    m_demo = std::make_unique<FamilleDemo>(1);
}

void tst_demodata::tablesRemplies_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("table");
    // Both bounds are inclusive, and they hold for scale 1 only. Equal bounds demand an exact
    // count, as for the 16 operators or the 40 jobs.
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::newRow("sections") << "PLAN" << "TSEC" << 9 << 12;
    QTest::newRow("opérateurs") << "PLAN" << "TOPE" << 16 << 16;
    // Two years hold about 520 weekdays (104 weeks of 5 days, and a day or two over); the public
    // holidays bring the count below that.
    QTest::newRow("calendrier") << "PLAN" << "TCAL" << 450 << 520;
    QTest::newRow("gammes") << "PLAN" << "TGAM" << 500 << 1200;
    QTest::newRow("OF") << "PLAN" << "TOFA" << 40 << 120;
    QTest::newRow("lignes OF") << "PLAN" << "TOFA_MAT" << 100 << 1000;
    QTest::newRow("heures") << "PLAN" << "THEU" << 100 << 1000;
    QTest::newRow("lots finis") << "PLAN" << "TOFA_FINI" << 10 << 120;
    QTest::newRow("articles") << "STOCK" << "TARTI" << 300 << 400;
    QTest::newRow("familles") << "STOCK" << "TFAM" << 5 << 10;
    QTest::newRow("codification") << "STOCK" << "TFAM_DETAIL" << 8 << 30;
    QTest::newRow("nomenclatures") << "STOCK" << "TLIEN" << 400 << 1500;
    QTest::newRow("lots") << "STOCK" << "TARTIS" << 50 << 400;
    QTest::newRow("mouvements") << "STOCK" << "TMVTS" << 100 << 800;
    QTest::newRow("emplacements") << "STOCK" << "TARTI_LOC" << 60 << 400;
    // The fill made without any option leaves this table empty, and a single row in it fails the
    // case.
    QTest::newRow("sites") << "STOCK" << "TSITE" << 0 << 0;
    QTest::newRow("clients") << "COMMUNE" << "TCLI" << 10 << 20;
    QTest::newRow("affaires") << "COMMUNE" << "TAFS" << 40 << 40;
    QTest::newRow("lignes d'affaires") << "COMMUNE" << "TAFS_DETAIL" << 100 << 260;
    QTest::newRow("fournisseurs") << "ACHAT" << "TFOU" << 5 << 15;
    QTest::newRow("tarifs") << "ACHAT" << "TTRF" << 120 << 400;
    QTest::newRow("commandes d'achat") << "ACHAT" << "TCMD" << 5 << 40;
    QTest::newRow("lignes d'achat") << "ACHAT" << "TCMD_DETAIL" << 15 << 80;
    QTest::newRow("échéances d'achat") << "ACHAT" << "TCMD_DETAIL_ECH" << 2 << 60;
    QTest::newRow("compteurs d'achat") << "ACHAT" << "TSEQ" << 5 << 5;
    QTest::newRow("demandes d'achat") << "ACHAT" << "TDEM" << 3 << 40;
    QTest::newRow("traductions") << "TRAD" << "TTRAD" << 50 << 200;
}

void tst_demodata::tablesRemplies()
{
    QFETCH(QString, base);
    QFETCH(QString, table);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    const int n = m_demo->compte(base, table);
    QVERIFY2(n >= minimum && n <= maximum, qPrintable(QStringLiteral("%1 lignes").arg(n)));
    // The summary has to agree with what the table really holds. A key missing from it reads as 0,
    // so an empty table passes whether the summary names it or not.
    QCOMPARE(m_demo->resume.lignes.value(base + u'.' + table), n);
}

void tst_demodata::deterministe()
{
    // A second family of the same scale in another folder: whatever depended on the folder, the
    // hour or an unseeded random draw would show as a difference in the tables compared below.
    const FamilleDemo autre(1);
    // Compares the row counts of every table in the summary; the fingerprints below then compare
    // the contents, column by column, of the tables listed.
    QCOMPARE(autre.resume.lignes, m_demo->resume.lignes);
    const QList<QPair<QString, QString>> tables = {
        {"STOCK", "TARTI"}, {"STOCK", "TLIEN"}, {"STOCK", "TARTIS"}, {"STOCK", "TARTI_LOC"}, {"STOCK", "TMVTS"},
        {"PLAN", "TGAM"},
        {"PLAN", "TOFA_MAT"}, {"COMMUNE", "TAFS_DETAIL"}, {"ACHAT", "TTRF"}, {"ACHAT", "TCMD_DETAIL"}};
    for (const auto &[base, table] : tables)
        QVERIFY2(autre.empreinte(base, table) == m_demo->empreinte(base, table), qPrintable(table));
}

void tst_demodata::nomenclaturesDeTroisAQuatreNiveaux()
{
    // The children of each parent, with the links of all nomenclature indices taken together,
    // since the query does not filter on TLIEN_VARPERE.
    QMap<QString, QStringList> fils;
    for (const QStringList &l : m_demo->lignes("STOCK", QStringLiteral("SELECT TLIEN_PERE, TLIEN_FILS FROM TLIEN")))
        fils[l.at(0)].append(l.at(1));
    // Counts the links on the longest way down: an article without children gives 0, and a product
    // over a part over a blank over a raw material gives 3. It is a std::function because a lambda
    // held in auto cannot call itself by name. The links must form no loop, or the recursion would
    // not end.
    std::function<int(const QString &)> profondeur = [&](const QString &article) {
        int p = 0;
        // value() returns an empty list for an article without children and, unlike the operator
        // [], adds no entry to the map while it is being walked.
        for (const QString &f : fils.value(article))
            p = qMax(p, 1 + profondeur(f));
        return p;
    };
    const auto produits = m_demo->lignes("STOCK", QStringLiteral("SELECT TARTI_CODART FROM TARTI WHERE TARTI_SOUS_TYPE = 'PF'"));
    QVERIFY(!produits.isEmpty());
    int plusProfond = 0;
    for (const QStringList &p : produits) {
        const int d = profondeur(p.at(0));
        QVERIFY2(d >= 3 && d <= 4, qPrintable(p.at(0) + QStringLiteral(" : ") + QString::number(d)));
        plusProfond = qMax(plusProfond, d);
    }
    // The loop would accept products that all stop at 3 levels; this asks that at least one reach
    // 4.
    QCOMPARE(plusProfond, 4);
}

void tst_demodata::codificationDesFamilles_data()
{
    QTest::addColumn<QString>("famille");
    QTest::addColumn<QStringList>("saisie"); // what the user types in each segment
    QTest::addColumn<QString>("article");
    // By family: the text typed in each segment, then the full code expected. For MP, "ACI" and
    // "8" become "ACI" and "0008", hence MPACI0008; for PF, "10" becomes "00010", hence PF00010.
    const QHash<QString, std::pair<QStringList, QString>> saisies = {
        {"PF", {{"10"}, "PF00010"}},       {"SE", {{"7"}, "SE00007"}},
        {"PU", {{"123"}, "PU00123"}},      {"ST", {{"3"}, "ST0003"}},
        {"MP", {{"ACI", "8"}, "MPACI0008"}}, {"QU", {{"VIS", "1"}, "QUVIS0001"}},
    };
    // Every family of the demo has its row: one added later without an entry here fails.
    for (const QStringList &l : m_demo->lignes("STOCK", QStringLiteral("SELECT TFAM_CODE FROM TFAM ORDER BY TFAM_CODE"))) {
        // A family without an entry gets an empty list and an empty code, which cannot match a
        // composed code that starts with the family's own.
        const auto s = saisies.value(l.at(0));
        QTest::newRow(qPrintable(l.at(0))) << l.at(0) << s.first << s.second;
    }
}

// The article-code composition of a demo family leads to the demo's own articles.
void tst_demodata::codificationDesFamilles()
{
    QFETCH(QString, famille);
    QFETCH(QStringList, saisie);
    QFETCH(QString, article);
    const QList<stock::Segment> segments =
        stock::Definition_Code(db::Database::open(m_demo->chemin("STOCK")), famille);
    // Checked before the loop, which reads saisie at the index of each segment and would otherwise
    // run past its end.
    QCOMPARE(segments.size(), saisie.size());
    QStringList textes;
    for (int i = 0; i < segments.size(); ++i) {
        const techdata::ControleSegment c = techdata::Controle_Segment(segments.at(i), saisie.at(i));
        QVERIFY2(c.accepte, qPrintable(c.message));
        // The text given back by the check is kept, not the one typed: it is the completed form,
        // "0008" for "8", that goes into the code.
        textes.append(c.texte);
    }
    // The composition covers the segments only; the family code is put in front here.
    const QString compose = famille + techdata::Compose_Suite_Code(textes);
    QCOMPARE(compose, article);
    QCOMPARE(m_demo->nombre("STOCK", QStringLiteral("SELECT COUNT(*) FROM TARTI WHERE TARTI_CODART = ?"), {compose}),
             qint64(1));
}

void tst_demodata::lignesProtegees_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("code");
    QTest::newRow("section") << "SELECT COUNT(*) FROM TSEC WHERE TSEC_CodSec = ?" << "*";
    // The same code "****" carries the planned hours of the order launch, which casDesEditions
    // looks for in THEU.
    QTest::newRow("opérateur") << "SELECT COUNT(*) FROM TOPE WHERE TOPE_CodOpe = ?" << "****";
}

// The windows lock and keep these rows; the demo has them so that a user sees it.
void tst_demodata::lignesProtegees()
{
    QFETCH(QString, sql);
    QFETCH(QString, code);
    // The code is bound and compared with =, so its asterisks are plain characters and not
    // wildcards.
    QCOMPARE(m_demo->nombre("PLAN", sql, {code}), 1);
}

void tst_demodata::gammesSurSectionsConnues()
{
    // Routings and sections are in PLAN but suppliers are in ACHAT, a separate database, so the
    // codes are gathered in sets and compared here instead of in a join.
    QSet<QString> sections, fournisseurs, avecGamme;
    for (const QStringList &l : m_demo->lignes("PLAN", QStringLiteral("SELECT TSEC_CodSec FROM TSEC")))
        sections.insert(l.at(0));
    for (const QStringList &l : m_demo->lignes("ACHAT", QStringLiteral("SELECT TFOU_CodFourn FROM TFOU")))
        fournisseurs.insert(l.at(0));
    for (const QStringList &l : m_demo->lignes("PLAN", QStringLiteral("SELECT TGAM_CodArt, TGAM_CodSec, TGAM_CodFourn FROM TGAM"))) {
        QVERIFY2(sections.contains(l.at(1)), qPrintable(l.join(u' ')));
        // A routing line may have no supplier, but the one it names must exist.
        QVERIFY2(l.at(2).isEmpty() || fournisseurs.contains(l.at(2)), qPrintable(l.join(u' ')));
        avecGamme.insert(l.at(0));
    }
    // Every article made through orders of its own has a routing; subcontracted parts and
    // kits have no order (their routing is another's). One article alone lost its
    // routing, and has open orders only, for the progress window to refuse.
    const auto fabriques = m_demo->lignes(
        "STOCK", QStringLiteral("SELECT TARTI_CODART FROM TARTI WHERE TARTI_TYPE = 'F' AND TARTI_PasdOF = 0"));
    // With few or no articles in the list, the single exception counted below would say little.
    QVERIFY(fabriques.size() > 100);
    QStringList sansGamme;
    for (const QStringList &a : fabriques)
        if (!avecGamme.contains(a.at(0)))
            sansGamme << a.at(0);
    // Exactly one, and checked before first() is called on the list.
    QCOMPARE(sansGamme.size(), 1);
    const QString ordres = QStringLiteral("SELECT COUNT(*) FROM TOFA WHERE TOFA_CodArt = ?");
    QVERIFY(m_demo->nombre("PLAN", ordres, {sansGamme.first()}) > 0);
    // With the count above, this shows that the article has orders and that none of them is
    // closed: 'T' marks a closed order, and any other state counts as open.
    QCOMPARE(m_demo->nombre("PLAN", ordres + QStringLiteral(" AND TOFA_EtatCloture = 'T'"), {sansGamme.first()}), 0);
}

void tst_demodata::calendrierDeDeuxAns()
{
    const auto jours = m_demo->lignes("PLAN", QStringLiteral("SELECT TCAL_DATE, TCAL_LIB, TCAL_TxACTIV FROM TCAL ORDER BY TCAL_DATE"));
    // Dates are stored as ISO text, whose alphabetical order is the order of time, so the first
    // and last rows are the two ends of the calendar.
    QCOMPARE(QDate::fromString(jours.first().at(0), Qt::ISODate), demo::dateReference());
    const QDate dernier = QDate::fromString(jours.last().at(0), Qt::ISODate);
    // The last worked day falls before the second anniversary of the reference day but by less
    // than ten days, which leaves room for a weekend and holidays at the end.
    QVERIFY(dernier > demo::dateReference().addYears(2).addDays(-10));
    QVERIFY(dernier < demo::dateReference().addYears(2));
    QSet<QDate> dates;
    for (const QStringList &j : jours) {
        const QDate d = QDate::fromString(j.at(0), Qt::ISODate);
        QVERIFY2(d.dayOfWeek() <= 5, qPrintable(j.at(0)));
        // Three letters a day, from Monday: a Wednesday is day 3, so mid(6, 3) gives "Mer". The
        // check on dayOfWeek just above keeps the position inside the text.
        QCOMPARE(j.at(1), QStringLiteral("LunMarMerJeuVen").mid(3 * (d.dayOfWeek() - 1), 3));
        // A day that is not worked has no row at all, rather than a row with a rate of zero.
        QVERIFY(j.at(2).toDouble() > 0);
        dates.insert(d);
    }
    // Public holidays, fixed and moving (Easter Monday 2026, Ascension 2027), are not worked.
    for (const QDate &ferie : {QDate(2026, 4, 6), QDate(2026, 7, 14), QDate(2026, 11, 11), QDate(2027, 5, 6),
                               QDate(2026, 12, 25)})
        QVERIFY2(!dates.contains(ferie), qPrintable(ferie.toString(Qt::ISODate)));
    // The Monday before the holiday of Tuesday 14 July is worked. It also shows that the set does
    // hold the dates of that period: the holidays above all fall on weekdays, so their absence
    // comes from the holiday itself and not from a weekend.
    QVERIFY(dates.contains(QDate(2026, 7, 13)));
}

// The history lies before the changeover day and the open work from it on, so that an
// analysis whose period ends on a later day shows the history.
void tst_demodata::historiqueAvantLaBascule_data()
{
    const QDate debut = demo::dateReference();
    const QDate bascule = demo::dateBascule();
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("lignes");       // the rows of the case
    QTest::addColumn<QString>("dehors");       // those of them out of their stretch of time
    QTest::addColumn<QList<QDate>>("bornes");  // the dates bound to the marks of dehors
    // The third column describes the faulty rows, which must number zero. The stretch includes its
    // first day and excludes its last: an order closed on the changeover day itself counts as out.
    QTest::newRow("OF clôturés") << "PLAN" << "FROM TOFA WHERE TOFA_EtatCloture = 'T'"
                                 << "TOFA_Date < ? OR TOFA_Cloture >= ? OR TOFA_Date > TOFA_Cloture"
                                 << QList<QDate>{debut, bascule};
    // Rows with planned hours only have no place in the history and are left out by the test on
    // THEU_NbrHRea.
    QTest::newRow("heures réalisées") << "PLAN" << "FROM THEU WHERE THEU_NbrHRea <> 0"
                                      << "THEU_Date < ? OR THEU_Date >= ?" << QList<QDate>{debut, bascule};
    // An order never closed may have a Null state, and Null <> 'T' is not true in SQL: without
    // COALESCE those orders would escape the check.
    QTest::newRow("OF ouverts") << "PLAN" << "FROM TOFA WHERE COALESCE(TOFA_EtatCloture, '') <> 'T'"
                                << "TOFA_Date < ? OR TOFA_DebPrev < TOFA_Date" << QList<QDate>{bascule};
    // The condition that is always true gives the query a WHERE to which the test can add its own
    // AND.
    QTest::newRow("affaires") << "COMMUNE" << "FROM TAFS WHERE 1" << "TAFS_DATCMDE < ?" << QList<QDate>{bascule};
}

void tst_demodata::historiqueAvantLaBascule()
{
    QFETCH(QString, base);
    QFETCH(QString, lignes);
    QFETCH(QString, dehors);
    QFETCH(QList<QDate>, bornes);
    db::Values valeurs;
    // The dates are bound in the order of the question marks in dehors, so a case must list as
    // many dates as it has marks.
    for (const QDate &d : bornes)
        valeurs.append(d);
    // A case that selects no row would pass the next check without proving anything.
    QVERIFY(m_demo->nombre(base, QStringLiteral("SELECT COUNT(*) ") + lignes) > 0);
    // The parentheses keep the conditions of dehors together: AND binds tighter than OR, and
    // without them the rows of lignes would be restricted by the first condition only. Both texts
    // are replaced in one call of arg, so neither is searched for place marks.
    QCOMPARE(m_demo->nombre(base, QStringLiteral("SELECT COUNT(*) %1 AND (%2)").arg(lignes, dehors), valeurs), 0);
}

// A few machined parts have five to ten closed orders each, with hours recorded on every
// section of their routing: the routing analysis has averages to show.
void tst_demodata::gammesAvecHistorique()
{
    const auto articles = m_demo->lignes(
        "PLAN", QStringLiteral("SELECT TOFA_CodArt FROM TOFA WHERE TOFA_EtatCloture = 'T' GROUP BY TOFA_CodArt "
                               "HAVING COUNT(*) BETWEEN 5 AND 10"));
    int complets = 0;
    for (const QStringList &a : articles) {
        // Counts the pairs of a closed order and a line of routing index 00 for which no hours
        // were recorded. An article with 5 closed orders and 3 sections has 15 pairs, and a single
        // one without hours sets it aside.
        const qint64 sansHeures = m_demo->nombre(
            "PLAN",
            QStringLiteral("SELECT COUNT(*) FROM TOFA JOIN TGAM ON TGAM_CodArt = TOFA_CodArt AND TGAM_VarGam = '00' "
                           "WHERE TOFA_CodArt = ? AND TOFA_EtatCloture = 'T' AND NOT EXISTS (SELECT 1 FROM THEU "
                           "WHERE THEU_NumAff = TOFA_NumOF AND THEU_CodSec = TGAM_CodSec AND THEU_NbrHRea > 0)"),
            {a.at(0)});
        // No pair without hours is also what an article with no routing would give, so at least
        // three routing lines are asked for as well.
        if (sansHeures == 0 && m_demo->nombre("PLAN", QStringLiteral("SELECT COUNT(*) FROM TGAM WHERE TGAM_CodArt = ?"),
                                              {a.at(0)}) >= 3)
            ++complets;
    }
    QVERIFY2(complets >= 3, qPrintable(QString::number(complets)));
}

void tst_demodata::stockCoherentAvecLotsEtReservations()
{
    QMap<QString, double> lots, reserves;
    int lotsPleins = 0, lotsVidesOuNegatifs = 0; // a few lots are left empty or below zero by the exits
    for (const QStringList &l : m_demo->lignes("STOCK", QStringLiteral("SELECT TARTIS_CODART, TARTIS_QTE FROM TARTIS"))) {
        // The choice yields the counter itself, not its value, so the increment applies to one of
        // the two. A lot at exactly zero goes with the negative ones.
        ++(l.at(1).toDouble() > 0 ? lotsPleins : lotsVidesOuNegatifs);
        // Negative lots are summed with the others and reduce the article's total, which is
        // compared with its stock below.
        lots[l.at(0)] += l.at(1).toDouble();
    }
    // More than three lots in four have to hold something: with 10 lots empty or negative, at
    // least 31 full ones are needed.
    QVERIFY2(lotsPleins > 3 * lotsVidesOuNegatifs, qPrintable(QString::number(lotsVidesOuNegatifs)));
    for (const QStringList &l : m_demo->lignes("PLAN", QStringLiteral("SELECT TOFA_MAT_CODART, TOFA_MAT_QTERES FROM TOFA_MAT")))
        reserves[l.at(0)] += l.at(1).toDouble();
    const auto articles = m_demo->lignes(
        "STOCK", QStringLiteral("SELECT TARTI_CODART, TARTI_QTEDISP, TARTI_QTERES, TARTI_GESTLOTS FROM TARTI"));
    int avecLots = 0;
    for (const QStringList &a : articles) {
        // What is physically there is the available quantity plus the reserved one: 12 available
        // and 3 reserved call for lots that add up to 15.
        const double physique = a.at(1).toDouble() + a.at(2).toDouble();
        // Reservations are added up over all order lines. An article absent from them reads as 0,
        // so it must have no reserved quantity in its own row either. The small tolerance absorbs
        // the rounding of sums of doubles.
        QVERIFY2(qAbs(a.at(2).toDouble() - reserves.value(a.at(0))) < 1e-6, qPrintable(a.at(0)));
        if (lots.contains(a.at(0))) {
            ++avecLots;
            // The flag is stored as text, hence the comparison with a word. The check goes one
            // way: an article with lots must be managed by lots, while one managed by lots may
            // have none.
            QVERIFY2(a.at(3) == u"True", qPrintable(a.at(0)));
            QVERIFY2(qAbs(lots.value(a.at(0)) - physique) < 1e-6, qPrintable(a.at(0)));
        }
    }
    // Makes sure that the comparison of lots with stock was reached by enough articles.
    QVERIFY(avecLots > 20);
}

// Every order that produced has its finished lot for what it produced, and the hours of
// the closings are valued at an operator's rate or, for the operator without one, at the
// section's.
void tst_demodata::closingsHaveLotsAndBothRates()
{
    // The LEFT JOIN keeps the orders that have no finished lot, with a Null quantity, so that a
    // missing lot is counted as well as a wrong one.
    QCOMPARE(m_demo->nombre("PLAN", QStringLiteral("SELECT COUNT(*) FROM TOFA LEFT JOIN TOFA_FINI ON TOFA_FINI_NUMOF = "
                                                   "TOFA_NumOF WHERE TOFA_QteReel > 0 AND (TOFA_FINI_QTE IS NULL "
                                                   "OR TOFA_FINI_QTE <> TOFA_QteReel)")),
             qint64(0));
    QVERIFY(m_demo->nombre("PLAN", QStringLiteral("SELECT COUNT(*) FROM TOFA_FINI")) > 0);
    // Hours before and after the closing dates.
    const QString heures = QStringLiteral("SELECT COUNT(*) FROM THEU JOIN TOFA ON TOFA_NumOF = THEU_NumAff "
                                          "WHERE TOFA_EtatCloture = 'T' AND THEU_NbrHRea <> 0 AND THEU_Date %1 TOFA_Cloture");
    // The comparison sign is put in the text of the query, as an operator cannot be bound; the
    // same query then serves for both sides of the closing date.
    QVERIFY(m_demo->nombre("PLAN", heures.arg("<=")) > 0);
    QVERIFY(m_demo->nombre("PLAN", heures.arg(">")) > 0);
    QVERIFY(m_demo->nombre("PLAN", QStringLiteral("SELECT COUNT(*) FROM THEU JOIN TOPE ON TOPE_CodOpe = THEU_CodOpe "
                                                  "WHERE TOPE_CoutHRevient = 0")) > 0);
    QVERIFY(m_demo->nombre("PLAN", QStringLiteral("SELECT COUNT(*) FROM THEU JOIN TOPE ON TOPE_CodOpe = THEU_CodOpe "
                                                  "WHERE TOPE_CoutHRevient > 0")) > 0);
}

void tst_demodata::menuTraduit()
{
    QMap<QString, QString> traductions;
    // The key is the French caption as the menu has it, access-key ampersand included; the value
    // is its first translation.
    for (const QStringList &l : m_demo->lignes("TRAD", QStringLiteral("SELECT T_VALEUR, T_TRAD1 FROM TTRAD")))
        traductions.insert(l.at(0), l.at(1));
    for (const shell::EntreeMenu &e : shell::Entrees_Menu()) {
        // A separator has no caption to translate.
        if (e.ouverture == shell::Ouverture::Separateur)
            continue;
        // A caption missing from the table and one with an empty translation both read as empty,
        // and both fail.
        QVERIFY2(!traductions.value(e.legende.trimmed()).isEmpty(), qPrintable(e.legende));
    }
}

void tst_demodata::programmeDemarreSansMessage_data()
{
    QTest::addColumn<int>("langue");
    QTest::addColumn<QString>("menu");
    QTest::newRow("français") << 0 << "&Planification";
    QTest::newRow("anglais") << 1 << "&Planning";
}

void tst_demodata::programmeDemarreSansMessage()
{
    QFETCH(int, langue);
    QFETCH(QString, menu);
    // Rewrites the settings of the shared family for each language; the row that follows writes
    // its own.
    demo::writeIni(m_demo->famille, {QStringLiteral("MIRE=ON"), QStringLiteral("LANGUE=%1").arg(langue)});
    // Takes the place of the message boxes and records their texts, so a message fails the test
    // instead of waiting for an answer. The pointer is kept here to read the texts once the
    // prompts have been put back.
    auto prompts = std::make_shared<ui::ScriptedPrompts>();
    ui::setPrompts(prompts);
    bool demarre = false;
    {
        // Set only for the start-up, which runs from the program's folder; the block ends before
        // anything is checked.
        fixture::DossierCourant ici(m_demo->famille.programDir);
        shell::Etapes_Demarrage etapes;
        etapes.ouvreStock = [] { return app::Ouvre_Stock(); };
        etapes.modules = QList<shell::ModuleAcces>{};
        demarre = shell::Demarrage(etapes);
    }
    // Read before the program is ended, while the language chosen at start-up still applies.
    const QString traduit = shell::TRAD(QStringLiteral("&Planification"));
    // The end of the program and the return of the prompts come before the checks: a QVERIFY that
    // fails leaves the function at once, and the tests that follow would inherit a started program
    // and the scripted prompts.
    shell::Fin_Execution();
    ui::setPrompts(nullptr);
    QVERIFY(demarre);
    QVERIFY2(prompts->texts().isEmpty(), qPrintable(prompts->texts().join(u'\n')));
    QCOMPARE(traduit, menu);
}

void tst_demodata::echelleMultiplieLesLignes()
{
    const FamilleDemo grande(3);
    auto rapport = [&](const char *cle) {
        // The conversion to double comes first, so that the division keeps its decimals.
        return double(grande.resume.lignes.value(QString::fromLatin1(cle))) / m_demo->resume.lignes.value(QString::fromLatin1(cle));
    };
    QCOMPARE(rapport("STOCK.TARTI"), 3.0);
    QCOMPARE(rapport("COMMUNE.TAFS"), 3.0);
    // These tables grow by draws or by groups, so the ratio of 3 is accepted within a fifth: 100
    // rows at scale 1 call for more than 240 and fewer than 360 at scale 3.
    for (const char *cle : {"STOCK.TLIEN", "PLAN.TGAM", "COMMUNE.TAFS_DETAIL", "PLAN.TOFA", "STOCK.TARTIS", "ACHAT.TTRF"})
        QVERIFY2(rapport(cle) > 2.4 && rapport(cle) < 3.6, cle);
    // Sections, operators, calendar and translations describe the firm and not its volume of work,
    // so their number of rows does not follow the scale.
    for (const char *cle : {"PLAN.TSEC", "PLAN.TOPE", "PLAN.TCAL", "TRAD.TTRAD"})
        QCOMPARE(rapport(cle), 1.0);
    // The sections' capacities grow with the work, so that a plan of N times the lines
    // fits the same calendar.
    const auto capacites = [](const demo::Family &f, int facteur) {
        return db::Database::open(f.planPath)
            .scalar("SELECT group_concat(TSEC_CodSec || ' ' || TSEC_capa * ?, ';') FROM TSEC", {facteur})
            .toString();
    };
    QCOMPARE(capacites(grande.famille, 1), capacites(m_demo->famille, 3));
}

void tst_demodata::ligneDeCommande_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("familleDejaLa");
    QTest::addColumn<QStringList>("restes"); // already in the folder; a folder ends with "/"
    // The code returned is 0 for a family written, 1 for a folder refused because of what it
    // holds, and 2 for arguments not understood.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    const QString ecrite = QStringLiteral("Famille de démonstration écrite");
    QTest::newRow("dossier neuf") << QStringList{"--scale", "1"} << false << QStringList() << 0 << ecrite;
    QTest::newRow("au prix de revient") << QStringList{"--prix-de-revient"} << false << QStringList() << 0 << ecrite;
    // The ready plan, scheduled in finite capacity, fits the calendar at any scale.
    QTest::newRow("plan prêt à l'échelle 2") << QStringList{"--scale", "2", "--plan"} << false << QStringList() << 0
                                             << ecrite;
    QTest::newRow("toutes les options à l'échelle 2")
        << QStringList{"--plan", "--sites", "--scale", "2", "--prix-de-revient"} << false << QStringList() << 0 << ecrite;
    QTest::newRow("dossier vide") << QStringList{} << false << QStringList{""} << 0 << ecrite;
    // Other files do not prevent the writing, even inside the folder that receives the databases;
    // the test then checks that they are still there.
    QTest::newRow("dossier d'autres fichiers") << QStringList{} << false
                                               << QStringList{"DONNEES/", "VESTRAMO/", "notes.txt", "DONNEES/LISEZMOI"}
                                               << 0 << ecrite;
    QTest::newRow("famille existante") << QStringList{} << true << QStringList() << 1 << "contient déjà une famille";
    // One database file alone is enough for a refusal, even when the rest of the family is absent.
    QTest::newRow("base déjà là") << QStringList{} << false << QStringList{"DONNEES/VESTRAMO.MDB"} << 1
                                  << "Le dossier contient déjà DONNEES/VESTRAMO.MDB : il n'est pas remplacé.\n"
                                     "Le dossier est resté tel qu'il était.";
    QTest::newRow("échelle nulle") << QStringList{"--scale", "0"} << false << QStringList() << 2
                                   << "--scale attend un nombre";
    QTest::newRow("échelle manquante") << QStringList{"--scale"} << false << QStringList() << 2
                                       << "--scale attend un nombre";
    QTest::newRow("option inconnue") << QStringList{"--vite"} << false << QStringList() << 2 << "argument inattendu";
}

namespace {

// Every entry under the folder with its size, so that a refused run is seen to leave it alone.
QStringList contenu(const QString &dossier)
{
    QStringList liste;
    // Hidden entries are included, so that a working folder left behind would be seen. A folder
    // that does not exist gives an empty list.
    QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo f(it.next());
        // A folder is given -1 because its own size depends on the file system and may change as
        // entries come and go; it also tells a folder from an empty file, which has 0.
        liste.append(QDir(dossier).relativeFilePath(f.filePath()) + u' ' + QString::number(f.isDir() ? -1 : f.size()));
    }
    liste.sort();
    return liste;
}

} // namespace

void tst_demodata::ligneDeCommande()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, familleDejaLa);
    QFETCH(QStringList, restes);
    QFETCH(int, code);
    QFETCH(QString, message);
    QTemporaryDir dossier;
    // One level below the temporary folder, so that whatever the command leaves beside the family
    // can be seen and is removed with the rest.
    const QString racine = dossier.filePath(QStringLiteral("FAMILLE"));
    if (familleDejaLa)
        demo::createFamily(racine);
    for (const QString &reste : restes) {
        const QString chemin = QDir(racine).filePath(reste);
        // A folder is made as it is named; for a file, only its parent folders are made and the
        // file is then written.
        const bool dossierSeul = reste.isEmpty() || reste.endsWith(u'/');
        QVERIFY(QDir().mkpath(dossierSeul ? chemin : QFileInfo(chemin).absolutePath()));
        QFile fichier(chemin);
        // The file is closed at the end of each turn of the loop, so its 5 bytes are on the disk
        // when the listing below is taken.
        QVERIFY(dossierSeul || (fichier.open(QIODevice::WriteOnly) && fichier.write("reste")));
    }
    const QStringList avant = contenu(racine);
    QString sortie, erreurs;
    QTextStream flotSortie(&sortie), flotErreurs(&erreurs);
    QCOMPARE(demo::executerDemo(QStringList{racine} + arguments, flotSortie, flotErreurs), code);
    // The streams hold text back; without the flush the two strings could still be incomplete when
    // they are read.
    flotSortie.flush();
    flotErreurs.flush();
    // Success is announced on the output and a refusal on the errors; the failure message shows
    // both.
    QVERIFY2((code == 0 ? sortie : erreurs).contains(message), qPrintable(sortie + erreurs));
    // Nothing beside the folder: the family was written in a hidden folder, now gone.
    QStringList aCote = QDir(dossier.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    // Does nothing when the folder is absent, as after arguments refused before anything was made.
    aCote.removeOne(QStringLiteral("FAMILLE"));
    QCOMPARE(aCote, QStringList());
    if (code != 0) {
        QCOMPARE(contenu(racine), avant);
        // A run that was refused has written no family, so the databases opened below would not be
        // there.
        return;
    }
    QCOMPARE(sortie.count(u'\n'), 1);
    // What was there before must remain with the same size; the new files of the family come in
    // addition.
    for (const QString &reste : avant)
        QVERIFY2(contenu(racine).contains(reste), qPrintable(reste));
    const db::Database plan = db::Database::open(QDir(racine).filePath(QStringLiteral("DONNEES/VESTRAMO.MDB")));
    QVERIFY(plan.scalar(QStringLiteral("SELECT COUNT(*) FROM TZPR")).toLong() >= 2);
    QVERIFY(plan.scalar(QStringLiteral("SELECT COUNT(*) FROM TCAL")).toLong() > 400);
    // Compared in both directions: the setting is on with the option and off without it.
    QCOMPARE(plan.scalar(QStringLiteral("SELECT TPAR_EntreeAuPDR FROM TPAR")).toBool(),
             arguments.contains("--prix-de-revient"));
    // The ready plan is scheduled whole.
    QCOMPARE(plan.scalar(QStringLiteral("SELECT COUNT(*) FROM TPLA WHERE TPLA_DebPrev IS NOT NULL")).toLong() > 500,
             arguments.contains("--plan"));
    // Holds in all cases: a line of the plan without a start date would mean that the scheduling
    // had not found room for it.
    QCOMPARE(plan.scalar(QStringLiteral("SELECT COUNT(*) FROM TPLA WHERE TPLA_DebPrev IS NULL")).toLong(), 0);
    // A new family folder is made as any folder is, not private as the hidden one was.
    if (restes.isEmpty()) {
        QTemporaryDir ailleurs;
        QVERIFY(QDir(ailleurs.path()).mkdir(QStringLiteral("témoin")));
        // The witness folder is made by a plain mkdir under the same user settings, which spares
        // the test any fixed permissions that would vary from one machine to another.
        QCOMPARE(QFileInfo(racine).permissions(), QFileInfo(ailleurs.filePath(QStringLiteral("témoin"))).permissions());
    }
}

// Each request is the planning's, for a bought component of an open order under its job.
void tst_demodata::demandesDesOrdresOuverts()
{
    // Each entry is "article|job", the form in which the requests are looked up below.
    QSet<QString> attendues;
    // Only orders with an empty or Null state count here; partly closed ones ('P') are left out,
    // unlike in the cases of the editions.
    for (const QStringList &l : m_demo->lignes(
             "PLAN", QStringLiteral("SELECT TOFA_MAT_CODART, TOFA_IMPUT FROM TOFA_MAT JOIN TOFA ON TOFA_NumOF = "
                                    "TOFA_MAT_NUMOF WHERE ifnull(TOFA_EtatCloture, '') = ''")))
        attendues.insert(l.join(u'|'));
    const QList<QStringList> demandes =
        m_demo->lignes("ACHAT", QStringLiteral("SELECT TDEM_Codart, TDEM_Imput, TDEM_Ori FROM TDEM"));
    QVERIFY(!demandes.isEmpty());
    for (const QStringList &d : demandes) {
        QCOMPARE(d.at(2), QStringLiteral("P"));
        // The check goes one way: each request needs its component, but a component may have no
        // request.
        QVERIFY2(attendues.contains(d.at(0) + u'|' + d.at(1)), qPrintable(d.join(u'|')));
    }
}

void tst_demodata::casDesEditions_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("sql"); // counts the rows of the case
    // Ends with AND so that each case adds its last condition. Partly closed orders count as open
    // here, and so do those with a Null state.
    const QString ouvert = QStringLiteral("FROM TOFA WHERE COALESCE(TOFA_EtatCloture, '') <> 'T' AND ");
    QTest::newRow("OF ouvert imprimé") << "PLAN" << ouvert + "TOFA_EDITE";
    QTest::newRow("OF ouvert non imprimé") << "PLAN" << ouvert + "NOT TOFA_EDITE";
    QTest::newRow("OF partiel imprimé") << "PLAN" << "FROM TOFA WHERE TOFA_EtatCloture = 'P' AND TOFA_EDITE";
    QTest::newRow("OF d'état Null") << "PLAN" << "FROM TOFA WHERE TOFA_EtatCloture IS NULL";
    // A case apart from the Null state above: in SQL a comparison with '' does not find Null, so
    // code that tests only one of the two would miss orders.
    QTest::newRow("OF d'état vide") << "PLAN" << "FROM TOFA WHERE TOFA_EtatCloture = ''";
    QTest::newRow("article non imprimé en série")
        << "STOCK" << "FROM TARTI WHERE TARTI_NonEditOF";
    // The table is joined to itself to find an article that goes through the same section under
    // index 00 and index 01, where hours known by article and section alone fit both routings.
    QTest::newRow("second indice de gamme sur une section du premier")
        << "PLAN" << "FROM TGAM a JOIN TGAM b ON b.TGAM_CodArt = a.TGAM_CodArt AND b.TGAM_CodSec = a.TGAM_CodSec "
                     "WHERE a.TGAM_VarGam = '00' AND b.TGAM_VarGam = '01'";
    QTest::newRow("heures prévues du lancement")
        << "PLAN" << "FROM THEU JOIN TOFA ON TOFA_NumOF = THEU_NumAff WHERE THEU_CodOpe = '****' "
                     "AND THEU_NbrHPlan > 0 AND TOFA_IDPROD <> ''";
    // The number is stored with blanks at its end, so it equals the order's only once trimmed; a
    // join by plain equality would lose these hours, dated after the closing.
    QTest::newRow("heures tardives sous un numéro complété de blancs")
        << "PLAN" << "FROM THEU JOIN TOFA ON TOFA_NumOF = rtrim(THEU_NumAff) WHERE THEU_NumAff <> TOFA_NumOF "
                     "AND TOFA_EtatCloture = 'T' AND THEU_Date > TOFA_Cloture AND THEU_NbrHRea > 0";
    QTest::newRow("dates d'application") << "STOCK" << "FROM TLIEN WHERE TLIEN_DebApplic IS NOT NULL";
    QTest::newRow("second indice de nomenclature") << "STOCK" << "FROM TLIEN WHERE TLIEN_VARPERE = '01'";
    QTest::newRow("taux opérateur nul") << "PLAN" << "FROM TOPE WHERE TOPE_CoutHRevient = 0";
}

// The order sheet and the profitability meet each of these cases on the demo.
void tst_demodata::casDesEditions()
{
    QFETCH(QString, base);
    QFETCH(QString, sql);
    // Each case supplies its text from FROM onwards; one row is enough for the case to be met.
    QVERIFY(m_demo->nombre(base, QStringLiteral("SELECT COUNT(*) ") + sql) > 0);
}

// An open order, its sheet not printed, whose article is no longer in the article file.
void tst_demodata::ordreDontLArticleEstSupprime()
{
    QCOMPARE(m_demo->nombre("PLAN", QStringLiteral("SELECT COUNT(*) FROM TOFA WHERE TOFA_CodArt = 'PF99999' "
                                                   "AND COALESCE(TOFA_EtatCloture, '') = '' AND NOT TOFA_EDITE")),
             1);
    // Orders and articles are in two separate databases, so the order can name an article that no
    // longer exists.
    QCOMPARE(m_demo->nombre("STOCK", QStringLiteral("SELECT COUNT(*) FROM TARTI WHERE TARTI_CODART = 'PF99999'")), 0);
}

// Exits booked under the closed orders' numbers alone, the profitability's actual
// materials, a return among them; beside them exits under "order-position", which it
// leaves aside.
void tst_demodata::sortiesDesOrdresClos()
{
    QStringList clos;
    // The numbers are quoted one by one to form an IN list: the orders are in PLAN and the exits
    // in STOCK, and a single query cannot join them through these helpers.
    for (const QStringList &o : m_demo->lignes("PLAN", QStringLiteral("SELECT TOFA_NumOF FROM TOFA "
                                                                      "WHERE TOFA_EtatCloture = 'T'")))
        clos.append(u'\'' + o.first() + u'\'');
    QVERIFY(!clos.isEmpty());
    // Counts distinct order numbers, not exits: ten exits booked under one order count once.
    const QString sorties = QStringLiteral("SELECT COUNT(DISTINCT TMVTS_IMP1) FROM TMVTS WHERE TMVTS_CODMVT = 'S' AND %1");
    const QString numeros = QStringLiteral("TMVTS_IMP1 IN (%1)").arg(clos.join(u','));
    QVERIFY(m_demo->nombre("STOCK", sorties.arg(numeros)) >= 5);
    // A return is an exit with a negative quantity.
    QVERIFY(m_demo->nombre("STOCK", sorties.arg(numeros + QStringLiteral(" AND TMVTS_QTE < 0"))) > 0);
    // In LIKE each underscore stands for one character: six of them, a hyphen, then anything, as
    // in "123456-1". The first six are looked up among the closed orders; the exact comparison
    // used above does not find these exits.
    QVERIFY(m_demo->nombre("STOCK", sorties.arg(QStringLiteral("substr(TMVTS_IMP1, 1, 6) IN (%1) AND "
                                                               "TMVTS_IMP1 LIKE '______-%'")
                                                    .arg(clos.join(u',')))) > 0);
}

// No graphical application is created, so the test runs without a display; the start-up it
// exercises shows its messages through the scripted prompts.
QTEST_GUILESS_MAIN(tst_demodata)
#include "tst_demodata.moc"
