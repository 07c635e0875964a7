// The date fields: what a typed text reads as, and what leaving a field does with it
// (written back, refused with the window's words, silent while the picker is open).
#include "forms/champdate.h"
#include "forms/date_saisie.h"
#include "forms/f_calendar.h"
#include "support/promptsscope.h"

#include <QLineEdit>
#include <QTest>

using namespace forms;

// Table-driven checks of reading a typed date, of leaving a date field and of writing a date as
// text. Each _data method fills rows that Qt Test feeds one by one to the slot of the same name.
// The leaving test builds a rule and a bare QLineEdit from its row, calls Date_Quittee once, then
// compares the return value, the text, the messages and the beeps. The picker-open flag lives
// outside the test object, so it is set before each leaving and lowered after it.
class tst_champdate : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each data row, a failed one included, so a raised flag cannot
    // silence the refusals expected by the next row.
    void cleanup() { Marque_Calendrier_Ouvert(false); }

    void dateSaisie_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QDate>("date"); // invalid: no date
        QTest::newRow("day") << "15/03/2024" << QDate(2024, 3, 15);
        QTest::newRow("short") << "1/3/24" << QDate(2024, 3, 1);
        // A two-digit year is given its century: 45 reads as 1945, while 24 above reads as 2024.
        QTest::newRow("last century") << "1/3/45" << QDate(1945, 3, 1);
        QTest::newRow("dots") << "01.03.2024" << QDate(2024, 3, 1);
        QTest::newRow("blanks around") << "  15/03/2024 " << QDate(2024, 3, 15);
        QTest::newRow("leap day") << "29/02/2024" << QDate(2024, 2, 29);
        QTest::newRow("31st of February") << "31/02/2024" << QDate();
        QTest::newRow("not a leap year") << "29/02/2023" << QDate();
        QTest::newRow("month 13") << "01/13/2024" << QDate();
        QTest::newRow("words") << "demain" << QDate();
        QTest::newRow("blank") << "  " << QDate();
    }
    void dateSaisie()
    {
        QFETCH(QString, texte);
        QFETCH(QDate, date);
        // An empty result becomes the null QDate, which is what the refused rows expect.
        QCOMPARE(Date_Saisie(texte).value_or(QDate()), date);
    }

    void dateQuittee_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("calendrier");    // the picker is open
        QTest::addColumn<bool>("vider");
        QTest::addColumn<bool>("sousCalendrier");
        QTest::addColumn<bool>("refuseBlancs");
        // The expected return value. It means that the field may be left, not that a date was
        // found: an accepted blank gives true as well.
        QTest::addColumn<bool>("lue");
        QTest::addColumn<QString>("apres");      // the field's text afterwards
        QTest::addColumn<QStringList>("dit");
        QTest::addColumn<int>("bips");
        const QStringList rien;
        const QStringList refus{QStringLiteral("Date incorrecte.")};
        // text, picker open, cleared, answer under the picker, blanks refused | read, text after, said, beeps
        QTest::newRow("empty") << "" << false << false << false << true << true << "" << rien << 0;
        // Clearing goes with a refusal only: vider is set here, yet the accepted blanks stay in
        // the field.
        QTest::newRow("blanks") << "   " << false << true << false << false << true << "   " << rien << 0;
        // Three blanks are refused under refuseBlancs, while the truly empty text of the first row
        // passes with the same flag.
        QTest::newRow("blanks refused") << "   " << false << true << false << true << false << "" << refus << 1;
        QTest::newRow("short form written back") << "1/3/24" << false << false << false << false << true
                                                 << "01/03/2024" << rien << 0;
        QTest::newRow("no date: refused") << "32/01/2024" << false << false << false << false << false
                                          << "32/01/2024" << refus << 1;
        QTest::newRow("no date: refused and cleared") << "abc" << false << true << false << false << false << ""
                                                      << refus << 1;
        // With the picker open, vider has no effect on the bad text, and the return value is that
        // of sousCalendrier.
        QTest::newRow("picker open: silent, refused") << "abc" << true << true << false << false << false << "abc"
                                                      << rien << 0;
        QTest::newRow("picker open: silent, let go") << "abc" << true << true << true << false << true << "abc"
                                                     << rien << 0;
        // A readable date returns true although sousCalendrier is false, and is still written back
        // in full.
        QTest::newRow("picker open: a date still read") << "2/3/24" << true << false << false << false << true
                                                        << "02/03/2024" << rien << 0;
    }
    void dateQuittee()
    {
        QFETCH(QString, texte);
        QFETCH(bool, calendrier);
        QFETCH(bool, vider);
        QFETCH(bool, sousCalendrier);
        QFETCH(bool, refuseBlancs);
        // Must be in place before Date_Quittee runs: its prompts record the messages and beeps
        // compared below.
        fixture::PromptsScope scope;
        QLineEdit champ;
        champ.setText(texte);
        Marque_Calendrier_Ouvert(calendrier);
        Regle_Date regle{QStringLiteral("Date incorrecte.")};
        regle.bip = true;
        regle.vider = vider;
        regle.sousCalendrier = sousCalendrier;
        regle.refuseBlancs = refuseBlancs;
        QTEST(Date_Quittee(&champ, regle), "lue");
        QTEST(champ.text(), "apres");
        QTEST(scope.prompts->texts(), "dit");
        QTEST(scope.prompts->beeps(), "bips");
    }

    void ecrireDate()
    {
        QCOMPARE(Ecrire_Date(QDate(2024, 3, 1)), QStringLiteral("01/03/2024"));
        // The written form must read back as the same day.
        QCOMPARE(Date_Saisie(Ecrire_Date(QDate(1999, 12, 31))), std::optional(QDate(1999, 12, 31)));
    }
};

QTEST_MAIN(tst_champdate)
#include "tst_champdate.moc"
