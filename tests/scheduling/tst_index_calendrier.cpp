// The calendar of a scheduling run read into an array: a day's row, the row on or
// after it and on or before it, each row's rate, the ends, and the same rows as TCAL.

#include "scheduling/index_calendrier.h"
#include "support/fixturefamily.h"

#include <QTest>

using namespace scheduling;

namespace {

// Monday 1 to Friday 12 June 2026 without the weekend of 6-7, Friday 5 at half rate and
// Wednesday 10 closed.
QList<techdata::JourCalendrier> juin()
{
    QList<techdata::JourCalendrier> jours;
    // The order fixes the row numbers used below: 5 June is row 4, 8 June row 5 because the
    // weekend has no rows, and 10 June row 7.
    for (int j : {1, 2, 3, 4, 5, 8, 9, 10, 11, 12})
        jours.append({QDate(2026, 6, j), QString(), j == 5 ? 0.5 : j == 10 ? 0.0 : 1.0});
    return jours;
}

} // namespace

// Checks the lookup of days in a calendar held as numbered rows, using the ten days of juin().
// positions() asks four questions of one date: its exact row, the first row on or after it, the
// first row strictly after it, and its rate. The other tests cover access by row number, an empty
// calendar and loading from the database.
class tst_index_calendrier : public QObject {
    Q_OBJECT

private slots:
    void positions_data()
    {
        QTest::addColumn<QDate>("jour");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("depuis");
        QTest::addColumn<int>("apres");
        QTest::addColumn<double>("taux");
        QTest::newRow("premier jour") << QDate(2026, 6, 1) << 0 << 0 << 1 << 1.0;
        QTest::newRow("avant le calendrier") << QDate(2026, 5, 20) << -1 << 0 << 0 << 0.0;
        QTest::newRow("vendredi à demi-taux") << QDate(2026, 6, 5) << 4 << 4 << 5 << 0.5;
        QTest::newRow("samedi sans ligne") << QDate(2026, 6, 6) << -1 << 5 << 5 << 0.0;
        QTest::newRow("dimanche sans ligne") << QDate(2026, 6, 7) << -1 << 5 << 5 << 0.0;
        // A closed day has a rate of 0, just like a day without a row; only position() tells them
        // apart, 7 here against -1 for the Saturday.
        QTest::newRow("jour fermé : une ligne") << QDate(2026, 6, 10) << 7 << 7 << 8 << 0.0;
        QTest::newRow("dernier jour") << QDate(2026, 6, 12) << 9 << 9 << 10 << 1.0;
        // Past the end, both searches return 10, the number of rows, rather than -1. valide()
        // rejects either value.
        QTest::newRow("après le calendrier") << QDate(2026, 6, 20) << -1 << 10 << 10 << 0.0;
    }
    void positions()
    {
        QFETCH(QDate, jour);
        QFETCH(int, position);
        QFETCH(int, depuis);
        QFETCH(int, apres);
        QFETCH(double, taux);
        const Index_Calendrier cal(juin());
        QCOMPARE(cal.position(jour), position);
        QCOMPARE(cal.premierDepuis(jour), depuis);
        QCOMPARE(cal.premierApres(jour), apres);
        QCOMPARE(cal.tauxDuJour(jour), taux);
    }

    void lignes()
    {
        const Index_Calendrier cal(juin());
        QCOMPARE(cal.taille(), 10);
        QCOMPARE(cal.premier(), QDate(2026, 6, 1));
        QCOMPARE(cal.dernier(), QDate(2026, 6, 12));
        QCOMPARE(cal.date(5), QDate(2026, 6, 8));
        QCOMPARE(cal.taux(7), 0.0);
        QVERIFY(cal.valide(0) && cal.valide(9));
        QVERIFY(!cal.valide(-1) && !cal.valide(10));
    }

    void vide()
    {
        const Index_Calendrier cal;
        QVERIFY(cal.vide());
        QVERIFY(!cal.premier().isValid());
        // On an empty calendar a search still returns a number, so callers have to pass it through
        // valide() before using it as a row.
        QVERIFY(!cal.valide(cal.premierDepuis(QDate(2026, 6, 1))));
        QCOMPARE(cal.position(QDate(2026, 6, 1)), -1);
    }

    // Read from TCAL: the same rows as the list written there.
    void lu_de_tcal()
    {
        // Declared before the database handle, so it is destroyed after it.
        fixture::FixtureFamily famille;
        const db::Database plan = famille.open(famille.family().planPath);
        QList<techdata::JourCalendrier> jours = juin();
        for (techdata::JourCalendrier &j : jours)
            j.libelle = QStringLiteral("xxx");
        techdata::Ajoute_Jours(plan, jours);
        const Index_Calendrier cal = Index_Calendrier::Lit(plan);
        QCOMPARE(cal.taille(), jours.size());
        for (int i = 0; i < cal.taille(); ++i) {
            // Comparing by index also checks the order of the rows, since juin() is in date order.
            QCOMPARE(cal.date(i), jours[i].date);
            QCOMPARE(cal.taux(i), jours[i].taux);
        }
    }
};

QTEST_GUILESS_MAIN(tst_index_calendrier)
#include "tst_index_calendrier.moc"
