// The consumption update: the lines of the open orders (or of all) rewritten from their
// exits in the stock, lines added where exits reach none, no stock moved; one unit of
// work per order, and a failure stops the run at its order.

#include "explosionfixture.h"
#include "demo/demodata.h"
#include "demo/familybuilder.h"
#include "orders/consommations.h"
#include "shell/demarrage.h"

#include <QTemporaryDir>

#include <QTest>

using orders::Issue_Consommations;

// Drives orders::Actualise_Consommations on a family of databases and compares the order lines
// before and after. Rows are written as short strings split on "|": ordres(), lignes() and
// mouvements() turn them into records, and lues() turns the lines back into the same notation, so
// expected results read like the input. init() opens a new session for each data row and cleanup()
// drops it and restores the global parameters. The table-driven cases pin single rules, the
// failure cases plant an error in the database, and the demo case checks the totals against sums
// computed separately in SQL.
class tst_consommations : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ExplosionSession> m_family;

    // Valid only while m_family holds a session: between init() and cleanup(), and not in
    // famille_demo(), which drops it at its start.
    fixture::ExplosionSession &f() const { return *m_family; }

    // "NUMOF|ETAT", ETAT "-" for Null.
    void ordres(const QStringList &descriptions) const
    {
        for (const QString &d : descriptions) {
            // Empty parts are kept by the split, so "000004|" stores an empty state where
            // "000003|-" stores Null. A description needs its "|", since v.at(1) is read
            // unconditionally.
            const QStringList v = d.split(u'|');
            f().insert(f().family().planPath, QStringLiteral("TOFA"),
                       fixture::Champs{{"TOFA_NumOF", v.at(0)},
                                       {"TOFA_CodArt", "P"},
                                       {"TOFA_EtatCloture", v.at(1) == u"-" ? db::Value() : db::Value(v.at(1))}});
        }
    }

    // "NUMOF|ART|POSTE|QTE|RES|OUT|CONS", POSTE "-" for Null.
    void lignes(const QStringList &descriptions) const
    {
        // Gathered and inserted together in the order given; lues() sorts by rowid, so the
        // expected lists must follow that same order, with added lines last.
        QList<fixture::Champs> rangs;
        for (const QString &d : descriptions) {
            const QStringList v = d.split(u'|');
            // "000001|B||6|2|4|1" gives an empty position, "000001|B|-|6|6|0|0" a Null one. The
            // cases use both, as both stand for a line without position.
            rangs.append({{"TOFA_MAT_NUMOF", v.at(0)},
                          {"TOFA_MAT_CODART", v.at(1)},
                          {"TOFA_MAT_POSTE", v.at(2) == u"-" ? db::Value() : db::Value(v.at(2))},
                          {"TOFA_MAT_QTE", v.at(3).toDouble()},
                          {"TOFA_MAT_QTERES", v.at(4).toDouble()},
                          {"TOFA_MAT_QTEOUT", v.at(5).toDouble()},
                          {"TOFA_MAT_QTECONS", v.at(6).toDouble()}});
        }
        if (!rangs.isEmpty())
            f().insert(f().family().planPath, QStringLiteral("TOFA_MAT"), rangs);
    }

    // "ART|IMP1|QTE", an "S" movement unless "|E" follows.
    void mouvements(const QStringList &descriptions) const
    {
        QList<fixture::Champs> rangs;
        for (const QString &d : descriptions) {
            const QStringList v = d.split(u'|');
            // Without a fourth part, value() falls back to "S". A return is an "S" movement with a
            // negative quantity, as in "A|000001-010|-2".
            rangs.append({{"TMVTS_CODART", v.at(0)},
                          {"TMVTS_CODMVT", v.value(3, QStringLiteral("S"))},
                          {"TMVTS_IMP1", v.at(1)},
                          {"TMVTS_IMP2", "STOCK"},
                          {"TMVTS_QTE", v.at(2).toDouble()},
                          {"TMVTS_DATE", QDate(2024, 6, 10)},
                          {"TMVTS_PU", 1.0},
                          {"TMVTS_LOT", 0}});
        }
        // Several cases have no exit at all, so an empty list must skip the insert.
        if (!rangs.isEmpty())
            f().insert(f().stockPath(), QStringLiteral("TMVTS"), rangs);
    }

    // Every line, as lignes() takes them.
    QStringList lues() const
    {
        QStringList out;
        db::Query q = f().open(f().family().planPath)
                          .query(QStringLiteral("SELECT TOFA_MAT_NUMOF, TOFA_MAT_CODART, TOFA_MAT_POSTE, TOFA_MAT_QTE, "
                                                "TOFA_MAT_QTERES, TOFA_MAT_QTEOUT, TOFA_MAT_QTECONS FROM TOFA_MAT "
                                                "ORDER BY rowid"));
        while (q.next()) {
            QStringList v;
            // The seven columns follow the order of the description in lignes(). Null becomes "-"
            // and an empty position stays empty, so a run that turned one into the other would
            // fail the comparison.
            for (int i = 0; i < 7; ++i)
                v << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
            out << v.join(u'|');
        }
        return out;
    }

