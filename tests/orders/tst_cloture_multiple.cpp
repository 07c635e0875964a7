// The multiple closing: each ticked order closed in full for its remainder, each on its
// own, and the end message naming the orders closed and those left with why.

#include "cloturefixture.h"
#include "orders/cloture_multiple.h"
#include "orders/ordre.h"
#include "platform/unitgroup.h"
#include "support/basesof.h"
#include "support/choixlotsscripte.h"
#include "support/failingvfs.h"
#include "support/verrouposte.h"

#include <QDirIterator>
#include <QScopeGuard>
#include <QTest>

Q_DECLARE_METATYPE(failingvfs::Outcome)
Q_DECLARE_METATYPE(failingvfs::Span)

class tst_cloture_multiple : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ClotureSession> m_family;
    fixture::ClotureSession &f() { return *m_family; }

    static inline const QDate P{2024, 5, 31};
    static inline const QDate Jour{2024, 6, 10};

    // The family again, its stock managed by lots, the lot choices scripted.
    void ouvreParLots(const std::shared_ptr<fixture::ChoixLotsScripte> &choix)
    {
        m_family.reset();
        m_family = std::make_unique<fixture::ClotureSession>();
        QVERIFY(f().ouvre(3, true));
        stock::Installer_Choix_Lots(choix);
    }

    // The lines each choice showed, lot|stock (place|stock with locations), a choice a text.
    static QStringList vues(const fixture::ChoixLotsScripte &choix)
    {
        QStringList out;
        for (const QList<fixture::ChoixLotsScripte::Ligne> &choisie : choix.lignes()) {
            QStringList lignes;
            for (const fixture::ChoixLotsScripte::Ligne &l : choisie)
                lignes << QStringLiteral("%1|%2").arg(l.allee.isEmpty() ? QString::number(l.lot) : l.allee).arg(l.stock);
            out << lignes.join(", ");
        }
        return out;
    }

    // A family with orders to close, their numbers.
    QStringList ordresAClore(int ordres)
    {
        f().piece("P", 0, 2);
        QStringList coches;
        for (int n = 1; n <= ordres; ++n) {
            coches << QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
            f().ordreCloture(coches.last(), "P", 5);
        }
        f().prompts->answer(ui::Answer::Ok);
        return coches;
    }
    // Every data base file of the family passes the engine's check, read afresh.
    QStringList fichiersAbimes() const
    {
        QStringList abimes;
        for (QDirIterator it(m_family->root(), {"*.MDB", "*.mdb"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString chemin = it.next();
            if (db::Database::open(chemin).scalar("PRAGMA integrity_check").toString() != "ok")
                abimes << chemin;
        }
        return abimes;
    }

private slots:
    // Below the journal buffer: before the first file opens.
    void initTestCase() { failingvfs::install(); }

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
        const orders::Bilan_Cloture_Multiple b =
            orders::Cloture_Multiple(fixture::Bases_OF_Run(), {"000001"}, "", Jour);
        QCOMPARE(b.closes, QStringList{"000001"});
        QTEST(f().entrees().value(0), "entree");
        QCOMPARE(f().etatOF(), "10|" + Jour.toString(Qt::ISODate) + "|T");
        QCOMPARE(f().lignesOF(), QStringList{"A|10|10|0|10|10"});
        QCOMPARE(f().heuresCloses(), 2);
        QCOMPARE(f().prompts->texts().last(), QString("Les Ofs sélectionnés ont été clôturés ...\r\nOF clôturés : 000001"));
    }

    // The quantity produced becomes the planned one, written as a decimal: the stored one
    // plus the remainder leaves no binary tail.
    void quantityProducedKeepsItsDecimals_data()
    {
        QTest::addColumn<double>("prevue");
        QTest::addColumn<double>("produit");
        QTest::newRow("0.1 after 0.7") << 0.1 << 0.7;
        QTest::newRow("0.2 after 1.1") << 0.2 << 1.1;
        QTest::newRow("0.2 after 3.3") << 0.2 << 3.3;
    }
    void quantityProducedKeepsItsDecimals()
    {
        QFETCH(double, prevue);
        QFETCH(double, produit);
        shell::Parametres.Par_StkIn = false;
        f().ordreCloture("000001", "P", prevue, produit, P, "P");
        f().piece("P", 20, 7.5);
        const orders::Bilan_Cloture_Multiple b =
            orders::Cloture_Multiple(fixture::Bases_OF_Run(), {"000001"}, "", Jour);
        QCOMPARE(b.closes, QStringList{"000001"});
        QCOMPARE(f().etatOF(), QString::number(prevue) + u'|' + Jour.toString(Qt::ISODate) + "|T");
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
        const orders::Bilan_Cloture_Multiple b =
            orders::Cloture_Multiple(fixture::Bases_OF_Run(), {"000004", "000003", "000002", "000001"}, "", Jour,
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

    // The unit takes the order and its lines as the preparation read them only while no
    // other station wrote since: a change made between the preparation and the unit is
    // what the unit closes from, as when it reads them again.
    void changedBeforeItsUnit_data()
    {
        QTest::addColumn<bool>("stock"); // the change is the stock's, else the plan's
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("entree");
        QTest::addColumn<QString>("ligne");
        QTest::newRow("nothing changed") << false << "" << "P|5|2|000001|AFF" << "A|10|4|0|4|4";
        QTest::newRow("its line: closed on its new quantity")
            << false << "UPDATE TOFA_MAT SET TOFA_MAT_QTE = 6" << "P|5|2|000001|AFF" << "A|10|6|0|6|6";
        QTest::newRow("the order: its new remainder entered")
            << false << "UPDATE TOFA SET TOFA_Qte = 7" << "P|7|2|000001|AFF" << "A|10|4|0|4|4";
        QTest::newRow("the product's cost: entered at the new one")
            << true << "UPDATE TARTI SET TARTI_PMP = 3 WHERE TARTI_CODART = 'P'" << "P|5|3|000001|AFF"
            << "A|10|4|0|4|4";
    }
    void changedBeforeItsUnit()
    {
        QFETCH(bool, stock);
        QFETCH(QString, sql);
        shell::Parametres.Par_EntreeAuPDR = false;
        f().piece("P", 0, 2);
        f().piece("A", 100, 3);
        f().ordreCloture("000001", "P", 5);
        f().ligne("A", "10", 4, 0, 0, 0);
        f().prompts->answer(ui::Answer::Ok);
        const orders::Bilan_Cloture_Multiple b =
            orders::Cloture_Multiple(fixture::Bases_OF_Run(), {"000001"}, "", Jour, [&](int rang) {
                if (rang == 0 && !sql.isEmpty()) // prepared, its group not open yet
                    f().execute(stock ? f().stockPath() : f().family().planPath, sql);
            });
        QCOMPARE(b.closes, QStringList{"000001"});
        QTEST(f().entrees().value(0), "entree");
        QTEST(f().lignesOF().value(0), "ligne");
    }

    // An order ticked twice is closed once: the second reads it closed by the first.
    void tickedTwice()
    {
        shell::Parametres.Par_EntreeAuPDR = false;
        f().piece("P", 0, 2);
        f().ordreCloture("000001", "P", 5);
        f().prompts->answer(ui::Answer::Ok);
        const orders::Bilan_Cloture_Multiple b =
            orders::Cloture_Multiple(fixture::Bases_OF_Run(), {"000001", "000001"}, "", Jour);
        QCOMPARE(b.closes, QStringList{"000001"});
        QCOMPARE(b.ecartes.size(), 1);
        QCOMPARE(b.ecartes[0].raison, QString("il est déjà clôturé en totalité"));
        QCOMPARE(f().entrees(), QStringList{"P|5|2|000001|AFF"});
    }

    // A closing of many orders costs a few commits of the shared files, each a dozen syncs,
    // not one per order: its orders run in groups, each order a save point of its group,
    // also when each asks a lot choice: those are all settled before the group opens.
    void commitsParOrdre_data()
    {
        QTest::addColumn<bool>("lots");
        QTest::newRow("no component") << false;
        QTest::newRow("a lot choice per order") << true;
    }
    void commitsParOrdre()
    {
        QFETCH(bool, lots);
        constexpr int Ordres = 40;
        auto choix = std::make_shared<fixture::ChoixLotsScripte>();
        if (lots) {
            ouvreParLots(choix);
            f().piece("A", 400, 3, 0, {{"TARTI_GESTLOTS", true}});
            f().lot("A", 3, 200);
            f().lot("A", 7, 200);
        }
        f().piece("P", 0, 2);
        QStringList coches;
        for (int n = 1; n <= Ordres; ++n) {
            coches << QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
            f().ordreCloture(coches.last(), "P", 5);
            if (lots) {
                f().ligne("A", "10", 2, 0, 0, 0, coches.last());
                choix->tape({"1", "1"});
            }
        }
        f().prompts->answer(ui::Answer::Ok);
        int commits = 0;
        db::setUnitObserver([&](db::UnitPoint p) { commits += p == db::UnitPoint::BeforeCommit; });
        const auto fin = qScopeGuard([] { db::setUnitObserver(nullptr); });
        const orders::Bilan_Cloture_Multiple b = orders::Cloture_Multiple(fixture::Bases_OF_Run(), coches, "", Jour);
        QCOMPARE(b.closes, coches);
        QCOMPARE(orders::OF_Non_Clotures(shell::Bases.Base_Plan), QStringList());
        QVERIFY2(commits * 5 <= Ordres, qPrintable(QStringLiteral("%1 commits pour %2 OF").arg(commits).arg(Ordres)));
        if (lots) {
            QCOMPARE(choix->demandes(), Ordres);
            QCOMPARE(f().lignes("SELECT TARTIS_LOT, TARTIS_QTE FROM TARTIS ORDER BY 1"), (QStringList{"3|160", "7|160"}));
        }
    }

    // Another station reads the planning file for longer than the wait: the first group's
    // commit is refused, its orders are not closed, and the batch stops there instead of
    // waiting as long for each group after it; the orders not reached are told with the
    // same reason.
    void verrouTenuArreteLeLot()
    {
        constexpr int Ordres = db::UnitGroup::MaxUnits + 10; // two groups at least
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
        const fixture::Verrou_Poste lecture(f().family().planPath, fixture::Verrou_Poste::Sorte::Lecture);
        QVERIFY(lecture.tenu());
        const orders::Bilan_Cloture_Multiple b = orders::Cloture_Multiple(fixture::Bases_OF_Run(), coches, "", Jour);
        QCOMPARE(commits, 1);
        QCOMPARE(b.closes, QStringList());
        QStringList ecartes;
        for (const orders::OF_Ecarte &x : b.ecartes) {
            ecartes << x.numOF;
            QVERIFY2(x.raison.contains(QStringLiteral("est occupée par un autre poste")), qPrintable(x.raison));
        }
        QCOMPARE(ecartes, coches);
        QCOMPARE(orders::OF_Non_Clotures(shell::Bases.Base_Plan).size(), Ordres);
    }

    // A write of the family's files fails during the closing, the k-th of those it makes
    // (once, space coming back, or for good), k through the closing: the orders it reports
    // closed are those the files hold closed, the others are reported with a French
    // reason, and every file is whole.
    void failedWrite_data()
    {
        QTest::addColumn<failingvfs::Outcome>("outcome");
        QTest::addColumn<failingvfs::Span>("span");
        QTest::newRow("I/O error once") << failingvfs::Outcome::IoError << failingvfs::Span::Once;
        QTest::newRow("disk full once") << failingvfs::Outcome::Full << failingvfs::Span::Once;
        QTest::newRow("disk full for good") << failingvfs::Outcome::Full << failingvfs::Span::Lasting;
    }
    void failedWrite()
    {
        QFETCH(failingvfs::Outcome, outcome);
        QFETCH(failingvfs::Span, span);
        constexpr int Ordres = 40;
        const QStringList toutes = ordresAClore(Ordres);
        failingvfs::count(m_family->root());
        orders::Cloture_Multiple(fixture::Bases_OF_Run(), toutes, "", Jour);
        const int n = failingvfs::writes();
        QVERIFY(n > 0);
        const auto fin = qScopeGuard([] { failingvfs::disarm(); });
        for (const int k : {1, 2, n / 8, n / 4, n / 2, 3 * n / 4, n - 1, n}) {
            const QString cas = QStringLiteral("k = %1 of %2").arg(k).arg(n);
            m_family.reset();
            init();
            const QStringList coches = ordresAClore(Ordres);
            failingvfs::arm({failingvfs::Operation::Write, std::max(k, 1), outcome, span}, m_family->root());
            const orders::Bilan_Cloture_Multiple b = orders::Cloture_Multiple(fixture::Bases_OF_Run(), coches, "", Jour);
            failingvfs::disarm();
            QVERIFY2(failingvfs::failures() > 0, qPrintable(cas));
            QStringList ecartes;
            for (const orders::OF_Ecarte &x : b.ecartes) {
                ecartes << x.numOF;
                QVERIFY2(!x.raison.contains("no transaction") && !x.raison.contains("endommagée"),
                         qPrintable(cas + " : " + x.raison));
            }
            QCOMPARE(b.closes.size() + ecartes.size(), Ordres);
            QStringList ouverts = orders::OF_Non_Clotures(db::Database::open(shell::Bases.Base_Plan.path()));
            ouverts.sort();
            ecartes.sort();
            QVERIFY2(ouverts == ecartes, qPrintable(cas + " : " + ouverts.join(",") + " / " + ecartes.join(",")));
            QVERIFY2(fichiersAbimes().isEmpty(), qPrintable(cas + " : " + fichiersAbimes().join(", ")));
            // The disk's trouble is told once, however many orders it left out.
            const QString texteFin = f().prompts->texts().last();
            QVERIFY2(texteFin.count(QStringLiteral("rien n'a été enregistré")) <= 1, qPrintable(cas + " : " + texteFin));
        }
    }

    // Three orders of one batch take A from its lots 3 (7) and 7 (4), their choices made
    // before any is written: each window shows the lots less what the orders before it
    // chose. An order refused once chosen, by the stock or because another station changed
    // a lot it chose from meanwhile, is refused alone: the orders after it find the lots
    // it left.
    void choicesOfOneBatch_data()
    {
        QTest::addColumn<QString>("produit1");  // the first order's product
        QTest::addColumn<bool>("ailleurs");     // another station takes 1 of lot 7 once the second has chosen
        QTest::addColumn<QString>("troisieme"); // the lines shown to the third choice, lot|stock
        QTest::addColumn<QStringList>("closes");
        QTest::addColumn<QString>("refus");     // in the reason of each order left
        QTest::addColumn<QStringList>("lots");  // lot|quantity once done
        QTest::newRow("all closed") << "P" << false << "3|2, 7|2" << QStringList{"000001", "000002", "000003"} << ""
                                    << QStringList{"3|1", "7|2"};
        QTest::newRow("the first refused by the stock")
            << "R" << false << "3|2, 7|2" << QStringList{"000002", "000003"}
            << "Stock physique négatif non autorisé pour l'article R" << QStringList{"3|3", "7|3"};
        QTest::newRow("lot 7 changed by another station: the two orders taking from it")
            << "P" << true << "3|2, 7|1" << QStringList{"000003"}
            << "Le lot 7 de l'article A a été modifié par un autre poste depuis le choix des lots"
            << QStringList{"3|6", "7|3"};
    }
    void choicesOfOneBatch()
    {
        QFETCH(QString, produit1);
        QFETCH(bool, ailleurs);
        QFETCH(QString, troisieme);
        QFETCH(QStringList, closes);
        QFETCH(QString, refus);
        auto choix = std::make_shared<fixture::ChoixLotsScripte>();
        ouvreParLots(choix);
        f().piece("P", 0, 2);
        f().piece("R", 1, 2, 0, {{"TARTI_stkneg", false}});
        f().piece("A", 11, 3, 0, {{"TARTI_GESTLOTS", true}});
        f().lot("A", 3, 7);
        f().lot("A", 7, 4);
        f().ordreCloture("000001", produit1, 5, produit1 == u"R" ? 8 : 0, P, "P"); // R: takes back 3 of a stock of 1
        f().ordreCloture("000002", "P", 5);
        f().ordreCloture("000003", "P", 5);
        f().ligne("A", "10", 3, 0, 0, 0, "000001");
        f().ligne("A", "10", 4, 0, 0, 0, "000002");
        f().ligne("A", "10", 1, 0, 0, 0, "000003");
        choix->tape({"2", "1"}).tape({"3", "1"}).tape({"1", "0"});
        if (ailleurs) // once the first choice is made, after the next one
            choix->puis([&] {
                choix->puis([&] { f().execute(f().stockPath(), "UPDATE TARTIS SET TARTIS_QTE = TARTIS_QTE - 1 WHERE TARTIS_LOT = 7"); });
            });
        f().prompts->answer(ui::Answer::Ok);
        const orders::Bilan_Cloture_Multiple b =
            orders::Cloture_Multiple(fixture::Bases_OF_Run(), {"000001", "000002", "000003"}, "", Jour);
        QCOMPARE(vues(*choix), (QStringList{"3|7, 7|4", "3|5, 7|3", troisieme}));
        QCOMPARE(b.closes, closes);
        QCOMPARE(b.ecartes.size(), 3 - closes.size());
        for (const orders::OF_Ecarte &x : b.ecartes)
            QVERIFY2(x.raison.contains(refus), qPrintable(x.raison));
        QTEST(f().lignes("SELECT TARTIS_LOT, TARTIS_QTE FROM TARTIS WHERE TARTIS_CODART = 'A' ORDER BY 1"), "lots");
    }

    // The batch's listings take the rows its earlier listings read while no other station
    // wrote the stock since; one that writes while a choice waits for the user has the
    // lines after it listed afresh, not from what was read before.
    void rowsReadOnceForTheBatch_data()
    {
        QTest::addColumn<bool>("ailleurs"); // another station takes 1 of A's lot while B's lots are chosen
        QTest::addColumn<bool>("suivant"); // A listed again by the next order, not by B's after B
        QTest::addColumn<QStringList>("closes");
        QTest::addColumn<QString>("lotA"); // lot|quantity once done
        QTest::newRow("nothing else written") << false << false << QStringList{"000001", "000002"} << "7|2";
        // The first, listed before, refused; the second's A listed on the lot as it stands.
        QTest::newRow("written during a choice: A listed again")
            << true << false << QStringList{"000002"} << "7|2";
        QTest::newRow("written during an order's last choice: A listed again by the next")
            << true << true << QStringList{"000002", "000003"} << "7|2";
    }
    void rowsReadOnceForTheBatch()
    {
        QFETCH(bool, ailleurs);
        QFETCH(bool, suivant);
        auto choix = std::make_shared<fixture::ChoixLotsScripte>();
        ouvreParLots(choix);
        f().piece("P", 0, 2);
        f().piece("A", 4, 3, 0, {{"TARTI_GESTLOTS", true}});
        f().piece("B", 4, 3, 0, {{"TARTI_GESTLOTS", true}});
        f().lot("A", 7, 4);
        f().lot("B", 3, 2);
        f().lot("B", 5, 2);
        QStringList coches{"000001", "000002"};
        if (suivant)
            coches << "000003";
        for (const QString &numOF : std::as_const(coches))
            f().ordreCloture(numOF, "P", 5);
        f().ligne("A", "10", 1, 0, 0, 0, "000001"); // A's only lot: listed, nothing asked
        f().ligne("B", "10", 1, 0, 0, 0, "000002"); // two lots: the choice
        f().ligne("A", "20", 1, 0, 0, 0, coches.last());
        choix->tape({"1", "0"});
        if (ailleurs)
            choix->puis([&] {
                f().execute(f().stockPath(), "UPDATE TARTIS SET TARTIS_QTE = TARTIS_QTE - 1 WHERE TARTIS_CODART = 'A'");
            });
        f().prompts->answer(ui::Answer::Ok);
        const orders::Bilan_Cloture_Multiple b = orders::Cloture_Multiple(fixture::Bases_OF_Run(), coches, "", Jour);
        QCOMPARE(vues(*choix), QStringList{"3|2, 5|2"});
        QTEST(b.closes, "closes");
        QTEST(f().lignes("SELECT TARTIS_LOT, TARTIS_QTE FROM TARTIS WHERE TARTIS_CODART = 'A' ORDER BY 1").join(", "),
              "lotA");
    }

    // An article by lots that has none is not listed; should another station give it lots
    // while a choice waits for the user, the batch's next listing of it shows them (the
    // finding of no lot is not kept beyond the choice).
    void lotsAddedDuringAChoice()
    {
        auto choix = std::make_shared<fixture::ChoixLotsScripte>();
        ouvreParLots(choix);
        f().piece("P", 0, 2);
        f().piece("A", 4, 3, 0, {{"TARTI_GESTLOTS", true}});
        f().piece("B", 4, 3, 0, {{"TARTI_GESTLOTS", true}});
        f().lot("B", 3, 2);
        f().lot("B", 5, 2);
        f().ordreCloture("000001", "P", 5);
        f().ordreCloture("000002", "P", 5);
        f().ligne("A", "10", 1, 0, 0, 0, "000001"); // no lot found: nothing listed
        f().ligne("B", "20", 1, 0, 0, 0, "000001"); // two lots: the choice
        f().ligne("A", "10", 1, 0, 0, 0, "000002");
        choix->tape({"1", "0"}).tape({"1", "0"});
        choix->puis([&] {
            f().lot("A", 3, 2);
            f().lot("A", 7, 2);
        });
        f().prompts->answer(ui::Answer::Ok);
        const orders::Bilan_Cloture_Multiple b =
            orders::Cloture_Multiple(fixture::Bases_OF_Run(), {"000001", "000002"}, "", Jour);
        QCOMPARE(vues(*choix), (QStringList{"3|2, 5|2", "3|2, 7|2"}));
        QVERIFY(b.closes.contains("000002"));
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
        orders::Cloture_Multiple(fixture::Bases_OF_Run(), coches, "", Jour);
        QTEST(f().prompts->texts().last(), "fin");
    }

    // A component spread over its lots: the lot choice is told the order it serves, by the
    // exit's first reference.
    void lotChoiceNamesTheOrder()
    {
        auto choix = std::make_shared<fixture::ChoixLotsScripte>();
        ouvreParLots(choix);
        choix->tape({"2", "4"});
        f().piece("P", 0, 2);
        f().piece("A", 6, 3, 0, {{"TARTI_GESTLOTS", true}});
        f().lot("A", 3, 2);
        f().lot("A", 7, 4);
        f().ordreCloture("000001", "P", 5);
        f().ligne("A", "10", 6, 0, 0, 0);
        f().prompts->answer(ui::Answer::Ok);
        const orders::Bilan_Cloture_Multiple b =
            orders::Cloture_Multiple(fixture::Bases_OF_Run(), {"000001"}, "", Jour);
        QCOMPARE(b.closes, QStringList{"000001"});
        QCOMPARE(choix->demandes(), 1);
        QCOMPARE(choix->sorties().first().IMP1, QString("000001-10"));
        QCOMPARE(f().lignes("SELECT TMVTS_LOT, TMVTS_QTE FROM TMVTS WHERE TMVTS_CODMVT = 'S' ORDER BY 1"),
                 (QStringList{"3|2", "7|4"}));
    }

    // "Annuler" in an order's lot choice leaves that order out, nothing written for it,
    // listed as not closed with why; the orders after it are closed.
    void cancelledLotChoiceLeavesTheOrderOut()
    {
        auto choix = std::make_shared<fixture::ChoixLotsScripte>();
        ouvreParLots(choix);
        choix->annule().tape({"1", "1"});
        f().piece("P", 0, 2);
        f().piece("A", 6, 3, 0, {{"TARTI_QTERES", 4.0}, {"TARTI_GESTLOTS", true}});
        f().lot("A", 3, 5);
        f().lot("A", 7, 5);
        f().ordreCloture("000001", "P", 5);
        f().ordreCloture("000002", "P", 5);
        f().ligne("A", "10", 2, 2, 0, 0, "000001");
        f().ligne("A", "10", 2, 2, 0, 0, "000002");
        const QString ordre = f().etatOF("000001");
        f().prompts->answer(ui::Answer::Ok);
        const orders::Bilan_Cloture_Multiple b =
            orders::Cloture_Multiple(fixture::Bases_OF_Run(), {"000001", "000002"}, "", Jour);
        QCOMPARE(choix->demandes(), 2);
        QCOMPARE(b.closes, QStringList{"000002"});
        QCOMPARE(b.ecartes.size(), 1);
        QCOMPARE(b.ecartes[0].numOF, QString("000001"));
        const QString raison = "Le choix des lots de l'article A a été abandonné.\r\nLa clôture de l'OF n° 000001 "
                               "n'a pas été faite : rien n'a été enregistré.";
        QCOMPARE(b.ecartes[0].raison, raison);
        QCOMPARE(f().etatOF("000001"), ordre);
        QCOMPARE(f().lignesOF("000001"), QStringList{"A|10|2|2|0|0"});
        QCOMPARE(f().lignesOF("000002"), QStringList{"A|10|2|0|2|2"});
        QCOMPARE(f().lignes("SELECT TARTI_QTEDISP, TARTI_QTERES FROM TARTI WHERE TARTI_CODART = 'A'"),
                 QStringList{"6|2"});
        QCOMPARE(f().prompts->texts(),
                 (QStringList{"Clôturer les OFs sélectionnés ?",
                              "Les Ofs sélectionnés ont été clôturés ...\r\nOF clôturés : 000002\r\nOF n° 000001 non "
                              "clôturé : " + raison}));
    }

    // An order takes a component A that an order before it in the batch enters (5 at U 1,
    // at the closing's site). An entry into a place row A has is counted by the choices
    // after it, which the batch asks before its group opens. An entry in a line of its own
    // cannot be: by lots, the batch ends before the order and its choice shows the lot
    // entered; a row opened at a site where A has none, the only line the issue will list,
    // is listed inside the unit, after the entry, nothing asked. Should another station
    // add a line meanwhile, so that the listing needs the choice after all, the order is
    // refused, nothing asked.
    void choiceAfterTheEntryOfItsComponent_data()
    {
        QTest::addColumn<bool>("lots");           // A by lots, else by places
        QTest::addColumn<QString>("site");        // of the closing; one: the stock has two sites
        QTest::addColumn<QStringList>("stocks");  // its places ([site ]aisle|stock) or lots (lot|stock)
        QTest::addColumn<double>("prise");        // what the second order takes
        QTest::addColumn<QStringList>("tape");    // the quantities typed in its choice
        QTest::addColumn<bool>("ailleurs");       // another station adds a place V 2 of 4 once all is asked
        QTest::addColumn<QStringList>("vues");
        QTest::addColumn<QStringList>("closes");
        QTest::addColumn<int>("commits");
        QTest::addColumn<QString>("refus");
        QTest::addColumn<QStringList>("apres");   // its places or lots once done
        const QStringList deux{"000001", "000002"};
        QTest::newRow("one place, which the entry joins: one group, what was entered taken")
            << false << "" << QStringList{"U|10"} << 12.0 << QStringList() << false << QStringList() << deux << 1
            << "" << QStringList{"U|3"};
        QTest::newRow("two places, the entry joins one: the choice shows it, one group")
            << false << "" << QStringList{"U|6", "V|4"} << 3.0 << QStringList{"3", "0"} << false
            << QStringList{"U|11, V|4"} << deux << 1 << "" << QStringList{"U|8", "V|4"};
        QTest::newRow("by lots: the batch ends, the choice shows the entered lot")
            << true << "" << QStringList{"3|10"} << 12.0 << QStringList{"10", "2"} << false
            << QStringList{"3|10, 4|5"} << deux << 2 << "" << QStringList{"4|3"};
        QTest::newRow("the entry opens the site's only place: listed in the unit, one group")
            << false << "S1" << QStringList{"S2 U|10"} << 3.0 << QStringList() << false << QStringList() << deux << 1
            << "" << QStringList{"S2 U|10", "S1 U|2"};
        QTest::newRow("a place added there by another station: the second refused, nothing asked")
            << false << "S1" << QStringList{"S2 U|10"} << 3.0 << QStringList() << true << QStringList()
            << QStringList{"000001"} << 1
            << "Le stock de l'article A a été modifié par un autre poste depuis sa lecture : le choix de ses lots ne "
               "peut se faire pendant un enregistrement."
            << QStringList{"S2 U|10", "S1 V|4", "S1 U|5"};
    }
    void choiceAfterTheEntryOfItsComponent()
    {
        QFETCH(bool, lots);
        QFETCH(QString, site);
        QFETCH(QStringList, stocks);
        QFETCH(double, prise);
        QFETCH(QStringList, tape);
        QFETCH(bool, ailleurs);
        QFETCH(QString, refus);
        auto choix = std::make_shared<fixture::ChoixLotsScripte>();
        m_family.reset();
        m_family = std::make_unique<fixture::ClotureSession>();
        QVERIFY(f().ouvre(3, lots, !lots, site.isEmpty() ? 0 : 2));
        stock::Installer_Choix_Lots(choix);
        f().piece("P", 0, 2);
        double stock = 0;
        for (const QString &s : stocks)
            stock += s.section(u'|', 1).toDouble();
        f().piece("A", stock, 3, 0,
                  {{"TARTI_Allee", lots ? "" : "U"}, {"TARTI_Poste", lots ? "" : "1"}, {"TARTI_stkneg", false},
                   {"TARTI_GESTLOTS", lots}});
        for (const QString &s : stocks) {
            const QString ou = s.section(u'|', 0, 0).section(u' ', -1);
            if (lots)
                f().lot("A", ou.toInt(), s.section(u'|', 1).toDouble());
            else
                f().emplacement("A", s.contains(u' ') ? s.section(u' ', 0, 0) : "", ou, ou == u"U" ? "1" : "2", 0,
                                s.section(u'|', 1).toDouble());
        }
        f().ordreCloture("000001", "A", 5); // enters 5 A at U 1
        f().ordreCloture("000002", "P", 5);
        f().ligne("A", "10", prise, 0, 0, 0, "000002");
        if (!tape.isEmpty())
            choix->tape(tape);
        f().prompts->answer(ui::Answer::Ok);
        int commits = 0;
        db::setUnitObserver([&](db::UnitPoint p) { commits += p == db::UnitPoint::BeforeCommit; });
        const auto fin = qScopeGuard([] { db::setUnitObserver(nullptr); });
        const orders::Bilan_Cloture_Multiple b =
            orders::Cloture_Multiple(fixture::Bases_OF_Run(), {"000001", "000002"}, site, Jour, [&](int rang) {
                if (ailleurs && rang == 0) { // every question asked, no group open yet
                    const int avant = commits; // that station's commit is not the batch's
                    f().emplacement("A", site, "V", "2", 0, 4);
                    commits = avant;
                }
            });
        QTEST(vues(*choix), "vues");
        QTEST(b.closes, "closes");
        QTEST(commits, "commits");
        if (!refus.isEmpty()) {
            QCOMPARE(b.ecartes.size(), 1);
            QVERIFY2(b.ecartes[0].raison.startsWith(refus), qPrintable(b.ecartes[0].raison));
        }
        QTEST(lots ? f().lignes("SELECT TARTIS_LOT, TARTIS_QTE FROM TARTIS WHERE TARTIS_CODART = 'A' ORDER BY 1")
                   : f().lignes("SELECT TRIM(COALESCE(TARTI_LOC_Site, '') || ' ' || TARTI_LOC_Allee), TARTI_LOC_QTE "
                                "FROM TARTI_LOC WHERE TARTI_LOC_Codart = 'A' ORDER BY rowid"),
              "apres");
    }

    void nothingTickedOrCancelled()
    {
        f().piece("P", 0, 2);
        f().ordreCloture("000001", "P", 5);
        QVERIFY(!orders::Cloture_Multiple(fixture::Bases_OF_Run(), {}, "", Jour).demandee);
        f().prompts->answer(ui::Answer::Cancel);
        QVERIFY(!orders::Cloture_Multiple(fixture::Bases_OF_Run(), {"000001"}, "", Jour).demandee);
        QCOMPARE(f().prompts->texts(), (QStringList{"Aucun élément sélectionné ...", "Clôturer les OFs sélectionnés ?"}));
        QCOMPARE(f().etatOF(), QString("0||"));
    }
};

QTEST_GUILESS_MAIN(tst_cloture_multiple)
#include "tst_cloture_multiple.moc"
