// The demo family's orders print on the shipped order sheet: the preparation fills the
// work tables for an open order with lines and a routing, and the template reads them
// with the job, the customer and both zones.

#include "demo/demodata.h"
#include "demo/familybuilder.h"
#include "editions/prepa_tmp.h"
#include "platform/reportengine.h"
#include "shell/etat.h"
#include "support/basetravail.h"
#include "support/pdfpage.h"
#include "support/promptsscope.h"
#include "techdata/parametres.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// One generated family serves the whole run, and the tests print orders from it. Texts set by one
// data row stay in the bases for the next, so a test has to set what it checks and not count on
// untouched data.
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
        // Stock and common bases are attached to the plan's connection, which is why a test can
        // update stock.TARTI through m_bases.plan. The work base is separate and is the one the
        // report reads, except for one table.
        m_bases = {plan, plan.attachedFile(m_famille.stockPath, QStringLiteral("stock")),
                   plan.attachedFile(m_famille.communePath, QStringLiteral("commune")),
                   fixture::Base_Travail_Impression(m_famille)};
        // The print options as the start-up loads them.
        const techdata::ValeursParametres tpar = techdata::Lire_Parametres(plan);
        // This state is shared by the whole program, so cleanupTestCase() puts a default one back.
        shell::EtatParametres &p = shell::Parametres;
        p.Par_ImprPieces = tpar.value(QStringLiteral("TPAR_IMPRPIECES")).toBool();
        p.Par_ImprInstrOF = tpar.value(QStringLiteral("TPAR_IMPRINSTROF")).toBool();
        p.Par_ImprLibOpeAfs = tpar.value(QStringLiteral("TPAR_IMPRLIBOPEAFS")).toBool();
        p.Par_ImprDetailOpeAfs = tpar.value(QStringLiteral("TPAR_IMPRDETAILOPEAFS")).toBool();
    }
    void cleanupTestCase()
    {
        shell::Parametres = shell::EtatParametres();
        // Lets go of the databases here, before the temporary folder that holds their files is
        // removed with the test object.
        m_bases = {};
        m_prompts.reset();
    }

private:
    // An open order of a job, with component lines and a routing.
    QString ordreAvecLignes() const
    {
        // ifnull makes a null and an empty string count alike, both for "not closed" and for "has
        // a job". The two EXISTS clauses make sure that the components and the routing have
        // something to print. Sorted by number and read as a single value, the query gives the
        // lowest matching order, so repeated calls agree.
        return m_bases.plan
            .scalar(QStringLiteral("SELECT TOFA_NumOF FROM TOFA WHERE ifnull(TOFA_EtatCloture, '') = '' "
                                   "AND ifnull(TOFA_IMPUT, '') <> '' "
                                   "AND EXISTS (SELECT 1 FROM TOFA_MAT WHERE TOFA_MAT_NUMOF = TOFA_NumOF "
                                   "AND TOFA_MAT_QTE <> 0) "
                                   "AND EXISTS (SELECT 1 FROM TGAM WHERE TGAM_CodArt = TOFA_CodArt) "
                                   "ORDER BY TOFA_NumOF"))
            .toString();
    }

    // The order's sheet as a PDF file, its work tables filled afresh.
    QString ficheImprimee(const QString &numOF)
    {
        // Emptied first, so that rows from an earlier print cannot mix with those of this order.
        editions::Vide_Tables_OF(m_bases.locale);
        // A failure is returned as an empty path, which the callers check. QVERIFY cannot be used
        // here, since it leaves with a plain return and this function has a value to give.
        if (!editions::Prepa_TMP(m_bases, shell::Parametres, numOF, 1))
            return {};
        rpt::Template t = rpt::Template::load(qEnvironmentVariable("VESTRAMO_SOURCE_DIR") + "/reports/IMPOF.rpt");
        // The template's own table locations are replaced: the sections are read straight from the
        // plan, and the other tables from the work base that Prepa_TMP() has just filled.
        for (rpt::Table &table : t.tables)
            table.location = table.name == QLatin1String("TSEC") ? m_famille.planPath : m_bases.locale.path();
        const QString pdf = m_dossier.filePath(QStringLiteral("fiche.pdf"));
        return rpt::exportPdf(t, pdf) >= 1 ? pdf : QString();
    }

