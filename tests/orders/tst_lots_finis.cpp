// The finished lots: the sums checked on leaving a cell and again at the closing, the
// entries they give, and their rows in TOFA_FINI.

#include "composantsfixture.h"
#include "orders/lots_finis.h"

#include <QTest>

using orders::Lot_Fini;

class tst_lots_finis : public QObject {
    Q_OBJECT

    static QList<Lot_Fini> nouveaux(const QList<double> &qtes)
    {
        QList<Lot_Fini> lots;
        for (int i = 0; i < qtes.size(); ++i)
            lots.append({0, QStringLiteral("L%1").arg(i + 1), qtes.at(i), 0, false});
        return lots;
    }

private slots:
    void sums_data()
    {
        QTest::addColumn<QList<double>>("qtes");
        QTest::addColumn<double>("produit");
        QTest::addColumn<double>("q");
        QTest::addColumn<bool>("depasse");
        QTest::newRow("4 + 6 for 10") << QList<double>{4, 6} << 0.0 << 10.0 << false;
        QTest::newRow("4 + 6 + 1 for 10") << QList<double>{4, 6, 1} << 0.0 << 10.0 << true;
        QTest::newRow("less than closed") << QList<double>{3} << 0.0 << 10.0 << false;
        QTest::newRow("earlier output counts") << QList<double>{8, 5} << 5.0 << 8.0 << false;
        // Typed decimals add up with binary tails: 1.1 + 2.2 is just above 3.3 as doubles.
        QTest::newRow("1.1 + 2.2 for 3.3") << QList<double>{1.1, 2.2} << 0.0 << 3.3 << false;
        QTest::newRow("0.1 + 0.2 for 0.3") << QList<double>{0.1, 0.2} << 0.0 << 0.3 << false;
        QTest::newRow("1.1 + 2.2001 for 3.3") << QList<double>{1.1, 2.2001} << 0.0 << 3.3 << true;
    }
    void sums()
    {
        QFETCH(QList<double>, qtes);
        QFETCH(double, produit);
        QFETCH(double, q);
        QTEST(orders::Cumul_Lots_Depasse(nouveaux(qtes), produit, q), "depasse");
        QFETCH(bool, depasse);
        QCOMPARE(orders::Controle_Lots_Cloture(nouveaux(qtes), produit, q).has_value(), depasse);
    }

    // A lot of this closing never goes against the closing's sign: a new lot of a closing
    // of 0 or more is not below 0, a take-back of a negative closing is not below 0.
    void signs_data()
    {
        QTest::addColumn<double>("q");
        QTest::addColumn<double>("qte");      // the new lot (Q >= 0)
        QTest::addColumn<double>("reprise");  // taken back from a stored lot of 4 (Q < 0)
        QTest::addColumn<bool>("refuse");
        QTest::newRow("2, lot -5") << 2.0 << -5.0 << 0.0 << true;
        QTest::newRow("2, lot 2") << 2.0 << 2.0 << 0.0 << false;
        QTest::newRow("2, lot 0") << 2.0 << 0.0 << 0.0 << false;
        QTest::newRow("0, lot -1") << 0.0 << -1.0 << 0.0 << true;
        QTest::newRow("-2, take-back -1") << -2.0 << 0.0 << -1.0 << true;
        QTest::newRow("-2, take-back 2") << -2.0 << 0.0 << 2.0 << false;
    }
    void signs()
    {
        QFETCH(double, q);
        QFETCH(double, qte);
        QFETCH(double, reprise);
        QFETCH(bool, refuse);
        const QList<Lot_Fini> lots{{1, "L0", 4, reprise, true}, {0, "L1", qte, 0, false}};
        QCOMPARE(orders::Controle_Lots_Cloture(lots, 4, q).value_or(QString()),
                 refuse ? QStringLiteral("Quantité saisie incorrecte...") : QString());
    }

