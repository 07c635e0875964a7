// The saved query of the travellers: one row per order and step of its own routing index,
// the sections named, one row for an order without routing; and its creation at start-up
// in a planning file made before it.

#include "shell/patch_vues.h"
#include "shell/schema_vues.h"
#include "support/fixturefamily.h"

#include <QTest>

// Every test works on a family of its own, made in init() and dropped in cleanup(), so the view
// that creeAuDemarrage() removes is back for whichever test comes next.
class tst_schema_vues : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    QString plan() const { return m_famille->family().planPath; }

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        const fixture::FixtureFamily &f = *m_famille;
        f.insert(plan(), "TSEC", QList<fixture::Champs>{{{"TSEC_CodSec", "USI"}, {"TSEC_LibSec", "Usinage"}},
                                                        {{"TSEC_CodSec", "MON"}, {"TSEC_LibSec", "Montage"}}});
        // Step 20 goes in before step 10, so the order 10, 20 expected in lignes() can only come
        // from the sort. Step 30 belongs to index 01 of the same article: it would appear under
        // order 000001 if the query joined on the article alone.
        f.insert(plan(), "TGAM",
                 QList<fixture::Champs>{
                     {{"TGAM_CodArt", "PROD"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 20}, {"TGAM_CodSec", "MON"}},
                     {{"TGAM_CodArt", "PROD"}, {"TGAM_VarGam", "00"}, {"TGAM_NumOpe", 10}, {"TGAM_CodSec", "USI"}},
                     {{"TGAM_CodArt", "PROD"}, {"TGAM_VarGam", "01"}, {"TGAM_NumOpe", 30}, {"TGAM_CodSec", "USI"}}});
        // Order 000002 has no destination section, date or charge, and 000003 is for an article
        // without any step in TGAM. Both must still give a row.
        f.insert(plan(), "TOFA",
                 QList<fixture::Champs>{
                     {{"TOFA_NumOF", "000001"}, {"TOFA_CodArt", "PROD"}, {"TOFA_VarGam", "00"},
                      {"TOFA_Sec_Destin", "MON"}, {"TOFA_DebPrev", QDate(2024, 3, 4)}, {"TOFA_IMPUT", "A0001"}},
                     {{"TOFA_NumOF", "000002"}, {"TOFA_CodArt", "PROD"}, {"TOFA_VarGam", "01"}},
                     {{"TOFA_NumOF", "000003"}, {"TOFA_CodArt", "SEUL"}, {"TOFA_VarGam", "00"}}});
    }
    void cleanup()
    {
        m_famille.reset();
    }

    void lignes()
    {
        QStringList lues;
        db::Query q = m_famille->open(plan()).query(
            QStringLiteral("SELECT TOFA_NumOF, TGAM_NumOpe, TSEC_LibSec, LibSecDestin, TOFA_DebPrev, TOFA_IMPUT "
                           "FROM R_IMPSUIV ORDER BY TOFA_NumOF, TGAM_NumOpe"));
        while (q.next()) {
            QStringList v;
            for (int c = 0; c < q.columnCount(); ++c)
                v << q.value(c).toString();
            // A null column reads as an empty text, so the bars stay and keep the columns in
            // place: order 000003 has six columns, five of them empty, hence "000003|||||".
            lues << v.join(u'|');
        }
        QCOMPARE(lues, (QStringList{"000001|10|Usinage|Montage|2024-03-04|A0001", "000001|20|Montage|Montage|2024-03-04|A0001",
                                    "000002|30|Usinage|||", "000003|||||"}));
    }

    void creeAuDemarrage()
    {
        db::Database base = db::Database::open(plan());
        // Puts the file in the state of one made before the view existed. The check that follows
        // proves it, as otherwise the creation below would show nothing.
        base.execute(QStringLiteral("DROP VIEW R_IMPSUIV"));
        QVERIFY(!base.hasView(QStringLiteral("R_IMPSUIV")));
        shell::Patch_Vues(base);
        QVERIFY(base.hasView(QStringLiteral("R_IMPSUIV")));
        shell::Patch_Vues(base); // present: left as it is
        QCOMPARE(base.fields(QStringLiteral("R_IMPSUIV")).size() > 10, true);
    }
};

QTEST_GUILESS_MAIN(tst_schema_vues)
#include "tst_schema_vues.moc"
