// The demo family's pick lists: a finished product's order takes the deeper-level orders
// just before it, an order launched and never saved (its state Null) is printed only when
// its number is typed, and the station option leaves it out; the shipped template prints
// the finished product's list.

#include "demo/demodata.h"
#include "demo/familybuilder.h"
#include "editions/liste_servir.h"
#include "platform/reportengine.h"
#include "support/basetravail.h"
#include "tools/param_edition.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace editions;

class tst_servirdemo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    demo::Family m_famille;
    db::Database m_stock; // the stock file stays attached while its handle lives
    Bases_Servir m_bases;

    QSet<QString> ordresListes() const
    {
        QSet<QString> ordres;
        db::Query q = m_bases.locale.query("SELECT DISTINCT NumOF FROM " + m_bases.locale.table("TMP_IMPOF"));
        while (q.next())
            ordres.insert(q.value(0).toString());
        return ordres;
    }
    // An open order of the state given with reserved components that the pick list keeps.
    QString ordreServi(const QString &etat) const
    {
        return m_bases.plan
            .scalar("SELECT TOFA_NumOF FROM TOFA JOIN TOFA_MAT ON TOFA_MAT_NUMOF = TOFA_NumOF "
                    "JOIN TARTI ON TARTI_CODART = TOFA_MAT_CODART WHERE " + etat
                    + " AND TOFA_NIV = 0 AND TOFA_MAT_QTERES <> 0 AND NOT coalesce(TARTI_DestockManu, 0) "
                      "AND (TARTI_TYPE = 'A' OR coalesce(TARTI_Allee, '') || coalesce(TARTI_Poste, '') <> '') "
                      "ORDER BY TOFA_NumOF")
            .toString();
    }

private slots:
    void initTestCase()
    {
        m_famille = demo::createFamily(m_dossier.path());
        demo::remplirFamille(m_famille, 1);
        fixture::Base_Travail_Impression(m_famille).close();
        db::Database plan = db::Database::open(m_famille.planPath);
        m_stock = plan.attachedFile(m_famille.stockPath, "stock");
        m_bases = {plan, plan.attachedFile(m_famille.programDir + "BDLOC.MDB", "locale", db::Naming::Qualified,
                                           db::Durability::Scratch)};
    }
    void cleanupTestCase()
    {
        m_bases = {};
        m_stock = {};
    }

    // The longest run of deeper-level orders before a finished product's order is printed
    // with it.
    void produitFini()
    {
        const QList<orders::Ordre_Ouvert> ouverts = orders::Ordres_Ouverts(m_bases.plan, false);
        QStringList plusLongue;
        int niveau = 0;
        for (const orders::Ordre_Ouvert &o : ouverts)
            if (const QStringList run = Ordres_Produit_Fini(ouverts, o.numOF, o.niv); run.size() > plusLongue.size()) {
                plusLongue = run;
                niveau = o.niv;
            }
        QVERIFY2(plusLongue.size() >= 3, qPrintable(plusLongue.join(u' ')));
        QCOMPARE(niveau, 0);
        QVERIFY(Prepare_Liste_Servir(m_bases, {Choix_Servir::Produit_Fini, plusLongue.first(), 0, {}, {}, {}}) > 0);
        QVERIFY(ordresListes().size() >= 3);
        QVERIFY(ordresListes().contains(plusLongue.first()));

        tools::Bloc_Edition bloc;
        Remplit_Edition_Servir(bloc, "IMPSERV.rpt", m_bases.locale.path(), "Article fabriqué : demo", 0);
        rpt::Template t = rpt::Template::load(qEnvironmentVariable("VESTRAMO_SOURCE_DIR") + "/reports/IMPSERV.rpt");
        tools::Applique_Edition(t, bloc);
        for (rpt::Table &table : t.tables) // found by its role, as the report window does
            if (table.role == "stock")
                table.location = m_famille.stockPath;
        const QString pdf = m_famille.programDir + "IMPSERV.pdf";
        QVERIFY(rpt::exportPdf(t, pdf) >= 1);
        QProcess outil;
        outil.start("pdftotext", {"-layout", pdf, "-"});
        outil.waitForFinished();
        const QString lu = QString::fromUtf8(outil.readAllStandardOutput());
        for (const QString &a : QStringList{"Article fabriqué : demo", "Poste : "} + plusLongue.mid(0, 3))
            QVERIFY2(lu.contains(a), qPrintable(a + u'\n' + lu));
    }

    // Launched and never saved: the lists and the station pass over it, its number typed
    // under "OF" prints it.
    void ordreEtatNul()
    {
        const QString nul = ordreServi("TOFA_EtatCloture IS NULL");
        QVERIFY(!nul.isEmpty());
        QVERIFY(Prepare_Liste_Servir(m_bases, {Choix_Servir::OF, nul, 0, {}, {}, {}}) > 0);
        QCOMPARE(ordresListes(), QSet<QString>{nul});
        QVERIFY(Prepare_Liste_Servir(m_bases, {Choix_Servir::Poste, {}, 0, {}, {}, {}}) > 0);
        QVERIFY(!ordresListes().contains(nul));
        QVERIFY(ordresListes().contains(ordreServi("TOFA_EtatCloture = ''")));
    }
};

QTEST_MAIN(tst_servirdemo)
#include "tst_servirdemo.moc"
