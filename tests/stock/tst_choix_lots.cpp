// The entry rules of the lot choice, without a window: the check of a typed quantity, the
// confirmation by the sum, the cancel, and the choice in use.
#include "support/promptsscope.h"
#include "stock/choix_lots.h"

#include <QTest>

using namespace stock;

namespace {

// Lines with these stocks, the end mark after them.
Tab_Lots listes(const QList<double> &stocks)
{
    Tab_Lots lots;
    for (int i = 1; i <= stocks.size(); ++i) {
        lots.Lot_Etat[i] = qint16(i * 2);
        lots.Lot_Qte[i] = stocks[i - 1];
    }
    lots.Lot_Etat[stocks.size() + 1] = -1;
    lots.Lot_Qte[stocks.size() + 1] = 99; // past the end: never read nor written
    return lots;
}

const QString Somme_Fausse = QStringLiteral("La somme des qtés saisies ne correspond pas à la qté globale de la sortie.");

} // namespace

class tst_choix_lots : public QObject {
    Q_OBJECT

private slots:
    void accepte_data()
    {
        QTest::addColumn<double>("stock");
        QTest::addColumn<QString>("saisi");
        QTest::addColumn<bool>("accepte");
        // The total is 5 in every row.
        QTest::newRow("above the line's stock") << 3.0 << "4" << false;
        QTest::newRow("the line's stock") << 3.0 << "3" << true;
        QTest::newRow("above the total") << 7.0 << "6" << false;
        QTest::newRow("the total, stock 0") << 0.0 << "5" << true;
        QTest::newRow("up to the total, negative stock") << -2.0 << "4,5" << true;
        QTest::newRow("just above the total, stock 0") << 0.0 << "5.001" << false;
        QTest::newRow("negative") << 3.0 << "-1" << true;
        QTest::newRow("empty is 0") << 3.0 << "" << true;
        QTest::newRow("no number") << 3.0 << "abc" << false;
        QTest::newRow("decimal stock, either separator") << 2.5 << "2.5" << true;
        QTest::newRow("decimal stock exceeded") << 2.5 << "2,501" << false;
        // Judged at the stock's decimals (3 here), as the confirmation books each line.
        QTest::newRow("3,0004 on a lot of 3 takes 3") << 3.0 << "3,0004" << true;
        QTest::newRow("3,0005 on a lot of 3 takes 3,001") << 3.0 << "3,0005" << false;
        QTest::newRow("5.0004 on stock 0 takes the total") << 0.0 << "5.0004" << true;
        QTest::newRow("5.0005 on stock 0 takes above the total") << 0.0 << "5.0005" << false;
    }
    void accepte()
    {
        QFETCH(double, stock);
        QFETCH(QString, saisi);
        fixture::PromptsScope scope;
        Tab_Lots lots = listes({stock, 1});
        const SaisieLots saisie(lots, 5, 3);
        const bool accepte = saisie.accepte(1, saisi);
        QTEST(accepte, "accepte");
        QCOMPARE(scope.prompts->beeps(), accepte ? 0 : 3);
        QVERIFY(scope.prompts->shown().isEmpty());
    }

    void terminer_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("nbrDec");
        QTest::addColumn<QStringList>("saisis");
        QTest::addColumn<bool>("accepte");
        QTest::addColumn<QList<double>>("pris"); // each line's quantity, at the stock's decimals
        QTest::newRow("3 and 2 make 5") << 5.0 << 3 << QStringList{"3", "2"} << true << QList<double>{3, 2};
        QTest::newRow("sum 4 for 5") << 5.0 << 3 << QStringList{"3", "1"} << false << QList<double>{3, 1};
        QTest::newRow("5.0004 at 3 decimals") << 5.0 << 3 << QStringList{"5.0004", ""} << true << QList<double>{5, 0};
        QTest::newRow("4.9995 at 3 decimals") << 5.0 << 3 << QStringList{"2,9995", "2"} << true << QList<double>{3, 2};
        QTest::newRow("5.0005 at 3 decimals") << 5.0 << 3 << QStringList{"5.0005"} << false << QList<double>{5.001, 0};
        QTest::newRow("4.999 at 3 decimals") << 5.0 << 3 << QStringList{"4.999"} << false << QList<double>{4.999, 0};
        QTest::newRow("4.6 at 0 decimals") << 5.0 << 0 << QStringList{"4.6"} << true << QList<double>{5, 0};
        QTest::newRow("4.4 at 0 decimals") << 5.0 << 0 << QStringList{"4.4"} << false << QList<double>{4, 0};
        // Lines that make the total only before each is taken at the stock's decimals.
        QTest::newRow("2.5 and 2.5 at 0 decimals") << 5.0 << 0 << QStringList{"2.5", "2.5"} << false
                                                   << QList<double>{3, 3};
        QTest::newRow("tenths add up exactly") << 0.3 << 3 << QStringList{"0.1", "0.2"} << true << QList<double>{0.1, 0.2};
        QTest::newRow("return spread") << -3.0 << 3 << QStringList{"-1", "-2"} << true << QList<double>{-1, -2};
    }
    void terminer()
    {
        QFETCH(double, total);
        QFETCH(int, nbrDec);
        QFETCH(QStringList, saisis);
        QFETCH(bool, accepte);
        fixture::PromptsScope scope;
        Tab_Lots lots = listes({3, 4});
        SaisieLots saisie(lots, total, short(nbrDec));
        QCOMPARE(saisie.terminer(saisis), accepte);
        QCOMPARE(scope.prompts->texts(), accepte ? QStringList() : QStringList{Somme_Fausse});
        // The quantities typed, at the stock's decimals, are in the lists either way, until
        // a later confirmation or the cancel overwrites them.
        QFETCH(QList<double>, pris);
        for (int i = 1; i <= 2; ++i)
            QCOMPARE(lots.Lot_Qte[i], pris[i - 1]);
        QCOMPARE(lots.Lot_Qte[3], 99.0);
        // The stocks checked against stay those listed.
        QCOMPARE(saisie.stock(2), 4.0);
    }

    void unreadableQuantityCancelsAll()
    {
        fixture::PromptsScope scope;
        Tab_Lots lots = listes({3, 4, 5});
        SaisieLots saisie(lots, 5, 3);
        QVERIFY(saisie.terminer({"2", "x", "3"}));
        QCOMPARE(scope.prompts->shown().size(), 1);
        QVERIFY(scope.prompts->texts().first().startsWith("Les quantités saisies n'ont pu être lues"));
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(lots.Lot_Qte[i], 0.0);
    }

    void cancelSetsListedLinesToZero()
    {
        Tab_Lots lots = listes({3, 4});
        SaisieLots saisie(lots, 5, 3);
        QCOMPARE(saisie.lignes(), 2);
        saisie.annuler();
        QCOMPARE(lots.Lot_Qte[1], 0.0);
        QCOMPARE(lots.Lot_Qte[2], 0.0);
        QCOMPARE(lots.Lot_Qte[3], 99.0);
    }

    void withoutChoiceInstalledEveryChoiceCancels()
    {
        Installer_Choix_Lots(nullptr);
        Tab_Lots lots = listes({3, 4});
        Choix_Lots(lots, {"A", 5, "", {}, {}});
        QCOMPARE(lots.Lot_Qte[1], 0.0);
        QCOMPARE(lots.Lot_Qte[2], 0.0);
    }
};

QTEST_GUILESS_MAIN(tst_choix_lots)
#include "tst_choix_lots.moc"
