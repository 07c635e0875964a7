// The program's French under a machine locale that is not: dates, numbers, day names,
// the report engine's numbers and Qt's own dialogs.
#include "platform/frenchlocale.h"
#include "platform/reportformula.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLibraryInfo>
#include <QTest>

// Starts from the C locale, installs the program's French once for the whole run, then checks what
// Qt hands out by default. The tests name no locale: they build a plain QLocale, a calendar or a
// translate call and depend on what installFrench left in the process. It must therefore run
// before them, and cleanupTestCase puts the C locale back at the end.
class tst_frenchlocale : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // As under LANG=C.
        QLocale::setDefault(QLocale::c());
        QVERIFY(ui::installFrench(*QCoreApplication::instance()));
    }
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void datesAndNumbers_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("expected");
        // Qt Test calls this after initTestCase, so the default locale is already the French one
        // when the texts are made.
        const QLocale l;
        QTest::newRow("short date") << l.toString(QDate(2026, 12, 14), QLocale::ShortFormat) << "14/12/2026";
        QTest::newRow("decimal comma") << l.toString(0.25, 'f', 2) << "0,25";
        QTest::newRow("no thousands separator") << l.toString(1234567.5, 'f', 1) << "1234567,5";
        // Qt numbers days from Monday as 1, so 6 is Saturday.
        QTest::newRow("day name") << l.dayName(6, QLocale::ShortFormat) << "sam.";
        QTest::newRow("report number") << rpt::Value(0.25).toText(2) << "0,25";
    }
    void datesAndNumbers()
    {
        QFETCH(QString, shown);
        QTEST(shown, "expected");
    }

    void typedNumbersAndDatesRead()
    {
        const QLocale l;
        bool ok = false;
        QCOMPARE(l.toDouble(QStringLiteral("0,5"), &ok), 0.5);
        QVERIFY(ok);
        QCOMPARE(l.toDate(QStringLiteral("14/12/2026"), QLocale::ShortFormat), QDate(2026, 12, 14));
    }

    void calendarInFrench()
    {
        QCalendarWidget calendar;
        QCOMPARE(calendar.locale().language(), QLocale::French);
        QCOMPARE(calendar.locale().dayName(1, QLocale::ShortFormat), QStringLiteral("lun."));
    }

    // Qt's own dialogs (files, printers, progress) speak French.
    void standardDialogsTranslated()
    {
        // translate returns its source text when no translation is found, so an unloaded catalogue
        // would give "Save As" here.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Enregistrer sous"));
        QCOMPARE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Imprimer"));
    }
};

QTEST_MAIN(tst_frenchlocale)
#include "tst_frenchlocale.moc"
