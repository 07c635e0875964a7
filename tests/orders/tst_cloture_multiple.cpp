// The multiple closing: each ticked order closed in full for its remainder, each on its
// own, and the end message naming the orders closed and those left with why.

#include "cloturefixture.h"
#include "orders/cloture_multiple.h"
#include "orders/ordre.h"
#include "support/choixlotsscripte.h"

#include <QScopeGuard>
#include <QTest>

class tst_cloture_multiple : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ClotureSession> m_family;
    fixture::ClotureSession &f() { return *m_family; }

    static inline const QDate P{2024, 5, 31};
    static inline const QDate Jour{2024, 6, 10};

private slots:
    void init()
    {
        m_family = std::make_unique<fixture::ClotureSession>();
        QVERIFY(f().ouvre());
        f().section("S1", 30);
        f().operateur("O1", 40.0);
    }
    void cleanup()
    {
        stock::Installer_Choix_Lots(nullptr);
        m_family.reset();
    }

    // The remainder's unit cost: every exit of the order, the unissued quantities at their
    // cost, the hours since the last closing, over R.
    void unitCost_data()
    {
        QTest::addColumn<double>("produit");
        QTest::addColumn<QStringList>("sorties"); // "qte*pu@imp1"
        QTest::addColumn<bool>("pdr");
        QTest::addColumn<QString>("entree");
        QTest::newRow("(100 + 6 x 3 x 1.1 + 1.9 h x 40) / 10") << 0.0 << QStringList{"25*4@000001"} << true
                                                              << "P|10|19.58|000001|AFF";
        QTest::newRow("exits under N-pos add to M") << 0.0 << QStringList{"25*4@000001", "10*5@000001-10"} << true
                                                    << "P|10|24.58|000001|AFF";
        QTest::newRow("without cost price: the average") << 0.0 << QStringList{"25*4@000001"} << false
                                                         << "P|10|7.5|000001|AFF";
        QTest::newRow("R < 0: the average") << 13.0 << QStringList{"25*4@000001"} << true << "P|-3|7.5|000001|AFF";
    }
    void unitCost()
    {
        QFETCH(double, produit);
        QFETCH(QStringList, sorties);
        QFETCH(bool, pdr);
        shell::Parametres.Par_EntreeAuPDR = pdr;
        shell::Parametres.Par_StkIn = false; // the batch enters whatever it says
        f().ordreCloture("000001", "P", 10, produit, P, produit ? "P" : "");
        f().piece("P", 20, 7.5);
        f().piece("A", 100, 3, 10);
        f().ligne("A", "10", 10, 6, 4, 4);
        f().heure("000001", P, "O1", "S1", 5); // the last closing's day: not counted
        f().heure("000001", Jour, "O1", "S1", 1.9);
        for (const QString &s : sorties) {
            const QStringList p = s.split(QRegularExpression("[*@]"));
            f().sortie("A", p[0].toDouble(), p[1].toDouble(), p[2]);
        }
        const orders::Bilan_Cloture_Multiple b = orders::Cloture_Multiple({"000001"}, "", Jour);
        QCOMPARE(b.closes, QStringList{"000001"});
        QTEST(f().entrees().value(0), "entree");
        QCOMPARE(f().etatOF(), "10|" + Jour.toString(Qt::ISODate) + "|T");
        QCOMPARE(f().lignesOF(), QStringList{"A|10|10|0|10|10"});
        QCOMPARE(f().heuresCloses(), 2);
        QCOMPARE(f().prompts->texts().last(), QString("Les Ofs sélectionnés ont été clôturés ...\r\nOF clôturés : 000001"));
    }

    // Several orders: one closed, one already produced, one gone, one refused by the stock.
    void batch()
    {
        f().piece("P", 0, 2);
        f().piece("R", 1, 2, 0, {{"TARTI_stkneg", false}});
        f().piece("A", 100, 3);
        f().ordreCloture("000004", "P", 5, 0);
        f().ordreCloture("000003", "P", 5, 5, P, "P");
        f().ordreCloture("000001", "R", 5, 8, P, "P"); // takes back 3 of a stock of 1
        f().ligne("A", "10", 10, 10, 0, 0);
        const QStringList avant = f().lignesOF();
        f().prompts->answer(ui::Answer::Ok);
        QList<int> rangs; // told before each order, then at the end, before the end message
        const orders::Bilan_Cloture_Multiple b = orders::Cloture_Multiple(
            {"000004", "000003", "000002", "000001"}, "", Jour,
            [&](int rang) { rangs << rang * 10 + int(f().prompts->texts().size()); });
        QVERIFY(b.demandee);
        QCOMPARE(rangs, (QList<int>{1, 11, 21, 31, 41}));
        QCOMPARE(b.closes, (QStringList{"000004", "000003"}));
        QCOMPARE(b.ecartes.size(), 2);
        QCOMPARE(b.ecartes[0].numOF, QString("000002"));
        QCOMPARE(b.ecartes[0].raison, QString("il n'existe plus"));
        QCOMPARE(b.ecartes[1].numOF, QString("000001"));
        QVERIFY(b.ecartes[1].raison.contains("Stock physique négatif non autorisé pour l'article R"));
        QCOMPARE(f().etatOF("000004"), "5|" + Jour.toString(Qt::ISODate) + "|T");
        QCOMPARE(f().etatOF("000003"), "5|" + Jour.toString(Qt::ISODate) + "|T"); // R = 0: no entry
        QCOMPARE(f().etatOF("000001"), "8|" + P.toString(Qt::ISODate) + "|P");
        QCOMPARE(f().lignesOF(), avant);
        QCOMPARE(f().entrees(), QStringList{"P|5|0|000004|AFF"});
        const QStringList textes = f().prompts->texts();
        QCOMPARE(textes.first(), QString("Clôturer les OFs sélectionnés ?"));
        QVERIFY(textes.last().startsWith("Les Ofs sélectionnés ont été clôturés ...\r\n"
                                         "OF clôturés : 000004, 000003\r\nOF n° 000002 non clôturé : il n'existe plus\r\n"
                                         "OF n° 000001 non clôturé : "));
        QCOMPARE(orders::OF_Non_Clotures(shell::Bases.Base_Plan), QStringList{"000001"});
    }

    // A closing of many orders costs a few commits of the shared files, each a dozen syncs,
    // not one per order: its orders run in groups, each order a save point of its group.
    void commitsParOrdre()
    {
        constexpr int Ordres = 40;
        f().piece("P", 0, 2);
        QStringList coches;
        for (int n = 1; n <= Ordres; ++n) {
            coches << QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
            f().ordreCloture(coches.last(), "P", 5);
        }
        f().prompts->answer(ui::Answer::Ok);
        int commits = 0;
        db::setUnitObserver([&](db::UnitPoint p) { commits += p == db::UnitPoint::BeforeCommit; });
        const auto fin = qScopeGuard([] { db::setUnitObserver(nullptr); });
        const orders::Bilan_Cloture_Multiple b = orders::Cloture_Multiple(coches, "", Jour);
        QCOMPARE(b.closes, coches);
        QCOMPARE(orders::OF_Non_Clotures(shell::Bases.Base_Plan), QStringList());
        QVERIFY2(commits * 5 <= Ordres, qPrintable(QStringLiteral("%1 commits pour %2 OF").arg(commits).arg(Ordres)));
    }

    // The usual end message, then the orders closed and those left with why.
    void endMessage_data()
    {
        QTest::addColumn<QStringList>("coches");
        QTest::addColumn<QString>("fin");
        const QString usuel = "Les Ofs sélectionnés ont été clôturés ...";
        QTest::newRow("all closed") << QStringList{"000002", "000001"} << usuel + "\r\nOF clôturés : 000002, 000001";
        QTest::newRow("one gone") << QStringList{"000003", "000001"}
                                  << usuel + "\r\nOF clôturés : 000001\r\nOF n° 000003 non clôturé : il n'existe plus";
        QTest::newRow("none closed") << QStringList{"000003"}
                                     << usuel + "\r\nOF n° 000003 non clôturé : il n'existe plus";
    }
    void endMessage()
    {
        QFETCH(QStringList, coches);
        f().piece("P", 0, 2);
        f().ordreCloture("000001", "P", 5);
        f().ordreCloture("000002", "P", 5);
        f().prompts->answer(ui::Answer::Ok);
        orders::Cloture_Multiple(coches, "", Jour);
        QTEST(f().prompts->texts().last(), "fin");
    }

    // A component spread over its lots: the lot choice is told the order it serves, by the
    // exit's first reference.
    void lotChoiceNamesTheOrder()
    {
        m_family.reset();
        m_family = std::make_unique<fixture::ClotureSession>();
        QVERIFY(f().ouvre(3, true));
        auto choix = std::make_shared<fixture::ChoixLotsScripte>();
        stock::Installer_Choix_Lots(choix);
        choix->tape({"2", "4"});
        f().piece("P", 0, 2);
        f().piece("A", 6, 3, 0, {{"TARTI_GESTLOTS", true}});
        f().lot("A", 3, 2);
        f().lot("A", 7, 4);
        f().ordreCloture("000001", "P", 5);
        f().ligne("A", "10", 6, 0, 0, 0);
        f().prompts->answer(ui::Answer::Ok);
        const orders::Bilan_Cloture_Multiple b = orders::Cloture_Multiple({"000001"}, "", Jour);
        QCOMPARE(b.closes, QStringList{"000001"});
        QCOMPARE(choix->demandes(), 1);
        QCOMPARE(choix->sorties().first().IMP1, QString("000001-10"));
        QCOMPARE(f().lignes("SELECT TMVTS_LOT, TMVTS_QTE FROM TMVTS WHERE TMVTS_CODMVT = 'S' ORDER BY 1"),
                 (QStringList{"3|2", "7|4"}));
    }

    void nothingTickedOrCancelled()
    {
        f().piece("P", 0, 2);
        f().ordreCloture("000001", "P", 5);
        QVERIFY(!orders::Cloture_Multiple({}, "", Jour).demandee);
        f().prompts->answer(ui::Answer::Cancel);
        QVERIFY(!orders::Cloture_Multiple({"000001"}, "", Jour).demandee);
        QCOMPARE(f().prompts->texts(), (QStringList{"Aucun élément sélectionné ...", "Clôturer les OFs sélectionnés ?"}));
        QCOMPARE(f().etatOF(), QString("0||"));
    }
};

QTEST_GUILESS_MAIN(tst_cloture_multiple)
#include "tst_cloture_multiple.moc"
