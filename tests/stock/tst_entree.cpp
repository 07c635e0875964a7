// Stock entries: the article's free quantity, weighted average cost and sale prices, the
// lots, the places and the "E" movement, all or nothing.

#include "support/articlelaisse.h"
#include "support/saisiesstock.h"
#include "support/stocksession.h"
#include "stock/appel_stock.h"
#include "stock/entree.h"

#include <QTest>

#include <optional>

using namespace stock;
using num::Fixed4;

// Books entries through ST_IN and its neighbours on a stock base built per test, then compares the
// record handed in, the messages shown and the rows left in the tables. A test opens the session
// with its own settings, adds the article and its lots, fills a Bloc_Stock through bloc and makes
// the call. Refusals are checked against a snapshot of the whole stock taken just before. The same
// refusal is expected as false with a message when the call stands alone, and as a thrown
// Echec_Stock when the caller has a transaction open. The declaration here lets a db::Value, Null
// included, be a column of the test tables.
Q_DECLARE_METATYPE(db::Value)

namespace {

// "lot:qty" items of article P.
QStringList lotsDe(const fixture::StockSession &family)
{
    QStringList out;
    // Sorted by lot number, not as text, so lot 10 comes after lot 9 in the expected lists.
    for (const QString &l : family.lignes("SELECT TARTIS_LOT, TARTIS_QTE FROM TARTIS WHERE TARTIS_CODART = 'P' ORDER BY 1"))
        out << QString(l).replace('|', ':');
    return out;
}

} // namespace

// init only creates the session; each test calls ouvre itself, because the number of decimals and
// the use of lots change from case to case and must be set before articles are added.
class tst_entree : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::StockSession> m_family;

    // The record filled as a closing fills it, the articles cursor left on the article.
    Bloc_Stock &bloc(double qte, double pu, const QString &code = "P")
    {
        // The record belongs to the session and comes back by reference, so what ST_IN writes into
        // it can be read after the call.
        Bloc_Stock &p = m_family->bloc(code, qte, "OF7", "P1");
        // The cursor goes to P whatever the code passed: an entry for X therefore starts with the
        // cursor on another article.
        p.Rs_Articles.seek("=", {"P"});
        p.PU = Fixed4::fromDouble(pu);
        return p;
    }
    // One text per movement, fields split by '|': type, lot, quantity, price, the two references,
    // site and store.
    QStringList mouvements() const { return m_family->mouvementsDuBloc(); }

