// The toolbar state of the planning window: the commands enabled for each state of the
// lines in view and access level, and the import and the redisplay, which follow the whole
// plan.

#include "scheduling/cache_boutons.h"

#include <QTest>

using namespace scheduling;
using C = Commande_Plan;

Q_DECLARE_METATYPE(scheduling::Commandes_Plan)

class tst_cache_boutons : public QObject {
    Q_OBJECT

private slots:
    void etats_data()
    {
        QTest::addColumn<bool>("lignes");
        QTest::addColumn<bool>("planifiee");
        QTest::addColumn<bool>("induite");
        QTest::addColumn<int>("niveau");
        QTest::addColumn<Commandes_Plan>("actives");

        const Commandes_Plan directes = Commandes_Plan(C::Cmd_Simu) | C::Cmd_Reaffich | C::Cmd_AddInduit
                                        | C::CHK_REGR_AFS | C::CHK_REGR_PRIOR;
        const Commandes_Plan induites = Commandes_Plan(C::Cmd_Simu) | C::Cmd_Reaffich | C::Cmd_Efface_Induits;
        const Commandes_Plan planifie = Commandes_Plan(C::Cmd_AnnulSimu) | C::Cmd_Charges | C::Cmd_Manque;

        QTest::newRow("empty") << false << false << false << 2 << Commandes_Plan();
        // A state the data cannot give (no line, yet flags) changes nothing.
        QTest::newRow("no line in view, flags ignored") << false << true << true << 2 << Commandes_Plan();
        QTest::newRow("direct lines") << true << false << false << 2 << directes;
        QTest::newRow("with dependent lines") << true << false << true << 2 << induites;
        QTest::newRow("scheduled, full access") << true << true << false << 2 << (directes | planifie | C::Cmd_OF);
        QTest::newRow("scheduled with dependent lines") << true << true << true << 2
                                                        << (induites | planifie | C::Cmd_OF);
        QTest::newRow("scheduled, read-only access") << true << true << true << 1 << (induites | planifie);
        QTest::newRow("scheduled, no access level") << true << true << false << 0 << (directes | planifie);
    }
    void etats()
    {
        QFETCH(bool, lignes);
        QFETCH(bool, planifiee);
        QFETCH(bool, induite);
        QFETCH(int, niveau);
        QFETCH(Commandes_Plan, actives);
        const Commandes_Plan obtenues = Cache_boutons(lignes, planifiee, induite, niveau);
        QCOMPARE(obtenues, actives);
        // Only the commands it decides, never the import.
        QCOMPARE(obtenues & ~Commandes_Cache_boutons(), Commandes_Plan());
    }

    void decidees()
    {
        QVERIFY(!Commandes_Cache_boutons().testFlag(C::Cmd_Import));
        QCOMPARE(Commandes_Cache_boutons(), Cache_boutons(true, true, false, 2) | C::Cmd_Efface_Induits);
    }

    void import_data()
    {
        QTest::addColumn<qint64>("lignesDuPlan");
        QTest::addColumn<bool>("actif");
        QTest::newRow("empty plan") << qint64(0) << true;
        QTest::newRow("one line") << qint64(1) << false;
        QTest::newRow("many lines") << qint64(50000) << false;
    }
    void import()
    {
        QFETCH(qint64, lignesDuPlan);
        QFETCH(bool, actif);
        QCOMPARE(Import_Actif(lignesDuPlan), actif);
    }

    // The redisplay follows the whole plan, not the lines in view: a selection that leaves
    // none in view can still be lifted.
    void reaffich_data() { import_data(); }
    void reaffich()
    {
        QFETCH(qint64, lignesDuPlan);
        QFETCH(bool, actif);
        QCOMPARE(Reaffich_Actif(lignesDuPlan), !actif);
    }

    // The full clearing is offered exactly while the import is not.
    void vider_data() { import_data(); }
    void vider()
    {
        QFETCH(qint64, lignesDuPlan);
        QFETCH(bool, actif);
        QCOMPARE(Vider_Actif(lignesDuPlan), !actif);
    }
};

QTEST_GUILESS_MAIN(tst_cache_boutons)
#include "tst_cache_boutons.moc"
