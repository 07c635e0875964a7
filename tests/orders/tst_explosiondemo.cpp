// The demo family's order lines are those the explosion gives: each order exploded again
// from its bill finds the same components, positions and needed quantities.

#include "app/stock_run.h"
#include "demo/demodata.h"
#include "demo/familybuilder.h"
#include "orders/matiere_of.h"
#include "shell/demarrage.h"
#include "shell/etat.h"
#include "support/basesof.h"
#include "support/promptsscope.h"

#include <QMap>
#include <QTemporaryDir>
#include <QTest>

class tst_explosiondemo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    demo::Family m_famille;
    std::unique_ptr<fixture::PromptsScope> m_prompts;

    // order -> its lines "component|position|needed", sorted.
    QMap<QString, QStringList> lignes() const
    {
        QMap<QString, QStringList> parOrdre;
        db::Query q = shell::Bases.Base_Plan.query(QStringLiteral(
            "SELECT TOFA_MAT_NUMOF, TOFA_MAT_CODART, COALESCE(TOFA_MAT_POSTE, ''), TOFA_MAT_QTE FROM TOFA_MAT"));
        while (q.next())
            parOrdre[q.value(0).toString()].append(q.value(1).toString() + u'|' + q.value(2).toString() + u'|'
                                                   + QString::number(q.value(3).toDouble(), 'f', 3));
        for (QStringList &l : parOrdre)
            l.sort();
        return parOrdre;
    }
    qint64 nombre(const QString &sql) const { return shell::Bases.Base_Plan.scalar(sql).toLong(); }

private slots:
    void initTestCase()
    {
        m_famille = demo::createFamily(m_dossier.path());
        demo::remplirFamille(m_famille, 1);
        m_prompts = std::make_unique<fixture::PromptsScope>();
        shell::Bases.Base_Plan = db::Database::open(m_famille.planPath);
        shell::Bases.Base_Stock = shell::Bases.Base_Plan.attachedFile(m_famille.stockPath, QStringLiteral("stock"));
        const QFileInfo stock(m_famille.stockPath);
        shell::Chemins.Chemin_Stock = stock.absolutePath() + u'/';
        shell::Chemins.Fichier_Stock = stock.fileName();
        QVERIFY(app::Ouvre_Stock());
    }
    void cleanupTestCase()
    {
        shell::Fin_Execution();
        m_prompts.reset();
    }

    // Orders of each state, lines with and without position, an order under a second bill.
    void ordresVaries()
    {
        for (const char *etat : {"IS NULL OR TOFA_EtatCloture = ''", "= 'P'", "= 'T'"})
            QVERIFY2(nombre(QStringLiteral("SELECT COUNT(*) FROM TOFA WHERE TOFA_EtatCloture %1").arg(etat)) > 0, etat);
        QVERIFY(nombre("SELECT COUNT(*) FROM TOFA_MAT WHERE COALESCE(TOFA_MAT_POSTE, '') = '' AND TOFA_MAT_QTEOUT > 0") > 0);
        QVERIFY(nombre("SELECT COUNT(*) FROM TOFA_MAT WHERE TOFA_MAT_POSTE <> '' AND TOFA_MAT_QTEOUT > 0") > 0);
        QVERIFY(nombre("SELECT COUNT(*) FROM TOFA WHERE TOFA_Varnom = '01'") > 0);
    }

    void lignesRetrouvees()
    {
        const QMap<QString, QStringList> demo = lignes();
        QVERIFY(demo.size() > 40);
        shell::Bases.Base_Plan.execute(QStringLiteral("DELETE FROM TOFA_MAT"));
        db::TableCursor ordres(shell::Bases.Base_Plan, QStringLiteral("TOFA"));
        int explose = 0;
        for (ordres.moveFirst(); !ordres.eof(); ordres.moveNext()) {
            orders::P_matiere_OF(fixture::Bases_OF_Run(), ordres);
            ++explose;
        }
        // The order whose article was deleted has nothing to explode: it is told, and only it.
        QCOMPARE(m_prompts->prompts->texts(), QStringList{QStringLiteral("PF99999 sans décomposition!")});
        const QMap<QString, QStringList> refaites = lignes();
        QCOMPARE(refaites.size(), explose - 1);
        for (auto it = demo.cbegin(); it != demo.cend(); ++it)
            QCOMPARE(refaites.value(it.key()), it.value());
        // Through kits and subcontracted parts some lines come from the second level of the
        // bill, and some from the third or deeper.
        const QString direct = QStringLiteral(
            "EXISTS (SELECT 1 FROM TLIEN WHERE TLIEN_PERE = TOFA_CodArt AND TLIEN_FILS = TOFA_MAT_CODART)");
        const QString second = QStringLiteral(
            "EXISTS (SELECT 1 FROM TLIEN a JOIN TLIEN b ON b.TLIEN_PERE = a.TLIEN_FILS "
            "WHERE a.TLIEN_PERE = TOFA_CodArt AND b.TLIEN_FILS = TOFA_MAT_CODART)");
        const QString lignesOF = QStringLiteral("SELECT COUNT(*) FROM TOFA_MAT JOIN TOFA ON TOFA_NumOF = TOFA_MAT_NUMOF WHERE ");
        QVERIFY(nombre(lignesOF + "NOT " + direct + " AND " + second) > 0);
        QVERIFY(nombre(lignesOF + "NOT " + direct + " AND NOT " + second) > 0);
    }

    // The bill that loops is under an article no order uses; an order of it stops there.
    void boucleDeLEtude()
    {
        shell::Bases.Base_Plan.execute(QStringLiteral(
            "INSERT INTO TOFA (TOFA_NumOF, TOFA_CodArt, TOFA_Varnom, TOFA_Qte, TOFA_DebPrev) VALUES "
            "('999999', 'SE90001', '00', 1, '2026-03-02')"));
        m_prompts->prompts->clear();
        db::TableCursor ordres(shell::Bases.Base_Plan, QStringLiteral("TOFA"));
        ordres.setIndex(QStringLiteral("PrimaryKey"));
        ordres.seek(QStringLiteral("="), {QStringLiteral("999999")});
        orders::P_matiere_OF(fixture::Bases_OF_Run(), ordres);
        QCOMPARE(m_prompts->prompts->texts(), QStringList{"Attention, nomenclature bouclante entre SE90002 et SE90002"});
        QCOMPARE(nombre("SELECT COUNT(*) FROM TOFA_MAT WHERE TOFA_MAT_NUMOF = '999999'"), 0);
    }
};

QTEST_GUILESS_MAIN(tst_explosiondemo)
#include "tst_explosiondemo.moc"
