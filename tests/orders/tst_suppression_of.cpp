// The deletion of an order: per line its reservation released and its issue returned in
// stock, then the order with its lines, lots and hours removed, all of it or nothing; the
// warning of the job's purchase requests.

#include "app/stock_run.h"
#include "composantsfixture.h"
#include "orders/lots_finis.h"
#include "orders/suppression_of.h"
#include "support/basesof.h"

#include <QTest>

// Runs orders::Supprime_OF against real data base files and reads back what is left in the
// planning, stock and purchasing bases. Each test row starts from a new ComposantsSession holding
// order 000001; the test adds stock, lines, hours, lots or requests, calls the deletion, then
// compares text summaries of the tables. The bases and parameters under shell are globals shared
// with the code under test, so cleanup puts them back after each row. Refusal tests take a picture
// of the stock before the call and expect it unchanged after.
class tst_suppression_of : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ComposantsSession> m_family;

    fixture::ComposantsSession &f() { return *m_family; }
    QString plan() const { return m_family->family().planPath; }

    // The third member, AFF, is the order's job: it comes back as the second reference of the
    // stock movements and is what the purchase requests are matched on.
    static orders::Ordre_Affiche ordre()
    {
        return {QStringLiteral("000001"), QDate(), QStringLiteral("AFF"), QString()};
    }
    // Returns are dated on the day the test runs, so the expected movements are built with the
    // current date.
    static QString aujourdhui() { return QDate::currentDate().toString(Qt::ISODate); }

    // "code|position|needed|reserved|issued", position "-" stored Null.
    void lignes(const QStringList &descriptions)
    {
        for (const QString &d : descriptions) {
            // Empty parts are kept by split, so "A||4|1|2" still has five fields, with an empty
            // position as the second.
            const QStringList l = d.split(u'|');
            // The issued quantity is passed twice, as the line's last two quantities.
            f().ligne(l[0], l[1], l[2].toDouble(), l[3].toDouble(), l[4].toDouble(), l[4].toDouble());
        }
    }
    // The purchasing data base configured, with requests "code|origin|imputation".
    void achats(const QStringList &demandes)
    {
        // Both the path and the open data base are set here, and cleanup clears both. A test that
        // doesn't call this method runs with purchasing not configured.
        shell::Chemins.Chemin_Achat = f().root() + QStringLiteral("DONNEES/");
        shell::Bases.Base_Achat = db::Database::open(f().family().achatPath);
        for (const QString &d : demandes) {
            const QStringList l = d.split(u'|');
            f().insert(f().family().achatPath, QStringLiteral("TDEM"),
                       fixture::Champs{{"TDEM_Codart", l[0]}, {"TDEM_Ori", l[1]}, {"TDEM_Imput", l[2]},
                                       {"TDEM_Emploi", QStringLiteral("X")}, {"TDEM_Qte", 1.0}});
        }
    }
    // Counts through a connection obtained from the fixture and not through shell::Bases.
    qint64 compte(const QString &sql) const { return m_family->open(plan()).scalar(sql).toLong(); }
    // The order's rows in each table filed under its number: order, lines, lots, hours.
    QString restes() const
    {
        // The summary "1|2|1|1" reads as one order, two lines, one lot and one hours row. Hours
        // are matched on the trimmed number, so rows padded with blanks are counted too.
        return QStringLiteral("%1|%2|%3|%4")
            .arg(compte(QStringLiteral("SELECT COUNT(*) FROM TOFA WHERE TOFA_NumOF = '000001'")))
            .arg(compte(QStringLiteral("SELECT COUNT(*) FROM TOFA_MAT WHERE TOFA_MAT_NUMOF = '000001'")))
            .arg(compte(QStringLiteral("SELECT COUNT(*) FROM TOFA_FINI WHERE TOFA_FINI_NUMOF = '000001'")))
            .arg(compte(QStringLiteral("SELECT COUNT(*) FROM THEU WHERE trim(THEU_NumAff) = '000001'")));
    }
    void heures(const QString &numAff, const QString &section, double heures)
    {
        // The number is stored exactly as given, which lets a test file hours under a padded
        // number.
        f().insert(plan(), QStringLiteral("THEU"),
                   fixture::Champs{{"THEU_Date", QDate(2024, 3, 4)}, {"THEU_CodOpe", "OP1"}, {"THEU_NumAff", numAff},
                                   {"THEU_CodSec", section}, {"THEU_NbrHRea", heures}});
    }

