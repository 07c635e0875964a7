// Print of a grid: a long bound list read one row at a time and not kept, and cells
// whose text keeps clear of its neighbours.
#include "platform/gridfixture.h"
#include "platform/gridview.h"
#include "support/pdfpage.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace grid;

class tst_gridprint : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString printed(GridView &g, const QString &name)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = m_dir.filePath(name);
        printer.setOutputFileName(pdf);
        if (!g.printSheet(&printer))
            return {};
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        tool.waitForFinished();
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void longListIsReadOneRowAtATime()
    {
        db::Database base = gridfixture::sections(m_dir, QStringLiteral("plan.db"), 3000);
        GridView g;
        g.setColumns(gridfixture::sectionColumns());
        g.bind(std::make_shared<RecordSource>(base, QStringLiteral("SELECT * FROM TSEC ORDER BY TSEC_CodSec")));
        const QString text = printed(g, QStringLiteral("liste.pdf"));
        QVERIFY(text.contains(QStringLiteral("S0001")) || text.contains(QStringLiteral("S01")));
        QVERIFY(text.contains(QStringLiteral("S3000")));
        QVERIFY(g.grid()->fetchedRows() < 500); // the rows printed were not kept
    }

    // A right-aligned number followed by a date: "0.00 01/01/2026", never "0.0001/01/2026".
    void cellTextKeepsClearOfItsNeighbours()
    {
        GridView g;
        g.setColumns(gridfixture::sectionColumns());
        g.setColHidden(4, true); // the capacity (right-aligned) next to the date
        g.setMaxRows(1);
        g.setText(1, 1, QStringLiteral("S01"));
        g.setText(3, 1, QStringLiteral("0"));
        g.setText(5, 1, QStringLiteral("01/01/2026"));
        const QString text = printed(g, QStringLiteral("marges.pdf"));
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("0\\.00\\s+01/01/2026"))), qPrintable(text));
    }

    // Columns narrowed on screen to fit the window, and more of them than a page holds:
    // the print still shows whole captions and dates.
    void narrowedColumnsPrintWhole()
    {
        GridView g;
        QList<Column> colonnes;
        for (int i = 1; i <= 10; ++i)
            colonnes << textColumn(QStringLiteral("Code %1").arg(i), {}, 0, 16);
        colonnes << textColumn(QStringLiteral("Id. prod."), {}, 20, 12) << dateColumn(QStringLiteral("Dern clôture  "));
        g.setColumns(colonnes);
        g.setMaxRows(1);
        g.setText(11, 1, QStringLiteral("IDP-204"));
        g.setText(12, 1, QStringLiteral("10/12/2024"));
        for (int c = 0; c < colonnes.size(); ++c)
            g.setColumnWidth(c, 25);
        const QString text = printed(g, QStringLiteral("etroit.pdf"));
        for (const QString &attendu : {QStringLiteral("Id. prod."), QStringLiteral("Dern clôture"),
                                       QStringLiteral("IDP-204"), QStringLiteral("10/12/2024"), QStringLiteral("Code 10")})
            QVERIFY2(text.contains(attendu), qPrintable(attendu + QStringLiteral(" in ") + text));
    }

    // A text as long as its field in a column narrower than it, as the order list's
    // codes and imputations are: every character prints, in the cell, none drawn under the
    // next column's text nor cut away by the cell's side.
    void longTextPrintsWhole_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("longueur");
        QTest::addColumn<double>("largeur");
        QTest::newRow("code of capitals") << QStringLiteral("PF-VERIN-120-CHROME") << 20 << 12.0;
        QTest::newRow("label of words") << QStringLiteral("Vérin double effet modèle 109 tige chromée") << 50 << 20.0;
        QTest::newRow("digits") << QStringLiteral("20261215-0001-000427") << 20 << 12.0;
    }
    void longTextPrintsWhole()
    {
        QFETCH(QString, texte);
        QFETCH(int, longueur);
        QFETCH(double, largeur);
        GridView g;
        g.setColumns({textColumn(QStringLiteral("Id."), {}, longueur, largeur), textColumn(QStringLiteral("Suite"), {}, 0, 10)});
        g.printSettings().PrintRowHeaders = false;
        g.setMaxRows(1);
        g.setText(1, 1, texte);
        g.setText(2, 1, QStringLiteral("apres"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = m_dir.filePath(QStringLiteral("long.pdf"));
        printer.setOutputFileName(pdf);
        QVERIFY(g.printSheet(&printer));
        const QList<fixture::PdfWord> mots = fixture::pdfWords(pdf);
        const fixture::PdfWord suite = fixture::pdfWord(mots, QStringLiteral("apres"));
        const fixture::PdfWord entete = fixture::pdfWord(mots, QStringLiteral("Suite"));
        QVERIFY(!suite.text.isEmpty() && !entete.text.isEmpty());
        // The cell's words in reading order, each ending before the next column starts.
        QString lu;
        for (const fixture::PdfWord &mot : mots) {
            if (mot.box.top() < entete.box.bottom() || mot.text == suite.text)
                continue;
            lu += mot.text;
            QVERIFY2(mot.box.right() < suite.box.left(), qPrintable(mot.text));
        }
        QCOMPARE(lu, QString(texte).remove(u' '));
        const QImage page = fixture::pdfPageImage(pdf, 1);
        for (const fixture::PdfWord &mot : mots)
            if (mot.box.top() >= entete.box.bottom() && mot.text != suite.text)
                QVERIFY2(fixture::drawnWhole(page, mot.box), qPrintable(mot.text));
    }

    // The saved PDF reads as typed: letters, never a ligature glyph ("ﬁ" for "fi") that the
    // face in use may offer.
    void printedTextReadsAsTyped()
    {
        GridView g;
        g.setColumns({textColumn(QStringLiteral("Affaire"), {}, 0, 12), textColumn(QStringLiteral("Désignation"), {}, 0, 30)});
        g.setMaxRows(1);
        g.setText(1, 1, QStringLiteral("AFF-1"));
        g.setText(2, 1, QStringLiteral("Produit fini soufflé"));
        const QString text = printed(g, QStringLiteral("lettres.pdf"));
        for (const QString &typed : {QStringLiteral("Affaire"), QStringLiteral("Produit fini soufflé")})
            QVERIFY2(text.contains(typed), qPrintable(typed + QStringLiteral(" in ") + text));
    }
};

QTEST_MAIN(tst_gridprint)
#include "tst_gridprint.moc"
