// The edition of orders in series without its window: the running numbers of the orders
// taken in each sort, for a print (printed orders left out, no number used) and for a
// preview (every order); an article never printed in series or gone from the stock uses
// up its number; the marking of the printed orders; an empty selection; and a failing
// step, which rolls the whole series back and is told once.

#include "editions/edition_serie.h"
#include "shell/etat.h"
#include "support/basetravail.h"
#include "support/fixturefamily.h"
#include "support/promptsscope.h"

#include <QTest>

using namespace editions;

class tst_edition_serie : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    std::unique_ptr<fixture::PromptsScope> m_prompts;
    Bases_Edition m_bases;

    fixture::FixtureFamily &f() { return *m_famille; }
    QString plan() const { return m_famille->family().planPath; }
    QStringList messages() const { return m_prompts->prompts->texts(); }

    // "NumOF:NumLig" of the work table's header rows, by running number.
    QStringList preparees() const
    {
        QStringList out;
        db::Query q = m_bases.locale.query(QStringLiteral("SELECT NumOF, NumLig FROM ") +
                                           m_bases.locale.table(QStringLiteral("TMP_IMPOFT")) +
                                           QStringLiteral(" ORDER BY NumLig"));
        while (q.next())
            out << q.value(0).toString() + u':' + q.value(1).toString();
        return out;
    }
    QStringList editees() const
    {
        QStringList out;
        db::Query q = m_bases.plan.query(QStringLiteral("SELECT TOFA_NumOF FROM TOFA WHERE TOFA_Edite ORDER BY 1"));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }
    Fin_Serie serie(short mode, orders::Classement_Edition tri = orders::Classement_Edition::NumeroOF,
                    const QString &ofDebut = {})
    {
        orders::Criteres_Edition_OF c;
        c.classement = tri;
        c.ofDebut = ofDebut;
        return Prepare_Serie_OF(m_bases, shell::Parametres, orders::Selection_Edition_OF(c), mode);
    }

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        m_prompts = std::make_unique<fixture::PromptsScope>();
        const QString stock = f().family().stockPath;
        f().insert(stock, "TARTI",
                   QList<fixture::Champs>{{{"TARTI_CODART", "PROD"}, {"TARTI_TYPE", "F"}},
                                          {{"TARTI_CODART", "AXE"}, {"TARTI_TYPE", "F"}},
                                          {{"TARTI_CODART", "L'AXE"}, {"TARTI_TYPE", "F"}},
                                          {{"TARTI_CODART", "NONED"}, {"TARTI_TYPE", "F"}, {"TARTI_NonEditOF", true}}});
        QList<fixture::Champs> ordres;
        const QList<std::pair<const char *, const char *>> of = {{"000001", "PROD"}, {"000002", "PROD"},
                                                                 {"000003", "NONED"}, {"000004", "GONE"},
                                                                 {"000005", "AXE"}, {"000006", "L'AXE"}};
        for (const auto &[num, art] : of)
            ordres.append({{"TOFA_NumOF", num}, {"TOFA_CodArt", art}, {"TOFA_Qte", 1.0},
                           {"TOFA_Edite", QByteArray(num) == "000002"}});
        f().insert(plan(), "TOFA", ordres);
        const db::Database p = db::Database::open(plan());
        const QString bdloc = f().programDir() + QStringLiteral("BDLOC.MDB");
        fixture::Base_Travail_Impression(f().family()).close();
        m_bases = {p, p.attachedFile(stock, QStringLiteral("stock")), db::Database(),
                   p.attachedFile(bdloc, QStringLiteral("locale"), db::Naming::Qualified, db::Durability::Scratch)};
    }
    void cleanup()
    {
        m_bases = {};
        m_prompts.reset();
        m_famille.reset();
    }

    void numeros_data()
    {
        QTest::addColumn<short>("mode");
        QTest::addColumn<int>("tri");
        QTest::addColumn<QStringList>("attendu");
        QTest::newRow("impression") << short(1) << 0 << QStringList{"000001:0", "000005:3", "000006:4"};
        QTest::newRow("impression avec choix") << short(2) << 0 << QStringList{"000001:0", "000005:3", "000006:4"};
        QTest::newRow("aperçu") << short(0) << 0 << QStringList{"000001:0", "000002:1", "000005:4", "000006:5"};
        // AXE, GONE, L'AXE, NONED, PROD, PROD
        QTest::newRow("aperçu par article")
            << short(0) << 2 << QStringList{"000005:0", "000006:2", "000001:4", "000002:5"};
        QTest::newRow("impression par article") << short(1) << 2 << QStringList{"000005:0", "000006:2", "000001:4"};
    }
    void numeros()
    {
        QFETCH(short, mode);
        QFETCH(int, tri);
        QFETCH(QStringList, attendu);
        QCOMPARE(serie(mode, orders::Classement_Edition(tri)), Fin_Serie::Preparee);
        QCOMPARE(preparees(), attendu);
        QCOMPARE(messages(), QStringList{QStringLiteral("L'article GONE n'existe plus !")});
        QVERIFY(m_bases.locale.scalar("SELECT count(*) FROM " + m_bases.locale.table("TMP_IMPOF")).toLong() > 0);
        QCOMPARE(editees(), QStringList{"000002"}); // preparing marks nothing
    }

    void marquage()
    {
        QCOMPARE(serie(1), Fin_Serie::Preparee);
        QVERIFY(Marque_Serie_OF(m_bases));
        QCOMPARE(editees(), (QStringList{"000001", "000002", "000005", "000006"}));
        // The next print finds nothing left to print, and still goes on to the report.
        QCOMPARE(serie(1), Fin_Serie::Preparee);
        QVERIFY(preparees().isEmpty());
        QVERIFY(Marque_Serie_OF(m_bases));
        QCOMPARE(editees().size(), 4);
    }

    void selectionVide()
    {
        QCOMPARE(serie(0), Fin_Serie::Preparee);
        m_prompts->prompts->clear();
        QCOMPARE(serie(0, orders::Classement_Edition::NumeroOF, QStringLiteral("999999")), Fin_Serie::Vide);
        QCOMPARE(messages(), QStringList{QStringLiteral("Sélection vide...")});
        QVERIFY(preparees().isEmpty());
        QCOMPARE(m_bases.locale.scalar("SELECT count(*) FROM " + m_bases.locale.table("TMP_IMPOF")).toLong(), 0);
    }

    // A step that fails rolls the series back: the tables keep the last series, nothing is
    // told while the unit of work is open, and the failure once.
    void echec()
    {
        QCOMPARE(serie(0), Fin_Serie::Preparee);
        const QStringList avant = preparees();
        m_prompts->prompts->clear();
        db::Database::open(f().programDir() + QStringLiteral("BDLOC.MDB"))
            .execute(QStringLiteral("CREATE TRIGGER refus BEFORE INSERT ON TMP_IMPOF WHEN NEW.NumOF = '000005' "
                                    "BEGIN SELECT RAISE(ABORT, 'ligne refusée'); END"));
        QCOMPARE(serie(1), Fin_Serie::Echec);
        QCOMPARE(messages().size(), 1);
        QVERIFY2(messages().first().startsWith(QStringLiteral("Prepa_TMP: ")), qPrintable(messages().first()));
        QCOMPARE(preparees(), avant);
        QCOMPARE(editees(), QStringList{"000002"});
    }
};

QTEST_GUILESS_MAIN(tst_edition_serie)
#include "tst_edition_serie.moc"