private slots:
    void init()
    {
        m_family = std::make_unique<fixture::StockSession>();
    }
    void cleanup()
    {
        m_family.reset();
    }

    // A quantity beyond the stock's range, an entry or a negative one, or a date that is
    // no date: refused with its message, nothing written.
    void typedValues_data()
    {
        // The fixture declares the columns as well as the rows, among them the qte fetched below.
        fixture::saisiesStock_data();
    }
    void typedValues()
    {
        QFETCH(double, qte);
        QVERIFY(m_family->ouvre());
        // Negative stock is allowed here, so that a refusal cannot come from the rule on physical
        // stock.
        m_family->article("P", 10, 0, 2, {{"TARTI_stkneg", true}});
        fixture::saisieStock(*m_family, bloc(qte, 3.5), [this](Bloc_Stock &p) { return ST_IN(m_family->contexte(), p); });
    }

    void averageCost_data()
    {
        // The expected cost is (stock x old cost + quantity x price) / (stock + quantity), where
        // the stock is free plus reserved. The rows that follow mark where this weighting is not
        // applied, where the entry is refused, and how cost and quantity are rounded.
        QTest::addColumn<int>("nbrDec");
        QTest::addColumn<double>("libre");
        QTest::addColumn<double>("reserve");
        QTest::addColumn<double>("pmp");
        QTest::addColumn<db::Value>("stkneg");
        QTest::addColumn<double>("qte");
        QTest::addColumn<double>("pu");
        QTest::addColumn<QString>("coutApres"); // empty: refused
        QTest::addColumn<double>("libreApres");
        const db::Value null, non(false), oui(true);
        // (10 x 2.00 + 5 x 3.50) / 15 = 37.5 / 15 = 2.5.
        QTest::newRow("10 at 2.00, 5 at 3.50") << 3 << 10.0 << 0.0 << 2.0 << null << 5.0 << 3.5 << "2.5" << 15.0;
        QTest::newRow("reserved counts in the stock") << 3 << 6.0 << 4.0 << 2.0 << null << 5.0 << 3.5 << "2.5" << 11.0;
        QTest::newRow("empty stock takes the price") << 3 << 0.0 << 0.0 << 2.0 << null << 5.0 << 3.5 << "3.5" << 5.0;
        // With -3 in stock the weighting would give (-6 + 17.5) / 2 = 5.75; at zero or below, the
        // entry's price becomes the cost instead.
        QTest::newRow("negative stock takes the price") << 3 << -3.0 << 0.0 << 2.0 << null << 5.0 << 3.5 << "3.5" << 2.0;
        // 4 - 6 leaves -2, and weighting would give (8 - 21) / -2 = 6.5; a stock that ends
        // negative keeps its cost of 2.
        QTest::newRow("4 less 6 keeps the cost") << 3 << 4.0 << 0.0 << 2.0 << oui << -6.0 << 3.5 << "2" << -2.0;
        // The rule looks at free plus reserved: 2 + 1 - 4 = -1 is refused when the flag is false.
        // The next row books the same figures with the flag Null.
        QTest::newRow("negative refused") << 3 << 2.0 << 1.0 << 2.0 << non << -4.0 << 3.5 << "" << 2.0;
        QTest::newRow("negative, Null allows") << 3 << 2.0 << 1.0 << 2.0 << null << -4.0 << 3.5 << "2" << -2.0;
        // (20 + 16.6665) / 15 = 2.44443, kept as 2.4444.
        QTest::newRow("cost to four decimals") << 3 << 10.0 << 0.0 << 2.0 << null << 5.0 << 3.3333 << "2.4444" << 15.0;
        // Each product is 0.0012345; cut to four decimals before the division they would give
        // 0.0024 / 0.002 = 1.2, so the rounding may come only at the end.
        QTest::newRow("grams at the same cost") << 3 << 0.001 << 0.0 << 1.2345 << null << 0.001 << 1.2345 << "1.2345"
                                                << 0.002;
        // (0.003 + 0.0010003) / 0.004 = 1.000075, which rounds to 1.0001.
        QTest::newRow("a small entry weighs its price")
            << 3 << 0.003 << 0.0 << 1.0 << null << 0.001 << 1.0003 << "1.0001" << 0.004;
        QTest::newRow("free to 3 decimals") << 3 << 12.0 << 0.0 << 2.0 << null << 0.34567 << 2.0 << "2" << 12.346;
        QTest::newRow("free to whole units") << 0 << 12.0 << 0.0 << 2.0 << null << 0.34567 << 2.0 << "2" << 12.0;
        QTest::newRow("1.0025 at 2") << 2 << 1.0 << 0.0 << 2.0 << null << 0.0025 << 2.0 << "2" << 1.0;
        // The double nearest to 1.005 lies just below it, so a plain binary rounding would give
        // 1.00; the decimal half has to go up to 1.01.
        QTest::newRow("1.005 at 2") << 2 << 1.0 << 0.0 << 2.0 << null << 0.005 << 2.0 << "2" << 1.01;
        // Physical stock 0.1 + 0.2 - 0.3 is exactly 0 and passes with negative stock forbidden,
        // though the free part falls to -0.2. As doubles, 0.1 + 0.2 is not equal to 0.3.
        QTest::newRow("binary sums") << 3 << 0.1 << 0.2 << 2.0 << non << -0.3 << 2.0 << "2" << -0.2;
    }
    void averageCost()
    {
        QFETCH(int, nbrDec);
        QFETCH(double, libre);
        QFETCH(double, reserve);
        QFETCH(double, pmp);
        QFETCH(db::Value, stkneg);
        QFETCH(double, qte);
        QFETCH(double, pu);
        QFETCH(QString, coutApres);
        QFETCH(double, libreApres);
        QVERIFY(m_family->ouvre(nbrDec));
        m_family->article("P", libre, reserve, pmp, {{"TARTI_stkneg", stkneg}});
        const QStringList before = m_family->toutLeStock();
        Bloc_Stock &p = bloc(qte, pu);
        const bool booked = ST_IN(m_family->contexte(), p);
        QCOMPARE(booked, !coutApres.isEmpty());
        // The record gets the article's free quantity on a refusal too: still 2 in the refused
        // row.
        QCOMPARE(p.QteDisp, libreApres);
        if (!booked) {
            QCOMPARE(m_family->prompts->texts(), QStringList{"Stock physique négatif non autorisé pour l'article P"});
            // A refused entry gives the caller its own price back, not a cost worked out on the
            // way.
            QCOMPARE(p.PU, Fixed4::fromDouble(pu));
            QCOMPARE(m_family->toutLeStock(), before);
            return;
        }
        QCOMPARE(m_family->prompts->texts(), QStringList());
        // Once booked, PU no longer holds the price of the entry but the article's new average
        // cost.
        QCOMPARE(p.PU.toString(), coutApres);
        // The expected numbers pass through db::Value so that they are written as the query writes
        // them. The reserved quantity must come out unchanged.
        QCOMPARE(m_family->lignes("SELECT TARTI_PMP, TARTI_QTEDISP, TARTI_QTERES FROM TARTI"),
                 QStringList{coutApres + '|' + db::Value(libreApres).toString() + '|' + db::Value(reserve).toString()});
        // Without lots: the movement carries the entry's price, the site and store key, lot 0.
        QCOMPARE(mouvements(), QStringList{"E|0|" + db::Value(qte).toString() + '|' + db::Value(pu).toString()
                                           + "|OF7|P1|S1|A  2  "});
    }

    void salePrices_data()
    {
        QTest::addColumn<double>("pu");
        QTest::addColumn<db::Value>("coefU1");
        QTest::addColumn<db::Value>("coefU2");
        QTest::addColumn<db::Value>("coefFRG");
        QTest::addColumn<QString>("prix");
        // 2.5 x 1.30 x 1.10 = 3.575, rounded up to 3.58. The second rate is Null, so the second
        // price stays at 9.99.
        QTest::newRow("3.575 goes up") << 2.5 << db::Value(30.0) << db::Value() << db::Value(10.0) << "3.58|9.99";
        // 2.5 x 1.30 = 3.25 and 2.5 x 1.50 = 3.75: a Null in TARTI_CoefFRG adds nothing.
        QTest::newRow("both rates") << 2.5 << db::Value(30.0) << db::Value(50.0) << db::Value() << "3.25|3.75";
        QTest::newRow("cost 0 changes nothing") << 0.0 << db::Value(30.0) << db::Value(50.0) << db::Value(10.0) << "8.88|9.99";
        // A rate of 0 acts like a Null one and leaves 8.88; the other price is 2 x 1.25 x 1.10 =
        // 2.75.
        QTest::newRow("rate 0 keeps the price") << 2.0 << db::Value(0.0) << db::Value(25.0) << db::Value(10.0) << "8.88|2.75";
    }
    void salePrices()
    {
        QFETCH(double, pu);
        QFETCH(db::Value, coefU1);
        QFETCH(db::Value, coefU2);
        QFETCH(db::Value, coefFRG);
        QFETCH(QString, prix);
        QVERIFY(m_family->ouvre());
        // With no stock and a cost of 0, the entry's price becomes the cost, so each expected sale
        // price follows from pu alone.
        m_family->article("P", 0, 0, 0,
                          {{"TARTI_COEFU1", coefU1}, {"TARTI_COEFU2", coefU2}, {"TARTI_CoefFRG", coefFRG},
                           {"TARTI_PVU1", 8.88}, {"TARTI_PVU2", 9.99}});
        QVERIFY(ST_IN(m_family->contexte(), bloc(5, pu)));
        QCOMPARE(m_family->lignes("SELECT TARTI_PVU1, TARTI_PVU2 FROM TARTI"), QStringList{prix});
    }

    void costRounding_data()
    {
        QTest::addColumn<double>("cout");
        QTest::addColumn<int>("decPrix");
        QTest::addColumn<QString>("arrondi");
        QTest::newRow("2.505 at 2") << 2.505 << 2 << "2.51";
        QTest::newRow("2.5049 at 2") << 2.5049 << 2 << "2.5";
        // A half goes towards the larger number, not away from zero: -2.505 gives -2.50 while
        // 2.505 gives 2.51.
        QTest::newRow("-2.505 at 2 goes up") << -2.505 << 2 << "-2.5";
        QTest::newRow("1.0025 at 2") << 1.0025 << 2 << "1";
        QTest::newRow("1.005 at 2") << 1.005 << 2 << "1.01";
        QTest::newRow("1.005 at 3 by Arrondi") << 1.0005 << 3 << "1.001";
        QTest::newRow("2.5 at 0") << 2.5 << 0 << "3";
        QTest::newRow("-2.5 at 0") << -2.5 << 0 << "-2";
        // At the stock's own number of price decimals the cost comes back unchanged.
        QTest::newRow("at 4, the stock's count") << 1.2346 << int(ParametresStock::Dec_Prix) << "1.2346";
    }
    void costRounding()
    {
        QFETCH(double, cout);
        QFETCH(int, decPrix);
        QFETCH(QString, arrondi);
        QCOMPARE(Arrondi_PMP(Fixed4::fromDouble(cout), short(decPrix)).toString(), arrondi);
    }

    // Lots: where an entry goes. Lots of P as "lot:qty"; an earlier entry of the same
    // references as its lot (0: none).
    void lots_data()
    {
        QTest::addColumn<QStringList>("lots");
        QTest::addColumn<int>("anterieur");
        QTest::addColumn<double>("qte");
        QTest::addColumn<QStringList>("lotsApres");
        QTest::addColumn<QStringList>("mvts"); // "lot|qty"
        // A last lot that still holds stock is left alone, and the entry opens the next number.
        QTest::newRow("last 7 holding 5 opens 8") << QStringList{"7:5"} << 0 << 5.0 << QStringList{"7:5", "8:5"}
                                                  << QStringList{"8|5"};
        // An empty last lot is not filled again: 8 is opened after 7, then the purge deletes 5 and
        // 7, both at 0, and keeps 6.
        QTest::newRow("last 7 empty: 8, then the purge") << QStringList{"5:0", "6:2", "7:0"} << 0 << 5.0
                                                         << QStringList{"6:2", "8:5"} << QStringList{"8|5"};
        // A negative last lot absorbs the entry: -3 + 5 = 2, without a new number.
        QTest::newRow("last 7 negative takes it") << QStringList{"7:-3"} << 0 << 5.0 << QStringList{"7:2"}
                                                  << QStringList{"7|5"};
        QTest::newRow("empty table opens 1") << QStringList() << 0 << 5.0 << QStringList{"1:5"} << QStringList{"1|5"};
        QTest::newRow("same references, same lot") << QStringList{"4:2", "9:1"} << 4 << 5.0 << QStringList{"4:7", "9:1"}
                                                   << QStringList{"4|5"};
        // Lot 4 has no row any more, but the earlier movement still names it, so it is created
        // again instead of opening 10.
        QTest::newRow("purged lot comes back") << QStringList{"9:1"} << 4 << 5.0 << QStringList{"4:5", "9:1"}
                                               << QStringList{"4|5"};
        // Lot 4 gives its 3 and is purged; the missing 1 goes to the last lot, already negative:
        // -1 - 1 = -2. Each part has its own movement.
        QTest::newRow("-4 on a lot of 3, last negative")
            << QStringList{"4:3", "9:-1"} << 4 << -4.0 << QStringList{"9:-2"} << QStringList{"4|-3", "9|-1"};
        // Here the last lot is positive and must not be drawn on: the remaining -1 opens lot 10.
        QTest::newRow("-4 on a lot of 3, new lot")
            << QStringList{"4:3", "9:2"} << 4 << -4.0 << QStringList{"9:2", "10:-1"} << QStringList{"4|-3", "10|-1"};
        QTest::newRow("-2 on a lot of 3") << QStringList{"4:3", "9:2"} << 4 << -2.0 << QStringList{"4:1", "9:2"}
                                          << QStringList{"4|-2"};
        // Without an earlier entry there is no lot to take back from, so the 5 in lot 1 stay and
        // the -2 opens a lot of its own.
        QTest::newRow("-2 without earlier entry") << QStringList{"1:5"} << 0 << -2.0 << QStringList{"1:5", "2:-2"}
                                                  << QStringList{"2|-2"};
        QTest::newRow("-2 on an empty table") << QStringList() << 0 << -2.0 << QStringList{"1:-2"} << QStringList{"1|-2"};
        // A quantity of 0 still leaves a movement when the earlier lot holds stock; in the next
        // two rows it leaves none, and an empty lot 4 is not purged either.
        QTest::newRow("0 on a lot holding") << QStringList{"4:3"} << 4 << 0.0 << QStringList{"4:3"} << QStringList{"4|0"};
        QTest::newRow("0 on an empty earlier lot") << QStringList{"4:0", "9:1"} << 4 << 0.0 << QStringList{"4:0", "9:1"}
                                                   << QStringList();
        QTest::newRow("0 without earlier entry") << QStringList{"4:3"} << 0 << 0.0 << QStringList{"4:3"} << QStringList();
        // The highest number below 32000 is 31998, so the entry opens 31999 and passes over lot
        // 32000.
        QTest::newRow("lots from 32000 are never last")
            << QStringList{"31998:1", "32000:4"} << 0 << 5.0 << QStringList{"31998:1", "31999:5", "32000:4"}
            << QStringList{"31999|5"};
    }
    void lots()
    {
        QFETCH(QStringList, lots);
        QFETCH(int, anterieur);
        QFETCH(double, qte);
        QFETCH(QStringList, lotsApres);
        QFETCH(QStringList, mvts);
        QVERIFY(m_family->ouvre(3, true));
        m_family->article("P", 50, 0, 2, {{"TARTI_GESTLOTS", true}});
        // Only added when P has lots, since the rows starting with no lots need the table entirely
        // empty. Q's lot at 0 shows that the purge stops at the entry's article.
        if (!lots.isEmpty()) { // another article's lots stay out of it
            m_family->lot("O", 1, 1);
            m_family->lot("Q", 3, 0);
        }
        for (const QString &l : lots)
            m_family->lot("P", l.section(':', 0, 0).toInt(), l.section(':', 1).toDouble());
        // The references are those that bloc puts into the record; with others this movement would
        // not count as an earlier entry.
        if (anterieur)
            m_family->entree("P", anterieur, 3, "OF7", "P1");
        QVERIFY(ST_IN(m_family->contexte(), bloc(qte, 1.5)));
        QCOMPARE(m_family->prompts->texts(), QStringList());
        QCOMPARE(lotsDe(*m_family), lotsApres);
        QStringList lus;
        for (const QString &m : mouvements()) {
            const QStringList f = m.split('|');
            QCOMPARE(f[0], QString("E"));
            QCOMPARE(f[3], QString("1.5")); // the entry's price, not the new cost
            QCOMPARE(f.mid(4, 2), (QStringList{"OF7", "P1"}));
            QCOMPARE(f.mid(6), (QStringList{"-", "-"})); // entries by lot leave site and store empty
            lus << f[1] + '|' + f[2];
        }
        QCOMPARE(lus, mvts);
        QCOMPARE(lotsDe(*m_family).size(), lotsApres.size());
        // Lots of O and Q still there, the empty one included.
        QCOMPARE(m_family->lignes("SELECT COUNT(*) FROM TARTIS WHERE TARTIS_CODART <> 'P'"),
                 QStringList{lots.isEmpty() ? "0" : "2"});
    }

    // A failure anywhere in the entry leaves every stock row as it was, and the record
    // as the caller filled it.
    void failureLeavesTheStock_data()
    {
        // Each row names the one statement that a trigger makes fail, and the start of the message
        // from the step that ran it. The lots rows and the simple rows go through different
        // procedures, hence the flag.
        QTest::addColumn<bool>("parLots");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("debut");
        QTest::newRow("lots: movement") << true << "BEFORE INSERT ON TMVTS"
                                        << "CREA_MVT, Err. n° 3000 lors de la création du mouvement\r\n";
        QTest::newRow("lots: lot") << true << "BEFORE UPDATE ON TARTIS" << "ST_IN0, Err. n° 3000 lors de l'actualisation des lots\r\n";
        QTest::newRow("lots: purge") << true << "BEFORE DELETE ON TARTIS" << "Procedure DELETE_LOT0    Err. 3000   ";
        QTest::newRow("lots: places") << true << "BEFORE INSERT ON TARTI_LOC"
                                      << "ST_IN0, Err. n° 3000 lors de l'actualisation des lots\r\n";
        QTest::newRow("lots: article") << true << "BEFORE UPDATE ON TARTI"
                                       << "ST_MAJIN_TARTI, Err. n° 3000 lors de la mise à jour de l'article\r\n";
        QTest::newRow("simple: places") << false << "BEFORE INSERT ON TARTI_LOC"
                                        << "ST_IN0_SIMPLE, Err. n° 3000 lors de l'enregistrement du mouvement\r\n";
        QTest::newRow("simple: movement") << false << "BEFORE INSERT ON TMVTS"
                                          << "ST_IN0_SIMPLE, Err. n° 3000 lors de l'enregistrement du mouvement\r\n";
    }
    void failureLeavesTheStock()
    {
        QFETCH(bool, parLots);
        QFETCH(QString, trigger);
        QFETCH(QString, debut);
        QVERIFY(m_family->ouvre(3, parLots, false, 1));
        m_family->article("P", 10, 0, 2, {{"TARTI_GESTLOTS", parLots}, {"TARTI_COEFU1", 10.0}});
        // Two empty lots give the purge something to delete; without them a trigger on DELETE
        // would not fire and that row would book normally.
        m_family->lot("P", 1, 0);
        m_family->lot("P", 2, 0);
        // In SQLite, RAISE(ABORT) undoes the failing statement but leaves earlier writes of the
        // transaction in place. Finding the stock unchanged therefore shows that the booking
        // rolled itself back.
        m_family->execute(m_family->stockPath(), "CREATE TRIGGER refus " + trigger + " BEGIN SELECT RAISE(ABORT, 'refusé'); END");
        const QStringList before = m_family->toutLeStock();
        Bloc_Stock &p = bloc(5, 3.5);
        // A value that no step would leave: the 10 expected at the end shows that the record was
        // given the article's free quantity, neither untouched nor raised to 15.
        p.QteDisp = -1;
        QVERIFY(!ST_IN(m_family->contexte(), p));
        QCOMPARE(m_family->toutLeStock(), before);
        const QStringList texts = m_family->prompts->texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].startsWith(debut), qPrintable(texts[0]));
        // The new cost would have been (20 + 17.5) / 15 = 2.5; after the failure the entry's own
        // price is back.
        QCOMPARE(p.PU, Fixed4::fromDouble(3.5));
        QCOMPARE(p.QteDisp, 10.0);
    }

    void badInput_data()
    {
        QTest::addColumn<QString>("cas");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("unknown article") << "unknown" << QStringList{"L'article X n'existe plus"};
        QTest::newRow("lots without lots cursor") << "noLots" << QStringList{"La gestion par lots doit être initialisée !"};
        QTest::newRow("Null cost") << "nullCost"
                                   << QStringList{"ST_MAJIN_TARTI, Err. n° 94 lors de la mise à jour de l'article\r\n"
                                                  "Utilisation incorrecte de Null"};
        QTest::newRow("Null free quantity") << "nullFree"
                                            << QStringList{"ST_MAJIN_TARTI, Err. n° 94 lors de la mise à jour de l'article\r\n"
                                                           "Utilisation incorrecte de Null"};
        // The table holds a lot, but of another article. That is an error, whereas a wholly empty
        // table simply opens lot 1. The positive entry reports it twice, from the search and from
        // the numbering; the negative one only once.
        QTest::newRow("article of lots without lot")
            << "noLot" << QStringList{"ERREUR INTERNE : L'article P n'a pas de lot", "Erreur interne dans l'affectation des n° de lot"};
        QTest::newRow("negative entry, article without lot")
            << "noLotNegative" << QStringList{"ERREUR INTERNE : L'article P n'a pas de lot"};
        // 40000 is above 32767, the largest signed 16-bit number, and is reported as an overflow
        // instead of wrapping to a negative lot.
        QTest::newRow("lot number beyond 16 bits")
            << "lot40000" << QStringList{"ST_IN0, Err. n° 6 lors de l'actualisation des lots\r\nDépassement de capacité"};
    }
    void badInput()
    {
        QFETCH(QString, cas);
        QFETCH(QStringList, messages);
        // The prefix also covers "noLots" and "noLotNegative", which need lot management switched
        // on as well.
        const bool parLots = cas.startsWith("noLot") || cas == "lot40000";
        QVERIFY(m_family->ouvre(3, parLots));
        m_family->article("P", 10, 0, 2, {{"TARTI_GESTLOTS", parLots}});
        // The article is created with valid figures first, then the single column under test is
        // set to Null.
        if (cas == "nullCost")
            m_family->execute(m_family->stockPath(), "UPDATE TARTI SET TARTI_PMP = NULL");
        if (cas == "nullFree")
            m_family->execute(m_family->stockPath(), "UPDATE TARTI SET TARTI_QTEDISP = NULL");
        if (cas.startsWith("noLot"))
            m_family->lot("Z", 1, 1);
        if (cas == "lot40000") {
            m_family->lot("P", 1, 1);
            // The number comes in through the earlier movement with the same references, not
            // through the lots table.
            m_family->entree("P", 40000, 3, "OF7", "P1");
        }
        const QStringList before = m_family->toutLeStock();
        Bloc_Stock &p = bloc(cas == "noLotNegative" ? -2 : 5, 3.5, cas == "unknown" ? "X" : "P");
        // A default-constructed cursor stands for lots that were never opened.
        if (cas == "noLots")
            p.Rs_Lots = db::TableCursor();
        QVERIFY(!ST_IN(m_family->contexte(), p));
        QCOMPARE(m_family->prompts->texts(), messages);
        QCOMPARE(m_family->toutLeStock(), before);
    }

    // The article update alone, as its own stock call.
    void articleUpdateAlone_data()
    {
        QTest::addColumn<double>("qte");
        QTest::addColumn<bool>("fait");
        QTest::addColumn<QString>("pu");
        QTest::addColumn<double>("qteDisp");
        // 10 at 2 and 5 at 3.5 give 15 at 2.5. The refused row, 10 - 20, leaves both the price and
        // the free quantity as they were.
        QTest::newRow("booked") << 5.0 << true << "2.5" << 15.0;
        QTest::newRow("refused") << -20.0 << false << "3.5" << 10.0;
    }
    void articleUpdateAlone()
    {
        QFETCH(double, qte);
        QFETCH(bool, fait);
        QFETCH(QString, pu);
        QFETCH(double, qteDisp);
        QVERIFY(m_family->ouvre());
        m_family->article("P", 10, 0, 2, {{"TARTI_stkneg", false}});
        Bloc_Stock &p = bloc(qte, 3.5);
        // Called with no transaction open, so the article row has to be written, or left alone, by
        // this call itself.
        QCOMPARE(ST_MAJIN_TARTI(m_family->contexte(), p), fait);
        QCOMPARE(p.PU.toString(), pu);
        QCOMPARE(p.QteDisp, qteDisp);
        QCOMPARE(m_family->lignes("SELECT TARTI_QTEDISP FROM TARTI"), QStringList{db::Value(qteDisp).toString()});
        // Only the article is updated on this path; the movement belongs to the full entry.
        QCOMPARE(mouvements(), QStringList());
    }

    // An entry flagged as inventory also stamps the article's last inventory date. The date
    // expected comes from the fixture, as the test sets none itself.
    void inventory()
    {
        QVERIFY(m_family->ouvre());
        m_family->article("P", 10, 0, 2);
        Bloc_Stock &p = bloc(5, 2);
        p.Inventaire = true;
        QVERIFY(ST_IN(m_family->contexte(), p));
        QCOMPARE(m_family->lignes("SELECT TARTI_DatDernInv FROM TARTI"), QStringList{"2024-06-10"});
    }

    // Inside a caller's unit of work the entry is part of it: a refusal is thrown to the
    // caller, whose unit then rolls back as a whole.
    void insideAUnitOfWork()
    {
        QVERIFY(m_family->ouvre());
        m_family->article("P", 2, 1, 2, {{"TARTI_stkneg", false}});
        const QStringList before = m_family->toutLeStock();
        {
            // The unit is never committed; leaving the block rolls it back, which has to happen
            // before the stock is compared below.
            db::Transaction unit(shell::Bases.Base_Stock);
            // This entry succeeds, taking the physical stock from 3 to 8, so there is a write that
            // the caller's rollback must undo.
            QVERIFY(ST_IN(m_family->contexte(), bloc(5, 2)));
            try {
                ST_IN(m_family->contexte(), bloc(-20, 2));
                QFAIL("no failure thrown");
            } catch (const Echec_Stock &e) {
                QCOMPARE(e.description(), QString("Stock physique négatif non autorisé pour l'article P"));
            }
        }
        QCOMPARE(m_family->toutLeStock(), before);
        // The text travels in the exception, so no box opens while the transaction is held.
        QCOMPARE(m_family->prompts->texts(), QStringList());
    }

    // An entry refused after writing its article (no lot number to give): alone it undoes
    // its own writes; inside a caller's unit ST_IN goes back to its save point, so that the
    // unit may go on without it, and ST_IN_Sans_Point leaves that to the caller's rollback.
    void refusedAfterWriting_data()
    {
        QTest::addColumn<bool>("sansPoint");
        QTest::addColumn<bool>("dansUnite");
        QTest::newRow("ST_IN alone") << false << false;
        QTest::newRow("ST_IN inside a unit that goes on") << false << true;
        QTest::newRow("without save point, alone") << true << false;
        QTest::newRow("without save point, inside a unit") << true << true;
    }
    void refusedAfterWriting()
    {
        QFETCH(bool, sansPoint);
        QFETCH(bool, dansUnite);
        QVERIFY(m_family->ouvre(3, true));
        m_family->article("P", 10, 0, 2, {{"TARTI_GESTLOTS", true}});
        // A lot of another article only: the article row gets written first, then no lot number
        // can be found for P.
        m_family->lot("Z", 1, 1);
        const QStringList before = m_family->toutLeStock();
        const QStringList messages{"ERREUR INTERNE : L'article P n'a pas de lot",
                                   "Erreur interne dans l'affectation des n° de lot"};
        const auto entre = [&] {
            Bloc_Stock &p = bloc(5, 3.5);
            return sansPoint ? ST_IN_Sans_Point(m_family->contexte(), p) : ST_IN(m_family->contexte(), p);
        };
        if (!dansUnite) {
            QVERIFY(!entre());
            QCOMPARE(m_family->prompts->texts(), messages);
        } else {
            db::Transaction unit(shell::Bases.Base_Stock);
            try {
                entre();
                QFAIL("no failure thrown");
            } catch (const Echec_Stock &e) {
                // Both messages reach the caller in one exception, joined by a line break, where a
                // call on its own shows them one after the other.
                QCOMPARE(e.description(), messages.join("\r\n"));
                QVERIFY(Refus_Regle(e));
            }
            // Committing is the point of the ST_IN case: if its writes were still there, the
            // commit would keep them and the last comparison would fail. Without a save point the
            // unit is left uncommitted, and its rollback clears them.
            if (!sansPoint)
                unit.commit();
            QCOMPARE(m_family->prompts->texts(), QStringList());
        }
        QCOMPARE(m_family->toutLeStock(), before);
    }

    // The article row the caller says it left current is taken only when the cursor is on
    // the entry's article and a transaction still holds what was read; else it is read again.
    // Without lots, then by lots.
    void articleLeftByTheCaller_data() { fixture::articleLaisse_data(); }
    void articleLeftByTheCaller() { articleLaisse(false); }
    // Qt Test finds a data function by the name of its test, so the variant by lots needs its own
    // although the rows are the same.
    void articleLeftByTheCallerByLots_data() { fixture::articleLaisse_data(); }
    void articleLeftByTheCallerByLots() { articleLaisse(true); }

