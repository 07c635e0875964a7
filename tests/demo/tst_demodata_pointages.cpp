// The demo family's clockings: finished, running and overnight ones, interruption
// markers of the operator and of another one, a section TSEC does not know, padded order
// codes, a closed order clocked on, an open order not started and an article with open
// orders but no routing; the progress of the first article clocked computed on them.

#include "analyses/calcul_avancement.h"
#include "demo/demodata.h"
#include "demo/familybuilder.h"
#include "shell/schema_locale.h"
#include "support/promptsscope.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds a demo family in a temporary directory and keeps the row counts that the filling returns,
// so the tests can query the data and compare sizes. One family of scale 1 is shared by the tests,
// a second of scale 3 serves the ratio check alone, and plan() opens the plan file anew on each
// call. The directory is declared first, hence destroyed last, and the paths in the family hold
// only while this object lives.
struct FamilleDemo {
    QTemporaryDir dossier;
    demo::Family famille;
    demo::DemoResume resume;

    explicit FamilleDemo(int echelle)
    {
        famille = demo::createFamily(dossier.path());
        resume = demo::remplirFamille(famille, echelle);
    }
    db::Database plan() const { return db::Database::open(famille.planPath); }
};

// Keeps real clockings and drops the interruption markers, which sit in the same table. AFFOF is
// unqualified, so a query joining TSAIHEU to itself has to spell the condition out with its alias.
const QString Horloge = QStringLiteral("AFFOF NOT IN ('/S/', '/E/')");

} // namespace

class tst_demodata_pointages : public QObject {
    Q_OBJECT

    std::unique_ptr<FamilleDemo> m_demo;

private slots:
    void initTestCase() { m_demo = std::make_unique<FamilleDemo>(1); }
    void cleanupTestCase() { m_demo.reset(); }

