// The capacity rules of both schedulers: an operation's hours, the placement of hours on
// a day in both capacity modes, the cut to four decimals, the fractions of a row in both
// directions, the days of a cycle and the weekday rule that ends it.

#include "scheduling/modele_capacite.h"

#include <QTest>

using namespace scheduling;

namespace {

// Checks pure capacity arithmetic by value, with no database or widget. This helper builds
// operations from the few figures that matter: set-up time, time per piece, cycle length in days
// and supplier. The tests go from an operation's hours to the capacity of a day, the placing of
// hours on that day, and the start and end fractions that result. The cycle tests then count whole
// days and move the date reached to an allowed weekday.
Operation_Planif operation(double prep, double pie, double cycle = 0, const QString &fourn = {})
{
    Operation_Planif op;
    op.numOpe = 10;
    op.codSec = QStringLiteral("S1");
    op.tmpPrep = prep;
    op.tmpPie = pie;
    op.dureeCycle = cycle;
    op.codFourn = fourn;
    return op;
}

} // namespace

class tst_modele_capacite : public QObject {
    Q_OBJECT

private slots:
    void heures()
    {
        const Operation_Planif op = operation(1.5, 0.25);
        // Set-up counts once and piece time per piece: 1.5 + 10 * 0.25 = 4. With no pieces the
        // set-up remains.
        QCOMPARE(Heures_Operation(op, 10), 4.0);
        QCOMPARE(Heures_Operation(op, 0), 1.5);
    }

    void capacites()
    {
        const Section_Planif sec{"S1", 8, 120};
        QCOMPARE(Capacite_Nominale(sec, 1), 8.0);
        // 8 hours at 120 % on a full day give 9.6. The day's rate scales nominal and maximum
        // alike, so a rate of 0 leaves nothing.
        QCOMPARE(Capacite_Maximale(sec, 1), 9.6);
        QCOMPARE(Capacite_Nominale(sec, 0.5), 4.0);
        QCOMPARE(Capacite_Maximale(sec, 0), 0.0);
    }

