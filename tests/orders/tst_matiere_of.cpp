// The explosion of an order's bill of materials into its component lines, with their
// reservations: a table of small bills and the lines, reservations and messages they give.

#include "app/stock_run.h"
#include "explosionfixture.h"

#include <QTest>

// Lets db::Value serve as a column type of the data tables and be read back by QFETCH, as
// lignesExistantes and ordreIncomplet need in order to carry Null.
Q_DECLARE_METATYPE(db::Value)

class tst_matiere_of : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ExplosionSession> m_family;

    // Valid only between init and cleanup: outside them the pointer is empty.
    fixture::ExplosionSession &f() { return *m_family; }

private slots:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // the articles, links or orders of another and all can use the number 000001. A check that
    // fails here skips the test function.
    void init()
    {
        m_family = std::make_unique<fixture::ExplosionSession>();
        QVERIFY(f().ouvre());
        // One connection for planning and stock: one transaction covers both.
        QCOMPARE(shell::Bases.Base_Stock.connection().connectionName(),
                 shell::Bases.Base_Plan.connection().connectionName());
    }
    // Drops the session before the next init builds its own; the assignment there alone would
    // create the new session while the old one still lived.
    void cleanup() { m_family.reset(); }

    // Bills and results are written as short texts. A link "P>A*2@10" reads parent, component,
    // quantity per parent, position; "#01" puts it under another bill index and "{from,to}" bounds
    // its validity, either end being optional.
    void explosion_data()
    {
        QTest::addColumn<QStringList>("articles");
        QTest::addColumn<QStringList>("liens");
        // Article, position, quantity, reserved, issued and consumed quantities, in the order in
        // which the lines are expected back.
        QTest::addColumn<QStringList>("lignes");
        // Article, quantity reserved and quantity still available; the last two add up to 1000 in
        // these rows. An article without reservation does not appear.
        QTest::addColumn<QStringList>("reserves");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("bips");

        // P, the article ordered, is made and has a routing; A and B are bought. The letter after
        // the type sets the case: g a routing, p the mark to pass through, d issue by hand.
        const QStringList base{"P:F:g", "A:A", "B:A"};
        // S gives no line and hands its quantity down: 10 P x 3 S x 4 B = 120 B. The line has no
        // position because the link S>B has none.
        QTest::newRow("passed through")
            << base + QStringList{"S:F:p"} << QStringList{"P>A*2@10", "P>S*3", "S>B*4"}
            << QStringList{"A|10|20|20|0|0", "B||120|120|0|0"} << QStringList{"A|20|980", "B|120|880"}
            << QStringList{} << 0;
        // The routing stops the descent at S: 10 x 3 = 30 S are reserved and the link to B is not
        // followed.
        QTest::newRow("a routing makes a line")
            << base + QStringList{"S:F:g"} << QStringList{"P>A*2@10", "P>S*3", "S>B*4"}
            << QStringList{"A|10|20|20|0|0", "S||30|30|0|0"} << QStringList{"A|20|980", "S|30|970"}
            << QStringList{} << 0;
        // S has neither the mark nor a routing, and its links are still followed: 10 x 3 x 4 = 120
        // B.
        QTest::newRow("made without routing, links read")
            << base + QStringList{"S:F"} << QStringList{"P>S*3", "S>B*4"} << QStringList{"B||120|120|0|0"}
            << QStringList{"B|120|880"} << QStringList{} << 0;
        // The only link below S is under index 01, so nothing can replace S and it stays a line of
        // 30, in spite of its mark.
        QTest::newRow("made without routing nor links")
            << base + QStringList{"S:F:p"} << QStringList{"P>A*2@10", "P>S*3", "S>B*4#01"}
            << QStringList{"A|10|20|20|0|0", "S||30|30|0|0"} << QStringList{"A|20|980", "S|30|970"}
            << QStringList{} << 0;
        // The mark counts for made articles only: A is bought, so it keeps its line of 20 and its
        // link to B is ignored.
        QTest::newRow("bought and marked: a line")
            << QStringList{"P:F:g", "A:A:p", "B:A"} << QStringList{"P>A*2", "A>B*4"} << QStringList{"A||20|20|0|0"}
            << QStringList{"A|20|980"} << QStringList{} << 0;
        QTest::newRow("neither bought nor made: a line")
            << base + QStringList{"X:S:p"} << QStringList{"P>X*3", "X>B*4"} << QStringList{"X||30|30|0|0"}
            << QStringList{"X|30|970"} << QStringList{} << 0;
        // B at position 5 is reached through S for 10 x 1 x 3 = 30 and through T for 10 x 2 x 4 =
        // 80: one line of 110.
        QTest::newRow("same position reached twice adds up")
            << base + QStringList{"S:F:p", "T:F:p"} << QStringList{"P>S*1", "P>T*2", "S>B*3@5", "T>B*4@5"}
            << QStringList{"B|5|110|110|0|0"} << QStringList{"B|110|890"} << QStringList{} << 0;
        // Lines are kept apart by position, but the stock is reserved by article: 10 + 20 = 30 A.
        QTest::newRow("two positions, two lines")
            << base << QStringList{"P>A*1@1", "P>A*2@2"} << QStringList{"A|1|10|10|0|0", "A|2|20|20|0|0"}
            << QStringList{"A|30|970"} << QStringList{} << 0;
        // The links are given as C, S, A and read as A, C, S, so B, found below S, comes last
        // among the lines. The reservations are listed by article instead.
        QTest::newRow("key order, depth first")
            << base + QStringList{"S:F:p", "C:A"} << QStringList{"P>C*1", "P>S*1", "P>A*1", "S>B*1"}
            << QStringList{"A||10|10|0|0", "C||10|10|0|0", "B||10|10|0|0"}
            << QStringList{"A|10|990", "B|10|990", "C|10|990"} << QStringList{} << 0;
        // With a start on 15 March 2024, A begins a day too late and E ended the day before; B
        // ends and C both begins and ends on that very day, and both are kept.
        QTest::newRow("validity on the planned start, bounds included")
            << base + QStringList{"C:A", "E:A"}
            << QStringList{"P>A*1{2024-03-16,}", "P>B*1{,2024-03-15}", "P>C*1{2024-03-15,2024-03-15}",
                           "P>E*1{,2024-03-14}"}
            << QStringList{"B||10|10|0|0", "C||10|10|0|0"} << QStringList{"B|10|990", "C|10|990"}
            << QStringList{} << 0;
        // The expired link cuts off the whole branch, even though S>B has no bounds. P does have a
        // link, so it is not reported as having no bill.
        QTest::newRow("valid below an expired link is not read")
            << base + QStringList{"S:F:p"} << QStringList{"P>S*1{,2024-01-01}", "S>B*1"} << QStringList{}
            << QStringList{} << QStringList{} << 0;
        QTest::newRow("links under another index only")
            << base << QStringList{"P>A*1#01"} << QStringList{} << QStringList{}
            << QStringList{"P sans décomposition!"} << 0;
        QTest::newRow("no links") << base << QStringList{} << QStringList{} << QStringList{}
                                  << QStringList{"P sans décomposition!"} << 0;
        // D gets its line of 20 with nothing reserved, and the stock shows no reservation for it.
        QTest::newRow("issued by hand: no reservation")
            << base + QStringList{"D:A:d"} << QStringList{"P>A*1", "P>D*2"}
            << QStringList{"A||10|10|0|0", "D||20|0|0|0"} << QStringList{"A|10|990"} << QStringList{} << 0;
        // Z is not among the articles: the line of 30 is still written, with nothing reserved, and
        // the user is warned.
        QTest::newRow("missing component: line without reservation")
            << base << QStringList{"P>A*2", "P>Z*3"} << QStringList{"A||20|20|0|0", "Z||30|0|0|0"}
            << QStringList{"A|20|980"} << QStringList{"ATTENTION : Le composant Z n'existe plus !!!"} << 0;
        // A loop cancels the whole explosion: even A, which lies outside it, gets no line. The
        // message names the component met again, then the one two levels above that repeat: B1 for
        // the path A1, B1, C1, A1.
        QTest::newRow("loop through three")
            << base + QStringList{"A1:F:p", "B1:F:p", "C1:F:p"}
            << QStringList{"P>A*1", "P>A1*1", "A1>B1*1", "B1>C1*1", "C1>A1*1", "C1>B*1"} << QStringList{}
            << QStringList{} << QStringList{"Attention, nomenclature bouclante entre A1 et B1"} << 1;
        QTest::newRow("loop through two")
            << base + QStringList{"A1:F:p", "B1:F:p"} << QStringList{"P>A1*1", "A1>B1*1", "B1>A1*1"}
            << QStringList{} << QStringList{} << QStringList{"Attention, nomenclature bouclante entre A1 et A1"} << 1;
        // Here the repeat comes at the second level, with no component two levels above it, so the
        // second name is empty.
        QTest::newRow("linked to itself")
            << base + QStringList{"A1:F:p"} << QStringList{"P>A1*1", "A1>A1*1"} << QStringList{} << QStringList{}
            << QStringList{"Attention, nomenclature bouclante entre A1 et "} << 1;
        // A reservation that the stock refuses does not stop the explosion: N keeps its line of 20
        // unreserved, and A is reserved as usual.
        QTest::newRow("refused reservation: line kept unreserved")
            << QStringList{"P:F:g", "A:A", "N:A:n"} << QStringList{"P>A*1", "P>N*2"}
            << QStringList{"A||10|10|0|0", "N||20|0|0|0"} << QStringList{"A|10|990"}
            << QStringList{"ST_res0, Err. n° 94 lors de la mise à jour de l'article\r\nUtilisation incorrecte de Null"}
            << 0;
    }
    // Each row runs as an order for 10 P, so expected quantities are ten times those of the links.
    void explosion()
    {
        QFETCH(QStringList, articles);
        QFETCH(QStringList, liens);
        QFETCH(QStringList, lignes);
        QFETCH(QStringList, reserves);
        QFETCH(QStringList, messages);
        QFETCH(int, bips);
        f().articles(articles);
        f().liens(liens);
        f().ordre("000001", "P", 10.0);
        f().explose("000001");
        QCOMPARE(f().prompts->texts(), messages);
        QCOMPARE(f().prompts->beeps(), bips);
        QCOMPARE(f().lignesOF(), lignes);
        QCOMPARE(f().reserves(), reserves);
    }

    // Levels 1 to 32 are read; a component to pass through at level 32 is refused.
    void profondeur_data()
    {
        // Number of components to pass through between P and A: 31 put A at level 32, the last one
        // read, while 32 put X32 there and A below it.
        QTest::addColumn<int>("traverses");
        QTest::addColumn<bool>("refusee");
        QTest::newRow("32 levels") << 31 << false;
        QTest::newRow("33 levels") << 32 << true;
    }
    void profondeur()
    {
        QFETCH(int, traverses);
        QFETCH(bool, refusee);
        QStringList articles{"P:F:g", "A:A"}, liens;
        QString pere = "P";
        // Builds a single chain by moving the parent down at each step; for two components it
        // gives P>X1, X1>X2, then X2>A after the loop.
        for (int i = 1; i <= traverses; ++i) {
            const QString x = QStringLiteral("X%1").arg(i);
            articles << x + ":F:p";
            liens << pere + '>' + x + "*1";
            pere = x;
        }
        // The links of the chain carry 1, so the depth does not change the quantity: 3 P x 2 = 6
        // A.
        liens << pere + ">A*2";
        f().articles(articles);
        f().liens(liens);
        f().ordre("000001", "P", 3.0);
        f().explose("000001");
        // A bill that is too deep is refused as a whole, with a message and no line.
        QCOMPARE(f().lignesOF(), refusee ? QStringList{} : QStringList{"A||6|6|0|0"});
        QCOMPARE(f().prompts->texts(),
                 refusee ? QStringList{"La nomenclature de P dépasse 32 niveaux : aucun composant de l'OF 000001 n'a été écrit."}
                         : QStringList{});
    }

    // Lines left under the number add up; their issued and consumed quantities stay.
    void lignesExistantes_data()
    {
        // Held as a db::Value so that the stored position can be Null or an empty text; both must
        // be recognised as the line without position, not doubled by a second one.
        QTest::addColumn<db::Value>("poste");
        QTest::addColumn<QString>("attendue");
        QTest::newRow("position") << db::Value("10") << "A|10|25|21|2|3";
        QTest::newRow("empty position as Null") << db::Value() << "A||25|21|2|3";
        QTest::newRow("empty position as text") << db::Value("") << "A||25|21|2|3";
    }
    void lignesExistantes()
    {
        QFETCH(db::Value, poste);
        QFETCH(QString, attendue);
        f().articles({"P:F:g", "A:A"});
        f().liens({QStringLiteral("P>A*2@%1").arg(poste.toString())});
        // The line is inserted directly, so its reserved 1 was never booked in the stock. The
        // explosion adds 10 x 2 = 20: quantity 5 + 20 = 25, reserved 1 + 20 = 21, but only 20
        // reserved in the stock.
        f().insert(f().family().planPath, "TOFA_MAT",
                   fixture::Champs{{"TOFA_MAT_NUMOF", "000001"}, {"TOFA_MAT_CODART", "A"}, {"TOFA_MAT_POSTE", poste},
                                   {"TOFA_MAT_QTE", 5.0}, {"TOFA_MAT_QTERES", 1.0}, {"TOFA_MAT_QTEOUT", 2.0},
                                   {"TOFA_MAT_QTECONS", 3.0}});
        f().ordre("000001", "P", 10.0);
        f().explose("000001");
        QCOMPARE(f().lignesOF(), QStringList{attendue});
        QCOMPARE(f().reserves(), QStringList{"A|20|980"});
    }

    // Whatever the parameter of manual reservations says, a new order's lines are reserved.
    void reservationsManuelles()
    {
        shell::Parametres.Par_ReservManu = true;
        f().articles({"P:F:g", "A:A"});
        f().liens({"P>A*2@10"});
        f().ordre("000001", "P", 10.0);
        f().explose("000001");
        // Put back before the checks, because a failing QCOMPARE leaves the function at once and
        // the global parameter would stay set.
        shell::Parametres.Par_ReservManu = false;
        QCOMPARE(f().lignesOF(), QStringList{"A|10|20|20|0|0"});
        QCOMPARE(f().reserves(), QStringList{"A|20|980"});
    }

    // Each row leaves out one of the three values the explosion needs; db::Value lets the quantity
    // and the start be Null.
    void ordreIncomplet_data()
    {
        QTest::addColumn<db::Value>("qte");
        QTest::addColumn<db::Value>("debut");
        QTest::addColumn<QString>("varnom");
        QTest::addColumn<QString>("message");
        QTest::newRow("no planned start") << db::Value(10.0) << db::Value() << "00"
                                          << "L'OF 000001 n'a pas de date de début prévue : ses composants n'ont pas été calculés.";
        QTest::newRow("no bill index") << db::Value(10.0) << db::Value(QDate(2024, 3, 15)) << ""
                                       << "L'OF 000001 n'a pas d'indice de nomenclature : ses composants n'ont pas été calculés.";
        QTest::newRow("no quantity") << db::Value() << db::Value(QDate(2024, 3, 15)) << "00"
                                     << "L'OF 000001 n'a pas de quantité prévue : ses composants n'ont pas été calculés.";
    }
    void ordreIncomplet()
    {
        QFETCH(db::Value, qte);
        QFETCH(db::Value, debut);
        QFETCH(QString, varnom);
        QFETCH(QString, message);
        f().articles({"P:F:g", "A:A"});
        f().liens({"P>A*2"});
        f().ordre("000001", "P", qte, debut, varnom);
        f().explose("000001");
        // The order itself is stored; the explosion stops with one message, before any line or
        // reservation.
        QCOMPARE(f().prompts->texts(), QStringList{message});
        QCOMPARE(f().lignesOF(), QStringList{});
        QCOMPARE(f().reserves(), QStringList{});
        // Inside a launch's unit of work: the same stop, returned rather than told.
        const orders::Matiere_Ecrite unite =
            orders::Matiere_OF_Unite(shell::Bases.Base_Plan, shell::Bases.Base_Stock, app::Stock_Run(),
                                     {QStringLiteral("000001"), QStringLiteral("P"), varnom, qte, debut.toDate()});
        QCOMPARE(unite.arret, message);
        QCOMPARE(unite.avis, QStringList{});
        // Still the single message of the first call: the unit of work hands its stop back in
        // arret and shows nothing.
        QCOMPARE(f().prompts->texts(), QStringList{message});
        QCOMPARE(f().lignesOF(), QStringList{});
    }

    // An engine failure on either side once a reservation was booked: neither the lines
    // nor the reservations stay.
    void pannePendantEcriture_data()
    {
        QTest::addColumn<bool>("cotePlan");
        QTest::newRow("writing a line") << true;
        QTest::newRow("booking a reservation") << false;
    }
    void pannePendantEcriture()
    {
        QFETCH(bool, cotePlan);
        f().articles({"P:F:g", "A:A", "B:A"});
        // A comes before B in key order, so its reservation is already booked when the trigger
        // fails on B; the rollback therefore has something to undo.
        f().liens({"P>A*2", "P>B*3"});
        f().ordre("000001", "P", 10.0);
        if (cotePlan)
            f().execute(f().family().planPath,
                        "CREATE TRIGGER panne BEFORE INSERT ON TOFA_MAT WHEN NEW.TOFA_MAT_CODART = 'B' "
                        "BEGIN SELECT RAISE(ABORT, 'NOT NULL constraint failed: TOFA_MAT.TOFA_MAT_QTE'); END");
        else
            f().execute(f().stockPath(),
                        "CREATE TRIGGER panne BEFORE UPDATE ON TARTI WHEN NEW.TARTI_CODART = 'B' "
                        "BEGIN SELECT RAISE(ABORT, 'NOT NULL constraint failed: TARTI.TARTI_QTERES'); END");
        // Taken once the trigger is in place and compared whole afterwards, so a change anywhere
        // in the stock would show, not just in the reservations.
        const QStringList stockAvant = f().toutLeStock();
        f().explose("000001");
        QCOMPARE(f().lignesOF(), QStringList{});
        QCOMPARE(f().toutLeStock(), stockAvant);
        const QStringList textes = f().prompts->texts();
        QCOMPARE(textes.size(), 1);
        QVERIFY2(textes.at(0).startsWith("Proc. P_matiere_OF : "), qPrintable(textes.at(0)));
        QVERIFY2(textes.at(0).endsWith("Aucun composant de l'OF 000001 n'a été écrit."), qPrintable(textes.at(0)));
        // The transaction must also be closed after the failure, or later work on the shared
        // connection would fall inside it.
        QVERIFY(!db::Transaction::heldOnSharedBase());
    }
};

// Runs the tests on a QCoreApplication, without a display. The moc file is included because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_matiere_of)
#include "tst_matiere_of.moc"
