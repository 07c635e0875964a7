/*
 * Exercises report output from start to finish: a template is filled from two small database
 * files, then exported to PDF, printed or previewed, and the result is read back as text, as word
 * boxes or as a page image. Fixture builds the files in a temporary folder and hands out the
 * sample template with its tables pointed at them, so a test can alter its own template freely.
 * Most tests compare a few squeezed lines of extracted text; the two that measure layout parse a
 * tiny template of their own and work in PDF points. A slot ending in _data fills the rows that
 * its namesake fetches one at a time.
 */
#include "platform/database.h"
#include "platform/filechoice.h"
#include "platform/previewpane.h"
#include "platform/printtarget.h"
#include "platform/progress.h"
#include "platform/reportengine.h"
#include "platform/reportviewer.h"
#include "support/pdfpage.h"
#include "support/fulldisk.h"
#include "support/progressstop.h"

#include <QApplication>
#include <QProcess>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

#include <cmath>

using rpt::Template;

namespace {

// Order lines in a work data base and article labels in another file.
struct Fixture {
    // Must stay the first member: the two paths below are initialised from it, in declaration
    // order. The folder and what the tests wrote there go when the fixture is destroyed, so each
    // test starts from fresh files.
    QTemporaryDir dir;
    QString local = dir.filePath(QStringLiteral("BDLOC.MDB"));
    QString articles = dir.filePath(QStringLiteral("STOCK.MDB"));

    // Builds both files anew, so a test may add or delete rows without changing what the next one
    // reads.
    Fixture()
    {
        db::Database work = db::Database::create(local);
        work.createTable({QStringLiteral("R_ESSAI"),
                          {db::text(QStringLiteral("NumOF"), 10), db::text(QStringLiteral("CodArt"), 20),
                           db::dbl(QStringLiteral("Qte")), db::date(QStringLiteral("DebPrev"))},
                          {}});
        // The rows are out of order on purpose: OF2 comes before OF1, and ECROU before AXE. Output
        // in order therefore proves that the engine sorted it. INCONNU has no row in TARTI, which
        // tests a join that finds no label.
        const QList<db::Values> rows = {
            {"OF2", "VIS", 4.0, QDate(2026, 3, 20)},   {"OF1", "ECROU", 2.5, QDate(2026, 3, 15)},
            {"OF1", "AXE", 1.0, QDate(2026, 2, 10)},   {"OF2", "INCONNU", 3.0, QDate(2026, 4, 1)},
        };
        // Values are bound to the placeholders, so the dates and numbers need no SQL notation of
        // their own.
        for (const db::Values &row : rows)
            work.execute(QStringLiteral("INSERT INTO R_ESSAI (NumOF, CodArt, Qte, DebPrev) VALUES (?, ?, ?, ?)"), row);
        db::Database stock = db::Database::create(articles);
        stock.createTable({QStringLiteral("TARTI"),
                           {db::text(QStringLiteral("CodArt"), 20), db::text(QStringLiteral("Libelle"), 50)},
                           {}});
        stock.execute(QStringLiteral("INSERT INTO TARTI VALUES ('VIS', 'Vis M6'), ('ECROU', 'Écrou M6'), ('AXE', 'Axe long')"));
    }

    // The sample template with its tables located here, the first by position, the
    // second by name, as the report window does.
    Template sample() const
    {
        // The test runner must set VESTRAMO_SOURCE_DIR to the root of the source tree. When it is
        // unset the variable reads as an empty string and the path starts at /tests, where the
        // template is not to be expected.
        Template t = Template::load(qEnvironmentVariable("VESTRAMO_SOURCE_DIR")
                                    + QStringLiteral("/tests/platform/data/report/ESSAI.rpt"));
        // Positions given to tableAt and formulaAt count from 1, whereas the lists tables,
        // sections and objects count from 0.
        t.tableAt(1)->location = local;
        for (rpt::Table &table : t.tables)
            if (table.name == QLatin1String("TARTI"))
                table.location = articles;
        return t;
    }

    // Exports the template to out.pdf, then has the pdftotext program write the text to its
    // standard output. The page count comes from the export itself and not from the text, so a
    // test can check one against the other.
    QString pdfText(const Template &t, int *pages = nullptr) const
    {
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        const int count = rpt::exportPdf(t, pdf);
        if (pages)
            *pages = count;
        // The layout option keeps the fields of a printed row on one text line, which the line
        // comparisons rely on. The program must be on the path: if it cannot start, the text is
        // empty and the tests that look for words in it fail.
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        tool.waitForFinished();
        return QString::fromUtf8(tool.readAllStandardOutput());
    }
};

// The lines that hold any of the words, in order, blanks squeezed.
QStringList linesWith(const QString &text, const QStringList &words)
{
    // Matching is case sensitive: "Ordre" finds the heading "Ordre OF1" but not the footer "Fin de
    // l'ordre OF1".
    QStringList out;
    for (const QString &line : text.split(u'\n'))
        for (const QString &word : words)
            if (line.contains(word)) {
                // Squeezing the blanks makes the result independent of column widths: "AXE    Axe
                // long   1.00" becomes "AXE Axe long 1.00".
                out << line.simplified();
                // A line that holds several of the words is listed once. "Ordre OF1" matches both
                // "Ordre" and "OF" in renderSample and would otherwise appear twice.
                break;
            }
    return out;
}

} // namespace

