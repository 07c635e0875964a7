// The issue preparation of an order: the proposals, then the confirmed issue of every line
// through the save of the component lines, and the order's mark.

#include "composantsfixture.h"
#include "orders/destockage.h"
#include "stock/choix_lots.h"
#include "support/basesof.h"
#include "support/choixlotsscripte.h"

#include <QTest>

using orders::Issue_Destockage;
using orders::Ligne_Matiere;

// Runs the issue proposals and the confirmed issue of order 000001 against the bases of a fixture
// session. Before each test and each data row, init opens a new session holding that order; the
// test then stocks articles, adds component lines and scripts the user's answers. The lines are
// read back from the base and passed on with a list of quantities, matched to them by index.
// Results are checked in what was stored (lines, movements, mark) and in the messages shown. The
// manual reservation setting and the lot chooser are global, so cleanup puts them back.
Q_DECLARE_METATYPE(orders::Issue_Destockage)

class tst_destockage : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::ComposantsSession> m_family;

    fixture::ComposantsSession &f() { return *m_family; }

    static orders::Ordre_Affiche ordre()
    {
        return {QStringLiteral("000001"), QDate(2024, 6, 10), QStringLiteral("AFF"), QString()};
    }
    // Reads the lines anew at each call, so a test must add its lines first. The quantities given
    // beside them follow the same order: {6, 5, -2} means 6 for A, 5 for B and a return of 2 for
    // C.
    QList<Ligne_Matiere> lignesStockees() const
    {
        return orders::Lignes_Matiere_OF(shell::Bases.Base_Plan, QStringLiteral("000001"));
    }
    bool marque()
    {
        // The mark is read from the order's row, not deduced from the returned issue, so the two
        // can be compared.
        return f().open(f().family().planPath)
            .scalar("SELECT TOFA_PREDSTK FROM TOFA WHERE TOFA_NumOF = '000001'")
            .toBool();
    }

