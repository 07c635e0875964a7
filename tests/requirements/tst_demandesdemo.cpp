// The demo's ready plan: the shortage window's "Créer DA", then the launch, request each
// need once, whichever station asks, after a restart and after the plan is scheduled
// again, also when the new schedule moves the needs' dates; a need whose request was
// deleted is requested again.

#include "app/stock_run.h"
#include "demo/demodata.h"
#include "demo/demodata_planif.h"
#include "demo/familybuilder.h"
#include "requirements/calc_manq.h"
#include "requirements/genere_da.h"
#include "requirements/lancement.h"
#include "scheduling/plan_lignes.h"
#include "shell/demarrage.h"
#include "shell/etat.h"
#include "support/basesdemo.h"
#include "support/progressionnotee.h"
#include "support/promptsscope.h"
#include "support/runstate.h"

#include <QTemporaryDir>
#include <QTest>

using namespace requirements;

class tst_demandesdemo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    demo::Family m_famille;
    std::unique_ptr<fixture::PromptsScope> m_prompts;
    std::unique_ptr<fixture::RunState> m_etat;

    static qint64 demandes()
    {
        const db::Database &achat = shell::Bases.Base_Achat;
        return achat.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(achat.table(QStringLiteral("TDEM")))).toLong();
    }
    // The planning window's shortage command on every line, then "Créer DA".
    static Resultat_DA creerDA()
    {
        const shell::EtatBases &b = shell::Bases;
        const Resultat_Manq m = Calc_Manq({b.Base_Plan, b.Base_Stock, b.Base_Achat, b.Base_Locale}, {},
                                          app::Stock_Run().Parametres.Par_NbrDec);
        if (!m.erreur.isEmpty() || m.manques.isEmpty())
            return {0, 0, 0, QStringLiteral("no shortage: ") + m.erreur};
        return Genere_DA({b.Base_Stock, b.Base_Achat, b.Base_Locale, b.Base_Plan},
                         Parametres_DA_Programme(shell::Parametres, app::Stock_Run().Parametres));
    }
    // Another station's new schedule starts every line a week later: the lines keep their
    // order, and the stock goes to the same needs.
    static void decaleEchelonnement(const QString &planPath)
    {
        using namespace scheduling;
        const db::Database plan = db::Database::open(planPath);
        QList<Dates_Prevues> dates;
        for (const Ligne_Plan &l : Lit_Lignes(plan, {}, Ordre_Plan::Chargement))
            if (l.debPrev.isValid())
                dates.append({l.compteur, l.debPrev.addDays(7), l.finPrev.addDays(7)});
        QVERIFY(!dates.isEmpty());
        Ecrit_Dates_Prevues(plan, dates);
    }
    // The program closed and started again.
    void redemarre()
    {
        m_etat.reset();
        shell::Fin_Execution();
        m_etat = std::make_unique<fixture::RunState>();
        QVERIFY(fixture::Ouvre_Bases_Demo(m_famille));
    }

