// What the demo family gives the planning: plannable articles, open job lines (some on
// hold, some launched), an empty plan by default, and on request a ready plan whose
// dependent lines, the explosion's, carry their direct need's job, job line, priority and
// delivery date, the whole plan scheduled.

#include "demo/demodata.h"
#include "demo/familybuilder.h"
#include "platform/database.h"
#include "requirements/besoins_induits.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

struct FamillePlan {
    QTemporaryDir dossier;
    demo::Family famille;
    demo::DemoResume resume;

    FamillePlan(int echelle, demo::Plan plan)
    {
        famille = demo::createFamily(dossier.path());
        resume = demo::remplirFamille(famille, echelle, demo::Sites::Un, demo::EntreeProduits::AuPMP, plan);
    }
    qint64 nombre(const QString &chemin, const QString &sql) const
    {
        return db::Database::open(chemin).scalar(sql).toLong();
    }
};

} // namespace

class tst_demodata_plan : public QObject {
    Q_OBJECT

    std::unique_ptr<FamillePlan> m_vide, m_pret;

    qint64 plan(const FamillePlan &f, const QString &sql) const { return f.nombre(f.famille.planPath, sql); }

private slots:
    void initTestCase()
    {
        m_vide = std::make_unique<FamillePlan>(1, demo::Plan::Vide);
        m_pret = std::make_unique<FamillePlan>(1, demo::Plan::Pret);
    }
    void cleanupTestCase()
    {
        m_pret.reset();
        m_vide.reset();
    }

    // The article list of the planning shows the made articles that are neither
    // subcontracted nor supplied, and the import skips an empty sub-type.
    void articlesPlanifiables()
    {
        const QString stock = m_vide->famille.stockPath;
        QVERIFY(m_vide->nombre(stock, "SELECT COUNT(*) FROM TARTI WHERE TARTI_TYPE = 'F' AND TARTI_SOUS_TYPE "
                                      "NOT IN ('STT', 'FOR')")
                >= 100);
        QCOMPARE(m_vide->nombre(stock, "SELECT COUNT(*) FROM TARTI WHERE TARTI_TYPE = 'F' AND "
                                       "(TARTI_SOUS_TYPE IS NULL OR trim(TARTI_SOUS_TYPE) = '')"),
                 0);
        QVERIFY(m_vide->nombre(stock, "SELECT COUNT(*) FROM TARTI WHERE TARTI_TYPE = 'F' AND TARTI_PasdOF") > 0);
        QVERIFY(m_vide->nombre(stock, "SELECT COUNT(*) FROM TLIEN WHERE TLIEN_DEBAPPLIC IS NOT NULL "
                                      "OR TLIEN_FINAPPLIC IS NOT NULL")
                > 0);
        // Made articles short of their minimum stock: the replenishment import has work.
        QVERIFY(m_vide->nombre(stock, "SELECT COUNT(*) FROM TARTI WHERE TARTI_TYPE = 'F' AND TARTI_SOUS_TYPE <> 'STT' "
                                      "AND TARTI_QTEDISP < TARTI_STKMIN")
                > 0);
    }

    void lignesAffaire()
    {
        const QString commune = m_vide->famille.communePath;
        const auto compte = [&](const char *condition) {
            return m_vide->nombre(commune, QStringLiteral("SELECT COUNT(*) FROM TAFS_DETAIL WHERE ") + condition);
        };
        const qint64 ouvertes = compte("NOT TAFS_DETAIL_LANCE AND NOT TAFS_DETAIL_FLGATT");
        QVERIFY(ouvertes >= 2 * m_vide->nombre(commune, "SELECT COUNT(*) FROM TAFS"));
        QVERIFY(compte("TAFS_DETAIL_FLGATT") >= 5);
        QVERIFY(compte("TAFS_DETAIL_LANCE") >= 5);
        // Job lines are numbered from 1 without a gap within their job.
        QCOMPARE(m_vide->nombre(commune, "SELECT COUNT(*) FROM (SELECT TAFS_DETAIL_NUMAFF FROM TAFS_DETAIL GROUP BY "
                                         "TAFS_DETAIL_NUMAFF HAVING MAX(TAFS_DETAIL_NUMLIG) <> COUNT(*))"),
                 0);
    }

    void planVideParDefaut() { QCOMPARE(plan(*m_vide, "SELECT COUNT(*) FROM TPLA"), 0); }

