// The demo family's orders print on the shipped order sheet: the preparation fills the
// work tables for an open order with lines and a routing, and the template reads them
// with the job, the customer and both zones.

#include "demo/demodata.h"
#include "demo/familybuilder.h"
#include "editions/prepa_tmp.h"
#include "platform/reportengine.h"
#include "shell/etat.h"
#include "support/basetravail.h"
#include "support/promptsscope.h"
#include "techdata/parametres.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class tst_impofdemo : public QObject {
    Q_OBJECT

    QTemporaryDir m_dossier;
    demo::Family m_famille;
    std::unique_ptr<fixture::PromptsScope> m_prompts;
    editions::Bases_Edition m_bases;

private slots:
    void initTestCase()
    {
        m_famille = demo::createFamily(m_dossier.path());
        demo::remplirFamille(m_famille, 1);
        m_prompts = std::make_unique<fixture::PromptsScope>();
        const db::Database plan = db::Database::open(m_famille.planPath);
        m_bases = {plan, plan.attachedFile(m_famille.stockPath, QStringLiteral("stock")),
                   plan.attachedFile(m_famille.communePath, QStringLiteral("commune")),
                   fixture::Base_Travail_Impression(m_famille)};
        // The print options as the start-up loads them.
        const techdata::ValeursParametres tpar = techdata::Lire_Parametres(plan);
        shell::EtatParametres &p = shell::Parametres;
        p.Par_ImprPieces = tpar.value(QStringLiteral("TPAR_IMPRPIECES")).toBool();
        p.Par_ImprInstrOF = tpar.value(QStringLiteral("TPAR_IMPRINSTROF")).toBool();
        p.Par_ImprLibOpeAfs = tpar.value(QStringLiteral("TPAR_IMPRLIBOPEAFS")).toBool();
        p.Par_ImprDetailOpeAfs = tpar.value(QStringLiteral("TPAR_IMPRDETAILOPEAFS")).toBool();
    }
    void cleanupTestCase()
    {
        shell::Parametres = shell::EtatParametres();
        m_bases = {};
        m_prompts.reset();
    }

    void ordreOuvertImprime()
    {
        // An open order of a job, with component lines and a routing.
        const QString numOF = m_bases.plan
                                  .scalar(QStringLiteral(
                                      "SELECT TOFA_NumOF FROM TOFA WHERE ifnull(TOFA_EtatCloture, '') = '' "
                                      "AND ifnull(TOFA_IMPUT, '') <> '' "
                                      "AND EXISTS (SELECT 1 FROM TOFA_MAT WHERE TOFA_MAT_NUMOF = TOFA_NumOF "
                                      "AND TOFA_MAT_QTE <> 0) "
                                      "AND EXISTS (SELECT 1 FROM TGAM WHERE TGAM_CodArt = TOFA_CodArt) "
                                      "ORDER BY TOFA_NumOF"))
                                  .toString();
        QVERIFY(!numOF.isEmpty());
        QVERIFY(editions::Prepa_TMP(m_bases, numOF, 1));
        QVERIFY(m_prompts->prompts->texts().isEmpty());
        QVERIFY(!m_bases.locale.scalar(QStringLiteral("SELECT TCLI_RS FROM TMP_IMPOFT")).toString().isEmpty());

        rpt::Template t = rpt::Template::load(qEnvironmentVariable("VESTRAMO_SOURCE_DIR") + "/reports/IMPOF.rpt");
        for (rpt::Table &table : t.tables)
            table.location = table.name == QLatin1String("TSEC") ? m_famille.planPath : m_bases.locale.path();
        const QString pdf = m_dossier.filePath(QStringLiteral("fiche.pdf"));
        QVERIFY(rpt::exportPdf(t, pdf) >= 1);
        QProcess outil;
        outil.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(outil.waitForFinished());
        const QString texte = QString::fromUtf8(outil.readAllStandardOutput());
        for (const QString &attendu : {QStringLiteral("Ordre de fabrication n° ") + numOF, QStringLiteral("Composition :"),
                                       QStringLiteral("Opérations :"), QStringLiteral("Client :")})
            QVERIFY2(texte.contains(attendu), qPrintable(attendu + u'\n' + texte));
    }
};

QTEST_MAIN(tst_impofdemo)
#include "tst_impofdemo.moc"