private:
    // Kept out of the slots, since Qt Test would otherwise run it as a test of its own.
    void articleLaisse(bool parLots)
    {
        QFETCH(bool, ailleurs);
        QFETCH(bool, dansUnite);
        QVERIFY(m_family->ouvre(3, parLots));
        // Both set-ups have to end at 2 + 5 = 7. Either the cursor stands on Q, whose row would
        // give 15, or it has read P at 9 before the table is set to 2, and that old value would
        // give 14.
        m_family->article("P", ailleurs ? 2 : 9, 1, 2, {{"TARTI_stkneg", false}, {"TARTI_GESTLOTS", parLots}});
        m_family->article("Q", 10, 0, 2, {{"TARTI_stkneg", false}, {"TARTI_GESTLOTS", parLots}});
        Bloc_Stock &p = bloc(5, 2);
        if (ailleurs)
            p.Rs_Articles.seek("=", {"Q"});
        else
            m_family->execute(m_family->stockPath(), "UPDATE TARTI SET TARTI_QTEDISP = 2 WHERE TARTI_CODART = 'P'");
        // The claim under test: the caller says that the current row can be used without reading
        // it again.
        p.ArticleLu = true;
        {
            // An optional lets the same block run with or without a transaction, opened only after
            // the cursor has read its row.
            std::optional<db::Transaction> unite;
            if (dansUnite)
                unite.emplace(shell::Bases.Base_Stock);
            QVERIFY(ST_IN(m_family->contexte(), p));
            if (unite)
                unite->commit();
        }
        QCOMPARE(p.QteDisp, 7.0);
        QCOMPARE(m_family->lignes("SELECT TARTI_CODART, TARTI_QTEDISP, TARTI_QTERES FROM TARTI ORDER BY 1"),
                 (QStringList{"P|7|1", "Q|10|0"}));
        // The flag is used up by the call, so a second entry with the same record does not rely on
        // it unless the caller sets it again.
        QVERIFY(!p.ArticleLu);
        if (parLots)
            QCOMPARE(lotsDe(*m_family), QStringList{"1:5"});
    }

