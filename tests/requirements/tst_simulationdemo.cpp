// The scheduling run on the demo family after the import and the sub-assembly needs: the
// delays are found from its stock and open purchase lines, and the confirmed run
// schedules every line; a cancelled one leaves none scheduled and the delays as they were.
// Scheduled backward, the urgent jobs leave shortages whose order date is already past.

#include "demo/demodata.h"
#include "demo/familybuilder.h"
#include "requirements/besoins_induits.h"
#include "requirements/import_afs.h"
#include "requirements/calc_manq.h"
#include "requirements/simulation.h"
#include "requirements/vue_manques.h"
#include "stock/article.h"
#include "support/promptsscope.h"

#include <QTemporaryDir>
#include <QTest>

using namespace requirements;

class tst_simulationdemo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    demo::Family m_famille;
    std::unique_ptr<fixture::PromptsScope> m_prompts;
    Bases_Simulation m_bases;
    db::Database m_commune, m_locale;

    qint64 compte(const char *sql) const { return m_bases.plan.scalar(QString::fromLatin1(sql)).toLong(); }

private slots:
    void initTestCase()
    {
        m_famille = demo::createFamily(m_dossier.path());
        demo::remplirFamille(m_famille, 1);
        m_prompts = std::make_unique<fixture::PromptsScope>();
        m_bases.plan = db::Database::open(m_famille.planPath);
        m_bases.stock = m_bases.plan.attachedFile(m_famille.stockPath, QStringLiteral("stock"));
        m_bases.achat = m_bases.plan.attachedFile(m_famille.achatPath, QStringLiteral("achat"), db::Naming::Qualified,
                                                  db::Durability::Durable);
        m_commune = m_bases.plan.attachedFile(m_famille.communePath, QStringLiteral("commune"));
        QVERIFY(Import_AFS(m_bases.plan, m_commune, m_bases.stock).ecrit);
        QVERIFY(Calcul_Induits(m_bases.plan, m_bases.stock, std::nullopt).ecrit);
        m_prompts->prompts->clear();
        const QString travail = m_famille.programDir + QStringLiteral("BDLOC.MDB");
        db::Database::create(travail, db::Durability::Scratch).close();
        m_locale = m_bases.plan.attachedFile(travail, QStringLiteral("locale"), db::Naming::Qualified,
                                             db::Durability::Scratch);
        m_bases.plan.copyTablesTo({QStringLiteral("TMP_MAT")}, m_locale);
    }
    void cleanupTestCase()
    {
        m_locale = {};
        m_commune = {};
        m_bases = {};
        m_prompts.reset();
    }

    void run_data()
    {
        QTest::addColumn<bool>("confirme");
        QTest::newRow("annulé") << false;
        QTest::newRow("confirmé") << true;
    }
    void run()
    {
        QFETCH(bool, confirme);
        m_prompts->prompts->clear();
        m_prompts->prompts->answer(confirme ? ui::Answer::Ok : ui::Answer::Cancel);
        const Fin_Simulation fin =
            Cmd_Simu(m_bases, {scheduling::Type_Plan::AuPlusTard, scheduling::Capacite::Finie});
        QCOMPARE(fin, confirme ? Fin_Simulation::Confirmee : Fin_Simulation::Annulee);
        QCOMPARE(m_prompts->prompts->texts().constFirst(),
                 QStringLiteral("Simulation de planification\ren capacité finie au plus tard"));
        const qint64 lignes = compte("SELECT COUNT(*) FROM TPLA");
        QVERIFY(lignes > 0);
        // Whatever the answer, some lines wait for their bought components, none a
        // negative time, and no line is left without a delay.
        QVERIFY(compte("SELECT COUNT(*) FROM TPLA WHERE TPLA_DelaiComp > 0") > 0);
        QCOMPARE(compte("SELECT COUNT(*) FROM TPLA WHERE TPLA_DelaiComp < 0"), qint64(0));
        QCOMPARE(compte("SELECT COUNT(*) FROM TPLA WHERE TPLA_DelaiComp IS NULL"), qint64(0));
        QCOMPARE(compte("SELECT COUNT(*) FROM TPLA WHERE TPLA_FinPrev IS NOT NULL"), confirme ? lignes : 0);
        QCOMPARE(compte("SELECT COUNT(*) FROM TPLA_DETAIL") > 0, confirme);
        QCOMPARE(m_bases.plan.scalar("SELECT TPAR_Typeplan || TPAR_capa FROM TPAR").toString(), QStringLiteral("AF"));
    }

    // After the confirmed run: some shortages had to be ordered before today, so the
    // shortage window's critical list is not empty.
    void critiques()
    {
        const Resultat_Manq m = Calc_Manq({m_bases.plan, m_bases.stock, m_bases.achat, m_locale}, {}, 3);
        QVERIFY2(m.erreur.isEmpty(), qPrintable(m.erreur));
        int critiques = 0;
        for (const Manque_Groupe &g : Manques_Groupes(m_locale)) {
            const Rangee_Manque r = Rangee_De_Manque(g.codArt, g.datLivr, g.numAff, g.qteTot,
                                                     stock::Cherche_Article_Manque(m_bases.stock, g.codArt),
                                                     QDate::currentDate());
            critiques += r.retard && Rangee_Visible(r, true);
        }
        QVERIFY(critiques > 0);
    }
};

QTEST_GUILESS_MAIN(tst_simulationdemo)
#include "tst_simulationdemo.moc"