    // Qt Test runs cas() once per row added here.
    void cas_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("finished") << "SELECT COUNT(*) FROM TSAIHEU WHERE " + Horloge + " AND DATFIN IS NOT NULL";
        QTest::newRow("running") << "SELECT COUNT(*) FROM TSAIHEU WHERE " + Horloge + " AND DATFIN IS NULL";
        // A running clocking has a null DATFIN, so the comparison is not true and it is left out.
        QTest::newRow("overnight") << "SELECT COUNT(*) FROM TSAIHEU WHERE " + Horloge + " AND DATFIN > datdeb";
        QTest::newRow("padded code") << "SELECT COUNT(*) FROM TSAIHEU WHERE AFFOF LIKE '% '";
        // %1 chooses whose markers count: "=" for the operator's own, "<>" for another's. A
        // clocking from 8:00 to 12:00 with /S/ at 9:00 and /E/ at 9:30 matches. DATFIN must equal
        // datdeb because the hours are compared without their dates, which would mislead across
        // midnight.
        const QString dedans = QStringLiteral(
            "SELECT COUNT(*) FROM TSAIHEU p JOIN TSAIHEU s ON s.AFFOF = '/S/' AND s.CODOPE %1 p.CODOPE "
            "AND s.datdeb = p.datdeb AND s.heudeb > p.heudeb AND s.heudeb < p.HEUFIN AND p.DATFIN = p.datdeb "
            "JOIN TSAIHEU e ON e.AFFOF = '/E/' AND e.CODOPE = s.CODOPE AND e.datdeb = p.datdeb "
            "AND e.heudeb > s.heudeb AND e.heudeb < p.HEUFIN WHERE p.AFFOF NOT IN ('/S/', '/E/')");
        QTest::newRow("own pause inside a clocking") << dedans.arg(QStringLiteral("="));
        QTest::newRow("another operator's pause inside") << dedans.arg(QStringLiteral("<>"));
        // Only the first three characters of CODSEC are looked up. A null TSEC_CodSec would make
        // NOT IN never true and the count zero.
        QTest::newRow("section not in TSEC")
            << "SELECT COUNT(*) FROM TSAIHEU WHERE " + Horloge
                   + " AND substr(CODSEC, 1, 3) NOT IN (SELECT TSEC_CodSec FROM TSEC)";
        QTest::newRow("closed order clocked on")
            << "SELECT COUNT(*) FROM TSAIHEU JOIN TOFA ON TOFA_NumOF = trim(AFFOF) WHERE TOFA_EtatCloture = 'T'";
        // c can't be the same order as o, since o has no clocking at all; the article must
        // therefore have another order that was clocked on.
        QTest::newRow("open order of a clocked article, not started")
            << "SELECT COUNT(*) FROM TOFA o WHERE o.TOFA_EtatCloture = '' "
               "AND NOT EXISTS (SELECT 1 FROM TSAIHEU WHERE trim(AFFOF) = o.TOFA_NumOF) "
               "AND EXISTS (SELECT 1 FROM TOFA c JOIN TSAIHEU ON trim(AFFOF) = c.TOFA_NumOF "
               "WHERE c.TOFA_CodArt = o.TOFA_CodArt)";
        QTest::newRow("open orders, no routing")
            << "SELECT COUNT(*) FROM TOFA WHERE TOFA_EtatCloture = '' "
               "AND TOFA_CodArt NOT IN (SELECT TGAM_CodArt FROM TGAM)";
    }
    void cas()
    {
        QFETCH(QString, sql);
        QVERIFY(m_demo->plan().scalar(sql).toLong() > 0);
    }

    void echelleMultiplie()
    {
        const FamilleDemo grande(3);
        // The cast keeps the division from truncating. With 100 clockings at scale 1, scale 3 must
        // give more than 240 and fewer than 360.
        const double rapport = double(grande.resume.lignes.value(QStringLiteral("PLAN.TSAIHEU")))
                               / m_demo->resume.lignes.value(QStringLiteral("PLAN.TSAIHEU"));
        QVERIFY2(rapport > 2.4 && rapport < 3.6, qPrintable(QString::number(rapport)));
    }

    void avancementDuPremierArticle()
    {
        const db::Database plan = m_demo->plan();
        // There is no ORDER BY, so the article is whichever running clocking comes back first, and
        // it must show all five cases checked below.
        const QString article = plan.scalar(QStringLiteral("SELECT TOFA_CodArt FROM TOFA JOIN TSAIHEU ON trim(AFFOF) = "
                                                           "TOFA_NumOF WHERE DATFIN IS NULL AND AFFOF <> '/S/' "
                                                           "AND AFFOF <> '/E/'"))
                                    .toString();
        QVERIFY(!article.isEmpty());
        const db::Database locale = db::Database::create(m_demo->famille.programDir + QStringLiteral("BDLOC.MDB"),
                                                         db::Durability::Scratch);
        plan.copyTablesTo({QStringLiteral("TMP_CAL")}, locale);
        // Only TMP_CAL was copied, so indexes of other work tables are passed over.
        for (const schema::IndexTravail &i : schema::workTableIndexes())
            if (i.table == u"TMP_CAL")
                locale.createIndex(i.table, i.index);
        const fixture::PromptsScope prompts;
        QCOMPARE(analyses::Calcul_Avancement({plan, locale}, article, 0, [](int) {}), analyses::Fin_Avancement::Sortie);
        QCOMPARE(prompts.prompts->texts(), QStringList{"Confirmation"});
        // A set, so several rows showing the same case count once.
        QSet<QString> vus;
        for (const analyses::LigneCal &l : analyses::Lit_TMP_CAL(locale)) {
            if (l.numseq == 0)
                vus << QStringLiteral("not started");
            if (l.libope == QString(12, u'*'))
                vus << QStringLiteral("unknown section");
            if (qFuzzyCompare(l.duree, 3.5))
                vus << QStringLiteral("paused half an hour in four hours");
            if (qFuzzyCompare(l.duree, 7.5))
                vus << QStringLiteral("overnight");
            if (l.codope == u"*" && l.numseq > 0)
                vus << QStringLiteral("routing step");
        }
        QCOMPARE(vus.size(), 5);

        // The article stripped of its routing is refused.
        const QString sansGamme = plan.scalar(QStringLiteral("SELECT TOFA_CodArt FROM TOFA WHERE TOFA_EtatCloture = '' "
                                                             "AND TOFA_CodArt NOT IN (SELECT TGAM_CodArt FROM TGAM)"))
                                      .toString();
        // Without this the first run's confirmation would still head the list compared below.
        prompts.prompts->clear();
        QCOMPARE(analyses::Calcul_Avancement({plan, locale}, sansGamme, 0, [](int) {}),
                 analyses::Fin_Avancement::Sans_Gamme);
        // The parentheses keep the macro from splitting its arguments at the comma inside the
        // braces.
        QCOMPARE(prompts.prompts->texts(), (QStringList{"Confirmation", "Cet article n'a pas de gamme !"}));
    }
};

QTEST_GUILESS_MAIN(tst_demodata_pointages)
#include "tst_demodata_pointages.moc"
