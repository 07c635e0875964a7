// Units of work grouped in one transaction, each a save point: a failed unit undone
// alone, a question between two units committing the group first, a full group
// committed before the next unit, and a group that could not be committed told to its
// owner with its units undone.

#include "platform/prompts.h"
#include "platform/scriptedprompts.h"
#include "platform/unitgroup.h"
#include "support/tempfolder.h"

#include <QScopeGuard>
#include <QTest>

using namespace db;

class tst_unitgroup : public QObject {
    Q_OBJECT

    fixture::TempFolder m_folder;
    Database m_base;
    int m_commits = 0;    // commits of the shared file
    QStringList m_regles; // what the group's owner was told at each commit: "ok" or the failure

    UnitGroup::Settled noteReglement()
    {
        return [this](const Error *failure) { m_regles << (failure ? failure->description() : QStringLiteral("ok")); };
    }
    QStringList rows() const
    {
        QStringList r;
        for (Query q = m_base.query("SELECT TORD_NUM FROM TORD ORDER BY 1"); q.next();)
            r << q.value(0).toString();
        return r;
    }
    // A unit as the runs write it: a nested transaction that writes its number, then fails
    // or commits.
    void unit(UnitGroup &group, int number, bool fails)
    {
        if (group.full())
            group.commit();
        group.beginUnit();
        try {
            Transaction unite(m_base);
            m_base.execute("INSERT INTO TORD VALUES (?)", {number});
            if (fails)
                throw Error(err::General, "refusée");
            unite.commit();
        } catch (const Error &) {
            // undone to its save point
        }
    }

private slots:
    void init()
    {
        m_base = Database();
        QVERIFY(m_folder.renew());
        m_base = m_folder.create("plan.db", {"TORD", {longField("TORD_NUM")}, {primaryKey({"TORD_NUM"})}});
        m_commits = 0;
        m_regles.clear();
        setUnitObserver([this](UnitPoint p) { m_commits += p == UnitPoint::BeforeCommit; });
    }
    void cleanup() { setUnitObserver(nullptr); }

    // Steps: "u" a unit, "x" a unit that fails, "q" a question between units; the group is
    // committed at the end.
    void units_data()
    {
        QTest::addColumn<QString>("etapes");
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<int>("commits");
        QTest::newRow("a failed unit undone alone") << "uxu" << QStringList{"1", "3"} << 1;
        QTest::newRow("a question commits between units") << "uqu" << QStringList{"1", "3"} << 2;
        QTest::newRow("a question with no group open") << "quq" << QStringList{"2"} << 1;
        QTest::newRow("full at its count of units")
            << QString(UnitGroup::MaxUnits + 1, u'u') << QStringList() << 2;
    }
    void units()
    {
        QFETCH(QString, etapes);
        QFETCH(QStringList, lignes);
        QFETCH(int, commits);
        {
            UnitGroup group(m_base, noteReglement());
            for (int i = 0; i < etapes.size(); ++i) {
                if (etapes.at(i) == u'q')
                    UnitGroup::beforeQuestion();
                else
                    unit(group, i + 1, etapes.at(i) == u'x');
                QCOMPARE(Transaction::heldOnSharedBase(), group.isOpen());
            }
            group.commit();
            QVERIFY(!group.isOpen());
        }
        if (!lignes.isEmpty())
            QCOMPARE(rows(), lignes);
        else
            QCOMPARE(rows().size(), etapes.size());
        QCOMPARE(m_commits, commits);
        QCOMPARE(m_regles, QStringList(commits, QStringLiteral("ok")));
    }

    // Inside a unit a question commits nothing: it is refused there as in any unit of work.
    void questionInsideAUnit()
    {
        UnitGroup group(m_base, noteReglement());
        group.beginUnit();
        {
            Transaction unite(m_base);
            m_base.execute("INSERT INTO TORD VALUES (1)");
            UnitGroup::beforeQuestion();
            QVERIFY(group.isOpen());
            unite.commit();
        }
        QCOMPARE(m_commits, 0);
        UnitGroup::beforeQuestion();
        QVERIFY(!group.isOpen());
        QVERIFY(!Transaction::heldOnSharedBase());
        QCOMPARE(m_commits, 1);
        QCOMPARE(rows(), QStringList{"1"});
    }

    // A box between two units is shown once the group has committed, not refused.
    void boxBetweenUnits()
    {
        const auto prompts = std::make_shared<ui::ScriptedPrompts>();
        ui::setPrompts(prompts);
        const auto fin = qScopeGuard([] { ui::setPrompts(nullptr); });
        UnitGroup group(m_base, noteReglement());
        unit(group, 1, false);
        ui::msg("avis");
        QVERIFY(!group.isOpen());
        unit(group, 2, false);
        group.commit();
        QCOMPARE(prompts->texts(), QStringList{"avis"});
        QCOMPARE(m_commits, 2);
        QCOMPARE(rows(), (QStringList{"1", "2"}));
    }

    // A commit refused by the engine undoes every unit of the group and says why; the
    // next unit begins a new group.
    void lostGroup()
    {
        m_base.execute("CREATE TABLE TPARENT (ID INTEGER PRIMARY KEY)");
        m_base.execute("CREATE TABLE TENFANT (PARENT INTEGER REFERENCES TPARENT (ID) DEFERRABLE INITIALLY DEFERRED)");
        m_base.execute("PRAGMA foreign_keys = ON");
        UnitGroup group(m_base, noteReglement());
        unit(group, 1, false);
        group.beginUnit();
        {
            Transaction unite(m_base);
            m_base.execute("INSERT INTO TENFANT VALUES (7)"); // checked at the commit only
            unite.commit();
        }
        group.commit();
        QVERIFY(!group.isOpen());
        QVERIFY(!Transaction::heldOnSharedBase());
        QCOMPARE(m_regles.size(), 1);
        QVERIFY(m_regles.first() != "ok");
        QCOMPARE(rows(), QStringList());
        unit(group, 2, false);
        group.commit();
        QCOMPARE(rows(), QStringList{"2"});
        QCOMPARE(m_regles.last(), QString("ok"));
    }

    // A group left open when its run ends through an exception undoes its units.
    void groupLeftOpen()
    {
        {
            UnitGroup group(m_base, noteReglement());
            unit(group, 1, false);
        }
        QVERIFY(!Transaction::heldOnSharedBase());
        QCOMPARE(rows(), QStringList());
        QCOMPARE(m_regles, QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_unitgroup)
#include "tst_unitgroup.moc"