private slots:
    void ordreOuvertImprime()
    {
        const QString numOF = ordreAvecLignes();
        QVERIFY(!numOF.isEmpty());
        const QString pdf = ficheImprimee(numOF);
        QVERIFY(!pdf.isEmpty());
        // Any message from the preparation would be recorded here, so an empty list means it had
        // nothing to report.
        QVERIFY(m_prompts->prompts->texts().isEmpty());
        // The customer's name reached the work table, so the link from order to job to customer
        // was followed. The caption checked further down would not show that by itself.
        QVERIFY(!m_bases.locale.scalar(QStringLiteral("SELECT TCLI_RS FROM TMP_IMPOFT")).toString().isEmpty());
        QProcess outil;
        outil.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(outil.waitForFinished());
        const QString texte = QString::fromUtf8(outil.readAllStandardOutput());
        for (const QString &attendu : {QStringLiteral("Ordre de fabrication n° ") + numOF, QStringLiteral("Composition :"),
                                       QStringLiteral("Opérations :"), QStringLiteral("Client :")})
            QVERIFY2(texte.contains(attendu), qPrintable(attendu + u'\n' + texte));
    }

    // Texts typed on several lines or longer than their box print whole, each line drawn,
    // and push what follows them down the sheet.
    void texteLongImprimeEntier_data()
    {
        QTest::addColumn<QString>("mise"); // sets the text (first parameter), then the key in every other
        QTest::addColumn<QString>("cle");  // "ordre" or "article"
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("dernier"); // last word of the text
        QTest::addColumn<QString>("suivant"); // the first word printed under it; empty: none checked
        QTest::newRow("instructions on two lines")
            << "UPDATE TOFA SET TOFA_Instr = ? WHERE TOFA_NumOF = ?" << "ordre" << "Ebavurer soigneusement\nLigne deux"
            << "deux" << "Composition";
        QTest::newRow("description wrapped")
            << "UPDATE stock.TARTI SET TARTI_DESCR = ? WHERE TARTI_CODART = ?" << "article"
            << "Brut scié, usiné dans la masse, tolérances générales de la norme, arêtes cassées, "
               "sans bavure ni rayure sur les faces fonctionnelles, huilée après contrôle final avant expédition"
            << "expédition" << "Composition";
        // Only the lowest numbered step of the article gets the note. The key appears twice in
        // this statement, which is why the test counts the question marks.
        QTest::newRow("operation note on two lines")
            << "UPDATE TGAM SET TGAM_Note = ? WHERE TGAM_CodArt = ? AND TGAM_NumOpe = "
               "(SELECT min(TGAM_NumOpe) FROM TGAM WHERE TGAM_CodArt = ?)"
            << "article" << "Plaquette\nGabarit" << "Gabarit" << "";
    }
    void texteLongImprimeEntier()
    {
        QFETCH(QString, mise);
        QFETCH(QString, cle);
        QFETCH(QString, texte);
        QFETCH(QString, dernier);
        QFETCH(QString, suivant);
        const QString numOF = ordreAvecLignes();
        const QString article =
            m_bases.plan.scalar(QStringLiteral("SELECT TOFA_CodArt FROM TOFA WHERE TOFA_NumOF = ?"), {numOF}).toString();
        // The text fills the first question mark and the key each of the others. The note
        // statement has three, so the values are the text, the article and the article again; the
        // other two statements have two, so the key is added once.
        db::Values valeurs{texte};
        for (int i = 1; i < mise.count(u'?'); ++i)
            valeurs.append(cle == QLatin1String("ordre") ? numOF : article);
        // Done before the sheet is made, because the preparation has to carry the new text into
        // the work tables.
        m_bases.plan.execute(mise, valeurs);

        const QString pdf = ficheImprimee(numOF);
        QVERIFY(!pdf.isEmpty());
        QVERIFY(m_prompts->prompts->texts().isEmpty());
        const QList<fixture::PdfWord> mots = fixture::pdfWords(pdf);
        // Cut at the first white space of either kind, so "Plaquette\nGabarit" gives Plaquette.
        const fixture::PdfWord premier = fixture::pdfWord(mots, texte.section(QRegularExpression(QStringLiteral("\\s")), 0, 0));
        const fixture::PdfWord fin = fixture::pdfWord(mots, dernier);
        QVERIFY2(!premier.text.isEmpty() && !fin.text.isEmpty(), "a word of the text is missing");
        // One unit of overlap is allowed, as the boxes of neighbouring lines may touch.
        QVERIFY(fin.box.top() > premier.box.bottom() - 1); // on a line of its own
        QVERIFY(fixture::drawnWhole(fixture::pdfPageImage(pdf, fin.page), fin.box));
        // The word itself is passed over by its equal box, and words on other pages do not count.
        // The box is shrunk by 1 on each side so that a neighbour that only touches it is not
        // taken for an overlap.
        for (const fixture::PdfWord &mot : mots) // nothing printed over it
            QVERIFY2(mot.page != fin.page || mot.box == fin.box || !mot.box.intersects(fin.box.adjusted(1, 1, -1, -1)),
                     qPrintable(mot.text));
        if (!suivant.isEmpty()) {
            const fixture::PdfWord dessous = fixture::pdfWord(mots, suivant);
            // Heights can only be compared on one page, so the page is checked before the
            // position.
            QCOMPARE(dessous.page, fin.page);
            QVERIFY(dessous.box.top() >= fin.box.bottom());
        }
    }
};

QTEST_MAIN(tst_impofdemo)
#include "tst_impofdemo.moc"
