// Units of work grouped in one transaction, each a save point: a failed unit undone
// alone, a question between two units committing the group first, a full group
// committed before the next unit, and a group that could not be committed told to its
// owner with its units undone; a group whose transaction the engine ended after a
// failed write told as lost, every unit reported done being in the file and no other.

#include "platform/prompts.h"
#include "platform/scriptedprompts.h"
#include "platform/unitgroup.h"
#include "support/failingvfs.h"
#include "support/tempfolder.h"

#include <QScopeGuard>
#include <QTest>

using namespace db;

Q_DECLARE_METATYPE(failingvfs::Outcome)
Q_DECLARE_METATYPE(failingvfs::Span)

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
    // Below the journal buffer: before the first file opens.
    void initTestCase() { failingvfs::install(); }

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

    // A write fails at the third of five units (once, or for good), a unit large enough
    // for the engine to write the journal and the file before the commit. Whatever the
    // engine then undoes, the units reported done are those the file holds, and no unit
    // runs outside a group.
    void failedWrite_data()
    {
        QTest::addColumn<failingvfs::Outcome>("outcome");
        QTest::addColumn<failingvfs::Span>("span");
        QTest::addColumn<QStringList>("faites");
        QTest::newRow("I/O error once: the group lost, a new one")
            << failingvfs::Outcome::IoError << failingvfs::Span::Once << QStringList{"4", "5"};
        QTest::newRow("I/O error for good") << failingvfs::Outcome::IoError << failingvfs::Span::Lasting << QStringList();
        QTest::newRow("disk full for good") << failingvfs::Outcome::Full << failingvfs::Span::Lasting << QStringList();
    }
    void failedWrite()
    {
        QFETCH(failingvfs::Outcome, outcome);
        QFETCH(failingvfs::Span, span);
        QFETCH(QStringList, faites);
        m_base.execute("CREATE TABLE TGRAND (TXT TEXT)");
        m_base.execute("PRAGMA cache_size = 8");
        QStringList faitesDites; // the units the group's owner was told are written
        QStringList enCours;     // those of the open group
        QStringList echecs;
        UnitGroup group(m_base, [&](const Error *failure) {
            if (failure)
                echecs << failure->description();
            else
                faitesDites << enCours;
            enCours.clear();
        });
        const auto fin = qScopeGuard([] { failingvfs::disarm(); });
        for (int numero = 1; numero <= 5; ++numero) {
            if (numero == 3)
                failingvfs::arm({failingvfs::Operation::Write, 1, outcome, span}, m_folder.dir());
            try {
                group.beginUnit();
                Transaction unite(m_base);
                m_base.execute("INSERT INTO TORD VALUES (?)", {numero});
                if (numero == 3)
                    m_base.execute("INSERT INTO TGRAND SELECT hex(randomblob(200000))");
                unite.commit();
                enCours << QString::number(numero);
            } catch (const Error &) {
                // the unit is not done; the group, if lost, is told at the next unit
            }
        }
        group.commit();
        failingvfs::disarm();
        QCOMPARE(failingvfs::failures() > 0, true);
        QVERIFY(!echecs.isEmpty());
        for (const QString &e : std::as_const(echecs))
            QVERIFY2(!e.contains("no transaction"), qPrintable(e));
        QCOMPARE(faitesDites, faites);
        // What the file holds, once the disk works again, read afresh.
        m_base = Database();
        m_base = Database::open(m_folder.path("plan.db"));
        QCOMPARE(rows(), faites);
        QCOMPARE(m_base.scalar("PRAGMA integrity_check").toString(), QString("ok"));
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
