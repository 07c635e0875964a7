// The family's query dialect read by SQLite: the rewrite of date literals, "&" and
// left(...), and the functions every connection gets, run on a small table.
#include "platform/database.h"
#include "platform/sqlitedialect.h"

#include <QTemporaryDir>
#include <QtTest>

// Checks the query dialect from two sides. The rewrite rows compare the text given by
// translateQuery with the exact SQL expected, without touching a base; the other tests run
// conditions on a real file and compare what SQLite returns. QtTest calls initTestCase once before
// the rest, so its four rows are shared, and the later tests only read them.
class tst_sqlitequery : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir so that it is destroyed first, before the temporary folder is removed.
    db::Database m_base;

private slots:
    void initTestCase()
    {
        m_base = db::Database::create(m_dir.filePath(QStringLiteral("q.db")));
        m_base.createTable({QStringLiteral("T"),
                            {db::text(QStringLiteral("Code"), 20), db::date(QStringLiteral("Jour")),
                             db::boolean(QStringLiteral("Fait")), db::text(QStringLiteral("Etat"), 1)},
                            {}});
        // The rows differ where the conditions need it: case (ABC, abcd), an accent, an
        // apostrophe, a date with a time, and Null in Jour or Etat.
        m_base.execute(QStringLiteral("INSERT INTO T VALUES ('ABC', '2024-02-03', 1, 'T'), ('abcd', '2024-02-29', 0, NULL), "
                                      "('Éclair', NULL, 0, 'P'), ('O''Brien', '1999-12-31T10:00:00', 1, NULL)"));
    }

    void rewrite_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "SELECT * FROM T WHERE Code = 'x'" << "SELECT * FROM T WHERE Code = 'x'";
        QTest::newRow("date") << "Jour= #02/03/2024# " << "Jour= '2024-02-03' ";
        // The two-digit years turn between 29 and 30: 29 gives 2029, 30 gives 1930.
        QTest::newRow("two-digit year") << "Jour>#2/3/29#" << "Jour>'2029-02-03'";
        QTest::newRow("old year") << "Jour>#12/31/30#" << "Jour>'1930-12-31'";
        // February has no 31st, so the literal passes through untouched instead of becoming
        // another day.
        QTest::newRow("not a date") << "Jour = #02/31/2024#" << "Jour = #02/31/2024#";
        // The parentheses keep the joined text as one operand of <>, and each ifnull makes Null
        // count as empty text.
        QTest::newRow("concatenation") << "Etat  & '' <> 'T'" << "(ifnull(Etat, '') || ifnull('', '')) <> 'T'";
        // Chains group from the left: a & b.c is wrapped first and becomes the left operand of the
        // next join.
        QTest::newRow("chained") << "a & b.c & f(x, y)" << "(ifnull((ifnull(a, '') || ifnull(b.c, '')), '') || ifnull(f(x, y), ''))";
        QTest::newRow("left") << " left(Code,3) = 'ABC' " << " (left_chars(Code,3) COLLATE NOCASE) = 'ABC' ";
        QTest::newRow("Left nested") << "Left(upper(Code), 2) = 'AB'" << "(left_chars(upper(Code), 2) COLLATE NOCASE) = 'AB'";
        // Only a left followed by its parenthesis is a call; the join keyword stays.
        QTest::newRow("left join") << "A LEFT JOIN B ON (x)" << "A LEFT JOIN B ON (x)";
        QTest::newRow("literals kept") << "Code = 'a & #1/2/2024# left(x)'" << "Code = 'a & #1/2/2024# left(x)'";
        QTest::newRow("doubled quote") << "Code = 'O''B & c' & Etat" << "Code = (ifnull('O''B & c', '') || ifnull(Etat, ''))";
        QTest::newRow("left in a join") << "left(a,1) & left(b,1)" << "(ifnull((left_chars(a,1) COLLATE NOCASE), '') || ifnull((left_chars(b,1) COLLATE NOCASE), ''))";
        QTest::newRow("name ending in left") << "aleft(x)" << "aleft(x)";
    }

    void rewrite()
    {
        QFETCH(QString, sql);
        QTEST(db::sqlite::translateQuery(sql), "expected");
    }

    void rows_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("left ignores case") << " left(Code,3) = 'ABC' " << QStringList{"ABC", "abcd"};
        // SQLite's built-in NOCASE folds ASCII letters only, so matching é with É needs the
        // connection's own collation.
        QTest::newRow("left accented") << "left(Code,1) = 'é'" << QStringList{"Éclair"};
        QTest::newRow("InStr ignores case") << " InStr(1, Code, 'BC') <> 0 " << QStringList{"ABC", "abcd"};
        // The search starts at the second character: the a of ABC and abcd is at 1 and is missed,
        // that of Éclair is at 4.
        QTest::newRow("InStr from a start") << "InStr(2, Code, 'a') <> 0" << QStringList{"Éclair"};
        QTest::newRow("InStr apostrophe") << "InStr(1, Code, '''') = 2" << QStringList{"O'Brien"};
        QTest::newRow("InStr on Null") << "InStr(1, Etat, 'T') <> 0" << QStringList{"ABC"};
        QTest::newRow("date equal") << " Jour= #02/03/2024# " << QStringList{"ABC"};
        QTest::newRow("date above") << " Jour>#02/03/2024# " << QStringList{"abcd"};
        // Dates compare as text: '1999-12-31T10:00:00' sorts before '2000-01-01' despite its time
        // part.
        QTest::newRow("date below, with a time") << " Jour<#01/01/2000# " << QStringList{"O'Brien"};
        QTest::newRow("check box") << " Fait" << QStringList{"ABC", "O'Brien"};
        QTest::newRow("not check box") << " not Fait" << QStringList{"abcd", "Éclair"};
        // Without the ifnull, Null <> 'T' would be Null and drop abcd and O'Brien.
        QTest::newRow("concatenation") << "ETAT  & '' <> 'T'" << QStringList{"abcd", "Éclair", "O'Brien"};
        QTest::newRow("iif") << "iif(Fait, 'o', 'n') = 'n'" << QStringList{"abcd", "Éclair"};
        QTest::newRow("text ignores case") << "CODE= 'ABCD'" << QStringList{"abcd"};
        QTest::newRow("null date") << " Jour Is Null " << QStringList{"Éclair"};
    }

    void rows()
    {
        QFETCH(QString, condition);
        QStringList codes;
        try {
            // Rowid order is the order of insertion, which the expected lists follow.
            db::Query q = m_base.query(QStringLiteral("SELECT Code FROM T WHERE ") + condition + QStringLiteral(" ORDER BY rowid"));
            while (q.next())
                codes << q.value(0).toString();
        } catch (const db::Error &e) {
            QFAIL(qPrintable(e.description()));
        }
        QTEST(codes, "codes");
    }

    void leftCountsCharacters()
    {
        QCOMPARE(m_base.scalar(QStringLiteral("SELECT left('Éclair', 2)")).toString(), QStringLiteral("Éc"));
        QCOMPARE(m_base.scalar(QStringLiteral("SELECT left('ab', 0)")).toString(), QString());
        QCOMPARE(m_base.scalar(QStringLiteral("SELECT left('ab', 9)")).toString(), QStringLiteral("ab"));
        QVERIFY(m_base.scalar(QStringLiteral("SELECT left(NULL, 2)")).isNull());
        QVERIFY_THROWS_EXCEPTION(db::Error, m_base.scalar(QStringLiteral("SELECT left('ab', -1)")));
    }

    void badDateLiteralIsRefused()
    {
        // The rewrite leaves this literal as it is, and SQLite has no # date syntax, so the query
        // raises an error rather than returning no rows.
        QVERIFY_THROWS_EXCEPTION(db::Error, m_base.query(QStringLiteral("SELECT * FROM T WHERE Jour = #02/31/2024#")));
    }
};

QTEST_GUILESS_MAIN(tst_sqlitequery)
#include "tst_sqlitequery.moc"