private slots:
    // QTest calls this before each test function and again for each data row, so no row sees the
    // stock or the lines of another.
    void init()
    {
        m_family = std::make_unique<fixture::ComposantsSession>();
        QVERIFY(f().ouvre());
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 10.0);
    }
    // Runs after a failed row as well. The globals outlive the fixture, so without these resets
    // the manual parameters or the purchasing base of one row would carry over to the next. The
    // purchasing base is let go before the family that owns its file.
    void cleanup()
    {
        shell::Parametres.Par_ReservManu = false;
        shell::Parametres.Par_SortieManu = false;
        shell::Chemins.Chemin_Achat.clear();
        shell::Bases.Base_Achat = db::Database();
        m_family.reset();
    }

    // The stock calls of the lines, read back from the stock data base.
    void appels_data()
    {
        QTest::addColumn<QStringList>("lignes");   // code|position|needed|reserved|issued
        QTest::addColumn<bool>("manu");            // reservations and issues by hand
        QTest::addColumn<QStringList>("articles"); // code|free|reserved after
        QTest::addColumn<QStringList>("sorties");  // code|quantity|first reference|second reference|date

        const QString d = aujourdhui();
        // The baseline of the other rows: both articles keep 20 free and 5 reserved.
        QTest::newRow("no lines: no stock call") << QStringList{} << false << QStringList{"A|20|5", "B|20|5"}
                                                 << QStringList{};
        // Free goes to 20 + 5 released + 3 returned = 28 and reserved to 5 - 5 = 0. The return is
        // a movement with a negative quantity, its first reference made of the order number and
        // the position.
        QTest::newRow("released and returned")
            << QStringList{"A|10|10|5|3"} << false << QStringList{"A|28|0", "B|20|5"}
            << QStringList{"A|-3|000001-10|AFF|" + d};
        // A line with a needed quantity of 0 is not released: reserved stays at 5 and free only
        // gains the return, 20 + 3 = 23. The Null position leaves the first reference without a
        // suffix.
        QTest::newRow("needed 0 keeps its reservation, its issue still returned")
            << QStringList{"A|-|0|5|3"} << false << QStringList{"A|23|5", "B|20|5"}
            << QStringList{"A|-3|000001|AFF|" + d};
        // Free gains only the reservation, 20 + 5 = 25; an issued quantity of 0 writes no
        // movement.
        QTest::newRow("never issued: no movement")
            << QStringList{"A|10|10|5|0"} << false << QStringList{"A|25|0", "B|20|5"} << QStringList{};
        // The lines are inserted as B, A 20, A without position, yet the movements come out by
        // article and then position. A ends at 20 + 1 + 1 + 2 + 2 = 26 free and 5 - 2 = 3
        // reserved, B at 20 + 2 + 1 = 23 and 5 - 2 = 3.
        QTest::newRow("first reference with and without position, index order")
            << QStringList{"B|-|4|2|1", "A|20|4|1|2", "A||4|1|2"} << false << QStringList{"A|26|3", "B|23|3"}
            << QStringList{"A|-2|000001|AFF|" + d, "A|-2|000001-20|AFF|" + d, "B|-1|000001|AFF|" + d};
        // Same line and same result as "released and returned", with both manual parameters on.
        QTest::newRow("undone whatever the manual parameters")
            << QStringList{"A|10|10|5|3"} << true << QStringList{"A|28|0", "B|20|5"}
            << QStringList{"A|-3|000001-10|AFF|" + d};
    }
    void appels()
    {
        QFETCH(QStringList, lignes);
        QFETCH(bool, manu);
        shell::Parametres.Par_ReservManu = manu;
        shell::Parametres.Par_SortieManu = manu;
        f().stocke("A", 20, 5);
        f().stocke("B", 20, 5);
        // The fetched variable hides the method of the same name, hence this->.
        this->lignes(lignes);
        // Gives the deletion an hours row to remove, so that the last 0 of the summary proves
        // something.
        heures(QStringLiteral("000001"), QStringLiteral("MON"), 2);
        const orders::Suppression_OF r = orders::Supprime_OF(fixture::Bases_OF_Run(), ordre());
        QVERIFY(r.supprime);
        QCOMPARE(r.messages, QStringList{});
        // QTEST compares with the column of that name in the current row.
        QTEST(f().articlesStock(), "articles");
        QTEST(f().sorties(), "sorties");
        QCOMPARE(restes(), QStringLiteral("0|0|0|0"));
        QCOMPARE(f().prompts->texts(), QStringList{}); // nothing shown: the caller shows
    }

    // Another station issues on a line after the deletion read it, before its unit began:
    // the unit undoes what the line holds then, the reads made before it being stale.
    void ligneChangeeAvantLUnite()
    {
        f().stocke("A", 20, 5);
        lignes({"A|10|10|5|0"});
        // Makes the change happen once and, checked after the call, proves that the observer
        // really ran.
        bool fait = false;
        db::setUnitObserver([&](db::UnitPoint p) {
            // The point is tested first, so the flag is set only at ReadsDone; later calls return
            // at once.
            if (p != db::UnitPoint::ReadsDone || std::exchange(fait, true))
                return;
            // Plays the other station: the line goes from 5 reserved and 0 issued to 2 reserved
            // and 3 issued, with the article's reservation and the issue movement brought into
            // line with it.
            f().execute(plan(), "UPDATE TOFA_MAT SET TOFA_MAT_QTERES = 2, TOFA_MAT_QTEOUT = 3, TOFA_MAT_QTECONS = 3");
            f().execute(f().stockPath(), "UPDATE TARTI SET TARTI_QTERES = 2 WHERE TARTI_CODART = 'A'");
            f().insert(f().stockPath(), "TMVTS",
                       fixture::Champs{{"TMVTS_CODART", "A"}, {"TMVTS_CODMVT", "S"}, {"TMVTS_QTE", 3.0},
                                       {"TMVTS_IMP1", "000001-10"}, {"TMVTS_IMP2", "AFF"},
                                       {"TMVTS_DATE", QDate(2024, 3, 1)}, {"TMVTS_PU", 2.0}});
        });
        const orders::Suppression_OF r = orders::Supprime_OF(fixture::Bases_OF_Run(), ordre());
        // Removed before the checks, because a failed check leaves the method at once and the
        // observer holds a reference to the local flag.
        db::setUnitObserver(nullptr);
        QVERIFY(fait);
        QVERIFY(r.supprime);
        // Free is 20 + 2 + 3 = 25 and reserved 2 - 2 = 0. The quantities read first, 5 and 0,
        // would also give 25 free, so it is the -3 movement below that shows the new issue was
        // used.
        QCOMPARE(f().articlesStock(), QStringList{"A|25|0"});
        QCOMPARE(f().sorties(), (QStringList{"A|3|000001-10|AFF|2024-03-01", "A|-3|000001-10|AFF|" + aujourdhui()}));
        QCOMPARE(restes(), QStringLiteral("0|0|0|0"));
    }

    // A return by lots goes back to the lot its issue came from; no lot is asked for.
    void retourAuLotDeLaSortie()
    {
        // init has already opened the stock, so it is closed before being opened again with other
        // settings.
        app::Ferme_Stock();
        QVERIFY(f().ouvre(3, true));
        // The article's 7 free are the sum of its two lots, 2 + 5.
        f().stocke("A", 7, 0, {}, {{"TARTI_GESTLOTS", true}});
        f().lot("A", 1, 2);
        f().lot("A", 2, 5);
        // The earlier issue of 3 from lot 1. Its references, 000001 without a position and AFF,
        // are those of the line added below.
        f().insert(f().stockPath(), QStringLiteral("TMVTS"),
                   fixture::Champs{{"TMVTS_CODART", "A"}, {"TMVTS_CODMVT", "S"}, {"TMVTS_QTE", 3.0},
                                   {"TMVTS_IMP1", "000001"}, {"TMVTS_IMP2", "AFF"}, {"TMVTS_LOT", 1},
                                   {"TMVTS_DATE", QDate(2024, 3, 1)}, {"TMVTS_PU", 2.0}});
        lignes({"A|-|10|0|3"});
        const orders::Suppression_OF r = orders::Supprime_OF(fixture::Bases_OF_Run(), ordre());
        QVERIFY(r.supprime);
        QCOMPARE(r.messages, QStringList{});
        QCOMPARE(f().prompts->texts(), QStringList{});
        // Lot 1 gets its 3 back, 2 + 3 = 5, and lot 2 keeps its own 5.
        QCOMPARE(f().lignes(QStringLiteral("SELECT TARTIS_LOT, TARTIS_QTE FROM TARTIS ORDER BY TARTIS_LOT")),
                 (QStringList{"1|5", "2|5"}));
        // Sorted by rowid to show the issue first and then its return, which carries the same lot
        // number.
        QCOMPARE(f().lignes(QStringLiteral("SELECT TMVTS_QTE, TMVTS_LOT, TMVTS_IMP1 FROM TMVTS ORDER BY rowid")),
                 (QStringList{"3|1|000001", "-3|1|000001"}));
        QCOMPARE(f().articlesStock(), QStringList{"A|10|0"});
    }

    // A release or a return that the stock refuses: the whole deletion is rolled back.
    void refusAnnuleTout_data()
    {
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QStringList>("messages");
        const QString non = QStringLiteral("L'OF n° 000001 n'a pas été supprimé.");
        // Only A is put in stock, so the reservation of Z can't be released. A's line could be
        // undone by itself, which makes the rollback visible. The messages run from the cause to
        // the final refusal.
        QTest::newRow("release refused")
            << QStringList{"A|10|10|5|3", "Z|10|10|4|0"}
            << QStringList{"Article Z inconnu !", "La réservation de l'article Zn'a pu être levée !", non};
        // Z has nothing reserved here, so the refusal comes from returning its 2 issued.
        QTest::newRow("return refused")
            << QStringList{"A|10|10|5|3", "Z|10|0|0|2"}
            << QStringList{"La réintégration en stock de l'article Z n'a pu être effectuée !", non};
    }
    void refusAnnuleTout()
    {
        QFETCH(QStringList, lignes);
        f().stocke("A", 20, 5);
        this->lignes(lignes);
        orders::Ecrit_Lot_Fini(shell::Bases.Base_Plan, QStringLiteral("000001"), {0, QStringLiteral("L1"), 2.0});
        heures(QStringLiteral("000001"), QStringLiteral("MON"), 2);
        // Taken after the set-up and just before the call, so that any trace of a partly undone
        // deletion would show as a difference.
        const QStringList stock = f().toutLeStock();
        const orders::Suppression_OF r = orders::Supprime_OF(fixture::Bases_OF_Run(), ordre());
        QVERIFY(!r.supprime);
        QTEST(r.messages, "messages");
        QCOMPARE(f().toutLeStock(), stock);
        // One order, two lines, one lot and one hours row: everything the set-up filed under
        // 000001 is still there.
        QCOMPARE(restes(), QStringLiteral("1|2|1|1"));
    }

    // The order's rows in every table go; other orders' rows, and hours under another
    // number, stay; a new order given the number inherits nothing.
    void riendOrphelin()
    {
        f().stocke("A", 20, 5);
        lignes({"A|10|10|5|0"});
        // A line of another order, which has to survive; the loop below likewise gives a lot to
        // both orders.
        f().insert(plan(), QStringLiteral("TOFA_MAT"),
                   fixture::Champs{{"TOFA_MAT_NUMOF", "000002"}, {"TOFA_MAT_CODART", "A"}, {"TOFA_MAT_QTE", 1.0}});
        for (const char *numOF : {"000001", "000002"})
            orders::Ecrit_Lot_Fini(shell::Bases.Base_Plan, QString::fromLatin1(numOF), {0, QStringLiteral("L"), 1.0});
        heures(QStringLiteral("000001"), QStringLiteral("MON"), 2);
        // Blanks before or after the number still make it the order's own row, whereas 0000012
        // below is another number and not a prefix match.
        heures(QStringLiteral("  000001"), QStringLiteral("SOU"), 1);
        heures(QStringLiteral("000001  "), QStringLiteral("PEI"), 1);
        heures(QStringLiteral("0000012"), QStringLiteral("MON"), 1);
        QVERIFY(orders::Supprime_OF(fixture::Bases_OF_Run(), ordre()).supprime);
        QCOMPARE(restes(), QStringLiteral("0|0|0|0"));
        // Counted over the whole table: the one row left belongs to 000002.
        QCOMPARE(compte(QStringLiteral("SELECT COUNT(*) FROM TOFA_MAT")), 1);
        QCOMPARE(compte(QStringLiteral("SELECT COUNT(*) FROM TOFA_FINI")), 1);
        QCOMPARE(compte(QStringLiteral("SELECT COUNT(*) FROM THEU")), 1);
        // Creates the number again: a line or lot left behind would now show up under the new
        // order.
        f().ordre(QStringLiteral("000001"), QStringLiteral("P"), 5.0);
        QVERIFY(orders::Lignes_Matiere_OF(shell::Bases.Base_Plan, QStringLiteral("000001")).isEmpty());
        QVERIFY(orders::Lots_Finis_OF(shell::Bases.Base_Plan, QStringLiteral("000001")).isEmpty());
    }

    // Another station removed or closed the order since it was shown: nothing is undone in
    // stock, nothing is removed, and the message says what happened.
    void ordreChangeAilleurs_data()
    {
        // Each statement is what the other station ran. It needs no where clause, as init created
        // a single order.
        QTest::addColumn<QString>("ailleurs");
        QTest::addColumn<QString>("raison");
        QTest::newRow("removed") << "DELETE FROM TOFA" << "L'OF n° 000001 a été supprimé par un autre poste.";
        QTest::newRow("partly closed") << "UPDATE TOFA SET TOFA_EtatCloture = 'P'"
                                       << "L'OF n° 000001 a été clôturé par un autre poste.";
        QTest::newRow("closed in full") << "UPDATE TOFA SET TOFA_EtatCloture = 'T'"
                                        << "L'OF n° 000001 a été clôturé par un autre poste.";
    }
    void ordreChangeAilleurs()
    {
        QFETCH(QString, ailleurs);
        QFETCH(QString, raison);
        f().stocke("A", 20, 5);
        lignes({"A|10|10|5|3"});
        heures(QStringLiteral("000001"), QStringLiteral("MON"), 2);
        const QStringList stock = f().toutLeStock();
        f().execute(plan(), ailleurs);
        // Read after the other station's change, unlike the stock picture: in the "removed" row
        // the order itself is already gone from the count.
        const QString restant = restes();
        // With true as the third argument, a closed order is expected to be reported as changed by
        // another station. ordreDejaCloture omits the argument and expects the same states P and T
        // to be refused for what they are.
        const orders::Suppression_OF r = orders::Supprime_OF(fixture::Bases_OF_Run(), ordre(), true);
        QVERIFY(!r.supprime);
        QCOMPARE(r.messages.size(), 1);
        // The single message is checked by its start, its reason and its end, which leaves the
        // text between them free.
        QVERIFY2(r.messages[0].startsWith(QStringLiteral("Cmd_Delete : ")), qPrintable(r.messages[0]));
        QVERIFY2(r.messages[0].contains(raison), qPrintable(r.messages[0]));
        QVERIFY(r.messages[0].endsWith(QStringLiteral("L'OF n° 000001 n'a pas été supprimé.")));
        QCOMPARE(f().toutLeStock(), stock);
        QCOMPARE(restes(), restant);
    }

    // An order closed before the caller read it: refused for what it is, nothing undone.
    void ordreDejaCloture_data()
    {
        // P stands for closed in part and T for closed in full, and each has its own wording.
        QTest::addColumn<QString>("etat");
        QTest::addColumn<QString>("raison");
        QTest::newRow("partly closed") << "P" << "L'OF n° 000001 est clôturé en partie : un OF déjà clôturé ne peut "
                                                 "pas être supprimé.";
        QTest::newRow("closed in full") << "T" << "L'OF n° 000001 est clôturé en totalité : un OF déjà clôturé ne "
                                                  "peut pas être supprimé.";
    }
    void ordreDejaCloture()
    {
        QFETCH(QString, etat);
        QFETCH(QString, raison);
        f().stocke("A", 20, 5);
        lignes({"A|10|10|5|3"});
        f().execute(plan(), QStringLiteral("UPDATE TOFA SET TOFA_EtatCloture = ?"), {etat});
        const QStringList stock = f().toutLeStock();
        const QString restant = restes();
        const orders::Suppression_OF r = orders::Supprime_OF(fixture::Bases_OF_Run(), ordre());
        QVERIFY(!r.supprime);
        // Two separate messages here, the reason and then the refusal, compared in full.
        QCOMPARE(r.messages, (QStringList{raison, QStringLiteral("L'OF n° 000001 n'a pas été supprimé.")}));
        QCOMPARE(f().toutLeStock(), stock);
        QCOMPARE(restes(), restant);
    }

    // The lines that have a request of the planning under the order's job.
    void demandesAchat_data()
    {
        QTest::addColumn<bool>("configure");
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QStringList>("demandes");
        QTest::addColumn<QStringList>("messages");
        // Builds the expected warning. The number it carries counts lines of the order, not
        // requests.
        const auto attention = [](int n) {
            return QStringLiteral("Attention, %1 demandes d'achat existent pour cette affaire\r\n"
                                  "et peuvent concerner cet OF. Si oui, vous devrez les supprimer")
                .arg(n);
        };
        // Only the first request can match: the second is for another job and the third has an
        // origin other than P.
        const QStringList demandes{"A|P|AFF", "B|P|AUTRE", "B|M|AFF"};
        QTest::newRow("one line of the job") << true << QStringList{"A|-|1|0|0", "B|-|1|0|0"} << demandes
                                             << QStringList{attention(1)};
        // One request for A is found by each of the two lines, so the warning says 2.
        QTest::newRow("two lines of one article count twice")
            << true << QStringList{"A|10|1|0|0", "A|20|1|0|0"} << demandes << QStringList{attention(2)};
        QTest::newRow("none of the job") << true << QStringList{"B|-|1|0|0"} << demandes << QStringList{};
        // The request is stored in small letters and still matches A, P and AFF.
        QTest::newRow("letter case of the engine") << true << QStringList{"A|-|1|0|0"} << QStringList{"a|p|aff"}
                                                   << QStringList{attention(1)};
        // The requests of this row are not written at all, because achats is skipped; no warning
        // is expected.
        QTest::newRow("purchasing not configured")
            << false << QStringList{"A|-|1|0|0"} << demandes << QStringList{};
    }
    void demandesAchat()
    {
        QFETCH(bool, configure);
        QFETCH(QStringList, lignes);
        QFETCH(QStringList, demandes);
        f().stocke("A", 20, 0);
        f().stocke("B", 20, 0);
        this->lignes(lignes);
        if (configure)
            achats(demandes);
        const orders::Suppression_OF r = orders::Supprime_OF(fixture::Bases_OF_Run(), ordre());
        // The warning does not hold the deletion back: the order goes even when a message is
        // returned.
        QVERIFY(r.supprime);
        QTEST(r.messages, "messages");
        // The requests themselves stay.
        if (configure)
            QCOMPARE(f().open(f().family().achatPath).scalar(QStringLiteral("SELECT COUNT(*) FROM TDEM")).toLong(),
                     demandes.size());
    }
};

QTEST_MAIN(tst_suppression_of)
#include "tst_suppression_of.moc"
