#include "platform/database.h"
#include "platform/filechoice.h"
#include "platform/previewpane.h"
#include "platform/printtarget.h"
#include "platform/progress.h"
#include "platform/reportengine.h"
#include "platform/reportviewer.h"
#include "support/progressstop.h"

#include <QApplication>
#include <QProcess>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>

using rpt::Template;

namespace {

// Order lines in a work data base and article labels in another file.
struct Fixture {
    QTemporaryDir dir;
    QString local = dir.filePath(QStringLiteral("BDLOC.MDB"));
    QString articles = dir.filePath(QStringLiteral("STOCK.MDB"));

    Fixture()
    {
        db::Database work = db::Database::create(local);
        work.createTable({QStringLiteral("R_ESSAI"),
                          {db::text(QStringLiteral("NumOF"), 10), db::text(QStringLiteral("CodArt"), 20),
                           db::dbl(QStringLiteral("Qte")), db::date(QStringLiteral("DebPrev"))},
                          {}});
        const QList<db::Values> rows = {
            {"OF2", "VIS", 4.0, QDate(2026, 3, 20)},   {"OF1", "ECROU", 2.5, QDate(2026, 3, 15)},
            {"OF1", "AXE", 1.0, QDate(2026, 2, 10)},   {"OF2", "INCONNU", 3.0, QDate(2026, 4, 1)},
        };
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
        Template t = Template::load(qEnvironmentVariable("VESTRAMO_SOURCE_DIR")
                                    + QStringLiteral("/tests/platform/data/report/ESSAI.rpt"));
        t.tableAt(1)->location = local;
        for (rpt::Table &table : t.tables)
            if (table.name == QLatin1String("TARTI"))
                table.location = articles;
        return t;
    }

    QString pdfText(const Template &t, int *pages = nullptr) const
    {
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        const int count = rpt::exportPdf(t, pdf);
        if (pages)
            *pages = count;
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        tool.waitForFinished();
        return QString::fromUtf8(tool.readAllStandardOutput());
    }
};

// The lines that hold any of the words, in order, blanks squeezed.
QStringList linesWith(const QString &text, const QStringList &words)
{
    QStringList out;
    for (const QString &line : text.split(u'\n'))
        for (const QString &word : words)
            if (line.contains(word)) {
                out << line.simplified();
                break;
            }
    return out;
}

} // namespace

class tst_reportengine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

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

    void requestApplied_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("formulaName"); // empty: by position 1
        QTest::addColumn<QString>("formulaText");
        QTest::addColumn<QStringList>("expected");

        const QStringList words = {QStringLiteral("Liste des"), QStringLiteral("/2026")};
        QTest::newRow("selection by dates and job")
            << "{R_ESSAI.DebPrev} >= Date (2026,03,01) and {R_ESSAI.DebPrev} <= Date (2026,03,31) and "
               "{R_ESSAI.NumOF}='of2'"
            << "" << "" << QStringList({"Liste des ordres - Toutes les lignes", "VIS Vis M6 4.00 20/03/2026"});
        QTest::newRow("formula by name") << "{R_ESSAI.Qte} >= 4" << "{@SELECTION}" << "'Mars 2026'"
                                         << QStringList({"Liste des ordres - Mars 2026", "VIS Vis M6 4.00 20/03/2026"});
        QTest::newRow("formula by position") << "{R_ESSAI.Qte} >= 4" << "" << "\"Tout\""
                                             << QStringList({"Liste des ordres - Tout", "VIS Vis M6 4.00 20/03/2026"});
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
        if (!formulaText.isEmpty())
            (formulaName.isEmpty() ? t.formulaAt(1) : *t.findFormula(formulaName)).text = formulaText;
        QCOMPARE(linesWith(f.pdfText(t), {QStringLiteral("Liste des"), QStringLiteral("/2026")}), expected);
    }

    void addedSortField()
    {
        Fixture f;
        Template t = f.sample();
        t.groups.clear();
        t.sections.removeIf([](const rpt::Section &s) { return s.group > 0; });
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
            db::Database work = db::Database::open(f.local);
            db::Transaction tx(work);
            for (int i = 0; i < 150; ++i)
                work.execute(QStringLiteral("INSERT INTO R_ESSAI VALUES (?, ?, ?, ?)"),
                             {QStringLiteral("OF9"), QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')), double(i),
                              QDate(2026, 5, 1)});
            tx.commit();
        }
        int pages = 0;
        const QString text = f.pdfText(f.sample(), &pages);
        QVERIFY(pages >= 3);
        QCOMPARE(text.count(QStringLiteral("Désignation")), pages);
        QVERIFY(text.contains(QStringLiteral("Page %1").arg(pages)));
        QVERIFY(text.contains(QStringLiteral("A149")));
    }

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
        QTest::newRow("unknown field") << "field" << int(rpt::err::FormulaSyntax) << "champ inconnu {R_ESSAI.Prix}";
        QTest::newRow("unknown formula") << "formularef" << int(rpt::err::FormulaSyntax) << "formule inconnue {@AUTRE}";
        QTest::newRow("selection not boolean") << "selection" << int(rpt::err::FormulaEval) << "vraie ou fausse";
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
            QCOMPARE(e.number(), number);
            QVERIFY2(e.description().contains(message), qPrintable(e.description()));
        }
        QVERIFY(!QFile::exists(pdf)); // no half-written file
    }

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
        if (ui::hasPrinter())
            QSKIP("a printer is installed here");
        Fixture f;
        const QString pdf = f.dir.filePath(QStringLiteral("choisi.pdf"));
        QString proposed;
        std::optional<QString> answer = pdf;
        ui::setSaveFileChooser([&](const QString &, const QString &path, const QString &) {
            proposed = path;
            return answer;
        });
        QVERIFY(rpt::print(f.sample(), prompt, nullptr, QStringLiteral("ESSAI.pdf")));
        QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("ESSAI.pdf"));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(4), QByteArray("%PDF"));
        file.close();
        QVERIFY(file.remove());

        answer.reset();
        QVERIFY(!rpt::print(f.sample(), prompt));
        QVERIFY(!QFile::exists(pdf));
        ui::setSaveFileChooser({});
    }

    // A long export shows its progress; stopped there, it leaves no file.
    void stoppedExportLeavesNoFile()
    {
        Fixture f;
        {
            db::Database work = db::Database::open(f.local);
            db::Transaction tx(work);
            for (int i = 0; i < 3000; ++i)
                work.execute(QStringLiteral("INSERT INTO R_ESSAI (NumOF, CodArt, Qte, DebPrev) VALUES (?, 'VIS', 1, ?)"),
                             {QStringLiteral("OF%1").arg(i), QDate(2026, 3, 1)});
            tx.commit();
        }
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
        int pages = 0;
        f.pdfText(f.sample(), &pages);
        fixture::ProgressStop stop;
        ui::PreviewPane viewer;
        viewer.resize(600, 800);
        rpt::preview(viewer, f.sample()); // no error
        QVERIFY2(stop.shown().startsWith(QStringLiteral("Aperçu : page ")), qPrintable(stop.shown()));
        QVERIFY(viewer.pageCount() >= 1);
        QVERIFY2(viewer.pageCount() < pages, qPrintable(QStringLiteral("%1 of %2").arg(viewer.pageCount()).arg(pages)));
    }
};

QTEST_MAIN(tst_reportengine)
#include "tst_reportengine.moc"