// Each slot makes its own Fixture, so the slots share no data and can run alone or in any order.
class tst_reportengine : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other slots. The expected texts are written with a decimal point, as in
    // 2.50, and would not match on a machine whose own language uses a comma.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Checks the untouched sample as a whole: 1.00 + 2.50 gives the 3.50 of OF1, 4.00 + 3.00 gives
    // the 7.00 of OF2, and the two together give 10.50 over 4 lines.
    void renderSample()
    {
        Fixture f;
        int pages = 0;
        const QString text = f.pdfText(f.sample(), &pages);
        QCOMPARE(pages, 1);
        QVERIFY2(text.contains(QStringLiteral("Contrôle des ordres")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Liste des ordres - Toutes les lignes")));
        QVERIFY(text.contains(QStringLiteral("Désignation")));
        QVERIFY(text.contains(QStringLiteral("Page 1")));
        // Groups in order, their rows sorted by article, the label joined from the other
        // file (none for an unknown article), footers with the group's last row.
        QCOMPARE(linesWith(text, {QStringLiteral("Ordre"), QStringLiteral("OF"), QStringLiteral("M6"),
                                  QStringLiteral("Axe"), QStringLiteral("INCONNU"), QStringLiteral("Fin de"),
                                  QStringLiteral("Total")}),
                 QStringList({QStringLiteral("Ordre OF1"), QStringLiteral("AXE Axe long 1.00 10/02/2026"),
                              QStringLiteral("ECROU Écrou M6 2.50 15/03/2026"), QStringLiteral("Fin de l'ordre OF1 : 3.50"),
                              QStringLiteral("Ordre OF2"), QStringLiteral("INCONNU 3.00 01/04/2026"),
                              QStringLiteral("VIS Vis M6 4.00 20/03/2026"), QStringLiteral("Fin de l'ordre OF2 : 7.00"),
                              QStringLiteral("Fin de la liste"), QStringLiteral("Total 10.50 en 4 lignes")}));
    }

    // Covers what a caller may change before printing: the selection, and the text of a formula
    // found by name or by position. The title line shows the formula, and the detail lines are
    // recognised by their 2026 dates.
    void requestApplied_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("formulaName"); // empty: by position 1
        QTest::addColumn<QString>("formulaText");
        QTest::addColumn<QStringList>("expected");

        const QStringList words = {QStringLiteral("Liste des"), QStringLiteral("/2026")};
        // Of the two rows dated in March, ECROU belongs to OF1 and is left out by the job. INCONNU
        // belongs to OF2 but is dated 1 April. Only VIS remains, which also shows that 'of2'
        // matches OF2 whatever the case.
        QTest::newRow("selection by dates and job")
            << "{R_ESSAI.DebPrev} >= Date (2026,03,01) and {R_ESSAI.DebPrev} <= Date (2026,03,31) and "
               "{R_ESSAI.NumOF}='of2'"
            << "" << "" << QStringList({"Liste des ordres - Toutes les lignes", "VIS Vis M6 4.00 20/03/2026"});
        // The text of a formula is itself a formula, so a fixed title has to carry its own quotes.
        // The quantities are 4, 2.5, 1 and 3, so the limit of 4 keeps VIS alone.
        QTest::newRow("formula by name") << "{R_ESSAI.Qte} >= 4" << "{@SELECTION}" << "'Mars 2026'"
                                         << QStringList({"Liste des ordres - Mars 2026", "VIS Vis M6 4.00 20/03/2026"});
        QTest::newRow("formula by position") << "{R_ESSAI.Qte} >= 4" << "" << "\"Tout\""
                                             << QStringList({"Liste des ordres - Tout", "VIS Vis M6 4.00 20/03/2026"});
        // A selection that keeps no row is no error: the report still prints its title, without
        // detail lines.
        QTest::newRow("selects nothing") << "{R_ESSAI.DebPrev} > Date (2100,12,12)" << "" << ""
                                         << QStringList({"Liste des ordres - Toutes les lignes"});
    }

    void requestApplied()
    {
        QFETCH(QString, selection);
        QFETCH(QString, formulaName);
        QFETCH(QString, formulaText);
        QFETCH(QStringList, expected);
        Fixture f;
        Template t = f.sample();
        t.selection = selection;
        // An empty text leaves the template's own formula in place, which then prints "Toutes les
        // lignes". The pointer from findFormula is used without a test, so a name given in the
        // table must exist in the sample.
        if (!formulaText.isEmpty())
            (formulaName.isEmpty() ? t.formulaAt(1) : *t.findFormula(formulaName)).text = formulaText;
        QCOMPARE(linesWith(f.pdfText(t), {QStringLiteral("Liste des"), QStringLiteral("/2026")}), expected);
    }

    // Sorts the whole list by a field that the template does not sort by. The result mixes the
    // orders, OF1, OF1, OF2, OF2 by date, with INCONNU now after VIS instead of before it.
    void addedSortField()
    {
        Fixture f;
        Template t = f.sample();
        t.groups.clear();
        // The headings and footers of the groups go along with the groups, since they would refer
        // to groups that no longer exist. Sections with group 0 belong to none and stay.
        t.sections.removeIf([](const rpt::Section &s) { return s.group > 0; });
        // Field 4 counts from 1 and is DebPrev, the fourth column of R_ESSAI. The flag true gives
        // ascending order, as the expected dates show, from 10 February to 1 April.
        t.sortFields = {{t.tables.at(0).fieldFullName(4), true}}; // by planned start
        QCOMPARE(linesWith(f.pdfText(t), {QStringLiteral("/2026")}),
                 QStringList({"AXE Axe long 1.00 10/02/2026", "ECROU Écrou M6 2.50 15/03/2026",
                              "VIS Vis M6 4.00 20/03/2026", "INCONNU 3.00 01/04/2026"}));
    }

    // Enough rows for several pages: each page repeats its header and numbers itself.
    void severalPages()
    {
        Fixture f;
        {
            // The inner block ends the transaction and then the connection, in reverse order of
            // declaration, before the export opens the same file.
            db::Database work = db::Database::open(f.local);
            db::Transaction tx(work);
            // The number is padded to three digits because articles sort as text: A2 would come
            // after A149, while A002 comes before it.
            for (int i = 0; i < 150; ++i)
                work.execute(QStringLiteral("INSERT INTO R_ESSAI VALUES (?, ?, ?, ?)"),
                             {QStringLiteral("OF9"), QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')), double(i),
                              QDate(2026, 5, 1)});
            tx.commit();
        }
        int pages = 0;
        const QString text = f.pdfText(f.sample(), &pages);
        QVERIFY(pages >= 3);
        // "Désignation" is a column title of the page header, so finding it exactly as often as
        // there are pages shows that the header is repeated on each.
        QCOMPARE(text.count(QStringLiteral("Désignation")), pages);
        QVERIFY(text.contains(QStringLiteral("Page %1").arg(pages)));
        // The last row inserted must come out too, so that no row is lost at a page break.
        QVERIFY(text.contains(QStringLiteral("A149")));
    }

    // A growing field is as tall as its text: every line is drawn, and what lies under it
    // moves down; a field that does not grow draws its lines smaller, within its box.
    void growingField_data()
    {
        // The text holds the words to print, and lastWord is the one whose place shows how many
        // lines they took.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("grow");
        QTest::addColumn<QString>("lastWord");
        QTest::addColumn<bool>("drawn");
        const QString typed = QStringLiteral("Ebavurer soigneusement\nLigne deux");
        QTest::newRow("typed on two lines") << typed << true << "deux" << true;
        QTest::newRow("typed on two lines, fixed") << typed << false << "deux" << true;
        QTest::newRow("wrapped") << "Contrôler les cotes de la pièce avant de la poser sur le montage de perçage final"
                                 << true << "final" << true;
        // The only case on a single line. The line count check in growingField recognises it by
        // its last word, "ligne", so a new one-line case needs that same last word or a change to
        // the check.
        QTest::newRow("one line") << "Une ligne" << true << "ligne" << true;
    }
    void growingField()
    {
        QFETCH(QString, text);
        QFETCH(bool, grow);
        QFETCH(QString, lastWord);
        QFETCH(bool, drawn);
        Fixture f;
        // The first field ends at 2 + 5 = 7 mm, exactly where the line and the field Suite begin,
        // so any growth must push both down. Cote stands beside it at the same height and must not
        // move. The section is 12 mm high, which leaves 5 mm from the top of Suite to its bottom.
        // The selection keeps the single row AXE, so each word to be measured is drawn once.
        Template t = Template::parse(QStringLiteral(
            "VESTRAMO-RPT 1\n"
            "table name=R_ESSAI location=\"\"\n"
            "  column name=NumOF\n  column name=CodArt\n"
            "formula name=TEXTE text=\"''\"\n"
            "selection text=\"{R_ESSAI.CodArt} = 'AXE'\"\n"
            "section kind=details height=12\n"
            "  field name=Instr x=0 y=2 w=60 h=5 formula=\"{@TEXTE}\"\n"
            "  field name=Cote x=70 y=2 w=60 h=5 formula=\"'Côté'\"\n"
            "  line x=70 y=7 w=60 h=0\n"
            "  field name=Suite x=70 y=7 w=60 h=5 formula=\"'Suite ' & {R_ESSAI.CodArt}\"\n"
            "section kind=reportfooter height=5\n"
            "  text name=Fin x=0 y=0 w=60 h=5 value=\"Fin\"\n"));
        t.tableAt(1)->location = f.local;
        // The text becomes a quoted string of the formula language, line break included. An
        // apostrophe in a test text would end the string early and would have to be doubled.
        t.formulaAt(1).text = u'\'' + text + u'\'';
        // The first object of the first section is the field Instr. It alone is made to grow or
        // not; the fields around it keep their setting.
        t.sections[0].objects[0].canGrow = grow;
        const QString pdf = f.dir.filePath(QStringLiteral("grand.pdf"));
        QCOMPARE(rpt::exportPdf(t, pdf), 1);

        const QList<fixture::PdfWord> words = fixture::pdfWords(pdf);
        // The part before the first blank is the first word, "Ebavurer" for the typed text. Its
        // box gives the top from which the lines are counted.
        const fixture::PdfWord first = fixture::pdfWord(words, text.section(u' ', 0, 0));
        const fixture::PdfWord last = fixture::pdfWord(words, lastWord);
        const fixture::PdfWord beside = fixture::pdfWord(words, QStringLiteral("Côté"));
        const fixture::PdfWord next = fixture::pdfWord(words, QStringLiteral("Suite"));
        const fixture::PdfWord end = fixture::pdfWord(words, QStringLiteral("Fin"));
        // The words are checked before they are measured, because comparisons of the boxes of
        // missing words would mean nothing.
        QVERIFY2(!first.text.isEmpty() && !last.text.isEmpty() && !next.text.isEmpty() && !end.text.isEmpty(), "a word is missing");
        // The text can be extracted from a PDF even where the drawing is clipped, so the page
        // image is needed to tell whether the last word is really visible.
        QCOMPARE(fixture::drawnWhole(fixture::pdfPageImage(pdf, 1), last.box), drawn);
        QVERIFY(qAbs(beside.box.top() - first.box.top()) < 1); // the field beside stays in place
        const double lineHeight = next.box.height();
        // Counts lines from the distance between the first and last word, in heights of a word of
        // Suite. A last word 1.1 heights lower rounds to 1 and gives 2 lines; one at the same
        // height gives 1. Rounding absorbs the spacing between lines and the smaller type of the
        // fixed field.
        const double lines = std::round((last.box.top() - first.box.top()) / lineHeight) + 1;
        QCOMPARE(lines > 1, lastWord != QLatin1String("ligne"));
        if (grow) { // under the last line, with the section's bottom as far below
            // Half a point of overlap is allowed for the measured boxes. The next check bounds the
            // gap from above, so that a field growing far more than its text needs fails too.
            QVERIFY2(next.box.top() >= last.box.bottom() - 0.5, qPrintable(QString::number(next.box.top())));
            QVERIFY(next.box.top() < last.box.bottom() + lineHeight);
        }
        // 5 mm from the top of the field below to the bottom of the section, as drawn
        QVERIFY(qAbs(end.box.top() - next.box.top() - 5 * 72 / 25.4) < 1);
    }

    // Whatever face the machine gives, a field shows every word of its text whole and
    // within its box: a growing field grows, a fixed one draws its text smaller; one far
    // too small for it even so ends with an ellipsis that shows the text is cut.
    void everyWordShown_data()
    {
        // One row of the table is one text in one box. The sizes are chosen around the DejaVu Sans
        // bold 10 of the template below, so that most texts overflow their box at that size.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRectF>("box"); // mm in the section
        QTest::addColumn<bool>("grow");
        QTest::addColumn<int>("align");
        QTest::addColumn<bool>("whole"); // every word; else the first ones and an ellipsis
        const QString instructions = QStringLiteral("Contrôler les cotes de la pièce avant de la poser sur le montage final");
        const int left = int(Qt::AlignLeft);
        QTest::newRow("code a little too wide") << "A0001-LONGUE-15" << QRectF(0, 0, 30, 5) << false << left << true;
        QTest::newRow("two lines in a box of one") << "Produit fini soudé" << QRectF(0, 0, 25, 5) << false << left << true;
        QTest::newRow("three lines in a box of two") << instructions << QRectF(0, 0, 60, 9) << false << left << true;
        QTest::newRow("amount right aligned") << "1 234 567,89" << QRectF(0, 0, 21, 5) << false << int(Qt::AlignRight) << true;
        // Uses the same instructions as the three-line case, but in a box of 30 by 5 mm instead of
        // 60 by 9. This is the one case where words may be missing.
        QTest::newRow("far too long for its box") << instructions << QRectF(0, 0, 30, 5) << false << left << false;
        QTest::newRow("growing, wrapped") << instructions << QRectF(0, 0, 40, 5) << true << left << true;
        // There is no blank to wrap at, so the word has to come out in one piece and still stay
        // within the 40 mm. Split over two lines it would be read back as two words and fail the
        // comparison.
        QTest::newRow("growing, a word wider than the box") << "Référence0123456789ABCDEF" << QRectF(0, 0, 40, 5) << true
                                                            << left << true;
    }
    void everyWordShown()
    {
        QFETCH(QString, text);
        QFETCH(QRectF, box);
        QFETCH(bool, grow);
        QFETCH(int, align);
        QFETCH(bool, whole);
        Fixture f;
        Template t = Template::parse(QStringLiteral(
            "VESTRAMO-RPT 1\n"
            "table name=R_ESSAI location=\"\"\n"
            "  column name=CodArt\n"
            "selection text=\"{R_ESSAI.CodArt} = 'AXE'\"\n"
            "section kind=details height=12\n"
            "  text name=Texte x=0 y=0 w=10 h=5 font=\"DejaVu Sans\" size=10 bold=1 value=\"\"\n"));
        t.tableAt(1)->location = f.local;
        // The reference points into the template, so the changes below reach what is exported. The
        // template's own text and box are placeholders.
        rpt::ReportObject &o = t.sections[0].objects[0];
        o.text = text;
        o.rect = box;
        o.canGrow = grow;
        o.align = Qt::Alignment(align);
        const QString pdf = f.dir.filePath(QStringLiteral("large.pdf"));
        QCOMPARE(rpt::exportPdf(t, pdf), 1);

        const QList<fixture::PdfWord> words = fixture::pdfWords(pdf);
        const QImage page = fixture::pdfPageImage(pdf, 1);
        const double points = 72 / 25.4;
        // The expected box on the page, in points. There are 72 points to 25.4 mm, and the section
        // starts right at the margins because no header stands before it. A box 30 mm wide is
        // therefore about 85 points. A growing field has no fixed bottom, so it gets 1000 points,
        // more than the 842 of an A4 page.
        const QRectF field((t.page.margin + box.x()) * points, (t.page.margin + box.y()) * points, box.width() * points,
                           grow ? 1000 : box.height() * points);
        QStringList shown;
        for (const fixture::PdfWord &w : words) {
            shown << w.text;
            // One point of tolerance on each side allows for rounding in the measured boxes.
            QVERIFY2(field.adjusted(-1, -1, 1, 1).contains(w.box), qPrintable(w.text + QStringLiteral(" out of its box")));
            QVERIFY2(fixture::drawnWhole(page, w.box), qPrintable(w.text + QStringLiteral(" cut")));
        }
        const QStringList typed = text.split(u' ');
        if (whole) {
            QCOMPARE(shown, typed);
        } else {
            // At least one whole word must come before the cut, at least one word must be missing,
            // and the ellipsis must be the single character U+2026 and not three points.
            QVERIFY2(shown.size() > 1 && shown.size() < typed.size() && shown.last().endsWith(QChar(0x2026)),
                     qPrintable(shown.join(u' ')));
            // The last word shown carries the ellipsis and may itself be shortened, so only those
            // before it are compared.
            QCOMPARE(shown.mid(0, shown.size() - 1), typed.mid(0, shown.size() - 1));
        }
    }

    // A group's heading goes to the next page with its first line when that line would not
    // fit under it at the foot of the page.
    void headingKeptWithItsFirstLine_data()
    {
        // The rows step over the limit: at 0 the second group's heading and first line just fit,
        // at 1 only the heading would, at 2 not even that.
        QTest::addColumn<int>("more"); // lines of the first group beyond the most that leave room for both
        QTest::addColumn<int>("page");
        QTest::newRow("heading and line fit") << 0 << 1;
        QTest::newRow("only the heading fits") << 1 << 2;
        QTest::newRow("the heading does not fit") << 2 << 2;
    }
    void headingKeptWithItsFirstLine()
    {
        QFETCH(int, more);
        QFETCH(int, page);
        Fixture f;
        const Template t = f.sample();
        // Adds up the heights in mm of all sections of one kind, read from the template, so that
        // the test follows a change to the sample's layout.
        auto height = [&](rpt::SectionKind kind) {
            double sum = 0;
            for (const rpt::Section &s : t.sections)
                sum += s.kind == kind ? s.height : 0;
            return sum;
        };
        using K = rpt::SectionKind;
        // Height left for sections on an A4 page of 297 mm, without the top and bottom margins and
        // the page footer.
        const double body = 297 - 2 * t.page.margin - height(K::PageFooter);
        const double line = height(K::Details), heading = height(K::GroupHeader);
        // What remains for detail lines and the second group once the first page has its headers
        // and the first group has its heading and footer.
        const double free = body - height(K::ReportHeader) - height(K::PageHeader) - heading - height(K::GroupFooter);
        const int lines = int(std::floor((free - heading - line) / line)) + more;
        {
            db::Database work = db::Database::open(f.local);
            db::Transaction tx(work);
            // The fixture's own rows would upset the computed count, so the table is emptied
            // first, in the same transaction.
            work.execute(QStringLiteral("DELETE FROM R_ESSAI"));
            // The first rows all go to OF1 and the last two to OF2, whose first article therefore
            // has the number held in lines.
            for (int i = 0; i < lines + 2; ++i)
                work.execute(QStringLiteral("INSERT INTO R_ESSAI VALUES (?, ?, 1, ?)"),
                             {i < lines ? QStringLiteral("OF1") : QStringLiteral("OF2"),
                              QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')), QDate(2026, 5, 1)});
            tx.commit();
        }
        // pdftotext ends each page with a form feed, so the pieces are the pages in order.
        const QStringList pages = f.pdfText(t).split(u'\f');
        const auto on = std::find_if(pages.begin(), pages.end(), [](const QString &p) { return p.contains("Ordre OF2"); });
        QCOMPARE(int(on - pages.begin()) + 1, page);
        // "A0" finds articles A000 to A099, which is enough as long as a page holds fewer than 100
        // lines.
        const QStringList found = linesWith(*on, {QStringLiteral("Ordre OF2"), QStringLiteral("A0")});
        // The heading and the line right after it must be on the same page. That line has no
        // label, because TARTI knows none of these articles.
        QCOMPARE(found.mid(found.indexOf(QStringLiteral("Ordre OF2")), 2),
                 QStringList({QStringLiteral("Ordre OF2"), QStringLiteral("A%1 1.00 01/05/2026").arg(lines, 3, 10, QLatin1Char('0'))}));
        // The first group's footer must stay on page 1 in all three cases, or the room computed
        // above would not be what the engine had.
        QVERIFY(pages.first().contains(QStringLiteral("Fin de l'ordre OF1")));
    }

    // One row for each way to break the sample. The message is only a part of the French text,
    // enough to tell that the right thing is blamed.
    void failures_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("message");

        QTest::newRow("missing location file") << "location" << int(rpt::err::NoLocation) << "introuvable";
        QTest::newRow("no location") << "nolocation" << int(rpt::err::NoLocation) << "n'a pas d'emplacement";
        QTest::newRow("table not in file") << "table" << int(rpt::err::NoLocation) << "La table TARTI n'existe pas";
        QTest::newRow("formula rejected") << "formula" << int(rpt::err::FormulaSyntax) << "Formule {@SELECTION}";
        QTest::newRow("unknown function") << "function" << int(rpt::err::FormulaSyntax) << "fonction inconnue";
        // An unknown field or formula name carries the syntax number, like a formula that cannot
        // be read. The evaluation number is for values of the wrong type, as in the next case.
        QTest::newRow("unknown field") << "field" << int(rpt::err::FormulaSyntax) << "champ inconnu {R_ESSAI.Prix}";
        QTest::newRow("unknown formula") << "formularef" << int(rpt::err::FormulaSyntax) << "formule inconnue {@AUTRE}";
        QTest::newRow("selection not boolean") << "selection" << int(rpt::err::FormulaEval) << "vraie ou fausse";
        // CodArt exists, but the sample does not group by it, so a total by CodArt has no group to
        // add up.
        QTest::newRow("total of a non-group") << "total" << int(rpt::err::FormulaSyntax) << "n'est pas un champ de groupe";
        QTest::newRow("sum of texts") << "sumtext" << int(rpt::err::FormulaEval) << "additionne des nombres";
        QTest::newRow("field type mismatch") << "mismatch" << int(rpt::err::FormulaEval) << "Champ Quantite";
    }

    void failures()
    {
        QFETCH(QString, change);
        QFETCH(int, number);
        QFETCH(QString, message);
        Fixture f;
        // Starts from a template that works and breaks one thing, so the error can have no other
        // cause. The second table is TARTI: it is pointed at a missing file, at no file, or at the
        // order file, which exists but holds no such table.
        Template t = f.sample();
        if (change == QLatin1String("location"))
            t.tables[1].location = f.dir.filePath(QStringLiteral("ABSENT.MDB"));
        else if (change == QLatin1String("nolocation"))
            t.tables[1].location.clear();
        else if (change == QLatin1String("table"))
            t.tables[1].location = f.local;
        else if (change == QLatin1String("formula"))
            t.findFormula(QStringLiteral("{@SELECTION}"))->text = QStringLiteral("'a' &");
        else if (change == QLatin1String("function"))
            t.formulaAt(2).text = QStringLiteral("Somme({R_ESSAI.Qte})");
        else if (change == QLatin1String("field"))
            t.selection = QStringLiteral("{R_ESSAI.Prix} > 0");
        else if (change == QLatin1String("formularef"))
            t.formulaAt(1).text = QStringLiteral("{@AUTRE}");
        else if (change == QLatin1String("selection"))
            t.selection = QStringLiteral("{R_ESSAI.Qte} + 1");
        else if (change == QLatin1String("total"))
            t.formulaAt(1).text = QStringLiteral("Sum({R_ESSAI.Qte}, {R_ESSAI.CodArt})");
        else if (change == QLatin1String("sumtext"))
            t.formulaAt(1).text = QStringLiteral("Sum({R_ESSAI.CodArt})");
        else if (change == QLatin1String("mismatch"))
            t.formulaAt(3).text = QStringLiteral("'deux'");

        const QString pdf = f.dir.filePath(QStringLiteral("out.pdf"));
        try {
            rpt::exportPdf(t, pdf);
            QFAIL("no error");
        } catch (const rpt::Error &e) {
            // The number is what a program can test and the description is what the user reads, so
            // both are checked.
            QCOMPARE(e.number(), number);
            QVERIFY2(e.description().contains(message), qPrintable(e.description()));
        }
        QVERIFY(!QFile::exists(pdf)); // no half-written file
    }

    // A preview that fails must not leave the former report on show: the pane goes from 1 page to
    // 0. The bad selection multiplies a text, so the error is raised by the engine and not by the
    // pane.
    void viewer()
    {
        Fixture f;
        ui::PreviewPane viewer;
        viewer.resize(800, 600);
        rpt::preview(viewer, f.sample());
        viewer.show();
        QCOMPARE(viewer.pageCount(), 1);

        Template bad = f.sample();
        bad.selection = QStringLiteral("{R_ESSAI.NumOF} * 2");
        QVERIFY_THROWS_EXCEPTION(rpt::Error, rpt::preview(viewer, bad));
        QCOMPARE(viewer.pageCount(), 0);
    }

    // Without a printer a print goes into a PDF file that the user names, with or without
    // the printer dialog asked for; cancelling the name prints nothing and is no error.
    void noPrinterWritesAPdf_data()
    {
        QTest::addColumn<bool>("prompt");
        QTest::newRow("default printer") << false;
        QTest::newRow("printer dialog") << true;
    }
    void noPrinterWritesAPdf()
    {
        QFETCH(bool, prompt);
        // With a printer present the test would really print or open a dialog, so it is skipped
        // there.
        if (ui::hasPrinter())
            QSKIP("a printer is installed here");
        Fixture f;
        const QString pdf = f.dir.filePath(QStringLiteral("choisi.pdf"));
        QString proposed;
        // An empty optional stands for a user who cancels the file dialog.
        std::optional<QString> answer = pdf;
        // Replaces the file dialog, which would otherwise wait for a user. It holds references to
        // the locals of this slot: the test reads back the proposed path and later changes the
        // answer, without installing it again.
        ui::setSaveFileChooser([&](const QString &, const QString &path, const QString &) {
            proposed = path;
            return answer;
        });
        QVERIFY(rpt::print(f.sample(), prompt, nullptr, QStringLiteral("ESSAI.pdf")));
        QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("ESSAI.pdf"));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The first four bytes of a PDF file are enough to show that the chosen file received one.
        QCOMPARE(file.read(4), QByteArray("%PDF"));
        file.close();
        // Removed so that the check after the cancelled print can only find a file which that
        // print made.
        QVERIFY(file.remove());

        answer.reset();
        QVERIFY(!rpt::print(f.sample(), prompt));
        QVERIFY(!QFile::exists(pdf));
        // The chooser outlives this slot while the locals it refers to do not, so it is taken out
        // before returning.
        ui::setSaveFileChooser({});
    }

    // A PDF the disk cannot take, or a folder that takes none: the user reads why in French,
    // the system's own words only as a detail, and no file is left.
    void unwrittenPdfToldInFrench_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("nearTheEnd"); // the disk fills in the file's last kilobytes
        QTest::newRow("full disk") << QStringLiteral("plein.pdf") << true << false;
        QTest::newRow("full near the end") << QStringLiteral("fin.pdf") << true << true;
        QTest::newRow("no such folder") << QStringLiteral("absent/etat.pdf") << false << false;
    }
    void unwrittenPdfToldInFrench()
    {
        QFETCH(QString, file);
        QFETCH(bool, full);
        QFETCH(bool, nearTheEnd);
        Fixture f;
        const QString pdf = f.dir.filePath(file);
        qint64 whole = 0;
        if (nearTheEnd) {
            // A first export with room to spare measures the full size, which depends on the fonts
            // of the machine. Its file is removed because the last check expects no PDF in the
            // folder.
            const QString written = f.dir.filePath(QStringLiteral("entier.pdf"));
            rpt::exportPdf(f.sample(), written);
            whole = QFileInfo(written).size();
            QVERIFY(whole > 1000);
            QVERIFY(QFile::remove(written));
        }
        try {
            // Declared inside the try block so that it is destroyed before the handler runs; the
            // checks after it then work without the simulated full disk.
            std::optional<fixture::FullDisk> disk;
            if (full)
                // Near the end: within the last bytes the file keeps to write when it is
                // flushed, whatever the size the fonts give the file.
                disk.emplace(nearTheEnd ? rlim_t(whole - 1) : rlim_t(4096));
            rpt::exportPdf(f.sample(), pdf);
            QFAIL("written");
        } catch (const rpt::Error &e) {
            QCOMPARE(e.number(), rpt::err::OutputFailed);
            if (nearTheEnd) {
                // A disk that fills at the very end has a message of its own, which names the
                // likely cause and carries no detail from the system.
                QCOMPARE(e.userMessage(),
                         QStringLiteral("Impossible d'écrire %1 en entier : le disque est peut-être plein.").arg(pdf));
            } else {
                const QString told = QStringLiteral("Impossible d'écrire %1.\n(Détail : ").arg(pdf);
                QVERIFY2(e.userMessage().startsWith(told) && e.userMessage().endsWith(u')'), qPrintable(e.userMessage()));
            }
        }
        QVERIFY(!QFile::exists(pdf));
        // The pattern and the hidden files also catch a partial file under a temporary name, such
        // as the PDF's name with a suffix. The path itself is checked just before.
        QCOMPARE(QDir(f.dir.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files | QDir::Hidden), QStringList());
    }

    // A long export shows its progress; stopped there, it leaves no file.
    void stoppedExportLeavesNoFile()
    {
        Fixture f;
        {
            db::Database work = db::Database::open(f.local);
            db::Transaction tx(work);
            // Each row has its own order number and so makes a group with a heading and a footer,
            // which gives far more pages than 3000 plain lines would.
            for (int i = 0; i < 3000; ++i)
                work.execute(QStringLiteral("INSERT INTO R_ESSAI (NumOF, CodArt, Qte, DebPrev) VALUES (?, 'VIS', 1, ?)"),
                             {QStringLiteral("OF%1").arg(i), QDate(2026, 3, 1)});
            tx.commit();
        }
        // Must exist before the export starts. It stops the run and keeps the progress text that
        // was shown, which is read afterwards.
        fixture::ProgressStop stop;
        const QString pdf = f.dir.filePath(QStringLiteral("long.pdf"));
        try {
            rpt::exportPdf(f.sample(), pdf);
            QFAIL("not stopped");
        } catch (const rpt::Error &e) {
            QCOMPARE(e.number(), rpt::err::Cancelled);
        }
        QVERIFY2(stop.shown().startsWith(QStringLiteral("Enregistrement en PDF : page ")), qPrintable(stop.shown()));
        QVERIFY(!QFile::exists(pdf));
        // Looks for anything whose name starts like the PDF's, so that a partial file under a
        // longer name is found as well.
        QCOMPARE(QDir(f.dir.path()).entryList({QStringLiteral("long*")}, QDir::Files | QDir::Hidden), QStringList());
    }

    // A long preview shows its progress; stopped there, it shows the pages laid out so far.
    void stoppedPreviewShowsThePagesSoFar()
    {
        Fixture f;
        {
            db::Database work = db::Database::open(f.local);
            db::Transaction tx(work);
            for (int i = 0; i < 3000; ++i)
                work.execute(QStringLiteral("INSERT INTO R_ESSAI (NumOF, CodArt, Qte, DebPrev) VALUES (?, 'VIS', 1, ?)"),
                             {QStringLiteral("OF%1").arg(i, 4, 10, QLatin1Char('0')), QDate(2026, 3, 1)});
            tx.commit();
        }
        // The full page count is taken before the ProgressStop exists, so this export runs to its
        // end and gives the number that the stopped preview must stay below.
        int pages = 0;
        f.pdfText(f.sample(), &pages);
        fixture::ProgressStop stop;
        ui::PreviewPane viewer;
        viewer.resize(600, 800);
        rpt::preview(viewer, f.sample()); // no error
        QVERIFY2(stop.shown().startsWith(QStringLiteral("Aperçu : page ")), qPrintable(stop.shown()));
        QVERIFY(viewer.pageCount() >= 1);
        // Fewer pages than the full report proves that the preview was cut short, and at least one
        // shows that the work done was kept. Unlike the export, a stopped preview raises no error.
        QVERIFY2(viewer.pageCount() < pages, qPrintable(QStringLiteral("%1 of %2").arg(viewer.pageCount()).arg(pages)));
    }
};

// Makes a full application before running the slots, which the preview pane and the progress
// dialog need.
QTEST_MAIN(tst_reportengine)
#include "tst_reportengine.moc"