    void planPret()
    {
        const FamillePlan &f = *m_pret;
        const qint64 lignes = plan(f, "SELECT COUNT(*) FROM TPLA");
        QVERIFY2(lignes >= 500, qPrintable(QString::number(lignes)));
        QCOMPARE(f.resume.lignes.value("PLAN.TPLA"), int(lignes));
        // Direct needs of jobs numbered 1, 2, 3 ...; replenishment at 999.
        const qint64 affaires = plan(f, "SELECT COUNT(*) FROM TPLA WHERE TPLA_NIV = 0 AND TPLA_NUMAFF <> 'STOCK'");
        QVERIFY(affaires > 50);
        QCOMPARE(plan(f, "SELECT MAX(TPLA_PRIOR) FROM TPLA WHERE TPLA_NUMAFF <> 'STOCK'"), affaires);
        QCOMPARE(plan(f, "SELECT COUNT(DISTINCT TPLA_PRIOR) FROM TPLA WHERE TPLA_NUMAFF <> 'STOCK'"), affaires);
        QVERIFY(plan(f, "SELECT COUNT(*) FROM TPLA WHERE TPLA_NUMAFF = 'STOCK' AND TPLA_NIV = 0") > 0);
        QCOMPARE(plan(f, "SELECT COUNT(*) FROM TPLA WHERE TPLA_NUMAFF = 'STOCK' AND TPLA_NIV = 0 "
                         "AND (TPLA_PRIOR <> 999 OR TPLA_Sec_Destin <> '')"),
                 0);
        // Every dependent line has its direct need, and is one level below a line of it.
        QVERIFY(plan(f, "SELECT COUNT(*) FROM TPLA WHERE TPLA_NIV >= 2") > 0);
        QCOMPARE(plan(f, "SELECT COUNT(*) FROM TPLA d WHERE d.TPLA_NIV > 0 AND NOT EXISTS (SELECT 1 FROM TPLA p "
                         "WHERE p.TPLA_NIV = 0 AND p.TPLA_PRIOR = d.TPLA_PRIOR AND p.TPLA_NUMAFF = d.TPLA_NUMAFF "
                         "AND p.TPLA_AFFNUMLIG = d.TPLA_AFFNUMLIG AND p.TPLA_DATLIVR = d.TPLA_DATLIVR)"),
                 0);
        QCOMPARE(plan(f, "SELECT COUNT(*) FROM TPLA WHERE (TPLA_NIV = 0) <> (TPLA_ORIG = 'I') OR TPLA_NIV > 32 "
                         "OR TPLA_QTE <= 0"),
                 0);
        QCOMPARE(plan(f, "SELECT COUNT(*) FROM TPLA WHERE TPLA_NIV > 0 AND TPLA_Sec_Destin IS NULL"), 0);
        // Only plannable articles: made, not subcontracted.
        const db::Database base = db::Database::open(f.famille.planPath);
        base.attach(f.famille.stockPath, "STK");
        QCOMPARE(base.scalar("SELECT COUNT(*) FROM TPLA LEFT JOIN STK.TARTI ON TARTI_CODART = TPLA_CodArt "
                             "WHERE TARTI_TYPE IS NOT 'F' OR TARTI_SOUS_TYPE = 'STT'")
                     .toLong(),
                 0);
        base.detach("STK");
    }

    // The ready plan opens scheduled backward: every line has its planned dates, a need
    // ends before its delivery, a dependent line by the start of a line one level up in its
    // priority, and the load lies on calendar days of known sections. Runs before the
    // sub-assembly command below, which clears the schedule.
    void planEchelonne()
    {
        const FamillePlan &f = *m_pret;
        QCOMPARE(plan(f, "SELECT COUNT(*) FROM TPLA WHERE TPLA_DebPrev IS NULL OR TPLA_FinPrev IS NULL "
                         "OR TPLA_DebPrev > TPLA_FinPrev"),
                 0);
        QCOMPARE(plan(f, "SELECT COUNT(*) FROM TPLA WHERE TPLA_NIV = 0 AND TPLA_FinPrev >= TPLA_DatLivr"), 0);
        QCOMPARE(plan(f, "SELECT COUNT(*) FROM TPLA d WHERE d.TPLA_NIV > 0 AND NOT EXISTS (SELECT 1 FROM TPLA p "
                         "WHERE p.TPLA_PRIOR = d.TPLA_PRIOR AND p.TPLA_NIV = d.TPLA_NIV - 1 "
                         "AND p.TPLA_DebPrev >= d.TPLA_FinPrev)"),
                 0);
        QVERIFY(plan(f, "SELECT COUNT(*) FROM TPLA_DETAIL") > plan(f, "SELECT COUNT(*) FROM TPLA"));
        QCOMPARE(plan(f, "SELECT COUNT(*) FROM TPLA_DETAIL WHERE TPLA_DETAIL_NUMLIG NOT IN "
                         "(SELECT TPLA_COMPTEUR FROM TPLA) OR TPLA_DETAIL_DATE NOT IN (SELECT TCAL_DATE FROM TCAL) "
                         "OR TPLA_DETAIL_CODSEC NOT IN (SELECT TSEC_CodSec FROM TSEC) OR TPLA_DETAIL_DUREE <= 0"),
                 0);
        // The options frame shows the run that made it; the empty plan keeps the defaults.
        const auto options = [](const FamillePlan &famille) {
            return db::Database::open(famille.famille.planPath)
                .scalar("SELECT TPAR_Typeplan || TPAR_capa FROM TPAR")
                .toString();
        };
        QCOMPARE(options(f), QStringLiteral("AF"));
        QCOMPARE(options(*m_vide), QStringLiteral("OF"));
    }

    // The dependent lines are the explosion's, netted against stock and open orders: the
    // sub-assembly command, run again on the ready plan without merging, writes the same.
    void induitsDeLExplosion()
    {
        const FamillePlan &f = *m_pret;
        const db::Database base = db::Database::open(f.famille.planPath);
        const db::Database stock = base.attachedFile(f.famille.stockPath, QStringLiteral("stock"));
        const QString induits = QStringLiteral(
            "SELECT group_concat(l, '|') FROM (SELECT TPLA_CodArt || ' ' || TPLA_Numaff || ' ' || TPLA_AffNumlig || "
            "' ' || TPLA_Niv || ' ' || TPLA_Qte || ' ' || TPLA_PRIOR || ' ' || TPLA_Sec_Destin AS l FROM TPLA "
            "WHERE TPLA_NIV <> 0 ORDER BY TPLA_COMPTEUR)");
        const QString ecrits = base.scalar(induits).toString();
        QVERIFY(!ecrits.isEmpty());
        const requirements::Resultat_Induits r = requirements::Calcul_Induits(base, stock, std::nullopt);
        QVERIFY2(r.ecrit, qPrintable(r.erreur));
        QCOMPARE(base.scalar(induits).toString(), ecrits);
        QVERIFY(plan(f, "SELECT COUNT(*) FROM TPLA_DISP") > 0);
    }
};

QTEST_GUILESS_MAIN(tst_demodata_plan)
#include "tst_demodata_plan.moc"
