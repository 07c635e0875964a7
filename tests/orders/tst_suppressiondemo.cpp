// The deletion of an open order of the demo family, its components issued first, as the
// order window runs it: its lines re-read from the stock's exits, then the order deleted
// with its reservations released, its issues returned, and the warning of its job's
// purchase requests.

#include "app/stock_run.h"
#include "demo/demodata.h"
#include "demo/familybuilder.h"
#include "orders/affiche_of.h"
#include "orders/enregistre_matiere.h"
#include "orders/ligne_matiere.h"
#include "orders/suppression_of.h"
#include "purchase/demande_achat.h"
#include "shell/demarrage.h"
#include "shell/etat.h"
#include "shell/ouverture_bases.h"
#include "support/basesof.h"
#include "support/promptsscope.h"

#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

class tst_suppressiondemo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    demo::Family m_famille;
    std::unique_ptr<fixture::PromptsScope> m_prompts;

    static const db::Database &plan() { return shell::Bases.Base_Plan; }
    qint64 nombre(const QString &sql, const db::Values &valeurs = {}) const
    {
        return plan().scalar(sql, valeurs).toLong();
    }
    // code -> free and reserved quantities of the articles.
    static QMap<QString, QPair<double, double>> stock()
    {
        QMap<QString, QPair<double, double>> quantites;
        db::Query q = shell::Bases.Base_Stock.query(
            QStringLiteral("SELECT TARTI_CODART, TARTI_QTEDISP, TARTI_QTERES FROM TARTI"));
        while (q.next())
            quantites.insert(q.value(0).toString(), {q.value(1).toDouble(), q.value(2).toDouble()});
        return quantites;
    }

