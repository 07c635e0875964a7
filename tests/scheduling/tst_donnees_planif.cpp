// The inputs of a run read once: the lines in each walk's order, the routings by article
// and index ignoring case and in operation order, the sections, the load already
// committed in finite mode only, and the reasons a run cannot begin.

#include "scheduling/donnees_planif.h"
#include "support/fixturefamily.h"

#include <QTest>

using namespace scheduling;

// Checks what Lit_Donnees_Planif returns for a small plan built row by row in a fixture database.
// Rows go in through the helpers, then one call reads them, with the direction and the capacity
// mode as the varying arguments. The result is examined through its line list, its lookups by key
// and its error text. The database is rebuilt around every test function and data row, so nothing
// carries over between cases.
class tst_donnees_planif : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    db::Database m_plan;

    void insert(const QString &table, const fixture::Champs &champs) const
    {
        m_famille->insert(m_famille->family().planPath, table, champs);
    }
    // Adds a line that is complete for both directions and returns its counter, which the tests
    // use to identify it. Only priority and level vary. The article, job and line number are
    // repeated in the messages expected by refus, so they must change together.
    qint64 ligne(int prior, int niv) const
    {
        Ligne_Plan l;
        l.codArt = QStringLiteral("A");
        l.numaff = QStringLiteral("J0001");
        l.affNumlig = 7;
        l.prior = prior;
        l.niv = niv;
        l.qte = 1;
        l.datLivr = QDate(2026, 7, 1);
        return Ajoute_Ligne(m_plan, l);
    }
    QList<qint64> ordre(const Donnees_Planif &d) const
    {
        QList<qint64> c;
        for (const Ligne_Plan &l : d.lignes)
            c.append(l.compteur);
        return c;
    }

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        m_plan = m_famille->open(m_famille->family().planPath);
    }
    void cleanup()
    {
        // The connection is let go before the fixture that owns the database it was opened on.
        m_plan = {};
        m_famille.reset();
    }

    void ordre_des_lignes()
    {
        const qint64 a = ligne(2, 0), b = ligne(1, 1), c = ligne(1, 0), d = ligne(1, 2), e = ligne(1, 1);
        // Backward goes by priority, then rising level: c (level 0), b and e (1), d (2), then a
        // with priority 2. Forward reverses the levels within a priority but not the priorities,
        // so a stays last. The equal lines b and e keep their insertion order both ways.
        QCOMPARE(ordre(Lit_Donnees_Planif(m_plan, Sens_Planif::Arriere, Mode_Capa::Infinie)),
                 QList<qint64>({c, b, e, d, a}));
        QCOMPARE(ordre(Lit_Donnees_Planif(m_plan, Sens_Planif::Avant, Mode_Capa::Infinie)),
                 QList<qint64>({d, b, e, c, a}));
    }

    void gammes_sections_calendrier()
    {
        // An empty plan is refused with an error, so one line is needed even though its own
        // routing is not under test.
        ligne(1, 0);
        // Operations are inserted out of order to show that reading sorts them. Preparation time
        // is the number divided by ten, so operation 30 must come back with 3.0. Only operation 20
        // has a cycle, weekdays and a supplier.
        for (const int num : {30, 10, 20})
            insert("TGAM", {{"TGAM_CodArt", "Art"},
                            {"TGAM_VarGam", "0a"},
                            {"TGAM_NumOpe", num},
                            {"TGAM_CodSec", "S1"},
                            {"TGAM_TmpPrep", num / 10.0},
                            {"TGAM_DureeCycle", num == 20 ? db::Value(2.5) : db::Value()},
                            {"TGAM_JoursCycle", num == 20 ? "246" : ""},
                            {"TGAM_CodFourn", num == 20 ? "F1" : ""}});
        insert("TGAM", {{"TGAM_CodArt", "ART"}, {"TGAM_VarGam", "01"}, {"TGAM_NumOpe", 10}, {"TGAM_CodSec", "S1"}});
        insert("TSEC", {{"TSEC_CodSec", "s1"}, {"TSEC_capa", 7.5}, {"TSEC_pcmax", 110}});
        insert("TCAL", {{"TCAL_DATE", QDate(2026, 6, 1)}, {"TCAL_LIB", "lun"}, {"TCAL_TxACTIV", 0.5}});
        const Donnees_Planif d = Lit_Donnees_Planif(m_plan, Sens_Planif::Avant, Mode_Capa::Infinie);
        QVERIFY(d.erreur.isEmpty());
        const QList<Operation_Planif> &ops = d.gamme("art", "0A");
        QCOMPARE(ops.size(), 3);
        QCOMPARE(ops[0].numOpe, 10);
        QCOMPARE(ops[1].numOpe, 20);
        QCOMPARE(ops[2].numOpe, 30);
        QCOMPARE(ops[1].dureeCycle, 2.5);
        QCOMPARE(ops[1].joursCycle, QStringLiteral("246"));
        QVERIFY(ops[1].sousTraitee());
        // A NULL cycle duration is read as 0.
        QCOMPARE(ops[0].dureeCycle, 0.0);
        QCOMPARE(ops[2].tmpPrep, 3.0);
        QCOMPARE(d.gamme("ART", "01").size(), 1);
        QVERIFY(d.gamme("ART", "02").isEmpty());
        QVERIFY(d.section("S1"));
        // The lookup ignores case, but the section keeps the spelling stored in its table.
        QCOMPARE(d.section("S1")->codSec, QStringLiteral("s1"));
        QCOMPARE(d.section("S1")->capa, 7.5);
        QCOMPARE(d.section("S1")->pcmax, 110.0);
        QVERIFY(!d.section("S2"));
        QCOMPARE(d.calendrier.taille(), 1);
        QCOMPARE(d.calendrier.taux(0), 0.5);
    }

    // The committed load is read in finite mode only: infinite mode never looks at it.
    void charge_en_capacite_finie()
    {
        ligne(1, 0);
        insert("THEU", {{"THEU_Date", QDate(2026, 6, 1)},
                        {"THEU_CodOpe", "****"},
                        {"THEU_NumAff", "000001"},
                        {"THEU_CodSec", "S1"},
                        {"THEU_NbrHPlan", 3.0},
                        {"THEU_Cloture", false}});
        QCOMPARE(Lit_Donnees_Planif(m_plan, Sens_Planif::Avant, Mode_Capa::Finie).charge.charge("S1", QDate(2026, 6, 1)),
                 3.0);
        // Zero is also what the map answers for a section and day without hours, so the row
        // inserted above must be absent here.
        QCOMPARE(Lit_Donnees_Planif(m_plan, Sens_Planif::Arriere, Mode_Capa::Infinie)
                     .charge.charge("S1", QDate(2026, 6, 1)),
                 0.0);
    }

    void refus_data()
    {
        // An empty champ means no line is inserted at all; an empty erreur means the plan is
        // accepted.
        QTest::addColumn<bool>("arriere");
        QTest::addColumn<QString>("champ");
        QTest::addColumn<QString>("erreur");
        const QString debut = QStringLiteral("Ligne du plan incomplète : article A, affaire J0001, ligne 7 "
                                             "(valeur absente : ");
        QTest::newRow("plan vide") << true << "" << "Aucune ligne dans le plan.";
        QTest::newRow("arrière, livraison") << true << "TPLA_DatLivr" << debut + "TPLA_DatLivr)";
        // Each direction requires its own date field: backward needs the delivery date and ignores
        // the component delay, forward the opposite.
        QTest::newRow("arrière, délai : pas lu") << true << "TPLA_DelaiComp" << "";
        QTest::newRow("avant, délai") << false << "TPLA_DelaiComp" << debut + "TPLA_DelaiComp)";
        QTest::newRow("avant, livraison : pas lue") << false << "TPLA_DatLivr" << "";
        QTest::newRow("quantité") << true << "TPLA_Qte" << debut + "TPLA_Qte)";
        QTest::newRow("indice de gamme") << false << "TPLA_VarGam" << debut + "TPLA_VarGam)";
    }
    void refus()
    {
        QFETCH(bool, arriere);
        QFETCH(QString, champ);
        QFETCH(QString, erreur);
        if (!champ.isEmpty()) {
            ligne(1, 0);
            // The first line stays complete and only the second loses a value, so the check has to
            // reach beyond the first line.
            const qint64 n = ligne(1, 0);
            // A column name cannot be a bound parameter, so it is put into the text, while the
            // counter is bound.
            m_plan.execute(QStringLiteral("UPDATE TPLA SET %1 = NULL WHERE TPLA_COMPTEUR = ?").arg(champ), {n});
        }
        const Donnees_Planif d =
            Lit_Donnees_Planif(m_plan, arriere ? Sens_Planif::Arriere : Sens_Planif::Avant, Mode_Capa::Infinie);
        QCOMPARE(d.erreur, erreur);
    }
};

QTEST_GUILESS_MAIN(tst_donnees_planif)
#include "tst_donnees_planif.moc"
