// The indexes declared for the planning tables are added at start-up to a file that
// lacks them, and only those.

#include "platform/sqlitedialect.h"
#include "shell/index_plan.h"
#include "shell/schema_plan.h"
#include "support/startsession.h"

#include <QTest>

class tst_index_plan : public QObject {
    Q_OBJECT

private slots:
    // Two declared indexes are dropped first so that Index_Plan has something to restore; the
    // index count of THEU must then grow by exactly one, and stay there on a second run.
    void addsTheMissingOnes()
    {
        fixture::StartSession f;
        const db::Database plan = db::Database::open(f.family().planPath);
        // The file stores an index under a name built from the table and the index, and DROP INDEX
        // needs that one; indexNames gives back the declared name.
        plan.execute("DROP INDEX " + db::sqlite::quoteId(db::sqlite::storedIndexName("TOFA_FINI", "NTX_FINI_NUMOF")));
        plan.execute("DROP INDEX " + db::sqlite::quoteId(db::sqlite::storedIndexName("THEU", "NTX_NUMAFF")));
        const auto noms = [&](const char *table) { return plan.indexNames().value(table); };
        const QStringList theu = noms("THEU");
        QVERIFY(!theu.contains("NTX_NUMAFF"));
        shell::Index_Plan(plan, schema::planTables());
        QVERIFY(noms("TOFA_FINI").contains("NTX_FINI_NUMOF"));
        QCOMPARE(noms("THEU").size(), theu.size() + 1);
        const QList<db::IndexDef> index = plan.indexes("THEU");
        const auto numAff = std::find_if(index.cbegin(), index.cend(), [](const db::IndexDef &i) { return i.name == "NTX_NUMAFF"; });
        QVERIFY(numAff != index.cend());
        // The order of the fields is compared too, since the leading field decides which searches
        // an index can serve.
        QCOMPARE(numAff->fields, (QStringList{"THEU_NumAff", "THEU_Date"}));
        shell::Index_Plan(plan, schema::planTables()); // nothing more to add
        QCOMPARE(noms("THEU").size(), theu.size() + 1);
    }
};

QTEST_GUILESS_MAIN(tst_index_plan)
#include "tst_index_plan.moc"
