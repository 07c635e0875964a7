// The planner's road on a demo family, procedures only: the job import, the sub-assembly
// needs, the scheduling run, then the routing check of every row of the plan and the
// launch of every line, with the options the family's parameters give the window.

#include "app/stock_run.h"
#include "demo/demodata.h"
#include "demo/familybuilder.h"
#include "requirements/besoins_induits.h"
#include "requirements/import_afs.h"
#include "requirements/lancement.h"
#include "requirements/simulation.h"
#include "scheduling/options_plan.h"
#include "shell/etat.h"
#include "support/basesdemo.h"
#include "support/promptsscope.h"
#include "support/runstate.h"
#include "techdata/parametres.h"

#include <QTemporaryDir>
#include <QTest>

using namespace requirements;

class tst_chainedemo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    demo::Family m_famille;
    std::unique_ptr<fixture::PromptsScope> m_prompts;
    std::unique_ptr<fixture::RunState> m_etat;

    qint64 compte(const char *sql) const { return shell::Bases.Base_Plan.scalar(QString::fromLatin1(sql)).toLong(); }
    Bases_Lancement bases() const
    {
        const shell::EtatBases &b = shell::Bases;
        return {b.Base_Plan, b.Base_Stock, b.Base_Commune, b.Base_Achat, b.Base_Locale};
    }

private slots:
    void initTestCase()
    {
        m_famille = demo::createFamily(m_dossier.path());
        demo::remplirFamille(m_famille, 1);
        m_prompts = std::make_unique<fixture::PromptsScope>();
        m_etat = std::make_unique<fixture::RunState>();
        QVERIFY(fixture::Ouvre_Bases_Demo(m_famille));
    }
    void cleanupTestCase()
    {
        m_etat.reset();
        m_prompts.reset();
    }

    void importEtInduits()
    {
        QVERIFY(Import_AFS(shell::Bases.Base_Plan, shell::Bases.Base_Commune, shell::Bases.Base_Stock).ecrit);
        QVERIFY(Calcul_Induits(shell::Bases.Base_Plan, shell::Bases.Base_Stock, std::nullopt).ecrit);
        QVERIFY(compte("SELECT COUNT(*) FROM TPLA WHERE TPLA_Niv > 0") > 0);
        // Lines covered by the stock stay in the plan with a quantity 0.
        QVERIFY(compte("SELECT COUNT(*) FROM TPLA WHERE TPLA_Qte = 0") > 0);
    }

    // The section of the subcontracted operations has no capacity: told once in the run.
    void echelonnement()
    {
        m_prompts->prompts->clear();
        m_prompts->prompts->answer(ui::Answer::Ok);
        QCOMPARE(Cmd_Simu({shell::Bases.Base_Plan, shell::Bases.Base_Stock, shell::Bases.Base_Achat},
                          {scheduling::Type_Plan::AuPlusTard, scheduling::Capacite::Finie}),
                 Fin_Simulation::Confirmee);
        const QStringList textes = m_prompts->prompts->texts();
        QCOMPARE(textes.count(QStringLiteral("La section STT a une capacité à 0, ce qui peut empêcher la création des OF")),
                 1);
        QVERIFY(compte("SELECT COUNT(*) FROM TPLA_DETAIL") > 0);
    }

    // Every row of the plan passes the check, those of quantity 0 included, with the
    // window's default for the articles made without an order.
    void controleGammes()
    {
        const scheduling::Options_Plan defaut =
            scheduling::Options_Initiales(techdata::Lire_Parametres(shell::Bases.Base_Plan), true);
        QList<Ligne_Controlee> rangees;
        for (const scheduling::Ligne_Plan &l :
             scheduling::Lit_Lignes(shell::Bases.Base_Plan, scheduling::Clause_Select{}, scheduling::Ordre_Plan::Grille))
            rangees.append({l.codArt, l.varGam, l.niv});
        QVERIFY(!rangees.isEmpty());
        m_prompts->prompts->clear();
        const Resultat_Controle r = Controle_Gammes(bases(), rangees, defaut.sansGamme);
        QVERIFY2(r.rang < 0, qPrintable(r.message));
        QCOMPARE(m_prompts->prompts->texts(), QStringList{});
    }

    void toutLancer()
    {
        const qint64 ordresAvant = compte("SELECT COUNT(*) FROM TOFA");
        Options_Lancement o;
        o.aujourdhui = QDate::currentDate();
        o.demandes = Parametres_DA_Programme(shell::Parametres, app::Stock_Run().Parametres);
        const Resultat_Lancement r = Lance_Plan(bases(), app::Stock_Run(), o);
        QVERIFY2(r.echec.isEmpty(), qPrintable(r.echec));
        QVERIFY(r.ordres > 0);
        QCOMPARE(compte("SELECT COUNT(*) FROM TOFA"), ordresAvant + r.ordres);
        QVERIFY(compte("SELECT COUNT(*) FROM THEU WHERE THEU_CodOpe = '****'") > 0);
        QCOMPARE(compte("SELECT COUNT(*) FROM TPLA_DETAIL"), 0);
        QVERIFY(compte("SELECT COUNT(*) FROM TPLA") >= r.lignesSansHeures);
        QVERIFY(compte("SELECT COUNT(*) FROM TAFS_DETAIL WHERE TAFS_DETAIL_LANCE = 1") > 0);
        qInfo("%d orders, %d subcontract orders, %d requests, %d lines left", r.ordres, r.commandesST, r.demandes,
              r.lignesSansHeures);
    }
};

QTEST_MAIN(tst_chainedemo)
#include "tst_chainedemo.moc"
