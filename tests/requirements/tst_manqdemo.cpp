// Shortages and purchase requests on the demo family's scheduled plan, with its files
// attached as the program opens them.

#include "demo/demodata.h"
#include "demo/familybuilder.h"
#include "requirements/calc_manq.h"
#include "requirements/genere_da.h"
#include "shell/schema_locale.h"
#include "support/promptsscope.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace requirements;

// The single test computes shortages from a demo family and then turns them into purchase
// requests, so its second half depends on the work tables the first half filled. The plan, stock,
// purchase and work files are opened once in initTestCase and stay shared until cleanupTestCase.
// Totals are checked against what the demo data yields, never against fixed figures.
class tst_manqdemo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    demo::Family m_famille;
    std::unique_ptr<fixture::PromptsScope> m_prompts;
    // The stock, purchase and work handles are all obtained from m_plan, which lets one query join
    // tables of different files.
    db::Database m_plan, m_stock, m_achat, m_locale;

    // Counts the whole table whatever the origin or date, so only the difference between two calls
    // tells how many requests a step added.
    qint64 demandes() const
    {
        return m_achat.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(m_achat.table(QStringLiteral("TDEM")))).toLong();
    }

private slots:
    void initTestCase()
    {
        m_famille = demo::createFamily(m_dossier.path());
        demo::remplirFamille(m_famille, 1, demo::Sites::Un, demo::EntreeProduits::AuPMP, demo::Plan::Pret);
        m_prompts = std::make_unique<fixture::PromptsScope>();
        m_plan = db::Database::open(m_famille.planPath);
        m_stock = m_plan.attachedFile(m_famille.stockPath, QStringLiteral("stock"));
        m_achat = m_plan.attachedFile(m_famille.achatPath, QStringLiteral("achat"), db::Naming::Qualified,
                                      db::Durability::Durable);
        // The name is appended with no separator, so programDir has to end with one.
        const QString travail = m_famille.programDir + QStringLiteral("BDLOC.MDB");
        // Opening for writing creates the file at zero length, so the work base has no table until
        // copyTablesTo runs.
        QFile vide(travail);
        QVERIFY(vide.open(QIODevice::WriteOnly));
        vide.close();
        m_locale = m_plan.attachedFile(travail, QStringLiteral("locale"), db::Naming::Qualified, db::Durability::Scratch);
        const QStringList tables = {QStringLiteral("TMP_MAT"), QStringLiteral("TMP_KIT")};
        m_plan.copyTablesTo(tables, m_locale);
        for (const schema::IndexTravail &w : schema::workTableIndexes())
            if (tables.contains(w.table))
                m_locale.createIndex(w.table, w.index);
    }
    void cleanupTestCase()
    {
        // The attached handles came from m_plan, so they are let go before it is closed.
        m_locale = {};
        m_achat = {};
        m_stock = {};
        m_plan.close();
        m_prompts.reset();
    }

    void manquesPuisDemandes()
    {
        const Resultat_Manq m = Calc_Manq({m_plan, m_stock, m_achat, m_locale}, {}, 3);
        QVERIFY2(m.erreur.isEmpty(), qPrintable(m.erreur));
        QVERIFY(!m.vide);
        QVERIFY(!m.manques.isEmpty());
        // One flag at most per article, on its earliest row.
        QSet<QString> vus;
        for (const Manque &l : m.manques) {
            // Codes are compared in upper case, so rows "m1" and "M1" count as one article and the
            // second may not carry the flag.
            const bool premier = !vus.contains(l.codArt.toUpper());
            vus.insert(l.codArt.toUpper());
            QVERIFY(!l.dispoDepasse || premier);
            QVERIFY(l.qte >= 0);
        }
        // The groups are asked of the work base alone, which is why Calc_Manq has to come first.
        const QList<Manque_Groupe> groupes = Manques_Groupes(m_locale);
        QVERIFY2(!groupes.isEmpty(), "the demo plan lacks something to buy");

        const qint64 avant = demandes();
        const Resultat_DA r = Genere_DA({m_stock, m_achat, m_locale, db::Database()}, {3, QStringLiteral("601000"), QDate::currentDate()});
        QVERIFY2(r.erreur.isEmpty(), qPrintable(r.erreur));
        QVERIFY(r.nombre > 0);
        QCOMPARE(demandes() - avant, qint64(r.nombre));
        // Each group is asked for, or set aside for its kit, which is asked once per job.
        QVERIFY(r.nombre <= groupes.size());
        // With 10 groups and 3 set aside for kits, between 7 and 10 requests are accepted.
        QVERIFY(r.nombre >= groupes.size() - r.kits);
        // The kit's components are asked for as the kit.
        QVERIFY(r.kits > 0);
        QVERIFY(m_achat.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 JOIN %2 ON TARTI_CODART = TDEM_Codart "
                                              "WHERE TARTI_SOUS_TYPE = 'KIT' AND TDEM_DatDem = ?")
                                   .arg(m_achat.table(QStringLiteral("TDEM")), m_stock.table(QStringLiteral("TARTI"))),
                               {QDate::currentDate()})
                    .toLong()
                > 0);
        // Equality holds only while the demo data has no request of origin P already dated today.
        QCOMPARE(m_achat.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TDEM_Ori = 'P' AND TDEM_DatDem = ?")
                                    .arg(m_achat.table(QStringLiteral("TDEM"))),
                                {QDate::currentDate()})
                     .toLong(),
                 qint64(r.nombre));
    }
};

QTEST_GUILESS_MAIN(tst_manqdemo)
#include "tst_manqdemo.moc"