    void placement_data()
    {
        QTest::addColumn<double>("capa");
        QTest::addColumn<double>("pcmax");
        QTest::addColumn<double>("taux");
        QTest::addColumn<double>("part");
        QTest::addColumn<double>("heures");
        QTest::addColumn<bool>("finie");
        QTest::addColumn<double>("charge");
        QTest::addColumn<double>("place");  // cut to four decimals
        QTest::addColumn<double>("restant"); // cut to four decimals
        // The part of the day in use after placing. It goes back to 0 once the day is finished,
        // ready for the next day, so it must be read together with fini.
        QTest::addColumn<double>("partApres");
        QTest::addColumn<bool>("fini");

        // 8 hours at 120 %: infinite mode takes the maximum, finite mode the nominal.
        QTest::newRow("infinie 10 h, 120 %") << 8.0 << 120.0 << 1.0 << 0.0 << 10.0 << false << 0.0 << 9.6 << 0.4
                                              << 0.0 << true;
        // 0.4 hours out of a possible 9.6 use about 0.042 of the day, which stays open for the
        // next operation.
        QTest::newRow("infinie, le reste le lendemain")
            << 8.0 << 120.0 << 1.0 << 0.0 << 0.4 << false << 0.0 << 0.4 << 0.0 << 0.4 / 9.6 << false;
        QTest::newRow("finie 10 h sans charge") << 8.0 << 120.0 << 1.0 << 0.0 << 10.0 << true << 0.0 << 8.0 << 2.0
                                                 << 0.0 << true;
        QTest::newRow("finie, charge au nominal") << 8.0 << 120.0 << 1.0 << 0.0 << 3.0 << true << 8.0 << 0.0 << 3.0
                                                   << 0.0 << true;
        // A load of 9 on a capacity of 8 places 0 hours, not -1: overload never takes hours back.
        QTest::newRow("finie, charge au-delà") << 8.0 << 100.0 << 1.0 << 0.0 << 3.0 << true << 9.0 << 0.0 << 3.0
                                                << 0.0 << true;
        // Infinite mode ignores the 8 hours already loaded and measures the 3 hours against the
        // maximum: 3 / 9.6 = 0.3125.
        QTest::newRow("infinie, même charge") << 8.0 << 120.0 << 1.0 << 0.0 << 3.0 << false << 8.0 << 3.0 << 0.0
                                               << 3.0 / 9.6 << false;
        QTest::newRow("finie, reste libre") << 8.0 << 100.0 << 1.0 << 0.0 << 5.0 << true << 6.0 << 2.0 << 3.0
                                             << 0.0 << true;
        // Nothing is left over, yet the day counts as finished because its capacity is used up
        // exactly.
        QTest::newRow("juste la place finit le jour")
            << 8.0 << 100.0 << 1.0 << 0.0 << 8.0 << false << 0.0 << 8.0 << 0.0 << 0.0 << true;
        // Half the day leaves 4 hours. Placing 2 of the 8 adds 0.25 to the 0.5 already used.
        QTest::newRow("part déjà utilisée") << 8.0 << 100.0 << 1.0 << 0.5 << 2.0 << false << 0.0 << 2.0 << 0.0
                                             << 0.75 << false;
        QTest::newRow("part déjà utilisée, jour fini")
            << 8.0 << 100.0 << 1.0 << 0.5 << 6.0 << false << 0.0 << 4.0 << 2.0 << 0.0 << true;
        // A closed day finishes at once and hands over all its hours, so the caller can move on to
        // another day.
        QTest::newRow("jour fermé") << 8.0 << 100.0 << 0.0 << 0.0 << 2.0 << false << 0.0 << 0.0 << 2.0 << 0.0 << true;
        QTest::newRow("demi-journée") << 8.0 << 100.0 << 0.5 << 0.0 << 6.0 << false << 0.0 << 4.0 << 2.0 << 0.0
                                       << true;
        QTest::newRow("pcmax 0") << 8.0 << 0.0 << 1.0 << 0.0 << 2.0 << true << 0.0 << 0.0 << 2.0 << 0.0 << true;
        // A maximum below 100 % also binds finite mode: 8 * 0.8 = 6.4 is less than the nominal 8,
        // so 3.6 of the 10 hours remain.
        QTest::newRow("maximum sous 100 % en finie")
            << 8.0 << 80.0 << 1.0 << 0.0 << 10.0 << true << 0.0 << 6.4 << 3.6 << 0.0 << true;
        // The used part leaves 6 hours and the load leaves 8 - 7 = 1. The smaller limit decides;
        // the two are not added up.
        QTest::newRow("part en finie : la charge du jour compte aussi")
            << 8.0 << 100.0 << 1.0 << 0.25 << 10.0 << true << 7.0 << 1.0 << 9.0 << 0.0 << true;
    }
    void placement()
    {
        QFETCH(double, capa);
        QFETCH(double, pcmax);
        QFETCH(double, taux);
        QFETCH(double, part);
        QFETCH(double, heures);
        QFETCH(bool, finie);
        QFETCH(double, charge);
        QFETCH(double, place);
        QFETCH(double, restant);
        QFETCH(double, partApres);
        QFETCH(bool, fini);

        const Placement p = Place_Sur_Jour({"S1", capa, pcmax}, taux, part, heures,
                                           finie ? Mode_Capa::Finie : Mode_Capa::Infinie, charge);
        QCOMPARE(Coupe_Heures(p.place), place);
        // Coupe_Heures() truncates, so a remainder a hair below 0.4 would come out as 0.3999. The
        // tiny addition absorbs that floating-point error.
        QCOMPARE(Coupe_Heures(p.restant + 1e-9), restant);
        QCOMPARE(p.partUtilisee, partApres);
        QCOMPARE(p.jourFini, fini);
    }

    void coupe_data()
    {
        QTest::addColumn<double>("heures");
        QTest::addColumn<double>("coupe");
        QTest::newRow("cinq décimales") << 1.23456 << 1.2345;
        QTest::newRow("jamais arrondi") << 1.99999 << 1.9999;
        // In binary floating point 10 - 9.6 is slightly off 0.4, and the cut must not turn that
        // into a visible difference.
        QTest::newRow("reste d'une soustraction") << 10 - 9.6 << 0.4;
        QTest::newRow("exact") << 2.4 << 2.4;
        QTest::newRow("zéro") << 0.0 << 0.0;
    }
    void coupe()
    {
        QFETCH(double, heures);
        QFETCH(double, coupe);
        QCOMPARE(Coupe_Heures(heures), coupe);
    }