private slots:
    // Without the lots cursor, inside a caller's unit of work: no box while the unit is
    // open, the refusal goes to the caller.
    void lotsNotReadyInsideAUnitOfWork()
    {
        QVERIFY(m_family->ouvre(3, true));
        m_family->article("P", 2, 1, 2, {{"TARTI_GESTLOTS", true}});
        db::Transaction unit(shell::Bases.Base_Stock);
        Bloc_Stock &p = bloc(5, 2);
        // The same missing cursor as in badInput, but with a transaction open the refusal has to
        // be thrown, not shown.
        p.Rs_Lots = db::TableCursor();
        try {
            ST_IN(m_family->contexte(), p);
            QFAIL("no failure thrown");
        } catch (const Echec_Stock &e) {
            QCOMPARE(e.description(), QString("La gestion par lots doit être initialisée !"));
        }
        QCOMPARE(m_family->prompts->texts(), QStringList());
    }

    // Found on the first try, gone on the next: another station deleted the article
    // between the two (the conflict of the first try is simulated by the outer call).
    void deletedMeanwhile()
    {
        QVERIFY(m_family->ouvre());
        m_family->article("P", 10, 0, 2);
        m_family->article("Q", 10, 0, 2);
        const QStringList before = m_family->toutLeStock();
        Bloc_Stock &p = bloc(5, 2);
        // The lambda is the body of one attempt and runs again after a conflict. The ST_IN inside
        // it joins the outer call instead of starting its own.
        QVERIFY(!Appel_Stock(m_family->contexte(), 2, [](const db::Error &e) { return e.description(); }, [&] {
            if (Essai_Stock() == 1) {
                QVERIFY(ST_IN(m_family->contexte(), p));
                // The first attempt books the entry, then fails as a changed record would; that
                // booking must not survive into the second attempt.
                throw db::Error(db::err::RecordChanged, "changé");
            }
            // On the second attempt the article is gone before the entry looks for it. Having been
            // found once, it is reported as deleted by another user, not with the text for an
            // article unknown from the start.
            shell::Bases.Base_Stock.execute("DELETE FROM TARTI WHERE TARTI_CODART = 'P'");
            ST_IN(m_family->contexte(), p);
        }));
        QCOMPARE(m_family->prompts->texts(),
                 QStringList{"ST_MAJIN_TARTI, L'article vient d'être supprimé par un autre utilisateur"});
        // The DELETE was part of the failed attempt, so it is undone with it and P is back.
        QCOMPARE(m_family->toutLeStock(), before);
    }
};

// Runs the tests on a core application, without a window system; messages are read from the
// session's prompts instead.
QTEST_GUILESS_MAIN(tst_entree)
#include "tst_entree.moc"