private slots:
    void init()
    {
        m_family = std::make_unique<fixture::ComposantsSession>();
        QVERIFY(f().ouvre());
        f().ordre("000001", "P", 10.0);
    }
    void cleanup()
    {
        // Qt Test runs cleanup even when a check has failed and left the test early, so a row with
        // manual reservations cannot affect the next one.
        shell::Parametres.Par_ReservManu = false;
        stock::Installer_Choix_Lots(nullptr);
        m_family.reset();
    }

    // need - issued, and 0 locked for an article issued by hand or gone.
    void propositions()
    {
        f().stocke("A", 10, 6, false);
        f().stocke("B", 10, 0, false);
        f().stocke("C", 10, 0, false);
        f().stocke("D", 10, 0, false, {{"TARTI_DestockManu", true}});
        // The arguments after the position are needed, reserved, issued and consumed. A gives 10 -
        // 4 = 6, B gives 5 - 5 = 0 and C gives 5 - 7 = -2, a return. D is stocked but issued by
        // hand, and Z is never stocked.
        f().ligne("A", "10", 10, 6, 4, 4);
        f().ligne("B", "", 5, 0, 5, 5);
        f().ligne("C", "", 5, 0, 7, 7);
        f().ligne("D", "", 3, 0, 0, 0);
        f().ligne("Z", "", 2, 0, 0, 0);
        const QList<orders::Proposition_Destockage> p =
            orders::Propose_Destockage(shell::Bases.Base_Stock, lignesStockees());
        QStringList vues;
        for (const orders::Proposition_Destockage &x : p)
            vues << QStringLiteral("%1%2").arg(x.aDestocker).arg(x.verrouillee ? " locked" : "");
        QCOMPARE(vues, (QStringList{"6", "0", "-2", "0 locked", "0 locked"}));
        QCOMPARE(f().prompts->texts(), QStringList{"Le composant Z n'existe plus !"});
    }

    // Confirmed: every line saved with its issue; the order marked only when every issue
    // was booked as asked.
    void effectue_data()
    {
        QTest::addColumn<double>("libreA");
        QTest::addColumn<bool>("manu");
        QTest::addColumn<QList<double>>("aDestocker");
        QTest::addColumn<Issue_Destockage>("issue");
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QStringList>("sorties");
        QTest::addColumn<QStringList>("messages");

        const QString confirme = "Confirmer la sortie des composants.";
        // Lines read code|position|needed|reserved|issued|consumed. What stays reserved is need
        // less issued, not below 0: A goes from 4 to 10 issued and keeps 0. A movement carries the
        // order number, followed by the position when there is one: 000001-10 for A, 000001 for B.
        QTest::newRow("as proposed")
            << 100.0 << false << QList<double>{6, 5, -2} << Issue_Destockage::Faite
            << QStringList{"A|10|10|0|10|10", "B||5|0|5|5", "C||5|0|5|5"}
            << QStringList{"A|6|000001-10|AFF|2024-06-10", "B|5|000001|AFF|2024-06-10", "C|-2|000001|AFF|2024-06-10"}
            << QStringList{confirme};
        // A has -4 free and 6 reserved, so 2 are physically there. Only 2 of the 6 asked are
        // issued: the line goes to 4 + 2 = 6 issued and keeps 10 - 6 = 4 reserved. B and C are
        // still booked in full.
        QTest::newRow("stock short for A")
            << -4.0 << false << QList<double>{6, 5, -2} << Issue_Destockage::Incomplete
            << QStringList{"A|10|10|4|6|6", "B||5|0|5|5", "C||5|0|5|5"}
            << QStringList{"A|2|000001-10|AFF|2024-06-10", "B|5|000001|AFF|2024-06-10", "C|-2|000001|AFF|2024-06-10"}
            << QStringList{confirme, "Composants non déstockés ou déstockés en partie, le pré déstockage n'est pas "
                                     "marqué effectué :\r\nA (poste 10) : déstocké 2 sur 6"};
        // Asking for 0 and booking 0 counts as booked as asked, so the order is marked although
        // there is no movement.
        QTest::newRow("every proposal reset to 0")
            << 100.0 << false << QList<double>{0, 0, 0} << Issue_Destockage::Faite
            << QStringList{"A|10|10|6|4|4", "B||5|5|0|0", "C||5|0|7|7"} << QStringList{} << QStringList{confirme};
        // An issue may exceed the need: 4 + 8 = 12 for a need of 10, with the reservation stopping
        // at 0 instead of -2.
        QTest::newRow("more than proposed")
            << 100.0 << false << QList<double>{8, 0, 0} << Issue_Destockage::Faite
            << QStringList{"A|10|10|0|12|12", "B||5|5|0|0", "C||5|0|7|7"}
            << QStringList{"A|8|000001-10|AFF|2024-06-10"} << QStringList{confirme};
        QTest::newRow("a return beyond what was issued: that line left as stored")
            << 100.0 << false << QList<double>{0, -3, -8} << Issue_Destockage::Incomplete
            << QStringList{"A|10|10|6|4|4", "B||5|5|0|0", "C||5|0|7|7"} << QStringList{}
            << QStringList{confirme, "Retour refusé pour l'article B : l'OF n'en a sorti que 0.",
                           "Retour refusé pour l'article C : l'OF n'en a sorti que 7.",
                           "Composants non déstockés ou déstockés en partie, le pré déstockage n'est pas marqué "
                           "effectué :\r\nB : déstocké 0 sur -3\r\nC : déstocké 0 sur -8"};
        // The limit itself is accepted: 7 - 7 leaves 0 issued, and the whole need of 5 becomes
        // reserved again.
        QTest::newRow("a return of all that was issued")
            << 100.0 << false << QList<double>{0, 0, -7} << Issue_Destockage::Faite
            << QStringList{"A|10|10|6|4|4", "B||5|5|0|0", "C||5|5|0|0"}
            << QStringList{"C|-7|000001|AFF|2024-06-10"} << QStringList{confirme};
        // With reservations made by hand the issue leaves the reserved figure alone: A keeps 6 and
        // B keeps 5, where the first row brings both to 0.
        QTest::newRow("manual reservations")
            << 100.0 << true << QList<double>{6, 5, -2} << Issue_Destockage::Faite
            << QStringList{"A|10|10|6|10|10", "B||5|5|5|5", "C||5|0|5|5"}
            << QStringList{"A|6|000001-10|AFF|2024-06-10", "B|5|000001|AFF|2024-06-10", "C|-2|000001|AFF|2024-06-10"}
            << QStringList{confirme};
    }
    void effectue()
    {
        QFETCH(double, libreA);
        QFETCH(bool, manu);
        QFETCH(QList<double>, aDestocker);
        QFETCH(Issue_Destockage, issue);
        shell::Parametres.Par_ReservManu = manu;
        f().stocke("A", libreA, 6, false);
        f().stocke("B", 100, 5, false);
        f().stocke("C", 100, 0, false);
        f().ligne("A", "10", 10, 6, 4, 4);
        f().ligne("B", "", 5, 5, 0, 0);
        f().ligne("C", "", 5, 0, 7, 7);
        // The answer must be scripted before the call, which asks for confirmation while it runs.
        f().prompts->answer(ui::Answer::Ok);
        const orders::Destockage d =
            orders::Effectue_Destockage(fixture::Bases_OF_Run(), ordre(), lignesStockees(), aDestocker);
        QCOMPARE(d.issue, issue);
        QTEST(f().lignesOF(), "lignes");
        QTEST(f().sorties(), "sorties");
        QTEST(f().prompts->texts(), "messages");
        QCOMPARE(marque(), issue == Issue_Destockage::Faite);
    }

    // Cancelled: nothing written, the typed quantities are the caller's to keep.
    void annule()
    {
        f().stocke("A", 100, 6, false);
        f().ligne("A", "10", 10, 6, 4, 4);
        // Taken after the setup and before the call, so any stock change made by the cancelled
        // issue would show.
        const QStringList stock = f().toutLeStock();
        f().prompts->answer(ui::Answer::Cancel);
        QCOMPARE(orders::Effectue_Destockage(fixture::Bases_OF_Run(), ordre(), lignesStockees(), {6}).issue,
                 Issue_Destockage::Annulee);
        QCOMPARE(f().toutLeStock(), stock);
        QCOMPARE(f().lignesOF(), QStringList{"A|10|10|6|4|4"});
        QVERIFY(!marque());
    }

    // A failure while the lines are saved or the order marked: "(Déstocker): ...", lines,
    // stock and mark as before.
    void echec_data()
    {
        QTest::addColumn<QString>("panne");
        // Only B's update is refused, A's is let through, so A's issue must be undone as well.
        QTest::newRow("line write")
            << "CREATE TRIGGER panne BEFORE UPDATE ON TOFA_MAT WHEN NEW.TOFA_MAT_CODART = 'B' "
               "BEGIN SELECT RAISE(ABORT, 'NOT NULL constraint failed: TOFA_MAT.TOFA_MAT_QTE'); END";
        // Fires only when the update leaves the mark set. Both lines are issued in full here, so
        // the failure comes at the mark and their bookings must go with it.
        QTest::newRow("mark write")
            << "CREATE TRIGGER panne BEFORE UPDATE ON TOFA WHEN NEW.TOFA_PREDSTK "
               "BEGIN SELECT RAISE(ABORT, 'NOT NULL constraint failed: TOFA.TOFA_PREDSTK'); END";
    }
    void echec()
    {
        QFETCH(QString, panne);
        f().stocke("A", 100, 6, false);
        f().stocke("B", 100, 5, false);
        f().ligne("A", "10", 10, 6, 4, 4);
        f().ligne("B", "", 5, 5, 0, 0);
        f().execute(f().family().planPath, panne);
        const QStringList stock = f().toutLeStock();
        const QStringList lignes = f().lignesOF();
        f().prompts->answer(ui::Answer::Ok);
        QCOMPARE(orders::Effectue_Destockage(fixture::Bases_OF_Run(), ordre(), lignesStockees(), {6, 5}).issue,
                 Issue_Destockage::Echec);
        QCOMPARE(f().toutLeStock(), stock);
        QCOMPARE(f().lignesOF(), lignes);
        QCOMPARE(f().sorties(), QStringList{});
        QVERIFY(!marque());
        const QStringList textes = f().prompts->texts();
        // The confirmation comes first, then the failure. Checking the count first also keeps
        // textes[1] within the list.
        QCOMPARE(textes.size(), 2);
        QVERIFY2(textes[1].startsWith("(Déstocker): "), qPrintable(textes[1]));
    }

    // A lot article: its lot choice is shown before anything is written.
    void articleParLots()
    {
        // init's session was opened with other options, so it is replaced. It is released first
        // because assigning alone would build the new session while the old one still existed. The
        // order has to be added again.
        m_family.reset();
        m_family = std::make_unique<fixture::ComposantsSession>();
        QVERIFY(f().ouvre(3, true));
        f().ordre("000001", "P", 10.0);
        auto choix = std::make_shared<fixture::ChoixLotsScripte>();
        stock::Installer_Choix_Lots(choix);
        // Takes 2 from lot 3 and 1 from lot 7, which makes up the 3 asked. Lot 3 is emptied and
        // its row disappears; lot 7 keeps 4 - 1 = 3.
        choix->tape({"2", "1"});
        f().stocke("L", 6, 0, true, {{"TARTI_GESTLOTS", true}});
        f().lot("L", 3, 2);
        f().lot("L", 7, 4);
        f().ligne("L", "", 3, 0, 0, 0);
        f().prompts->answer(ui::Answer::Ok);
        QCOMPARE(orders::Effectue_Destockage(fixture::Bases_OF_Run(), ordre(), lignesStockees(), {3}).issue,
                 Issue_Destockage::Faite);
        QCOMPARE(choix->demandes(), 1);
        QCOMPARE(f().lignesOF(), QStringList{"L||3|0|3|3"});
        QCOMPARE(f().lignes("SELECT TARTIS_LOT, TARTIS_QTE FROM TARTIS ORDER BY 1"), (QStringList{"7|3"}));
        QVERIFY(marque());
    }
};

// Starts without a GUI application, so the message boxes and the lot choice have to be scripted.
QTEST_GUILESS_MAIN(tst_destockage)
#include "tst_destockage.moc"