    void fractions_data()
    {
        QTest::addColumn<bool>("arriere");
        QTest::addColumn<double>("avant");
        QTest::addColumn<double>("apres");
        QTest::addColumn<bool>("fini");
        QTest::addColumn<double>("deb");
        QTest::addColumn<double>("fin");
        // Going backward, the used part is counted from the end of the day: start 1 - 0.75 = 0.25,
        // end 1 - 0.25 = 0.75.
        QTest::newRow("arrière, depuis la fin") << true << 0.25 << 0.75 << false << 0.25 << 0.75;
        // The used part is already back to 0 here, and 1 - 0 would put the start at the end of the
        // day. The finished flag is what makes it 0.
        QTest::newRow("arrière, jour fini : début 0") << true << 0.25 << 0.0 << true << 0.0 << 0.75;
        QTest::newRow("avant, depuis le début") << false << 0.25 << 0.75 << false << 0.25 << 0.75;
        // Same case going forward: the finished flag gives the end 1, where the reset part would
        // give 0.
        QTest::newRow("avant, jour fini : fin 1") << false << 0.25 << 0.0 << true << 0.25 << 1.0;
    }
    void fractions()
    {
        QFETCH(bool, arriere);
        QFETCH(double, avant);
        QFETCH(double, apres);
        QFETCH(bool, fini);
        QFETCH(double, deb);
        QFETCH(double, fin);
        Placement p;
        p.partUtilisee = apres;
        p.jourFini = fini;
        const Fractions f = Fractions_Ligne(arriere ? Sens_Planif::Arriere : Sens_Planif::Avant, avant, p);
        QCOMPARE(f.deb, deb);
        QCOMPARE(f.fin, fin);
    }

    void duree_cycle()
    {
        // 1 hour of set-up and 0.5 per piece on 10 pieces over 2.5 days.
        Operation_Planif op = operation(1, 0.5, 2.5);
        // (1 + 0.5 * 10) / 2.5 = 2.4 hours on each day of the cycle.
        QCOMPARE(Duree_Jour_Cycle(op, 10), 2.4);
        op.tmpPrep = 1.23456;
        op.tmpPie = 0;
        op.dureeCycle = 1;
        // The daily hours are cut, not rounded: 1.23456 would round to 1.2346.
        QCOMPARE(Duree_Jour_Cycle(op, 10), 1.2345);
        // A length of 0.01 is still a cycle, but one that takes no day; a length of 0 is no cycle
        // at all.
        QVERIFY(operation(0, 0, 0.01).cycleSansJour());
        QVERIFY(operation(0, 0, 0.01).estCycle());
        QVERIFY(!operation(0, 0).estCycle());
        // A supplier code made only of blanks counts as none.
        QVERIFY(!operation(0, 0, 1, "  ").sousTraitee());
        QVERIFY(operation(0, 0, 1, "F01").sousTraitee());
    }

    void jours_cycle_data()
    {
        QTest::addColumn<bool>("arriere");
        QTest::addColumn<double>("duree");
        QTest::addColumn<double>("part");
        QTest::addColumn<int>("jours");
        QTest::newRow("arrière 3 jours, journée entamée à 0.4") << true << 3.0 << 0.4 << 3;
        // Going backward, the extra half day needs a third day when 0.4 of the day is used, but no
        // longer from 0.5 on, as the next two rows show.
        QTest::newRow("arrière 2.5, journée entamée à 0.4") << true << 2.5 << 0.4 << 3;
        QTest::newRow("arrière 2.5, journée entamée à 0.5") << true << 2.5 << 0.5 << 2;
        QTest::newRow("arrière 2.5, journée entamée à 0.6") << true << 2.5 << 0.6 << 2;
        QTest::newRow("arrière, zéro jour") << true << 0.01 << 0.0 << 0;
        // Two days begun at 0.7 of a day run into a third.
        QTest::newRow("avant 2 jours") << false << 2.0 << 0.7 << 3;
        QTest::newRow("avant 2.5") << false << 2.5 << 0.0 << 3;
        QTest::newRow("avant, zéro jour") << false << 0.01 << 0.0 << 0;
    }
    void jours_cycle()
    {
        QFETCH(bool, arriere);
        QFETCH(double, duree);
        QFETCH(double, part);
        QFETCH(int, jours);
        QCOMPARE(Jours_Cycle(arriere ? Sens_Planif::Arriere : Sens_Planif::Avant, duree, part), jours);
    }

