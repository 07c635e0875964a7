// The split of a list's query into select part, condition and order list, and the
// statement joined back from them.
#include "tools/decoupe_sql.h"

#include <QtTest>

class tst_decoupe_sql : public QObject {
    Q_OBJECT

private slots:
    void split_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("order");

        QTest::newRow("order only") << "select * from TOFA order by TOFA_NUMOF DESC"
                                    << "SELECT * FROM TOFA" << "" << "TOFA_NUMOF DESC";
        QTest::newRow("condition and order")
            << "SELECT * FROM TOFA Where TOFA_CodArt= 'ABC'  Order by TOFA_NUMOF DESC;"
            << "SELECT * FROM TOFA" << "TOFA_CODART= 'ABC'" << "TOFA_NUMOF DESC";
        // Every letter in capitals, the blanks as they were.
        QTest::newRow("blanks kept") << "select * from TOFA where TOFA_EtatCloture  & '' <> 't'"
                                     << "SELECT * FROM TOFA" << "TOFA_ETATCLOTURE  & '' <> 'T'" << "";
        QTest::newRow("no condition, no order") << "select a, b from T;" << "SELECT A, B FROM T" << "" << "";
        QTest::newRow("one semicolon goes") << "select * from T;;" << "SELECT * FROM T;" << "" << "";
        // Plain text searches: a WHERE inside a name counts.
        QTest::newRow("where in a name") << "select NOWHERE_X from T" << "SELECT NO" << "_X FROM T" << "";
        QTest::newRow("order by at the end") << "select * from T order by" << "SELECT * FROM T" << "" << "";
        QTest::newRow("accents") << "select * from T where lib = 'é'" << "SELECT * FROM T" << "LIB = 'É'" << "";
    }

    void split()
    {
        QFETCH(QString, statement);
        QString select = QStringLiteral("x"), condition = QStringLiteral("x"), order = QStringLiteral("x");
        tools::Decoupe_SQL(statement, select, condition, order);
        QTEST(select, "select");
        QTEST(condition, "condition");
        QTEST(order, "order");
    }

    void emptyStatementLeavesTheOutputs()
    {
        QString select = QStringLiteral("S"), condition = QStringLiteral("W"), order = QStringLiteral("O");
        tools::Decoupe_SQL(QString(), select, condition, order);
        QCOMPARE(select + condition + order, QStringLiteral("SWO"));
    }

    void assemble_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("statement");
        QTest::newRow("condition and order") << " TOFA_CodArt= 'ABC' " << "TOFA_NUMOF DESC"
                                             << "SELECT * FROM TOFA Where TOFA_CodArt= 'ABC'  Order by TOFA_NUMOF DESC;";
        QTest::newRow("order only") << "" << "TOFA_Qte" << "SELECT * FROM TOFA Order by TOFA_Qte;";
        QTest::newRow("condition only") << "TOFA_Qte>10" << "" << "SELECT * FROM TOFA Where TOFA_Qte>10 ;";
        QTest::newRow("neither") << "" << "" << "SELECT * FROM TOFA;";
    }

    void assemble()
    {
        QFETCH(QString, condition);
        QFETCH(QString, order);
        QTEST(tools::Assemble_SQL(QStringLiteral("SELECT * FROM TOFA"), condition, order), "statement");
    }
};

QTEST_GUILESS_MAIN(tst_decoupe_sql)
#include "tst_decoupe_sql.moc"
