// Reservations: the free quantity moved to the reserved quantity and back, rounded to
// the stock's decimals, in one transaction.

#include "support/stocksession.h"
#include "stock/appel_stock.h"
#include "stock/quantites.h"
#include "stock/reservation.h"
#include "stock/st_param.h"

#include <QTest>

using namespace stock;

// Calls ST_res0 on a stock session rebuilt for every data row and compares its result, its in-out
// quantity, its two out arguments, the stored article and the messages shown. Called on its own,
// ST_res0 reports a failure by returning false with one message; called while a db::Transaction or
// Appel_Stock is open, it throws Echec_Stock and leaves the outcome to that outer unit. The tests
// therefore set up the article first, then any trigger or foreign change, and snapshot the stock
// before the call. The metatype lets db::Value travel through QFETCH as a column.
Q_DECLARE_METATYPE(db::Value)

class tst_reservation : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::StockSession> m_family;

    // Gives P's row as one string, free then reserved, such as "10|4"; a deleted P gives an empty
    // list, which the deletion row of cursorOnTheArticle expects.
    QStringList article() const
    {
        return m_family->lignes("SELECT TARTI_QTEDISP, TARTI_QTERES FROM TARTI WHERE TARTI_CODART = 'P'");
    }

private slots:
    // Qt Test runs this before every data row, not once per function, so each row inserts its
    // articles and triggers into its own session.
    void init()
    {
        m_family = std::make_unique<fixture::StockSession>();
    }
    // Runs also after a row that failed halfway, so the session is released before the next init
    // builds another.
    void cleanup()
    {
        m_family.reset();
    }

    // Starting quantities and the request come first, then the expected free and reserved
    // quantities and what was really moved, which differs from the request after rounding or a
    // capped release.
    void reservation_data()
    {
        QTest::addColumn<int>("nbrDec");
        QTest::addColumn<double>("libre");
        QTest::addColumn<double>("reserve");
        QTest::addColumn<db::Value>("quantite");
        QTest::addColumn<double>("libreApres");
        QTest::addColumn<double>("reserveApres");
        QTest::addColumn<double>("deplace");
        QTest::newRow("reserve 2.5") << 3 << 10.0 << 4.0 << db::Value(2.5) << 7.5 << 6.5 << 2.5;
        // A release stops at what is reserved: of the 6 asked 4 exist, so 4 return to free (10 + 4
        // = 14) and the quantity comes back as -4.
        QTest::newRow("release 6 of 4") << 3 << 10.0 << 4.0 << db::Value(-6.0) << 14.0 << 0.0 << -4.0;
        // Free stock sets no limit on a reservation: 10 - 12 is stored as -2, without refusal or
        // message.
        QTest::newRow("reserve 12") << 3 << 10.0 << 4.0 << db::Value(12.0) << -2.0 << 16.0 << 12.0;
        QTest::newRow("release 10 of 4") << 3 << 10.0 << 4.0 << db::Value(-10.0) << 14.0 << 0.0 << -4.0;
        QTest::newRow("release exactly") << 3 << 10.0 << 4.0 << db::Value(-4.0) << 14.0 << 0.0 << -4.0;
        QTest::newRow("more than free") << 3 << 1.0 << 0.0 << db::Value(5.0) << -4.0 << 5.0 << 5.0;
        // A negative reserved quantity is brought up to 0 even when nothing is asked: the missing
        // 2 come out of free (10 - 2 = 8) and count as moved.
        QTest::newRow("0 on negative reserved") << 3 << 10.0 << -2.0 << db::Value(0.0) << 8.0 << 0.0 << 2.0;
        // Moving 0 still writes the row, each quantity rounded by itself: 10.0005 gives 10.001 and
        // 4.0005 gives 4.001. The total changes from 14.001 to 14.002, so this row falls outside
        // the conservation check in reservation().
        QTest::newRow("0 rewrites rounded") << 3 << 10.0005 << 4.0005 << db::Value(0.0) << 10.001 << 4.001 << 0.0;
        // The quantity is rounded once, to the stock's decimals, before it moves.
        QTest::newRow("whole numbers") << 0 << 10.0 << 4.0 << db::Value(2.5) << 7.0 << 7.0 << 3.0;
        // With no decimals 7.5 moves as 8, and the next row mirrors it for a release; rounding
        // -7.5 towards zero would leave 1 reserved there.
        QTest::newRow("halves away from zero") << 0 << 0.0 << 0.0 << db::Value(7.5) << -8.0 << 8.0 << 8.0;
        QTest::newRow("release of a half") << 0 << 0.0 << 8.0 << db::Value(-7.5) << 8.0 << 0.0 << -8.0;
        // The double nearest 0.995 lies slightly below it, so rounding the binary value would give
        // 0.99. The expected 1.0 needs rounding on the decimal value.
        QTest::newRow("decimal value 0.995") << 2 << 2.0 << 0.0 << db::Value(0.995) << 1.0 << 1.0 << 1.0;
        QTest::newRow("decimal value 0.9975") << 2 << 2.0 << 0.0 << db::Value(0.9975) << 1.0 << 1.0 << 1.0;
        // Four decimals on a stock of three: each of these made free + reserved drift.
        QTest::newRow("0.1235") << 3 << 10.0 << 0.0 << db::Value(0.1235) << 9.876 << 0.124 << 0.124;
        QTest::newRow("0.0005") << 3 << 10.0 << 0.0 << db::Value(0.0005) << 9.999 << 0.001 << 0.001;
        QTest::newRow("62.8815") << 3 << 100.0 << 0.0 << db::Value(62.8815) << 37.118 << 62.882 << 62.882;
        QTest::newRow("release 0.1235 of 0.124") << 3 << 9.876 << 0.124 << db::Value(-0.1235) << 10.0 << 0.0 << -0.124;
        // The request becomes -2.001 before it moves: 1 + 2.001 = 3.001 and 5 - 2.001 = 2.999,
        // still 6 together.
        QTest::newRow("release 2.0005 of 5") << 3 << 1.0 << 5.0 << db::Value(-2.0005) << 3.001 << 2.999 << -2.001;
        QTest::newRow("quantity as text") << 3 << 10.0 << 4.0 << db::Value("1.5") << 8.5 << 5.5 << 1.5;
    }
    void reservation()
    {
        QFETCH(int, nbrDec);
        QFETCH(double, libre);
        QFETCH(double, reserve);
        QFETCH(db::Value, quantite);
        QFETCH(double, libreApres);
        QFETCH(double, reserveApres);
        QFETCH(double, deplace);
        QVERIFY(m_family->ouvre(nbrDec));
        m_family->article("P", libre, reserve, 2);
        // No row expects -99, so an out argument left unset fails the comparison.
        double outLibre = -99, outReserve = -99;
        QVERIFY(ST_res0(m_family->contexte(), "P", quantite, outLibre, outReserve));
        QCOMPARE(outLibre, libreApres);
        QCOMPARE(outReserve, reserveApres);
        // The quantity is an in-out argument: the caller gets back what was moved, signed, after
        // rounding and capping.
        QCOMPARE(quantite.toDouble(), deplace);
        QCOMPARE(article(), QStringList{db::Value(libreApres).toString() + '|' + db::Value(reserveApres).toString()});
        // What the stock holds is only moved between free and reserved.
        if (libre == Arrondi_Qte(libre, nbrDec) && reserve == Arrondi_Qte(reserve, nbrDec))
            QCOMPARE(Arrondi_Qte(outLibre + outReserve, nbrDec), Arrondi_Qte(libre + reserve, nbrDec));
        QCOMPARE(m_family->prompts->texts(), QStringList());
    }

    void unknownArticle()
    {
        QVERIFY(m_family->ouvre());
        m_family->article("P", 10, 4, 2);
        db::Value quantite(2.0);
        // Two different starting values, so the checks below would notice an argument that was
        // written and also two that were swapped.
        double libre = -1, reserve = -2;
        QVERIFY(!ST_res0(m_family->contexte(), "INCONNU", quantite, libre, reserve));
        QCOMPARE(m_family->prompts->texts(), QStringList{"Article INCONNU inconnu !"});
        QCOMPARE(libre, -1.0);
        QCOMPARE(reserve, -2.0);
        QCOMPARE(quantite.toDouble(), 2.0);
    }

    // Found on the first try, gone on the next: another station deleted the article
    // between the two (the conflict of the first try is simulated by the outer call).
    void deletedMeanwhile()
    {
        QVERIFY(m_family->ouvre());
        m_family->article("P", 10, 4, 2);
        m_family->article("Q", 10, 4, 2);
        const QStringList before = m_family->toutLeStock();
        db::Value quantite(2.0);
        double libre = 0, reserve = 0;
        // The body runs once per try. The RecordChanged error thrown at the end of the first makes
        // Appel_Stock run it again, with Essai_Stock() no longer 1. A QVERIFY that fails in here
        // leaves the lambda, not the test.
        QVERIFY(!Appel_Stock(m_family->contexte(), 2, [](const db::Error &e) { return e.description(); }, [&] {
            if (Essai_Stock() == 1) {
                QVERIFY(ST_res0(m_family->contexte(), "P", quantite, libre, reserve));
                throw db::Error(db::err::RecordChanged, "changé");
            }
            // Deletes P inside the retried unit, so the second ST_res0 no longer finds an article
            // that the first one had found; that is why the message differs from the plain
            // "inconnu" one.
            shell::Bases.Base_Stock.execute("DELETE FROM TARTI WHERE TARTI_CODART = 'P'");
            ST_res0(m_family->contexte(), "P", quantite, libre, reserve);
        }));
        QCOMPARE(m_family->prompts->texts(),
                 QStringList{"ST_res0, L'article vient d'être supprimé par un autre utilisateur"});
        // P is back although the second try deleted it: the failed unit took its own delete with
        // it.
        QCOMPARE(m_family->toutLeStock(), before);
    }

    // An update that fails leaves the article as it was; the out arguments hold what
    // it held before the call.
    void failures_data()
    {
        // The second column holds just the beginning of the message, since the text after the line
        // break is not compared.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("debut");
        QTest::newRow("Null quantity") << "quantity" << "ST_res0, Err. n° 94 lors de la mise à jour de l'article\r\n";
        QTest::newRow("Null reserved field") << "field" << "ST_res0, Err. n° 94 lors de la mise à jour de l'article\r\n";
        QTest::newRow("write refused") << "trigger" << "ST_res0, Err. n° 3000 lors de la mise à jour de l'article\r\n";
    }
    void failures()
    {
        QFETCH(QString, setup);
        QFETCH(QString, debut);
        QVERIFY(m_family->ouvre());
        m_family->article("P", 10, 4, 2);
        db::Value quantite(2.0);
        if (setup == "quantity")
            quantite = db::Value();
        else if (setup == "field")
            m_family->execute(m_family->stockPath(), "UPDATE TARTI SET TARTI_QTERES = NULL");
        else
            m_family->execute(m_family->stockPath(), "CREATE TRIGGER refus BEFORE UPDATE ON TARTI "
                                                     "BEGIN SELECT RAISE(ABORT, 'refusé'); END");
        // Taken after the setup, so the snapshot already includes the Null field when that is the
        // case tested.
        const QStringList before = m_family->toutLeStock();
        double libre = -1, reserve = -2;
        QVERIFY(!ST_res0(m_family->contexte(), "P", quantite, libre, reserve));
        QCOMPARE(m_family->toutLeStock(), before);
        const QStringList texts = m_family->prompts->texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].startsWith(debut), qPrintable(texts[0]));
        // With a Null reserved field there is no number to hand back, so the out arguments are
        // checked for the other two setups: 10 and 4 as read, not the 8 and 6 that failed to be
        // written.
        if (setup != "field") {
            QCOMPARE(libre, 10.0);
            QCOMPARE(reserve, 4.0);
        }
    }

    // Inside a caller's unit of work a failure is the caller's: thrown, nothing shown,
    // and the caller's unit decides what stays.
    void insideAUnitOfWork()
    {
        QVERIFY(m_family->ouvre());
        m_family->article("P", 10, 4, 2);
        db::Value quantite(2.0);
        double libre = 0, reserve = 0;
        {
            // While this transaction is open ST_res0 throws its failures instead of showing them;
            // it is never committed, so leaving the block undoes the first reservation too and P
            // reads 10|4 again.
            db::Transaction unit(shell::Bases.Base_Stock);
            QVERIFY(ST_res0(m_family->contexte(), "P", quantite, libre, reserve));
            try {
                ST_res0(m_family->contexte(), "INCONNU", quantite, libre, reserve);
                QFAIL("no failure thrown");
            } catch (const Echec_Stock &e) {
                QCOMPARE(e.description(), QString("Article INCONNU inconnu !"));
            }
        } // rolled back
        QCOMPARE(article(), QStringList{"10|4"});
        QCOMPARE(m_family->prompts->texts(), QStringList());
    }

    // A reservation refused inside a unit that goes on leaves nothing of its own, and the
    // unit's other writes stay once it commits.
    void refusedInsideAUnitThatGoesOn_data()
    {
        QTest::addColumn<QString>("refusee");
        QTest::addColumn<QString>("description");
        QTest::newRow("unknown article") << "INCONNU" << "Article INCONNU inconnu !";
        QTest::newRow("write refused") << "Q" << "ST_res0, Err. n° 3000 lors de la mise à jour de l'article";
    }
    void refusedInsideAUnitThatGoesOn()
    {
        QFETCH(QString, refusee);
        QFETCH(QString, description);
        QVERIFY(m_family->ouvre());
        m_family->article("P", 10, 4, 2);
        m_family->article("Q", 7, 1, 2);
        // Limited to Q, so the reservation on P goes through in the same unit; in the unknown
        // article row the trigger never fires.
        m_family->execute(m_family->stockPath(), "CREATE TRIGGER refus BEFORE UPDATE ON TARTI "
                                                 "WHEN OLD.TARTI_CODART = 'Q' BEGIN SELECT RAISE(ABORT, 'refusé'); END");
        db::Value quantite(2.0);
        double libre = 0, reserve = 0;
        {
            db::Transaction unit(shell::Bases.Base_Stock);
            QVERIFY(ST_res0(m_family->contexte(), "P", quantite, libre, reserve));
            // A separate value, because ST_res0 writes the moved quantity back into its argument.
            db::Value autre(3.0);
            try {
                ST_res0(m_family->contexte(), refusee, autre, libre, reserve);
                QFAIL("no failure thrown");
            } catch (const Echec_Stock &e) {
                QVERIFY(Refus_Regle(e));
                QVERIFY2(e.description().startsWith(description), qPrintable(e.description()));
            }
            // The caught refusal has not ended the unit: the commit keeps P's move of 2, giving
            // 8|6, while Q stays at 7|1.
            unit.commit();
        }
        QCOMPARE(article(), QStringList{"8|6"});
        QCOMPARE(m_family->lignes("SELECT TARTI_QTEDISP, TARTI_QTERES FROM TARTI WHERE TARTI_CODART = 'Q'"),
                 QStringList{"7|1"});
        QCOMPARE(m_family->prompts->texts(), QStringList());
    }

    // The article cursor left on the article by an earlier call spares the read only while
    // the article still holds what it shows: a change or a deletion by another station
    // after it was read is found, never overwritten, and a failed write leaves the out
    // arguments as the article held them.
    void cursorOnTheArticle_data()
    {
        QTest::addColumn<QString>("ailleurs");
        QTest::addColumn<bool>("fait");
        QTest::addColumn<QStringList>("apres");
        QTest::addColumn<double>("libre");
        QTest::addColumn<double>("reserve");
        QTest::addColumn<QStringList>("textes");
        QTest::newRow("unchanged") << "" << true << QStringList{"8|6"} << 8.0 << 6.0 << QStringList();
        // The move starts from the row as stored now, 20 - 2 and 1 + 2; working from the cursor's
        // 10 and 4 would write 8|6 over the other station's change.
        QTest::newRow("changed by another station")
            << "UPDATE TARTI SET TARTI_QTEDISP = 20, TARTI_QTERES = 1" << true << QStringList{"18|3"} << 18.0 << 3.0
            << QStringList();
        // The deletion is found before the out arguments are set, so they keep -1 and -2.
        QTest::newRow("deleted by another station") << "DELETE FROM TARTI" << false << QStringList() << -1.0 << -2.0
                                                    << QStringList{"Article P inconnu !"};
        QTest::newRow("write refused")
            << "CREATE TRIGGER refus BEFORE UPDATE ON TARTI BEGIN SELECT RAISE(ABORT, 'refusé'); END" << false
            << QStringList{"10|4"} << 10.0 << 4.0 << QStringList{"ST_res0, Err. n° 3000"};
    }
    void cursorOnTheArticle()
    {
        QFETCH(QString, ailleurs);
        QFETCH(bool, fait);
        QFETCH(QStringList, apres);
        QFETCH(double, libre);
        QFETCH(double, reserve);
        QFETCH(QStringList, textes);
        QVERIFY(m_family->ouvre());
        m_family->article("P", 10, 4, 2);
        db::TableCursor articles = Curseurs_Contexte(m_family->contexte()).Articles;
        articles.seek("=", {"P"});
        // Without a cursor really placed on P, the rows below would test an ordinary read.
        QVERIFY(!articles.noMatch());
        // Must come after the seek: the cursor then still shows 10 and 4 while the table holds
        // something else.
        if (!ailleurs.isEmpty())
            m_family->execute(m_family->stockPath(), ailleurs);
        db::Value quantite(2.0);
        double outLibre = -1, outReserve = -2;
        QCOMPARE(ST_res0(m_family->contexte(), "P", quantite, outLibre, outReserve), fait);
        QCOMPARE(article(), apres);
        QCOMPARE(outLibre, libre);
        QCOMPARE(outReserve, reserve);
        const QStringList texts = m_family->prompts->texts();
        // Equal sizes are required first, so the loop can index both lists with the same i.
        QCOMPARE(texts.size(), textes.size());
        for (qsizetype i = 0; i < texts.size(); ++i)
            QVERIFY2(texts[i].startsWith(textes[i]), qPrintable(texts[i]));
    }
};

QTEST_GUILESS_MAIN(tst_reservation)
#include "tst_reservation.moc"
