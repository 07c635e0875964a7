// The work sheet's lines and their print in landscape to a PDF file.

#include "gammefixture.h"
#include "platform/filechoice.h"
#include "platform/printtarget.h"
#include "techdata/feuilletravail.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace techdata;

// Checks the work sheet in two stages: Lignes_Feuille_Travail turns operations into styled text
// lines, then Imprime_Lignes or Imprime_Feuille_Travail puts such lines on paper or in a PDF. The
// text tests compare exact columns, because the layout rests on padding each value to a fixed
// width. Expected numbers pass through dec, which swaps the point for the decimal sign of the
// current locale, so they hold under other locales too. The default locale and the save-file
// chooser are process-wide, so the tests that replace them put them back before checking results.
class tst_feuilletravail : public QObject {
    Q_OBJECT

    static QString dec(const QString &s) { return QString(s).replace('.', QLocale().decimalPoint()); }

private slots:
    // The sheet has 11 heading lines, indexes 0 to 10, then one line per operation. Of the four
    // operations given, the third has no number and ends the list, so the numbered one after it is
    // not printed either: 11 + 2 = 13.
    void sheet()
    {
        fixture::GammeFamily f;
        const QDate jour(2026, 12, 12);
        const QList<LigneOperation> lignes{{"10", " A ", "Tourner", "0.5", "0.1", "Ebavurer ", ""},
                                           {"20", "ZZ", "Contrôler", "", "1.25", "", "0.01"},
                                           {"", "B", "après la fin", "", "", "", ""},
                                           {"40", "B", "jamais imprimée", "", "", "", ""}};
        const QList<LigneFeuille> feuille = Lignes_Feuille_Travail(f.bases.plan, "ART1", "Arbre", "00", lignes, jour);
        QCOMPARE(feuille.size(), 13);
        QCOMPARE(feuille[0], (LigneFeuille{"  Date 12/12/2026"}));
        QCOMPARE(feuille[3], (LigneFeuille{"LISTE DES ELEMENTS DE GAMME", true, true}));
        QCOMPARE(feuille[6], (LigneFeuille{"ARTICLE : ART1 - Arbre", true}));
        QCOMPARE(feuille[7], (LigneFeuille{"INDICE  : 00", true}));
        QCOMPARE(feuille[9].texte, QString("N° opé. ") + QString("Section").leftJustified(27) + " " +
                                     QString("Libellé opération").leftJustified(30) + " " +
                                     QString("Tmps prépa.").rightJustified(15) + " " +
                                     QString("Tmps unit.").rightJustified(15) + " Cycle Commentaires ");
        QVERIFY(feuille[9].gras && feuille[9].souligne);
        QCOMPARE(feuille[10].texte, QString(" "));
        // Section " A " is trimmed and joined to its label from the database, times get four
        // decimals, and the missing cycle prints as 0.00.
        const QString l1 = "    10  " + QString("A-Tournage            ").leftJustified(27) + " " +
                           QString("Tourner").leftJustified(30) + " " + dec("0.5000").rightJustified(15) + " " +
                           dec("0.1000").rightJustified(15) + " " + dec("0.00").rightJustified(6) + " Ebavurer ";
        QCOMPARE(feuille[11].texte, l1);
        // The widths add up to the comment's position: 8 for the number, 27 + 1, 30 + 1, 15 + 1,
        // 15 + 1, then 6 + 1 for the cycle make 106.
        QCOMPARE(feuille[11].texte.indexOf("Ebavurer"), 106);
        // A section missing from the database does not stop the sheet; its code is printed with a
        // placeholder label.
        QVERIFY(feuille[12].texte.startsWith("    20  ZZ-?? section inconnue      "));
        QVERIFY(feuille[12].texte.contains(dec("  0.01 ")));
    }

