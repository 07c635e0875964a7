// The split of a list's query into select part, condition and order list, and the
// statement joined back from them.
#include "tools/decoupe_sql.h"
#include "tools/selection.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// The quoted values of a statement, read back as values (doubled quotes single again).
QStringList litteraux(const QString &sql)
{
    QStringList valeurs;
    static const QRegularExpression litteral(QStringLiteral("'((?:[^']|'')*)'"));
    for (auto m = litteral.globalMatch(sql); m.hasNext();)
        valeurs << m.next().captured(1).replace(QLatin1String("''"), QLatin1String("'"));
    return valeurs;
}

} // namespace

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
        // Quoted values, quoted names and subqueries are not the statement's own words.
        QTest::newRow("order by in a value")
            << "SELECT * FROM TOFA Where left(TOFA_CodArt,10) = 'ORDER BY A'  Order by TOFA_NUMOF DESC;"
            << "SELECT * FROM TOFA" << "LEFT(TOFA_CODART,10) = 'ORDER BY A'" << "TOFA_NUMOF DESC";
        QTest::newRow("where in a value") << "select * from T where a = 'x where y' order by b"
                                          << "SELECT * FROM T" << "A = 'X WHERE Y'" << "B";
        QTest::newRow("doubled quotes") << "select * from T where a = 'it''s where'' order by' order by b"
                                        << "SELECT * FROM T" << "A = 'IT''S WHERE'' ORDER BY'" << "B";
        QTest::newRow("quoted names") << "select \"where\", [order by], `where` from T where x = 1"
                                      << "SELECT \"WHERE\", [ORDER BY], `WHERE` FROM T" << "X = 1" << "";
        QTest::newRow("subquery") << "select * from T where a in (select b from U where c = 1 order by b) order by a"
                                  << "SELECT * FROM T" << "A IN (SELECT B FROM U WHERE C = 1 ORDER BY B)" << "A";
        QTest::newRow("value left open") << "select * from T where a = 'x order by y"
                                         << "SELECT * FROM T" << "A = 'X ORDER BY Y" << "";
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

    // What a user types on a text column goes into the list's query as one quoted value,
    // and stays one through every later tool call: the query is split again, another
    // condition joined, the query assembled and split once more.
    void typedValueStaysOneValue_data()
    {
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("value");
        const QStringList valeurs = {QStringLiteral("ORDER BY A"), QStringLiteral("WHERE"),
                                     QStringLiteral("x' OR '1'='1"), QStringLiteral("a''b"), QStringLiteral("%_"),
                                     QStringLiteral(" OR EXISTS(SELECT 1 FROM TZPR WHERE TZPR_MDP>300000) OR TOFA_NUMOF=")};
        for (const int op : {tools::operateur::CommencantPar, tools::operateur::EgalA, tools::operateur::Contient})
            for (const QString &v : valeurs)
                QTest::addRow("%d %s", op, qPrintable(v)) << op << v;
    }

    void typedValueStaysOneValue()
    {
        QFETCH(int, op);
        QFETCH(QString, value);
        const short texte = 1;
        const QString hostile = QStringLiteral("') OR (TZPR_MDP>0 ORDER BY");
        QString select, where, order;
        tools::Decoupe_SQL(QStringLiteral("select * from TOFA order by TOFA_NUMOF DESC"), select, where, order);
        for (const QString &v : {value, hostile}) {
            const tools::PieceSelection p = tools::Piece_Selection(QStringLiteral("TOFA_CodArt"), texte, op, v);
            QCOMPARE(p.issue, tools::PieceSelection::Issue::Piece);
            const QString sql = tools::Assemble_SQL(select, tools::Joint_Condition(where, p.piece), order);
            tools::Decoupe_SQL(sql, select, where, order);
            QCOMPARE(select, QStringLiteral("SELECT * FROM TOFA"));
            QCOMPARE(order, QStringLiteral("TOFA_NUMOF DESC"));
        }
        const QString sql = tools::Assemble_SQL(select, where, order);
        QCOMPARE(litteraux(sql), QStringList({value.toUpper(), hostile.toUpper()}));
        // Outside the values: the fields, the operators and the words the tools write.
        QString reste = sql;
        reste.remove(QRegularExpression(QStringLiteral("'(?:[^']|'')*'")));
        QVERIFY2(!reste.contains(QLatin1String("TZPR")) && !reste.contains(QLatin1String(" OR ")), qPrintable(sql));
        QCOMPARE(reste.count(QLatin1String("ORDER BY"), Qt::CaseInsensitive), 1);
        QCOMPARE(reste.count(QLatin1String("WHERE"), Qt::CaseInsensitive), 1);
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
