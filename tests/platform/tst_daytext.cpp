// Days and moments written as text: ISO for the files, day first for the grids; the
// digits padded; what the fast writing cannot hold written by the date format as before.

#include "platform/daytext.h"

#include <QTest>

using namespace db;

// QtTest runs each function ending in _data first, then the function of the same stem once for
// each row; a column's name and type must match its QFETCH. The zone-sensitive rows are fixed to
// UTC or to a local clock, so the outcome does not depend on the machine.
class tst_daytext : public QObject {
    Q_OBJECT

private slots:
    void days_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("french");
        QTest::newRow("usual") << QDate(2024, 2, 29) << "2024-02-29" << "29/02/2024";
        // Year 7 must come out as four digits and month 3 as two: 0007-03-04, not 7-3-4.
        QTest::newRow("padded") << QDate(7, 3, 4) << "0007-03-04" << "04/03/0007";
        QTest::newRow("last of the range") << QDate(9999, 12, 31) << "9999-12-31" << "31/12/9999";
        // The expected text is asked of QDate::toString when the row is built, so the test holds
        // whatever Qt writes for a five-digit year.
        QTest::newRow("beyond the range")
            << QDate(12000, 1, 2) << QDate(12000, 1, 2).toString(QStringLiteral("yyyy-MM-dd"))
            << QDate(12000, 1, 2).toString(QStringLiteral("dd/MM/yyyy"));
        QTest::newRow("before year 0")
            << QDate(-5, 6, 7) << QDate(-5, 6, 7).toString(QStringLiteral("yyyy-MM-dd"))
            << QDate(-5, 6, 7).toString(QStringLiteral("dd/MM/yyyy"));
        // QString's equality does not tell a null string from an empty one, so either satisfies
        // this row.
        QTest::newRow("invalid") << QDate() << QString() << QString();
    }
    void days()
    {
        QFETCH(QDate, day);
        QFETCH(QString, iso);
        QFETCH(QString, french);
        QCOMPARE(isoDayText(day), iso);
        QCOMPARE(frenchDayText(day), french);
    }

    void moments_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("iso");
        QTest::newRow("usual") << QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC) << "2024-05-06 07:08:09";
        // Cut, not rounded: rounding .999 up would carry into 2025-01-01 00:00:00.
        QTest::newRow("milliseconds dropped") << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59, 999), Qt::UTC)
                                              << "2024-12-31 23:59:59";
        // The moment's own clock is written, with no passage to UTC; one hour east of it, a
        // conversion would give 2023-01-01 23:00:01.
        QTest::newRow("local moment") << QDateTime(QDate(2023, 1, 2), QTime(0, 0, 1)) << "2023-01-02 00:00:01";
        QTest::newRow("invalid") << QDateTime() << QString();
    }
    void moments()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, iso);
        QCOMPARE(isoMomentText(moment), iso);
    }
};

QTEST_GUILESS_MAIN(tst_daytext)
#include "tst_daytext.moc"
