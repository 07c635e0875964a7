// The closing panel's proposal: the type, the theoretical and noted quantity of each
// component, the lots grid by the sign of Q; and the checks of the panel's fields.

#include "orders/proposition_cloture.h"
#include "support/promptsscope.h"

#include <QTest>

#include <limits>

using orders::Composant_Cloture;
using orders::Lot_Fini;
using orders::Type_Cloture;

// Checks the rules applied when an order is closed, from the quantities proposed down to the
// wording of refusals. The table-driven tests pair a _data function, which lists inputs and
// expected results, with a test that runs once per row; the others hold their cases inline. Most
// of the work goes through Init_Cloture, whose result carries the component lines, the lots grid,
// a message and a refusal flag. The field checks call small functions that return a value, a
// refusal text or a yes/no. Where a prompt is expected or ruled out, the shared prompt scope
// supplies the texts shown and the answers given.
class tst_proposition_cloture : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::PromptsScope> m_prompts;

private slots:
    // Qt Test runs init and cleanup around each test function and each data row, so prompts
    // recorded in one row can't leak into the next.
    void init() { m_prompts = std::make_unique<fixture::PromptsScope>(); }
    // Destroys the scope before the next init. Without this, the assignment in init would build
    // the new scope while the old one was still alive.
    void cleanup() { m_prompts.reset(); }

    // One component C, S (d = 3): type, column 7, column 8 and its lock.
    void proposition_data()
    {
        // The rows rest on two sums: theoretical = c / n * q, and noted = c / n * (r + q) - s,
        // with limits that individual rows bring out. Values must be streamed in the order the
        // columns are added here.
        QTest::addColumn<double>("n");
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("q");
        QTest::addColumn<double>("c");
        QTest::addColumn<double>("s");
        QTest::addColumn<bool>("manuel");
        QTest::addColumn<bool>("totale");
        QTest::addColumn<double>("theorique");
        QTest::addColumn<double>("releve");
        QTest::addColumn<bool>("garde");

        QTest::newRow("part: 2.5 x 40 - 50") << 100.0 << 0.0 << 40.0 << 250.0 << 50.0 << false << false << 100.0
                                             << 50.0 << false;
        // Here r + q = 60 + 40 reaches n, so the closing is total. The noted quantity covers the
        // whole order, 2.5 x 100 - 50 = 200, while the theoretical one covers q alone, 2.5 x 40 =
        // 100.
        QTest::newRow("total: 2.5 x 100 - 50") << 100.0 << 60.0 << 40.0 << 250.0 << 50.0 << false << true << 100.0
                                               << 200.0 << false;
        // 100 needed less 150 issued gives -50, which is held at 0: a positive closing doesn't
        // propose a return.
        QTest::newRow("issued beyond the need") << 100.0 << 0.0 << 40.0 << 250.0 << 150.0 << false << false << 100.0
                                                << 0.0 << false;
        // The noted 0.0004 has more decimals than d = 3 allows. Rounded to 0, it would leave noted
        // + issued at -0.0004, below zero.
        QTest::newRow("rounding keeps noted + issued >= 0") << 100.0 << 0.0 << 0.0 << 0.0 << -0.0004 << false
                                                            << false << 0.0 << 0.0004 << false;
        QTest::newRow("negative component") << 10.0 << 0.0 << 5.0 << -4.0 << 0.0 << false << false << -2.0 << -2.0
                                            << false;
        // The limit at 0 follows the component's sign: -2 - (-3) = 1 would go against a negative
        // component, so 0 is proposed.
        QTest::newRow("negative component issued beyond") << 10.0 << 0.0 << 5.0 << -4.0 << -3.0 << false << false
                                                          << -2.0 << 0.0 << false;
        // A component issued by hand keeps its theoretical 100 but gets 0 noted instead of 50, and
        // its line comes back locked.
        QTest::newRow("issued by hand") << 100.0 << 0.0 << 40.0 << 250.0 << 50.0 << true << false << 100.0 << 0.0
                                        << false;
        QTest::newRow("Q = 0: what the produced still consumes") << 100.0 << 40.0 << 0.0 << 250.0 << 50.0 << false
                                                                 << false << 0.0 << 50.0 << false;
        QTest::newRow("Q < 0: a negative consumption") << 100.0 << 40.0 << -20.0 << 250.0 << 100.0 << false << false
                                                       << -50.0 << -50.0 << false;
        // Taking back one unit gives a theoretical -13, but just 9 were issued, so the noted
        // quantity stops at -9.
        QTest::newRow("Q < 0: back at most what was issued") << 4.0 << 1.0 << -1.0 << 52.0 << 9.0 << false
                                                             << false << -13.0 << -9.0 << false;
        QTest::newRow("Q < 0: nothing issued, nothing back") << 4.0 << 1.0 << -1.0 << 52.0 << 0.0 << false << false
                                                             << -13.0 << 0.0 << false;
        // Signs are reversed here: -0.4 x -5 = 2 in theory, limited to 1 because the issued
        // quantity is -1.
        QTest::newRow("Q < 0, negative component: back at most what it gave")
            << 10.0 << 5.0 << -5.0 << -4.0 << -1.0 << false << false << 2.0 << 1.0 << false;
        // With n = 0 there is no ratio c / n to apply. When q is 0 too, the line is flagged so
        // that the quantity already noted is kept.
        QTest::newRow("N = 0, Q = 0: kept") << 0.0 << 0.0 << 0.0 << 5.0 << 1.0 << false << true << 0.0 << 0.0
                                            << true;
        QTest::newRow("N = 0, Q = 4: 0, no division") << 0.0 << 0.0 << 4.0 << 5.0 << 1.0 << false << true << 0.0
                                                      << 0.0 << false;
    }
    void proposition()
    {
        QFETCH(double, n);
        QFETCH(double, r);
        QFETCH(double, q);
        QFETCH(double, c);
        QFETCH(double, s);
        QFETCH(bool, manuel);
        // "B" follows the empty code on purpose: a line for it would show that reading went on
        // past the end of the list.
        const orders::Proposition_Cloture p =
            orders::Init_Cloture(n, r, q, {{"A", c, s, manuel}, {"", 1, 0, false}, {"B", 1, 0, false}}, {}, 3);
        QVERIFY(!p.refusee);
        // The row whose r + q reaches n is recognised by its tag, so renaming it means changing
        // this string too. Rows with n = 0 also count as total.
        QCOMPARE(p.type == Type_Cloture::Totale, QTest::currentDataTag() == QByteArray("total: 2.5 x 100 - 50")
                                                     || n == 0);
        QCOMPARE(p.lignes.size(), 1); // an empty code ends the list
        QTEST(p.lignes[0].theorique, "theorique");
        QTEST(p.lignes[0].releve, "releve");
        QTEST(p.lignes[0].releveGarde, "garde");
        QCOMPARE(p.lignes[0].verrouillee, manuel);
        // n = 0 with a non-zero q brings a message without refusing the closing; the other rows
        // must stay silent.
        QCOMPARE(p.message.isEmpty(), !(n == 0 && q != 0));
    }

    void refusedBelowZero()
    {
        // 3 - 4 = -1 would take the total below zero. The refusal still returns the component's
        // line, with zero quantities, but not the lot passed in.
        const orders::Proposition_Cloture p = orders::Init_Cloture(10, 3, -4, {{"A", 5, 1, false}}, {{1, "L1", 3}}, 3);
        QVERIFY(p.refusee);
        QCOMPARE(p.message, QStringLiteral("Quantité saisie incorrecte..."));
        QCOMPARE(p.lignes.size(), 1);
        QCOMPARE(p.lignes[0].theorique, 0.0);
        QCOMPARE(p.lignes[0].releve, 0.0);
        QVERIFY(p.lots.lots.isEmpty()); // left as it was
    }

    // The lots grid by the sign of Q: stored lots locked, a new row, or the take-back column.
    void lotsBySign_data()
    {
        QTest::addColumn<double>("q");
        QTest::addColumn<int>("lignes");
        QTest::addColumn<bool>("reprise");
        QTest::addColumn<QString>("verrous");
        QTest::newRow("Q > 0: one new row") << 5.0 << 3 << false << "100";
        QTest::newRow("Q = 0: all locked") << 0.0 << 2 << false << "11";
        QTest::newRow("Q < 0: take-back column") << -1.0 << 2 << true << "10";
    }
    void lotsBySign()
    {
        QFETCH(double, q);
        // The second lot has an empty label and zero quantities. It stays open unless Q = 0,
        // whereas L1 is locked in all three cases.
        const QList<Lot_Fini> stockes{{1, "L1", 4, 0, true}, {2, "", 0, 0, false}};
        const orders::Proposition_Cloture p = orders::Init_Cloture(10, 4, q, {}, stockes, 3);
        QTEST(int(p.lots.lots.size()), "lignes");
        QTEST(p.lots.colonneReprise, "reprise");
        // Builds one digit per lot in grid order, 1 for locked, so "100" means a locked lot
        // followed by two open rows.
        QString verrous;
        for (const Lot_Fini &l : p.lots.lots) {
            verrous += l.verrouille ? u'1' : u'0';
            QCOMPARE(l.aRessortir, 0.0);
        }
        QTEST(verrous, "verrous");
    }

    void fields()
    {
        const QDate jour(2024, 6, 10);
        // An empty date stands for the day passed in, while 31/02 is refused because no such day
        // exists.
        QCOMPARE(orders::Date_Cloture("", jour), std::optional<QDate>(jour));
        QCOMPARE(orders::Date_Cloture("05/06/2024", jour), std::optional<QDate>(QDate(2024, 6, 5)));
        QVERIFY(!orders::Date_Cloture("31/02/2024", jour));
        QCOMPARE(orders::Qte_Cloture("2,5"), std::optional<double>(2.5));
        QCOMPARE(orders::Qte_Cloture("2.5"), std::optional<double>(2.5));
        QCOMPARE(orders::Qte_Cloture(""), std::optional<double>(0));
        QVERIFY(!orders::Qte_Cloture("douze"));
        // Comparing the whole list also proves that the valid and empty entries above raised no
        // prompt.
        QCOMPARE(m_prompts->prompts->texts(), (QStringList{"Date incorrecte...", "Valeur saisie incorrecte."}));
        // Producing 120 of 100 leaves 0, not -20.
        QCOMPARE(orders::Reste_A_Produire(100, 120), 0.0);
        QCOMPARE(orders::Reste_A_Produire(100, 30), 70.0);
    }

    // A closing quantity the stock takes as typed: below a billion in size, no more
    // decimals than it keeps; nothing is shown here.
    void quantityTheStockTakes_data()
    {
        QTest::addColumn<double>("q");
        QTest::addColumn<int>("nbrDec");
        QTest::addColumn<QString>("refus"); // empty: taken
        const QString grande =
            "La quantité fabriquée est trop grande : elle doit rester inférieure à un milliard en valeur absolue.";
        const QString decimales = "La quantité fabriquée a trop de décimales : le stock n'en garde ";
        QTest::newRow("4") << 4.0 << 3 << "";
        QTest::newRow("-2.125, 3 decimals") << -2.125 << 3 << "";
        // In binary this sum is slightly more than 0.3, yet it must pass with one decimal: the
        // decimals check has to tolerate floating-point noise.
        QTest::newRow("0.1 + 0.2, 1 decimal") << 0.1 + 0.2 << 1 << "";
        QTest::newRow("999999999.999") << 999999999.999 << 3 << "";
        QTest::newRow("99999999999") << 99999999999.0 << 3 << grande;
        // The limit itself is refused, and the sign doesn't matter; 999999999.999 above still
        // passes.
        QTest::newRow("-1e9") << -1e9 << 3 << grande;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 3 << grande;
        QTest::newRow("1.23456789, 3 decimals") << 1.23456789 << 3 << decimales + "que 3.";
        QTest::newRow("-4.0001, 3 decimals") << -4.0001 << 3 << decimales + "que 3.";
        QTest::newRow("2.5, no decimal") << 2.5 << 0 << decimales + "aucune.";
        QTest::newRow("3, no decimal") << 3.0 << 0 << "";
    }
    void quantityTheStockTakes()
    {
        QFETCH(double, q);
        QFETCH(int, nbrDec);
        QFETCH(QString, refus);
        // No refusal is turned into an empty string, which lets the accepted rows share the same
        // comparison.
        QCOMPARE(orders::Refus_Qte_Cloture(q, short(nbrDec)).value_or(QString()), refus);
        QCOMPARE(m_prompts->prompts->texts(), QStringList());
    }

    // What a closing grid tells of a quantity its cell refused: the stock's decimals.
    void typedQuantityMessage_data()
    {
        QTest::addColumn<int>("nbrDec");
        QTest::addColumn<QString>("message");
        QTest::newRow("none") << 0 << "Quantité saisie incorrecte : un nombre entier est attendu.";
        // A single decimal takes the singular "décimale"; zero has its own wording.
        QTest::newRow("one") << 1 << "Quantité saisie incorrecte : un nombre avec 1 décimale au plus est attendu.";
        QTest::newRow("three") << 3 << "Quantité saisie incorrecte : un nombre avec 3 décimales au plus est attendu.";
    }
    void typedQuantityMessage()
    {
        QFETCH(int, nbrDec);
        QTEST(orders::Refus_Saisie_Cloture(short(nbrDec)), "message");
    }

    // What it tells of a quantity beyond its cell: the quantity's name, its range and the
    // stock's decimals.
    void rangeMessage_data()
    {
        using Q = orders::Qte_Saisie_Cloture;
        // The enumerator travels as an int and is cast back in the test.
        QTest::addColumn<int>("quantite");
        QTest::addColumn<int>("nbrDec");
        QTest::addColumn<QString>("message");
        // The limits keep their two decimals whatever nbrDec is; just the end of the sentence
        // changes with it.
        QTest::newRow("noted") << int(Q::Relevee) << 3
                               << "Quantité relevée incorrecte : de -99999999,99 à 99999999,99, 3 décimales au plus.";
        QTest::newRow("to issue") << int(Q::A_Destocker) << 1
                                  << "Quantité à déstocker incorrecte : de -99999999,99 à 99999999,99, 1 décimale au plus.";
        QTest::newRow("lot") << int(Q::Lot) << 0
                             << "Quantité du lot incorrecte : de -99999999,99 à 99999999,99, sans décimale.";
        QTest::newRow("take-back") << int(Q::A_Ressortir) << 2
                                   << "Quantité à ressortir incorrecte : de -99999999,99 à 99999999,99, 2 décimales au plus.";
    }
    void rangeMessage()
    {
        QFETCH(int, quantite);
        QFETCH(int, nbrDec);
        QTEST(orders::Refus_Limites_Cloture(orders::Qte_Saisie_Cloture(quantite), short(nbrDec)), "message");
    }

    void reopeningAClosedOrder()
    {
        QVERIFY(orders::Ouverture_Cloture("P"));
        QVERIFY(m_prompts->prompts->texts().isEmpty());
        // The answer has to be set before the call that prompts. Cancel refuses the opening and Ok
        // allows it, with the same warning each time, whereas "P" opens without asking.
        m_prompts->prompts->answer(ui::Answer::Cancel);
        QVERIFY(!orders::Ouverture_Cloture("T"));
        m_prompts->prompts->answer(ui::Answer::Ok);
        QVERIFY(orders::Ouverture_Cloture("T"));
        QCOMPARE(m_prompts->prompts->texts(),
                 (QStringList{"Cet OF est clôturé en totalité !", "Cet OF est clôturé en totalité !"}));
    }
};

// Runs on QCoreApplication, without a GUI. The .moc include below is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_proposition_cloture)
#include "tst_proposition_cloture.moc"
