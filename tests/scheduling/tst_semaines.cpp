// The time axis of the load chart: week numbers, the column of a point of time and back,
// the week strip's columns, the navigation buttons' days and the chart settings as typed.

#include "scheduling/semaines.h"

#include <QTest>

using namespace scheduling;

// The functions tested here work from their arguments alone, so there is no fixture and no init.
// Columns count from 1, days from the first day shown, and a fraction is a share of one day.
class tst_semaines : public QObject {
    Q_OBJECT

private slots:
    // The expected number is 1 plus the count of Sundays after 1 January, up to and including the
    // date. The first week may therefore be shorter than seven days, and the numbering starts
    // again each year.
    void semaine_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("numero");
        // 2026 begins on a Thursday: its first Sunday is 4 January.
        QTest::newRow("before the first Sunday") << QDate(2026, 1, 3) << 1;
        QTest::newRow("first Sunday") << QDate(2026, 1, 4) << 2;
        QTest::newRow("Saturday after it") << QDate(2026, 1, 10) << 2;
        // The Sundays of 2026 run from 4 January to 27 December, 52 of them, so the year ends in
        // week 52 + 1 = 53.
        QTest::newRow("last day of the year") << QDate(2026, 12, 31) << 53;
        // Weeks run from Sunday: a Sunday opens the next number, unlike the ISO week (51).
        QTest::newRow("Saturday 19 December") << QDate(2026, 12, 19) << 51;
        QTest::newRow("Sunday 20 December") << QDate(2026, 12, 20) << 52;
        QTest::newRow("Saturday 26 December") << QDate(2026, 12, 26) << 52;
        QTest::newRow("Sunday 27 December") << QDate(2026, 12, 27) << 53;
        // 2027 begins on a Friday: its first Sunday is 3 January.
        QTest::newRow("2 January 2027") << QDate(2027, 1, 2) << 1;
        QTest::newRow("3 January 2027") << QDate(2027, 1, 3) << 2;
        // 2023 begins on a Sunday: its first week runs to 7 January.
        QTest::newRow("1 January on a Sunday") << QDate(2023, 1, 1) << 1;
        QTest::newRow("7 January") << QDate(2023, 1, 7) << 1;
        // The Sunday that opens the year does not count as a change of week; 8 January is the
        // first that does.
        QTest::newRow("8 January") << QDate(2023, 1, 8) << 2;
        // The shortest first week: Saturday 1 January is week 1 on its own, and the Sunday after
        // it already opens week 2.
        QTest::newRow("1 January on a Saturday") << QDate(2022, 1, 1) << 1;
        QTest::newRow("next day a Sunday") << QDate(2022, 1, 2) << 2;
    }
    void semaine()
    {
        QFETCH(QDate, date);
        QFETCH(int, numero);
        QCOMPARE(Semaine(date), numero);
    }

    // A start falls in column days x nbrFrac + the whole fractions before it + 1. An end falls in
    // days x nbrFrac + its fractions rounded up.
    void colonne_data()
    {
        QTest::addColumn<int>("jour"); // days after the first day
        QTest::addColumn<double>("fracDeb");
        QTest::addColumn<double>("fracFin");
        QTest::addColumn<int>("nbrFrac");
        QTest::addColumn<int>("debut");
        QTest::addColumn<int>("fin");
        // With 4 fractions, 0.25 x 4 = 1 whole fraction lies before the start, giving column 2.
        // The end at 0.75 x 4 = 3 gives column 3.
        QTest::newRow("middle half of the first day") << 0 << 0.25 << 0.75 << 4 << 2 << 3;
        QTest::newRow("whole first day") << 0 << 0.0 << 1.0 << 4 << 1 << 4;
        QTest::newRow("whole third day") << 2 << 0.0 << 1.0 << 4 << 9 << 12;
        // The second day begins at column 5. The end at 0.1 x 4 = 0.4 is rounded up to one
        // fraction, so even a very short span keeps one column.
        QTest::newRow("a sliver ends in its first fraction") << 1 << 0.0 << 0.1 << 4 << 5 << 5;
        QTest::newRow("one fraction a day") << 3 << 0.2 << 0.6 << 1 << 4 << 4;
        // 59 days make 59 x 4 = 236 columns. The start at half a day gives 236 + 2 + 1 = 239 and
        // the end 236 + 4 = 240, the last of the 60 x 4 columns.
        QTest::newRow("last day shown") << 59 << 0.5 << 1.0 << 4 << 239 << 240;
        // Column 0 means the date is not on the axis, for the start as well as the end. Day 60 is
        // the first one out, since the days shown are 0 to 59.
        QTest::newRow("beyond the days shown") << 60 << 0.0 << 1.0 << 4 << 0 << 0;
        QTest::newRow("before the first day") << -1 << 0.0 << 1.0 << 4 << 0 << 0;
    }
    void colonne()
    {
        QFETCH(int, jour);
        QFETCH(double, fracDeb);
        QFETCH(double, fracFin);
        QFETCH(int, nbrFrac);
        QFETCH(int, debut);
        QFETCH(int, fin);
        const QDate premier(2026, 3, 2);
        const QDate d = premier.addDays(jour);
        // The edge settles a point that lies on a boundary between two columns. 0.75 of a day is
        // the end of column 3 but, taken as a start, opens column 4, so spans that meet do not
        // overlap.
        QCOMPARE(XL_DatEnCol(premier, d, fracDeb, Bord::Debut, 60, nbrFrac), debut);
        QCOMPARE(XL_DatEnCol(premier, d, fracFin, Bord::Fin, 60, nbrFrac), fin);
    }

    void position_data()
    {
        QTest::addColumn<int>("colonne");
        QTest::addColumn<int>("nbrFrac");
        QTest::addColumn<int>("jour");
        QTest::addColumn<double>("fracDeb");
        QTest::addColumn<double>("fracFin");
        QTest::newRow("first column") << 1 << 4 << 0 << 0.0 << 0.25;
        QTest::newRow("last fraction of the first day") << 4 << 4 << 0 << 0.75 << 1.0;
        // Column 10 has 9 columns before it: 9 / 4 gives 2 whole days and a remainder of 1, so it
        // spans 0.25 to 0.5 of the third day.
        QTest::newRow("second fraction of the third day") << 10 << 4 << 2 << 0.25 << 0.5;
        QTest::newRow("whole days") << 7 << 1 << 6 << 0.0 << 1.0;
    }
    void position()
    {
        QFETCH(int, colonne);
        QFETCH(int, nbrFrac);
        QFETCH(int, jour);
        QFETCH(double, fracDeb);
        QFETCH(double, fracFin);
        const QDate premier(2026, 3, 2);
        const Position_Colonne p = XL_NumEnDate(premier, colonne, nbrFrac);
        QCOMPARE(p.date, premier.addDays(jour));
        // The rows use only quarters of a day, which a double holds exactly, so rounding cannot
        // blur the comparison.
        QCOMPARE(p.fracDeb, fracDeb);
        QCOMPARE(p.fracFin, fracFin);
        // The column's start falls back in that column.
        QCOMPARE(XL_DatEnCol(premier, p.date, p.fracDeb, Bord::Debut, 60, nbrFrac), colonne);
    }

    // A week move goes to the nearest Sunday strictly after or before the visible day, a month
    // move to the first of a month. From a Sunday or a 1st the move must therefore go a full step
    // and not stay where it is.
    void navigation_data()
    {
        QTest::addColumn<int>("sens");
        QTest::addColumn<QDate>("visible");
        QTest::addColumn<QDate>("attendu"); // invalid: refused
        const QDate premier(2026, 3, 2); // a Monday
        QTest::newRow("week forward from a Wednesday") << int(Navigation::SemaineSuivante) << QDate(2026, 3, 11)
                                                       << QDate(2026, 3, 15);
        QTest::newRow("week forward from a Sunday") << int(Navigation::SemaineSuivante) << QDate(2026, 3, 15)
                                                    << QDate(2026, 3, 22);
        QTest::newRow("week back from a Wednesday") << int(Navigation::SemainePrecedente) << QDate(2026, 3, 11)
                                                    << QDate(2026, 3, 8);
        QTest::newRow("week back from a Sunday") << int(Navigation::SemainePrecedente) << QDate(2026, 3, 15)
                                                 << QDate(2026, 3, 8);
        // The Sunday before 4 March is 1 March, one day ahead of the axis, so the move is held at
        // the first day instead of being refused.
        QTest::newRow("week back stops at the first day") << int(Navigation::SemainePrecedente) << QDate(2026, 3, 4)
                                                          << premier;
        QTest::newRow("month back from the 1st") << int(Navigation::MoisPrecedent) << QDate(2026, 4, 1)
                                                 << QDate(2026, 3, 2);
        // Going back within a month stops at its own 1st; only from the 1st itself does the move
        // reach the month before.
        QTest::newRow("month back from the 10th") << int(Navigation::MoisPrecedent) << QDate(2026, 4, 10)
                                                  << QDate(2026, 4, 1);
        QTest::newRow("month back from the 1st of May") << int(Navigation::MoisPrecedent) << QDate(2026, 5, 1)
                                                        << QDate(2026, 4, 1);
        QTest::newRow("month forward from the 10th") << int(Navigation::MoisSuivant) << QDate(2026, 3, 10)
                                                     << QDate(2026, 4, 1);
        QTest::newRow("month forward from the 20th") << int(Navigation::MoisSuivant) << QDate(2026, 3, 20)
                                                     << QDate(2026, 4, 1);
        // April has no 31st, so this row shows that the target does not depend on the day of the
        // month.
        QTest::newRow("month forward from the 31st") << int(Navigation::MoisSuivant) << QDate(2026, 3, 31)
                                                     << QDate(2026, 4, 1);
        // 60 days shown from 2 March: up to 1 May the move is taken.
        QTest::newRow("week forward within the days shown") << int(Navigation::SemaineSuivante) << QDate(2026, 4, 22)
                                                            << QDate(2026, 4, 26);
        // The next Sunday would be 3 May, 62 days after 2 March. Moves forward are refused, not
        // held at the end as moves back are at the first day.
        QTest::newRow("week forward refused past the days shown")
            << int(Navigation::SemaineSuivante) << QDate(2026, 4, 26) << QDate();
        // 1 May is exactly 60 days after 2 March, so a move equal to the number of days is still
        // taken.
        QTest::newRow("month forward to the last day shown") << int(Navigation::MoisSuivant) << QDate(2026, 4, 10)
                                                             << QDate(2026, 5, 1);
        QTest::newRow("month forward refused past the days shown")
            << int(Navigation::MoisSuivant) << QDate(2026, 5, 1) << QDate();
    }
    void navigation()
    {
        QFETCH(int, sens);
        QFETCH(QDate, visible);
        QFETCH(QDate, attendu);
        const auto jour = Jour_Navigation(Navigation(sens), visible, QDate(2026, 3, 2), 60);
        // Whether there is a day at all is compared first. A mismatch ends the test here, so the
        // dereference below only meets a day that was expected.
        QCOMPARE(jour.has_value(), attendu.isValid());
        if (jour)
            QCOMPARE(*jour, attendu);
    }

    // The first column covers only the days left until the next Sunday: Monday to Saturday is 6 x
    // 4 = 24 fractions. Each later column is a full week, 7 x 4 = 28.
    void semaines_data()
    {
        QTest::addColumn<QDate>("visible");
        QTest::addColumn<double>("largFrac");
        QTest::addColumn<QList<int>>("fractions");
        QTest::addColumn<QStringList>("textes");
        // 14 days from Monday 2 March 2026, 4 fractions a day.
        QTest::newRow("from a Monday") << QDate(2026, 3, 2) << 60.0 << QList<int>{24, 28, 28}
                                       << QStringList{"Sem. 10", "Sem. 11", "Sem. 12"};
        // One day of 4 fractions at 60 is 240 wide, too little for the text. The column stays in
        // the list with an empty text, so the strip keeps its alignment.
        QTest::newRow("a Saturday alone is too narrow for its text")
            << QDate(2026, 3, 7) << 60.0 << QList<int>{4, 28} << QStringList{"", "Sem. 11"};
        // The same day at 240 a fraction is 960 wide, and the week number appears.
        QTest::newRow("wide fractions show it") << QDate(2026, 3, 7) << 240.0 << QList<int>{4, 28}
                                                << QStringList{"Sem. 10", "Sem. 11"};
    }
    void semaines()
    {
        QFETCH(QDate, visible);
        QFETCH(double, largFrac);
        QFETCH(QList<int>, fractions);
        QFETCH(QStringList, textes);
        const QList<Colonne_Semaine> colonnes = Colonnes_Semaines(QDate(2026, 3, 2), visible, 14, 4, largFrac);
        QList<int> f;
        QStringList t;
        // Widths and texts are gathered into lists and compared whole, so a missing or surplus
        // column fails too.
        for (const Colonne_Semaine &c : colonnes) {
            f << c.fractions;
            t << c.texte;
        }
        QCOMPARE(f, fractions);
        QCOMPARE(t, textes);
    }

    void reglages_data()
    {
        QTest::addColumn<QString>("jours");
        QTest::addColumn<QString>("fractions");
        QTest::addColumn<QString>("largeur");
        QTest::addColumn<int>("joursLus");
        QTest::addColumn<int>("fractionsLues");
        QTest::addColumn<double>("largeurLue");
        QTest::newRow("plain") << "60" << "4" << "240" << 60 << 4 << 240.0;
        // Blank input reads as 0, not as a default, so whoever uses the settings has to expect
        // zero days, fractions or width.
        QTest::newRow("blank") << "" << " " << "" << 0 << 0 << 0.0;
        // Reading stops at the first text after the number, and a comma counts as the decimal
        // sign. Days and fractions are rounded to whole numbers, 2.6 to 3, while the width keeps
        // its decimals.
        QTest::newRow("leading number, rounded") << "30 jours" << "2,6" << "120,5" << 30 << 3 << 120.5;
        QTest::newRow("decimal point") << "7.4" << "1" << "90.25" << 7 << 1 << 90.25;
    }
    void reglages()
    {
        QFETCH(QString, jours);
        QFETCH(QString, fractions);
        QFETCH(QString, largeur);
        const Reglages_Graphe r = Lit_Reglages_Graphe(jours, fractions, largeur);
        // QTEST fetches the expected column itself, which is why the three expected values are not
        // fetched above.
        QTEST(r.joursAffiches, "joursLus");
        QTEST(r.nbrFrac, "fractionsLues");
        QTEST(r.largFrac, "largeurLue");
    }
};

QTEST_GUILESS_MAIN(tst_semaines)
#include "tst_semaines.moc"
