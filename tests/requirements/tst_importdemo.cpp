// The needs imports on the demo family: the job lines come in netted and numbered, the
// replenishment lines follow on a cleared plan.

#include "demo/demodata.h"
#include "demo/familybuilder.h"
#include "requirements/import_afs.h"
#include "requirements/import_reapp.h"
#include "requirements/lignes_affaire.h"
#include "support/promptsscope.h"

#include <QTemporaryDir>
#include <QTest>

using namespace requirements;

// Runs both imports in turn on one filled demo family, checking properties of the result rather
// than fixed rows. The planning connection is opened once, with the stock and common files
// attached to it, and is shared by the tests. Their order matters: the job import needs the plan
// still empty, and the replenishment test then clears what it left.
class tst_importdemo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    demo::Family m_famille;
    std::unique_ptr<fixture::PromptsScope> m_prompts;
    db::Database m_plan, m_stock, m_commune;

    QList<scheduling::Ligne_Plan> lignes() const
    {
        return scheduling::Lit_Lignes(m_plan, scheduling::Clause_Select{}, scheduling::Ordre_Plan::Chargement);
    }

private slots:
    void initTestCase()
    {
        m_famille = demo::createFamily(m_dossier.path());
        demo::remplirFamille(m_famille, 1);
        m_prompts = std::make_unique<fixture::PromptsScope>();
        m_plan = db::Database::open(m_famille.planPath);
        m_stock = m_plan.attachedFile(m_famille.stockPath, QStringLiteral("stock"));
        m_commune = m_plan.attachedFile(m_famille.communePath, QStringLiteral("commune"));
    }
    void cleanupTestCase()
    {
        // The handles obtained from the planning connection are released before it is closed.
        m_commune = {};
        m_stock = {};
        m_plan.close();
        m_prompts.reset();
    }

    void lignesAffaires()
    {
        const Resultat_Import r = Import_AFS(m_plan, m_commune, m_stock);
        QVERIFY(r.ecrit);
        const QList<scheduling::Ligne_Plan> plan = lignes();
        QVERIFY(!plan.isEmpty());
        // Gross quantity by job and job line, the ceiling for the netted one.
        QHash<QPair<QString, qint64>, double> brut;
        for (const Ligne_Affaire &a : Lignes_Affaire_A_Planifier(m_commune))
            brut.insert({a.numaff, a.numlig}, a.qte);
        QList<int> priorites;
        // Each count must reach a fifth of the plan in whole division: 23 lines ask for at least 4
        // of each.
        int couvertes = 0, aFaire = 0;
        for (const scheduling::Ligne_Plan &l : plan) {
            QCOMPARE(l.orig, scheduling::Orig_Importee);
            // An unknown job line reads as 0 here, so a line with a quantity but no source fails.
            QVERIFY(l.qte >= 0 && l.qte <= brut.value({l.numaff, l.affNumlig}));
            priorites << l.prior;
            ++(l.qte == 0 ? couvertes : aFaire);
        }
        // Stock and open orders cover some lines; the products delivered ahead leave others to make.
        QVERIFY2(couvertes >= plan.size() / 5 && aFaire >= plan.size() / 5,
                 qPrintable(QStringLiteral("%1 couvertes, %2 à faire").arg(couvertes).arg(aFaire)));
        // Once sorted, the priorities must be exactly 1 to n, which rules out both gaps and
        // duplicates.
        std::sort(priorites.begin(), priorites.end());
        for (int i = 0; i < priorites.size(); ++i)
            QCOMPARE(priorites[i], i + 1);
        // The netting order must follow the same numbering, so priority 1 is served first.
        const QList<scheduling::Ligne_Plan> ordre = Lignes_A_Netter(plan);
        for (int i = 0; i < ordre.size(); ++i)
            QCOMPARE(ordre[i].prior, i + 1);
        // The plan now holds lines, so a second import is refused.
        QVERIFY(!Import_AFS(m_plan, m_commune, m_stock).ecrit);
    }

    void besoinsDuStock()
    {
        // Without this the import would be refused because of the job lines.
        m_plan.execute(QStringLiteral("DELETE FROM TPLA"));
        const Resultat_Import r = Import_Reapp(m_plan, m_stock, 3);
        QVERIFY(r.ecrit);
        // An empty plan would let the loop below pass without checking anything.
        QVERIFY(!lignes().isEmpty());
        for (const scheduling::Ligne_Plan &l : lignes()) {
            QCOMPARE(l.numaff, scheduling::Affaire_Stock);
            QCOMPARE(l.prior, scheduling::Priorite_Reappro);
            // Strictly positive, whereas a covered job line stays in the plan with 0.
            QVERIFY(l.qte > 0);
        }
    }
};

QTEST_GUILESS_MAIN(tst_importdemo)
#include "tst_importdemo.moc"
