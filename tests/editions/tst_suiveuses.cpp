// The travellers' record selection: fixed bounds for empty fields, the job condition
// only when a job is chosen, apostrophes of the job doubled, and the job of a list line.

#include "editions/suiveuses.h"

#include <QTest>

using namespace editions;

// Checks two string functions: one turns a start date, an end date and a job into a selection
// formula, the other takes the job out of a list line. Qt Test runs a test slot once per row that
// its _data slot adds, and the slot compares the result with the row's attendu column.
class tst_suiveuses : public QObject {
    Q_OBJECT

private slots:
    void formule_data()
    {
        QTest::addColumn<QDate>("debut");
        QTest::addColumn<QDate>("fin");
        QTest::addColumn<QString>("affaire");
        QTest::addColumn<QString>("attendu");
        // Month and day are padded to two digits: QDate(2024, 3, 4) must come out as Date
        // (2024,03,04).
        const QString periode = QStringLiteral("{R_IMPSUIV.TOFA_DebPrev} >= Date (2024,03,04) and "
                                               "{R_IMPSUIV.TOFA_FinPrev} <= Date (2024,03,10)");
        QTest::newRow("période") << QDate(2024, 3, 4) << QDate(2024, 3, 10) << "" << periode;
        QTest::newRow("affaire") << QDate(2024, 3, 4) << QDate(2024, 3, 10) << "A0012"
                                 << periode + " and {R_IMPSUIV.TOFA_IMPUT}='A0012'";
        QTest::newRow("affaire entourée de blancs") << QDate(2024, 3, 4) << QDate(2024, 3, 10) << " A0012 "
                                                    << periode + " and {R_IMPSUIV.TOFA_IMPUT}='A0012'";
        QTest::newRow("apostrophe") << QDate(2024, 3, 4) << QDate(2024, 3, 10) << "L'A1"
                                    << periode + " and {R_IMPSUIV.TOFA_IMPUT}='L''A1'";
        // Blanks alone count as no job, so the formula stops after the period.
        QTest::newRow("blancs seuls") << QDate(2024, 3, 4) << QDate(2024, 3, 10) << "   " << periode;
        // The expected dates are written out, so changing either constant fails this row.
        QTest::newRow("champs vides")
            << Premier_Jour_Suiveuses << Dernier_Jour_Suiveuses << ""
            << "{R_IMPSUIV.TOFA_DebPrev} >= Date (1900,01,01) and {R_IMPSUIV.TOFA_FinPrev} <= Date (2100,12,12)";
        // Reversed dates are neither swapped nor refused: the formula keeps them as given.
        QTest::newRow("dates inversées")
            << QDate(2024, 3, 10) << QDate(2024, 3, 4) << ""
            << "{R_IMPSUIV.TOFA_DebPrev} >= Date (2024,03,10) and {R_IMPSUIV.TOFA_FinPrev} <= Date (2024,03,04)";
    }
    void formule()
    {
        QFETCH(QDate, debut);
        QFETCH(QDate, fin);
        QFETCH(QString, affaire);
        QTEST(Formule_Suiveuses(debut, fin, affaire), "attendu");
    }

    void affaire_data()
    {
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("numéro") << "A0012" << "A0012";
        // Only the text before the first blank is the job.
        QTest::newRow("ligne") << "A0012 Client SA" << "A0012";
        QTest::newRow("vide") << "" << "";
    }
    void affaire()
    {
        QFETCH(QString, ligne);
        QTEST(Affaire_De_Ligne(ligne), "attendu");
    }
};

QTEST_GUILESS_MAIN(tst_suiveuses)
#include "tst_suiveuses.moc"
