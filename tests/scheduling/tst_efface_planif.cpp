// The clearing commands of the planning window: what each clears, in one transaction
// each, with the command's message and nothing cleared when it fails; the reset of the
// scheduling options.

#include "scheduling/efface_planif.h"
#include "scheduling/plan_lignes.h"
#include "support/fixturefamily.h"

#include <QTest>

using namespace scheduling;

// Runs the clearing commands against a small planning database and compares a three-number
// snapshot taken before and after each one. Qt Test calls init() and cleanup() around every data
// row, so each row starts from three scheduled lines with load and nothing leaks into the next.
// commandes() covers the success path; echec() makes deletes from the load table fail and expects
// the snapshot unchanged. initTypeCapa() only passes values to a function and reads nothing from
// that database.
class tst_efface_planif : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    db::Database m_plan;

    // Two direct lines and a dependent one, scheduled, with their load.
    void planPlanifie() const
    {
        // n is raised before its first use, so the lines are ART1 to ART3, planned 1-2, 2-3 and
        // 3-4 May. Only the third has niv 1, which makes it the one line the dependent-line
        // command may remove.
        int n = 0;
        for (const int niv : {0, 0, 1}) {
            Ligne_Plan l;
            l.codArt = QStringLiteral("ART%1").arg(++n);
            l.niv = niv;
            l.prior = 1;
            l.debPrev = QDate(2026, 5, n);
            l.finPrev = QDate(2026, 5, n + 1);
            // The value returned for the new line becomes TPLA_DETAIL_NUMLIG, which ties the load
            // row to its line.
            const qint64 compteur = Ajoute_Ligne(m_plan, l);
            m_plan.execute("INSERT INTO TPLA_DETAIL (TPLA_DETAIL_NUMLIG, TPLA_DETAIL_CODSEC, TPLA_DETAIL_DATE, "
                           "TPLA_DETAIL_DUREE) VALUES (?, 'S1', ?, 2)",
                           {compteur, l.debPrev});
        }
    }

    // Lines, lines with a planned date, rows of load.
    QList<qint64> etat() const
    {
        // The expected lists are compared by position, so this order must not change. The second
        // count keeps a line as long as either date is left, so a 0 there proves that both dates
        // are gone.
        return {m_plan.scalar("SELECT COUNT(*) FROM TPLA").toLong(),
                m_plan.scalar("SELECT COUNT(*) FROM TPLA WHERE TPLA_DebPrev IS NOT NULL OR TPLA_FinPrev IS NOT NULL")
                    .toLong(),
                m_plan.scalar("SELECT COUNT(*) FROM TPLA_DETAIL").toLong()};
    }

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        m_plan = m_famille->open(m_famille->family().planPath);
        planPlanifie();
    }
    void cleanup()
    {
        // The handle is dropped before the family that opened it is destroyed.
        m_plan = {};
        m_famille.reset();
    }

    void commandes_data()
    {
        QTest::addColumn<int>("commande");
        QTest::addColumn<QList<qint64>>("apres");
        QTest::newRow("clear the plan") << 0 << QList<qint64>{0, 0, 0};
        // The two lines of niv 0 remain, but without dates or load: confirming removes ART3 and
        // clears the schedule as well.
        QTest::newRow("clear dependent lines, confirmed") << 1 << QList<qint64>{2, 0, 0};
        QTest::newRow("clear dependent lines, refused: the schedule still goes") << 2 << QList<qint64>{3, 0, 0};
        QTest::newRow("clear the schedule") << 3 << QList<qint64>{3, 0, 0};
    }
    void commandes()
    {
        QFETCH(int, commande);
        QFETCH(QList<qint64>, apres);
        // Checks the starting state first, so that a zero afterwards can only come from the
        // command.
        QCOMPARE(etat(), (QList<qint64>{3, 3, 3}));
        const QString message = commande == 0   ? Vide_Plan(m_plan)
                                : commande == 1 ? Efface_Induits(m_plan, true)
                                : commande == 2 ? Efface_Induits(m_plan, false)
                                                : Annule_Simu(m_plan);
        // An empty message is how a command reports success.
        QCOMPARE(message, QString());
        QCOMPARE(etat(), apres);
    }

    // The load cannot be emptied: the command reports it with its prefix and every line,
    // date and load row stays.
    void echec_data()
    {
        QTest::addColumn<int>("commande");
        QTest::addColumn<QString>("prefixe");
        QTest::newRow("clear the plan") << 0 << "Cmd_Vider : ";
        QTest::newRow("clear dependent lines") << 1 << "(Efface induits): ";
        // The number stays 3 to match commandes_data(); in echec() whatever is neither 0 nor 1
        // reaches Annule_Simu().
        QTest::newRow("clear the schedule") << 3 << "Proc. Efface_planif. : ";
    }
    void echec()
    {
        QFETCH(int, commande);
        QFETCH(QString, prefixe);
        // The trigger fires per deleted row, so it needs the load rows planPlanifie() wrote. In
        // SQLite, RAISE(ABORT) undoes only the failing statement and leaves the transaction open,
        // so whatever the command changed earlier comes back only if the command rolls back.
        m_plan.execute("CREATE TRIGGER garde BEFORE DELETE ON TPLA_DETAIL BEGIN SELECT RAISE(ABORT, 'refus'); END");
        const QString message = commande == 0   ? Vide_Plan(m_plan)
                                : commande == 1 ? Efface_Induits(m_plan, true)
                                                : Annule_Simu(m_plan);
        QVERIFY2(message.startsWith(prefixe), qPrintable(message));
        // The prefix alone is not enough: the cause of the failure has to follow it.
        QVERIFY(message.size() > prefixe.size());
        QCOMPARE(etat(), (QList<qint64>{3, 3, 3}));
        // Called directly, Efface_planif() throws instead of returning a message, and must still
        // leave the rows as they were.
        QVERIFY_THROWS_EXCEPTION(db::Error, Efface_planif(m_plan));
        QCOMPARE(etat(), (QList<qint64>{3, 3, 3}));
    }

    void initTypeCapa_data()
    {
        QTest::addColumn<bool>("lignes");
        QTest::addColumn<bool>("planifiee");
        QTest::addColumn<QString>("typeplanDef");
        QTest::addColumn<QString>("capaDef");
        QTest::addColumn<bool>("change");
        QTest::addColumn<int>("typePlan");
        QTest::addColumn<int>("capa");
        const int tot = int(Type_Plan::AuPlusTot), tard = int(Type_Plan::AuPlusTard);
        const int finie = int(Capacite::Finie), infinie = int(Capacite::Infinie);
        // With change false no options are returned, so the two zeros are fillers that are not
        // compared.
        QTest::newRow("a schedule exists: kept") << true << true << "O" << "F" << false << 0 << 0;
        QTest::newRow("current line unscheduled") << true << false << "O" << "F" << true << tot << finie;
        QTest::newRow("no line") << false << false << "" << "" << true << tard << infinie;
        QTest::newRow("unknown defaults") << true << false << "o" << "X" << true << tard << infinie;
        // A schedule is kept only when lines exist and the current one is planned; planifiee alone
        // does not stop the reset.
        QTest::newRow("backward, finite") << false << true << "T" << "F" << true << tard << finie;
    }
    void initTypeCapa()
    {
        QFETCH(bool, lignes);
        QFETCH(bool, planifiee);
        QFETCH(QString, typeplanDef);
        QFETCH(QString, capaDef);
        QFETCH(bool, change);
        QFETCH(int, typePlan);
        QFETCH(int, capa);
        const std::optional<Ordo_Plan> ordo = Init_TypeCapa(lignes, planifiee, typeplanDef, capaDef);
        QCOMPARE(ordo.has_value(), change);
        if (ordo)
            QCOMPARE(*ordo, (Ordo_Plan{Type_Plan(typePlan), Capacite(capa)}));
    }
};

QTEST_GUILESS_MAIN(tst_efface_planif)
#include "tst_efface_planif.moc"