private slots:
    void initTestCase()
    {
        m_famille = demo::createFamily(m_dossier.path());
        demo::remplirFamille(m_famille, 1, demo::Sites::Un, demo::EntreeProduits::AuPMP, demo::Plan::Pret);
        m_prompts = std::make_unique<fixture::PromptsScope>();
        m_etat = std::make_unique<fixture::RunState>();
        QVERIFY(fixture::Ouvre_Bases_Demo(m_famille));
    }
    void cleanupTestCase()
    {
        m_etat.reset();
        shell::Fin_Execution();
        m_prompts.reset();
    }

    void chaqueBesoinUneFois()
    {
        const qint64 avant = demandes();
        const qint64 dernierAvant = shell::Bases.Base_Achat
                                        .scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM %1")
                                                    .arg(shell::Bases.Base_Achat.table(QStringLiteral("TDEM"))))
                                        .toLong();
        const Resultat_DA premiere = creerDA();
        QVERIFY2(premiere.erreur.isEmpty(), qPrintable(premiere.erreur));
        QVERIFY(premiere.nombre > 0);
        QCOMPARE(premiere.dejaDemandees, 0);
        QCOMPARE(demandes(), avant + premiere.nombre);

        // Asked again after a restart: nothing more.
        redemarre();
        const Resultat_DA seconde = creerDA();
        QVERIFY2(seconde.erreur.isEmpty(), qPrintable(seconde.erreur));
        QCOMPARE(seconde.nombre, 0);
        QCOMPARE(seconde.dejaDemandees, premiere.nombre);
        QCOMPARE(demandes(), avant + premiere.nombre);

        // Scheduled again, by another station: the same needs, already requested.
        demo::echelonnerPlan(m_famille.planPath);
        const Resultat_DA apresEchelonnement = creerDA();
        QVERIFY2(apresEchelonnement.erreur.isEmpty(), qPrintable(apresEchelonnement.erreur));
        QCOMPARE(apresEchelonnement.nombre, 0);
        QCOMPARE(apresEchelonnement.dejaDemandees, premiere.nombre);
        QCOMPARE(demandes(), avant + premiere.nombre);

        // The buyer deletes a request: its need is requested again, the others not.
        const db::Database &achat = shell::Bases.Base_Achat;
        const QString tdem = achat.table(QStringLiteral("TDEM"));
        QCOMPARE(achat.execute(QStringLiteral("DELETE FROM %1 WHERE rowid = (SELECT MIN(rowid) FROM %1 "
                                              "WHERE TDEM_Ori = 'P' AND rowid > ?)").arg(tdem),
                               {dernierAvant}),
                 1);
        const Resultat_DA apresSuppression = creerDA();
        QVERIFY2(apresSuppression.erreur.isEmpty(), qPrintable(apresSuppression.erreur));
        QCOMPARE(apresSuppression.nombre, 1);
        QCOMPARE(apresSuppression.dejaDemandees, premiere.nombre - 1);
        QCOMPARE(demandes(), avant + premiere.nombre);

        // Scheduled again a week later: the needs start on other days, and are requested
        // no more.
        const QList<Manque_Groupe> avantDeplacement = Manques_Groupes(shell::Bases.Base_Locale);
        decaleEchelonnement(m_famille.planPath);
        const Resultat_DA apresDeplacement = creerDA();
        QVERIFY2(apresDeplacement.erreur.isEmpty(), qPrintable(apresDeplacement.erreur));
        QVERIFY(Manques_Groupes(shell::Bases.Base_Locale) != avantDeplacement);
        QCOMPARE(apresDeplacement.nombre, 0);
        QCOMPARE(apresDeplacement.dejaDemandees, premiere.nombre);
        QCOMPARE(demandes(), avant + premiere.nombre);
        const qint64 avantLancement = demandes();

        // The launch requests none of them again, and says so.
        fixture::ProgressionNotee suivi;
        Options_Lancement o;
        o.aujourdhui = QDate::currentDate();
        o.demandes = Parametres_DA_Programme(shell::Parametres, app::Stock_Run().Parametres);
        o.progression = &suivi;
        const shell::EtatBases &b = shell::Bases;
        const Resultat_Lancement r =
            Lance_Plan({b.Base_Plan, b.Base_Stock, b.Base_Commune, b.Base_Achat, b.Base_Locale}, app::Stock_Run(), o);
        QVERIFY2(r.echec.isEmpty(), qPrintable(r.echec));
        QVERIFY(r.ordres > 0);
        QCOMPARE(r.demandes, 0);
        QVERIFY(r.dejaDemandees > 0);
        QCOMPARE(demandes(), avantLancement);
        QVERIFY2(suivi.textes.contains(QStringLiteral("3: 0 DA pour le stock créées, ") + QString::number(r.dejaDemandees)
                                       + QStringLiteral(" DA déjà créées depuis la fenêtre des manquants")),
                 qPrintable(suivi.textes.join(u'\n')));
    }
};

QTEST_MAIN(tst_demandesdemo)
#include "tst_demandesdemo.moc"
