// The pick list's jumps by letter or digit.

#include "forms/listechoix.h"

#include <QTest>

using namespace forms;

class tst_listechoix : public QObject {
    Q_OBJECT

private slots:
    void jump_data()
    {
        // Rows count from 1 in the list A1, B, D. A start that matches nothing goes to the next
        // entry, so "c" gives row 3, and one beyond the end stays on the last row.
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("row");
        QTest::newRow("before all") << "0" << 1;
        QTest::newRow("exact") << "B" << 2;
        QTest::newRow("between") << "c" << 3;
        QTest::newRow("past the last") << "Z" << 3;
    }
    void jump()
    {
        QFETCH(QString, start);
        QFETCH(int, row);
        QCOMPARE(Ligne_Saut({"A1", "B", "D"}, start), row);
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("lettersOnly");
        QTest::addColumn<QString>("character");
        // A keypad digit has its own code, 99 for "3". An empty character means that the key
        // causes no jump.
        QTest::newRow("letter") << int('K') << false << "K";
        QTest::newRow("digit") << int('7') << false << "7";
        QTest::newRow("keypad digit") << 99 << false << "3";
        QTest::newRow("digit in the section list") << int('7') << true << "";
        QTest::newRow("sign") << 190 << false << "";
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(bool, lettersOnly);
        QFETCH(QString, character);
        const QChar c = Caractere_Saut(key, lettersOnly);
        // A null QChar turned into a QString would be one character long and differ from "", so it
        // is mapped to an empty string first.
        QCOMPARE(c.isNull() ? QString() : QString(c), character);
    }
};

QTEST_GUILESS_MAIN(tst_listechoix)
#include "tst_listechoix.moc"