private slots:
    void initTestCase()
    {
        m_famille = demo::createFamily(m_dossier.path());
        demo::remplirFamille(m_famille, 1);
        m_prompts = std::make_unique<fixture::PromptsScope>();
        shell::Bases.Base_Plan = db::Database::open(m_famille.planPath);
        // Attached to the planning connection as the program opens them: a statement that
        // named the purchasing file's shared tables bare would be refused here.
        shell::Bases.Base_Stock = shell::Ouvre_Base_Produit(1, m_famille.stockPath);
        shell::Bases.Base_Achat = shell::Ouvre_Base_Produit(5, m_famille.achatPath);
        const QFileInfo stock(m_famille.stockPath);
        shell::Chemins.Chemin_Stock = stock.absolutePath() + u'/';
        shell::Chemins.Fichier_Stock = stock.fileName();
        shell::Chemins.Chemin_Achat = QFileInfo(m_famille.achatPath).absolutePath() + u'/';
        QVERIFY(app::Ouvre_Stock());
    }
    void cleanupTestCase()
    {
        shell::Fin_Execution();
        m_prompts.reset();
    }

    // Order 000005 is closed in part by the demo: the deletion says so, and nothing moves.
    void ordreClotureEnPartieRefuse()
    {
        const QString numOF = QStringLiteral("000005");
        QCOMPARE(plan().scalar(QStringLiteral("SELECT TOFA_EtatCloture FROM TOFA WHERE TOFA_NumOF = ?"), {numOF})
                     .toString(),
                 QStringLiteral("P"));
        const QMap<QString, QPair<double, double>> avant = stock();
        const qint64 mouvements = nombre(QStringLiteral("SELECT COUNT(*) FROM stock.TMVTS"));
        const orders::Suppression_OF r = orders::Supprime_OF(fixture::Bases_OF_Run(), {numOF, QDate(), QString(), QString()});
        QVERIFY(!r.supprime);
        QCOMPARE(r.messages, (QStringList{"L'OF n° 000005 est clôturé en partie : un OF déjà clôturé ne peut pas être "
                                          "supprimé.",
                                          "L'OF n° 000005 n'a pas été supprimé."}));
        QCOMPARE(nombre(QStringLiteral("SELECT COUNT(*) FROM TOFA WHERE TOFA_NumOF = ?"), {numOF}), 1);
        QCOMPARE(nombre(QStringLiteral("SELECT COUNT(*) FROM stock.TMVTS")), mouvements);
        QCOMPARE(stock(), avant);
        m_prompts->prompts->clear();
    }

    void ordreOuvertAvecDemandes()
    {
        // The first open order whose job has a request for one of its components.
        orders::Ordre_Affiche ordre;
        db::Query q = plan().query(QStringLiteral("SELECT TOFA_NumOF, TOFA_IMPUT FROM TOFA "
                                                  "WHERE ifnull(TOFA_EtatCloture, '') = '' ORDER BY TOFA_NumOF"));
        while (ordre.numOF.isEmpty() && q.next()) {
            const QString numOF = q.value(0).toString(), imput = q.value(1).toString();
            for (const orders::Ligne_Matiere &l : orders::Lignes_Matiere_OF(plan(), numOF))
                if (purchase::Demande_Achat_Existe(shell::Bases.Base_Achat, l.codArt, purchase::Origine_Planning, imput))
                    ordre = {numOF, QDate(), imput, QString()};
        }
        QVERIFY(!ordre.numOF.isEmpty());
        // Its components issued as the window's issue does; a lot choice left unanswered
        // leaves its line as it was.
        QList<orders::Ligne_Matiere> aSortir = orders::Lignes_Matiere_OF(plan(), ordre.numOF);
        for (orders::Ligne_Matiere &l : aSortir)
            l.qteOut = l.qte;
        QVERIFY(orders::Enregistre_Lignes_Matiere(fixture::Bases_OF_Run(), ordre, aSortir).fait);
        m_prompts->prompts->clear();
        QVERIFY(orders::Resync_Matiere_OF(fixture::Bases_OF_Run(), ordre.numOF, db::Value()));
        const QList<orders::Ligne_Matiere> lignes = orders::Lignes_Matiere_OF(plan(), ordre.numOF);
        QMap<QString, QPair<double, double>> attendu = stock();
        int retours = 0;
        for (const orders::Ligne_Matiere &l : lignes) {
            auto &[libre, reserve] = attendu[l.codArt];
            const double leve = l.qte != 0 ? std::min(l.qteRes, reserve) : 0.0;
            libre += leve + l.qteOut;
            reserve -= leve;
            retours += l.qteOut != 0;
        }
        QVERIFY(retours > 0);
        const qint64 mouvements = nombre(QStringLiteral("SELECT COUNT(*) FROM stock.TMVTS"));

        const orders::Suppression_OF r = orders::Supprime_OF(fixture::Bases_OF_Run(), ordre);
        QVERIFY(r.supprime);
        QVERIFY2(!r.messages.isEmpty() && r.messages.last().startsWith(QStringLiteral("Attention, ")),
                 qPrintable(r.messages.join(u'\n')));
        QCOMPARE(m_prompts->prompts->texts(), QStringList());
        const QMap<QString, QPair<double, double>> apres = stock();
        for (auto it = attendu.cbegin(); it != attendu.cend(); ++it) {
            QVERIFY2(qAbs(apres.value(it.key()).first - it->first) < 1e-6, qPrintable(it.key()));
            QVERIFY2(qAbs(apres.value(it.key()).second - it->second) < 1e-6, qPrintable(it.key()));
        }
        QVERIFY(nombre(QStringLiteral("SELECT COUNT(*) FROM stock.TMVTS")) >= mouvements + retours);
        for (const char *table : {"TOFA WHERE TOFA_NumOF", "TOFA_MAT WHERE TOFA_MAT_NUMOF",
                                  "TOFA_FINI WHERE TOFA_FINI_NUMOF", "THEU WHERE trim(THEU_NumAff)"})
            QCOMPARE(nombre(QStringLiteral("SELECT COUNT(*) FROM %1 = ?").arg(QLatin1String(table)), {ordre.numOF}), 0);
    }
};

QTEST_MAIN(tst_suppressiondemo)
#include "tst_suppressiondemo.moc"