    void cycleColumn_data()
    {
        QTest::addColumn<QString>("cycle");
        QTest::addColumn<QString>("imprime");
        QTest::newRow("empty") << "" << "  0.00";
        QTest::newRow("zero") << "0" << "  0.00";
        QTest::newRow("zero-day cycle") << "0.01" << "  0.01";
        QTest::newRow("days") << "2.5" << "  2.50";
        // 1234.50 takes seven characters; the last six are kept so that the comment does not
        // shift.
        QTest::newRow("too wide") << "1234.5" << "234.50";
    }
    void cycleColumn()
    {
        // An operation without cycle prints 0 with two decimals, like the zero it stands
        // for; the column takes positions 100 to 105 whatever the value.
        QFETCH(QString, cycle);
        QFETCH(QString, imprime);
        fixture::GammeFamily f;
        const QList<LigneFeuille> feuille =
            Lignes_Feuille_Travail(f.bases.plan, "ART1", "Arbre", "00",
                                   {{"10", "A", "Tourner", "0.5", "0.1", "Note", cycle}}, QDate(2026, 12, 12));
        QCOMPARE(feuille.size(), 12);
        // Positions 100 to 105 counted from one are indexes 99 to 104 here.
        QCOMPARE(feuille[11].texte.mid(99, 6), dec(imprime));
        QCOMPARE(feuille[11].texte.mid(105), QString(" Note"));
    }

    void dateLine_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QDate>("jour");
        QTest::addColumn<QString>("ligne");
        QTest::newRow("C") << QLocale::c() << QDate(2026, 12, 12) << "  Date 12/12/2026";
        // Day and month differ so that a swap would show: 4 March must read 04/03, not the 03/04
        // of United States order.
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << QDate(2026, 3, 4)
                                 << "  Date 04/03/2026";
        QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << QDate(2027, 1, 9) << "  Date 09/01/2027";
    }

    void dateLine()
    {
        // The date line reads dd/mm/yyyy whatever the locale the program runs under.
        QFETCH(QLocale, locale);
        QFETCH(QDate, jour);
        fixture::GammeFamily f;
        // A default-built QLocale takes the current default, which is what has to be restored.
        const QLocale avant;
        QLocale::setDefault(locale);
        const QList<LigneFeuille> feuille = Lignes_Feuille_Travail(f.bases.plan, "ART1", "Arbre", "00", {}, jour);
        // Restored before the check, because a failing QTEST returns from the function at once and
        // would leave the locale changed for later tests.
        QLocale::setDefault(avant);
        QTEST(feuille.first().texte, "ligne");
    }

    void printsLandscapePdf()
    {
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("fiche.pdf"));
        QList<LigneFeuille> lignes(60, LigneFeuille{"ligne"}); // carried over to a second page
        Imprime_Lignes(lignes, printer);
        // The test never sets the orientation, so landscape can only come from Imprime_Lignes.
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
        QFile pdf(dir.filePath("fiche.pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // The line end after /Page keeps the page tree's /Pages entry out of the count, leaving
        // the two page objects that 60 lines need.
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), 2);
    }

    // Without a printer the user names the PDF file, one per article proposed; a file
    // is never written over without the user's say, and cancelling writes nothing.
    void noPrinterAsksForThePdf_data()
    {
        QTest::addColumn<QString>("article");
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("named") << "PF00001" << true << "FICHE_TRAVAUX_PF00001.pdf";
        // The space and the slash of the code both become underscores, since a slash would be read
        // as a folder in the path.
        QTest::newRow("other article") << "PF 02/A" << true << "FICHE_TRAVAUX_PF_02_A.pdf";
        QTest::newRow("cancelled") << "PF00001" << false << "FICHE_TRAVAUX_PF00001.pdf";
    }
    void noPrinterAsksForThePdf()
    {
        QFETCH(QString, article);
        QFETCH(bool, named);
        // With a printer installed the chooser is not the way out being tested, so the case is
        // skipped.
        if (ui::hasPrinter())
            QSKIP("a printer is installed here");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("choisi.pdf");
        QString proposed;
        // Stands in for the save dialog: it notes the path proposed and answers with a file in the
        // temporary folder, or with no value, which means cancelled.
        ui::setSaveFileChooser([&](const QString &, const QString &path, const QString &) -> std::optional<QString> {
            proposed = path;
            return named ? std::optional<QString>(pdf) : std::nullopt;
        });
        const QString written = Imprime_Feuille_Travail({LigneFeuille{"ligne"}}, article);
        // The chooser holds references to this function's locals, so it is removed before they go
        // out of scope and before a failing check can return early.
        ui::setSaveFileChooser({});
        // Only the file name is compared; the folder proposed is left open.
        QTEST(QFileInfo(proposed).fileName(), "proposed");
        // The returned path tells the caller whether a file was written: it is empty after a
        // cancel, and no file exists then.
        QCOMPARE(written, named ? pdf : QString());
        QCOMPARE(QFile::exists(pdf), named);
    }
};

QTEST_MAIN(tst_feuilletravail)
#include "tst_feuilletravail.moc"