    // A negative closing of -3: take-backs per lot.
    void takeBacks_data()
    {
        QTest::addColumn<double>("k1");
        QTest::addColumn<double>("k2");
        QTest::addColumn<QString>("message");
        QTest::newRow("2 and 1") << 2.0 << 1.0 << "";
        QTest::newRow("2 and 2: over |Q|") << 2.0 << 2.0 << orders::Msg_Cumul_Reprises;
        QTest::newRow("above the lot") << 5.0 << 0.0 << "La quantité à ressortir du lot L1 dépasse sa quantité.";
    }
    void takeBacks()
    {
        QFETCH(double, k1);
        QFETCH(double, k2);
        QFETCH(QString, message);
        QList<Lot_Fini> lots{{1, "L1", 4, k1, true}, {2, "L2", 6, k2, true}};
        QCOMPARE(orders::Reprise_Depasse_Lot(lots[0]), k1 > 4);
        QCOMPARE(orders::Controle_Lots_Cloture(lots, 10, -3).value_or(QString()), message);
        if (!message.isEmpty())
            return;
        const QList<orders::Entree_Lot> entrees = orders::Entrees_Lots(lots, -3);
        QCOMPARE(entrees.size(), 2);
        QCOMPARE(entrees[0].qte, -2.0);
        QCOMPARE(entrees[1].qte, -1.0);
        QCOMPARE(lots[0].qte, 2.0);
        QCOMPARE(lots[1].qte, 5.0);
    }

    // Take-backs of typed decimals up to the lot and to the quantity taken back pass,
    // binary tails of their sums aside; a ten-thousandth beyond does not.
    void takeBacksOfDecimals_data()
    {
        QTest::addColumn<double>("lot");
        QTest::addColumn<double>("k1");
        QTest::addColumn<double>("k2");
        QTest::addColumn<double>("q");
        QTest::addColumn<QString>("message");
        QTest::newRow("0.1 + 0.2 for -0.3") << 5.0 << 0.1 << 0.2 << -0.3 << "";
        QTest::newRow("1.1 + 2.2 for -3.3") << 5.0 << 1.1 << 2.2 << -3.3 << "";
        QTest::newRow("1.1 + 2.2001 for -3.3") << 5.0 << 1.1 << 2.2001 << -3.3 << orders::Msg_Cumul_Reprises;
        // A lot of 1 lowered by 0.9 earlier is just below 0.1 as a double.
        QTest::newRow("the rest of a lot, 0.1") << 1 - 0.9 << 0.1 << 0.0 << -0.1 << "";
    }
    void takeBacksOfDecimals()
    {
        QFETCH(double, lot);
        QFETCH(double, k1);
        QFETCH(double, k2);
        QFETCH(double, q);
        const QList<Lot_Fini> lots{{1, "L1", lot, k1, true}, {2, "L2", 5, k2, true}};
        QTEST(orders::Controle_Lots_Cloture(lots, 10, q).value_or(QString()), "message");
    }

    // A positive closing enters the new lots only, down to the first row without number.
    void entriesOfNewLots()
    {
        QList<Lot_Fini> lots{{1, "L1", 4, 0, true}, {0, "L2", 6, 0, false}, {0, "", 0, 0, false}, {0, "L9", 9, 0, false}};
        const QList<orders::Entree_Lot> entrees = orders::Entrees_Lots(lots, 6);
        QCOMPARE(entrees.size(), 1);
        QCOMPARE(entrees[0].rang, 1);
        QCOMPARE(entrees[0].qte, 6.0);
    }

    void rows()
    {
        fixture::ComposantsSession f;
        const db::Database &plan = shell::Bases.Base_Plan;
        orders::Ecrit_Lot_Fini(plan, "000001", {0, "L1", 4, 0, false});
        orders::Ecrit_Lot_Fini(plan, "000002", {0, "X", 1, 0, false});
        QList<Lot_Fini> lots = orders::Lots_Finis_OF(plan, "000001");
        QCOMPARE(lots.size(), 1);
        QVERIFY(lots[0].verrouille);
        lots[0].qte = 3;
        orders::Ecrit_Lot_Fini(plan, "000001", lots[0]);
        QCOMPARE(orders::Lots_Finis_OF(plan, "000001")[0].qte, 3.0);
        QVERIFY(plan.indexNames().value("TOFA_FINI").contains("NTX_FINI_NUMOF"));
        plan.execute("DELETE FROM TOFA_FINI");
        QVERIFY_THROWS_EXCEPTION(db::Error, orders::Ecrit_Lot_Fini(plan, "000001", lots[0]));
    }
};

QTEST_GUILESS_MAIN(tst_lots_finis)
#include "tst_lots_finis.moc"