private slots:
    // Qt Test calls this before each data row, not once per function, so no row sees the lines or
    // movements of the one before.
    void init()
    {
        m_family = std::make_unique<fixture::ExplosionSession>();
        QVERIFY(f().ouvre());
        shell::Parametres.Par_ReservManu = false;
    }
    void cleanup()
    {
        m_family.reset();
        // The parameters are global to the process and actualisation() changes them; without this,
        // a row with reservations by hand would leak into the next test.
        shell::Parametres = shell::EtatParametres();
    }

    // Qt Test pairs this with actualisation() by its name. "traites" counts the orders gone
    // through, including those whose lines end up unchanged.
    void actualisation_data()
    {
        QTest::addColumn<QStringList>("of");
        QTest::addColumn<QStringList>("avant");
        QTest::addColumn<QStringList>("sorties");
        QTest::addColumn<bool>("tousOF");
        QTest::addColumn<bool>("forcerZero");
        QTest::addColumn<bool>("reservManu");
        QTest::addColumn<QStringList>("apres");
        QTest::addColumn<int>("traites");

        const QStringList un{"000001|-"};
        // Quantities that do not add up on purpose: A has 8 reserved and 1 issued for a need of 8.
        // Any rewriting of the line would therefore show.
        const QStringList deux{"000001|A|010|8|8|1|0", "000001|B||6|2|4|1"};
        QTest::newRow("no exit: lines not touched") << un << deux << QStringList{} << false << false << false << deux
                                                    << 1;
        // With nothing issued, the reservation becomes the whole need: B goes from 2 to 6. The
        // consumed quantity, 1, is kept.
        QTest::newRow("no exit, forced: nothing issued, all reserved")
            << un << deux << QStringList{} << false << true << false
            << QStringList{"000001|A|010|8|8|0|0", "000001|B||6|6|0|1"} << 1;
        // Same start, but B keeps its 2 reserved: with reservations by hand only the issued
        // quantity is reset.
        QTest::newRow("no exit, forced, reservations by hand")
            << un << deux << QStringList{} << false << true << true
            << QStringList{"000001|A|010|8|8|0|0", "000001|B||6|2|0|1"} << 1;
        // Issued 4 + 3 - 2 = 5, so 8 - 5 = 3 remain reserved.
        QTest::newRow("exits and a return at a position, need 8")
            << un << QStringList{"000001|A|010|8|8|0|0"}
            << QStringList{"A|000001-010|4", "A|000001-010|3", "A|000001-010|-2"} << false << false << false
            << QStringList{"000001|A|010|8|3|5|0"} << 1;
        // Issued 5 for a need of 4: the reservation stops at 0 and does not become -1.
        QTest::newRow("exits and a return at a position, need 4")
            << un << QStringList{"000001|A|010|4|4|0|0"}
            << QStringList{"A|000001-010|4", "A|000001-010|3", "A|000001-010|-2"} << false << false << false
            << QStringList{"000001|A|010|4|0|5|0"} << 1;
        // The exits under the number alone were never reached and fell back to 0 when forced.
        QTest::newRow("exits under the bare number")
            << un << QStringList{"000001|B||6|6|0|0"} << QStringList{"B|000001|4", "B|000001|1"} << false << true
            << false << QStringList{"000001|B||6|1|5|0"} << 1;
        // A trailing "-" with nothing after it means no position, so 4 + 1 = 5 go to the line
        // whose position is Null.
        QTest::newRow("bare number and number with \"-\" reach one line")
            << un << QStringList{"000001|B|-|6|6|0|0"} << QStringList{"B|000001|4", "B|000001-|1"} << false << false
            << false << QStringList{"000001|B|-|6|1|5|0"} << 1;
        // One exit is enough to recompute the whole order. A gets 2 issued and 6 reserved; B,
        // which has none, drops from 4 issued to 0 and is reserved in full, unlike in the first
        // row.
        QTest::newRow("an order with exits: its other lines reset")
            << un << deux << QStringList{"A|000001-010|2"} << false << false << false
            << QStringList{"000001|A|010|8|6|2|0", "000001|B||6|6|0|1"} << 1;
        // The added line has need 0 and reservation 0, and issues 2 + 3 = 5. The line at 010 does
        // not absorb them.
        QTest::newRow("an exit at a position without line: one line added, the second exit adds")
            << un << QStringList{"000001|A|010|8|8|0|0"} << QStringList{"A|000001-020|2", "A|000001-020|3"} << false
            << false << false << QStringList{"000001|A|010|8|8|0|0", "000001|A|020|0|0|5|0"} << 1;
        // The exit is not spread over the positioned line. The added line has an empty position,
        // not Null, hence "||" in the expected text.
        QTest::newRow("an exit without position for positioned lines only: a line without position")
            << un << QStringList{"000001|A|010|8|8|0|0"} << QStringList{"A|000001|2"} << false << false << false
            << QStringList{"000001|A|010|8|8|0|0", "000001|A||0|0|2|0"} << 1;
        // The position is all that follows the number and its first "-", so "POSTE-13" keeps its
        // own dash. "123-010" does not belong to order 12, although it starts with the same
        // digits.
        QTest::newRow("positions taken whole, whatever the number's length")
            << QStringList{"12|-"} << QStringList{"12|A|010|8|8|0|0", "12|A|POSTE-13|3|3|0|0"}
            << QStringList{"A|12-010|2", "A|12-POSTE-13|1", "A|123-010|9"} << false << false << false
            << QStringList{"12|A|010|8|6|2|0", "12|A|POSTE-13|3|2|1|0"} << 1;
        QTest::newRow("entries never counted")
            << un << QStringList{"000001|A|010|8|8|0|0"} << QStringList{"A|000001-010|5|E", "A|000001-010|1"}
            << false << false << false << QStringList{"000001|A|010|8|7|1|0"} << 1;
        // Only "T" counts as closed; "P", Null and empty are open, which makes 3 orders. Order
        // 000002 ends at 8 - 2 = 6 reserved.
        QTest::newRow("closed orders left alone")
            << QStringList{"000001|T", "000002|P", "000003|-", "000004|"}
            << QStringList{"000001|A||8|0|0|0", "000002|A||8|8|0|0", "000003|A||8|8|0|0", "000004|A||8|8|0|0"}
            << QStringList{"A|000001|1", "A|000002|2", "A|000003|3", "A|000004|4"} << false << false << false
            << QStringList{"000001|A||8|0|0|0", "000002|A||8|6|2|0", "000003|A||8|5|3|0", "000004|A||8|4|4|0"} << 3;
        // The closed order takes its exit of 1 but stays at 0 reserved, where an open one would
        // get 8 - 1 = 7.
        QTest::newRow("closed orders too: nothing reserved on them")
            << QStringList{"000001|T", "000002|-"} << QStringList{"000001|A||8|0|0|0", "000002|A||8|8|0|0"}
            << QStringList{"A|000001|1", "A|000002|2"} << true << false << false
            << QStringList{"000001|A||8|0|1|0", "000002|A||8|6|2|0"} << 2;
        // Closing wins over reservations by hand: the closed order falls from 3 reserved to 0, the
        // open one keeps its 3.
        QTest::newRow("closed orders too, forced, reservations by hand")
            << QStringList{"000001|T", "000002|-"} << QStringList{"000001|A||8|3|5|0", "000002|A||8|3|5|0"}
            << QStringList{} << true << true << true << QStringList{"000001|A||8|0|0|0", "000002|A||8|3|0|0"} << 2;
        // Near misses of the number: longer, followed by a letter or a space, another order, and
        // shorter. None may change the line or add one.
        QTest::newRow("other orders' exits not taken")
            << un << QStringList{"000001|A||8|8|0|0"}
            << QStringList{"A|0000011|1", "A|000001A|1", "A|000001 5|1", "A|000002|1", "A|00000|1"} << false << false
            << false << QStringList{"000001|A||8|8|0|0"} << 1;
    }
    void actualisation()
    {
        QFETCH(QStringList, of);
        QFETCH(QStringList, avant);
        QFETCH(QStringList, sorties);
        QFETCH(bool, tousOF);
        QFETCH(bool, forcerZero);
        QFETCH(bool, reservManu);
        QFETCH(QStringList, apres);
        QFETCH(int, traites);
        ordres(of);
        lignes(avant);
        mouvements(sorties);
        // The setting is given twice, in the global parameters and in the call's options; both
        // must agree for the row to describe one situation.
        shell::Parametres.Par_ReservManu = reservManu;
        // Taken after the movements are inserted, so that any difference afterwards comes from the
        // update.
        const QStringList stock = f().toutLeStock();
        QList<std::pair<qsizetype, qsizetype>> avancement;
        const orders::Resultat_Consommations r =
            orders::Actualise_Consommations(shell::Bases.Base_Plan, shell::Bases.Base_Stock,
                                            {tousOF, forcerZero, reservManu}, [&](qsizetype fait, qsizetype total) {
                                                avancement.append({fait, total});
                                            });
        QCOMPARE(r.issue, Issue_Consommations::Faite);
        QCOMPARE(r.ordres, qsizetype(traites));
        QCOMPARE(lues(), apres);
        QCOMPARE(f().toutLeStock(), stock);
        // One call before the first order and one after each: for 3 orders, (0,3), (1,3), (2,3),
        // (3,3).
        QCOMPARE(avancement.size(), qsizetype(traites + 1));
        for (qsizetype i = 0; i < avancement.size(); ++i)
            QCOMPARE(avancement.at(i), std::make_pair(i, qsizetype(traites)));
        QCOMPARE(f().prompts->texts(), QStringList{});
    }

    void aucun_ordre_data()
    {
        QTest::addColumn<QStringList>("of");
        QTest::newRow("no order at all") << QStringList{};
        QTest::newRow("every order closed") << QStringList{"000001|T", "000002|T"};
    }
    void aucun_ordre()
    {
        QFETCH(QStringList, of);
        ordres(of);
        // 3 issued against an exit of 1, with the zero forced: the line would change under either
        // rule if the run reached it.
        const QStringList avant{"000001|A||8|0|3|0"};
        lignes(avant);
        mouvements({"A|000001|1"});
        int appels = 0;
        const orders::Resultat_Consommations r = orders::Actualise_Consommations(
            shell::Bases.Base_Plan, shell::Bases.Base_Stock, {false, true}, [&](qsizetype, qsizetype) { ++appels; });
        QCOMPARE(r.issue, Issue_Consommations::AucunOF);
        QCOMPARE(r.ordres, qsizetype(0));
        // Not even a first call with 0 of 0.
        QCOMPARE(appels, 0);
        QCOMPARE(lues(), avant);
    }

    // A failure of the engine on the second order: the first stays updated, the second
    // as it was, the third not reached.
    void arret_data()
    {
        // Each trigger aims at a component found only in order 000002, so that the first order can
        // succeed.
        QTest::addColumn<QString>("declencheur");
        // C has an exit of 3, so writing a 0 to it happens only in the reset that precedes the
        // sums. The trigger fires even though the line already holds 0.
        QTest::newRow("a reset fails") << "BEFORE UPDATE ON TOFA_MAT WHEN NEW.TOFA_MAT_CODART = 'C' "
                                          "AND NEW.TOFA_MAT_QTEOUT = 0";
        QTest::newRow("a rewrite fails") << "BEFORE UPDATE ON TOFA_MAT WHEN NEW.TOFA_MAT_CODART = 'C' "
                                            "AND NEW.TOFA_MAT_QTEOUT <> 0";
        // D has an exit on the second order but no line there, so it needs an insertion.
        QTest::newRow("an addition fails") << "BEFORE INSERT ON TOFA_MAT WHEN NEW.TOFA_MAT_CODART = 'D'";
    }
    void arret()
    {
        QFETCH(QString, declencheur);
        ordres({"000001|-", "000002|-", "000003|-"});
        lignes({"000001|A||8|8|0|0", "000002|B||8|8|0|0", "000002|C||8|8|0|0", "000003|A||8|8|0|0"});
        mouvements({"A|000001|1", "B|000002|2", "C|000002|3", "D|000002|4", "A|000003|5"});
        // In SQLite, ABORT undoes only the failing statement and leaves the transaction open.
        // Restoring the order's earlier writes is thus up to the update itself, which is what the
        // final comparison checks.
        f().execute(f().family().planPath,
                    QStringLiteral("CREATE TRIGGER panne %1 BEGIN SELECT RAISE(ABORT, 'panne'); END").arg(declencheur));
        const orders::Resultat_Consommations r =
            orders::Actualise_Consommations(shell::Bases.Base_Plan, shell::Bases.Base_Stock, {});
        QCOMPARE(r.issue, Issue_Consommations::Arretee);
        QCOMPARE(r.ofArrete, QStringLiteral("000002"));
        // Only finished orders count; the one that failed does not.
        QCOMPARE(r.ordres, qsizetype(1));
        QVERIFY2(r.erreur.contains(QStringLiteral("panne")), qPrintable(r.erreur));
        // Order 000001 keeps 1 issued and 8 - 1 = 7 reserved. Order 000003 still shows 0 issued
        // despite its exit of 5.
        QCOMPARE(lues(), (QStringList{"000001|A||8|7|1|0", "000002|B||8|8|0|0", "000002|C||8|8|0|0",
                                      "000003|A||8|8|0|0"}));
    }

    // The orders cannot be read: nothing is updated and no order is named.
    void arret_avant_tout_ordre()
    {
        ordres({"000001|-"});
        lignes({"000001|A||8|8|0|0"});
        mouvements({"A|000001|1"});
        f().execute(f().family().planPath, QStringLiteral("DROP TABLE TOFA"));
        const orders::Resultat_Consommations r =
            orders::Actualise_Consommations(shell::Bases.Base_Plan, shell::Bases.Base_Stock, {});
        // An unreadable order table must be told apart from an empty selection, which gives
        // AucunOF.
        QCOMPARE(r.issue, Issue_Consommations::Arretee);
        QCOMPARE(r.ofArrete, QString());
        QVERIFY(!r.erreur.isEmpty());
        QCOMPARE(lues(), QStringList{"000001|A||8|8|0|0"});
    }

    // On the demo family, with each option: every order updated holds on its lines, in
    // all, the net sum of its exits; the others are not touched; a second run changes
    // nothing; the stock does not move.
    void famille_demo_data()
    {
        QTest::addColumn<bool>("tousOF");
        QTest::addColumn<bool>("forcerZero");
        QTest::newRow("open orders") << false << false;
        QTest::newRow("forced to 0") << false << true;
        QTest::newRow("all orders") << true << false;
        QTest::newRow("all orders, forced to 0") << true << true;
    }
    void famille_demo()
    {
        QFETCH(bool, tousOF);
        QFETCH(bool, forcerZero);
        // This test builds its own family, so the session opened by init() goes first; f() and
        // lues() cannot be used below.
        m_family.reset();
        // Declared before the databases, so it is destroyed after them and the files are closed
        // when the directory is removed.
        QTemporaryDir dossier;
        const demo::Family famille = demo::createFamily(dossier.path());
        demo::remplirFamille(famille, 1);
        fixture::PromptsScope prompts;
        const db::Database plan = db::Database::open(famille.planPath);
        // Attached to the plan's connection, so that one query can compare TOFA with stock.TMVTS.
        const db::Database stock = plan.attachedFile(famille.stockPath, QStringLiteral("stock"));
        const auto lire = [&](const QString &sql) {
            QStringList out;
            for (db::Query q = plan.query(sql); q.next();) {
                QStringList v;
                for (int c = 0; c < q.columnCount(); ++c)
                    v << q.value(c).toString();
                out << v.join(u'|');
            }
            return out;
        };
        // The rule for an order's exits, restated in SQL: the number alone, or the number and "-".
        // For order 12, the first 3 characters of "12-010" are "12-" and match; those of "123-010"
        // are "123" and do not.
        const QString avecSorties = QStringLiteral(
            "EXISTS (SELECT 1 FROM stock.TMVTS WHERE TMVTS_CODMVT = 'S' AND (TMVTS_IMP1 = TOFA_NumOF "
            "OR substr(TMVTS_IMP1, 1, length(TOFA_NumOF) + 1) = TOFA_NumOF || '-'))");
        // The orders the options should reach. ifnull matters: a Null state compared with 'T'
        // gives Null, and the order would be missing both here and under the NOT used for the
        // others.
        const QString touches = QStringLiteral("(%1 OR %2) AND (%3 OR ifnull(TOFA_EtatCloture, '') <> 'T')")
                                    .arg(avecSorties, forcerZero ? "1" : "0", tousOF ? "1" : "0");
        // By order: the issued quantities of its lines, or the net sum of its exits.
        const QString issus = QStringLiteral("SELECT TOFA_NumOF, round((SELECT total(TOFA_MAT_QTEOUT) FROM TOFA_MAT "
                                             "WHERE TOFA_MAT_NUMOF = TOFA_NumOF), 6) FROM TOFA WHERE %1 "
                                             "ORDER BY TOFA_NumOF");
        // total() gives 0 where sum() would give Null, so an order without exits compares equal to
        // lines at 0. Rounding to 6 decimals absorbs differences in the order of addition.
        const QString sorties = QStringLiteral(
            "SELECT TOFA_NumOF, round((SELECT total(TMVTS_QTE) FROM stock.TMVTS WHERE TMVTS_CODMVT = 'S' "
            "AND (TMVTS_IMP1 = TOFA_NumOF OR substr(TMVTS_IMP1, 1, length(TOFA_NumOF) + 1) = TOFA_NumOF || '-')), 6) "
            "FROM TOFA WHERE %1 ORDER BY TOFA_NumOF");
        const QString lignes = QStringLiteral(
            "SELECT TOFA_MAT_NUMOF, TOFA_MAT_CODART, ifnull(TOFA_MAT_POSTE, '-'), TOFA_MAT_QTE, TOFA_MAT_QTERES, "
            "TOFA_MAT_QTEOUT, TOFA_MAT_QTECONS FROM TOFA_MAT JOIN TOFA ON TOFA_NumOF = TOFA_MAT_NUMOF WHERE %1 "
            "ORDER BY TOFA_MAT.rowid");
        const QString mouvements = QStringLiteral("SELECT count(*), total(TMVTS_QTE) FROM stock.TMVTS");
        // The family holds orders that each option tells apart.
        for (const QString &cas : {"ifnull(TOFA_EtatCloture, '') <> 'T' AND " + avecSorties,
                                   "TOFA_EtatCloture = 'T' AND " + avecSorties,
                                   "ifnull(TOFA_EtatCloture, '') <> 'T' AND NOT " + avecSorties})
            QVERIFY2(plan.scalar("SELECT count(*) FROM TOFA WHERE " + cas).toLong() > 5, qPrintable(cas));
        // Read before the run, to be compared with the same selection afterwards.
        const QStringList autresAvant = lire(lignes.arg("NOT (" + touches + ")"));
        const QStringList stockAvant = lire(mouvements);

        QCOMPARE(orders::Actualise_Consommations(plan, stock, {tousOF, forcerZero}).issue, Issue_Consommations::Faite);
        const QStringList attendus = lire(sorties.arg(touches));
        // Two empty lists would compare equal, so the check needs enough orders to mean something.
        QVERIFY(attendus.size() > 5);
        // Holds only if exits that reach no line get one added; otherwise the lines would total
        // less than the exits.
        QCOMPARE(lire(issus.arg(touches)), attendus);
        QCOMPARE(lire(lignes.arg("NOT (" + touches + ")")), autresAvant);
        QCOMPARE(lire(mouvements), stockAvant);

        // "1" as the filter takes the lines of every order. A second run must find the lines added
        // by the first and set quantities again rather than add to them.
        const QStringList toutes = lire(lignes.arg("1"));
        QCOMPARE(orders::Actualise_Consommations(plan, stock, {tousOF, forcerZero}).issue, Issue_Consommations::Faite);
        QCOMPARE(lire(lignes.arg("1")), toutes);
        QCOMPARE(prompts.prompts->texts(), QStringList{});
    }
};

// Runs on a QCoreApplication, without a display; a test that creates widgets here would need
// QTEST_MAIN.
QTEST_GUILESS_MAIN(tst_consommations)
#include "tst_consommations.moc"