    void part_apres_cycle()
    {
        // Only the fraction of the length carries over: 2.5 days end halfway through a day, 2 days
        // end on a day boundary.
        QCOMPARE(Part_Apres_Cycle_Avant(2.5), 0.5);
        QCOMPARE(Part_Apres_Cycle_Avant(2), 0.0);
    }

    void regle_jours_data()
    {
        QTest::addColumn<bool>("arriere");
        QTest::addColumn<QDate>("jour");
        QTest::addColumn<QString>("jours");
        QTest::addColumn<QDate>("resultat");
        const QDate jeudi(2026, 6, 4);
        // Digits number the weekdays from 1 for Sunday to 7 for Saturday, so "246" allows Monday,
        // Wednesday and Friday. Thursday is 5, and the nearest allowed digit below it is 4.
        QTest::newRow("arrière, jeudi -> mercredi") << true << jeudi << "246" << QDate(2026, 6, 3);
        QTest::newRow("arrière, dimanche -> vendredi d'avant") << true << QDate(2026, 6, 7) << "246"
                                                                 << QDate(2026, 6, 5);
        QTest::newRow("arrière, mercredi reste") << true << QDate(2026, 6, 3) << "246" << QDate(2026, 6, 3);
        // Monday is 2 and no allowed digit lies below it, so the search wraps into the week
        // before: Friday, three days back.
        QTest::newRow("arrière, lundi -> vendredi d'avant") << true << QDate(2026, 6, 8) << "6" << QDate(2026, 6, 5);
        QTest::newRow("avant, jeudi -> vendredi") << false << jeudi << "246" << QDate(2026, 6, 5);
        QTest::newRow("avant, samedi -> lundi d'après") << false << QDate(2026, 6, 6) << "246" << QDate(2026, 6, 8);
        QTest::newRow("avant, mercredi reste") << false << QDate(2026, 6, 3) << "246" << QDate(2026, 6, 3);
        // The same wrap going forward: from 5 to 2 through the weekend is four days, 4 to 8 June.
        QTest::newRow("avant, jeudi, lundi seul -> lundi d'après") << false << jeudi << "2" << QDate(2026, 6, 8);
        QTest::newRow("vide : pas de contrainte") << false << jeudi << "" << jeudi;
        QTest::newRow("blanc : pas de contrainte") << true << jeudi << "  " << jeudi;
        QTest::newRow("blancs autour") << false << jeudi << " 6 " << QDate(2026, 6, 5);
        // Text that is not a digit reads as 0, a position just before Sunday. Thursday is 5, so
        // going back 5 days gives Saturday 30 May; going forward, the next row reaches Saturday 6
        // June.
        QTest::newRow("arrière, pas un chiffre : 0") << true << jeudi << "x" << QDate(2026, 5, 30);
        QTest::newRow("avant, pas un chiffre : 0") << false << jeudi << "x" << QDate(2026, 6, 6);
    }
    void regle_jours()
    {
        QFETCH(bool, arriere);
        QFETCH(QDate, jour);
        QFETCH(QString, jours);
        QFETCH(QDate, resultat);
        QCOMPARE(Regle_Jours(arriere ? Sens_Planif::Arriere : Sens_Planif::Avant, jour, jours), resultat);
    }

    void jour_semaine()
    {
        // Differs from QDate::dayOfWeek(), where Monday is 1 and Sunday 7. The allowed-day strings
        // above depend on this numbering.
        QCOMPARE(Jour_Semaine(QDate(2026, 6, 7)), 1); // Sunday
        QCOMPARE(Jour_Semaine(QDate(2026, 6, 8)), 2);
        QCOMPARE(Jour_Semaine(QDate(2026, 6, 6)), 7); // Saturday
    }

    void message_capacite_zero()
    {
        QCOMPARE(Message_Capacite_Zero("S9"),
                 QStringLiteral("La section S9 a une capacité à 0, ce qui peut empêcher la création des OF"));
    }
};

QTEST_GUILESS_MAIN(tst_modele_capacite)
#include "tst_modele_capacite.moc"
