/*
 * Checks that a report template read from disk gives the expected tables, formulas and sections,
 * that it survives a save and a new load, and that a bad or absent file raises rpt::Error with the
 * right number and message. The first tests start from a sample file in the source tree, while
 * those for damaged and missing files make what they need in a temporary folder. Errors are caught
 * by hand so that both their number and their description can be checked.
 */
#include "platform/reporttemplate.h"

#include <QTest>

using rpt::Template;

namespace {

QString samplePath()
{
    // The source folder comes from the environment. When the variable is not set the path begins
    // at /tests, and the tests that load the sample then depend on a file being there.
    return qEnvironmentVariable("VESTRAMO_SOURCE_DIR") + QStringLiteral("/tests/platform/data/report/ESSAI.rpt");
}

} // namespace

class tst_reporttemplate : public QObject {
    Q_OBJECT

private slots:
    // Two ways of counting meet here: at() starts from 0, whereas tableAt and formulaAt start from
    // 1.
    void loadSample()
    {
        Template t = Template::load(samplePath());
        QCOMPARE(t.tables.size(), 2);
        QCOMPARE(t.tables.at(0).fieldFullName(3), QStringLiteral("{R_ESSAI.Qte}"));
        QCOMPARE(t.tableAt(2)->name, QStringLiteral("TARTI"));
        // Outside 1 to 2 tableAt gives a null result instead of raising an error, unlike
        // formulaAt, which formulaBeyondLast covers.
        QVERIFY(!t.tableAt(3));
        QVERIFY(!t.tableAt(0));
        QCOMPARE(t.links.size(), 1);
        QCOMPARE(t.formulas.size(), 3);
        QCOMPARE(t.formulaAt(3).text, QStringLiteral("2"));
        // The quotes belong to the formula's own text, as it is a string literal in the formula
        // language.
        QCOMPARE(t.findFormula(QStringLiteral("{@TITRE}"))->text, QStringLiteral("\"Liste des ordres\""));
        QVERIFY(!t.findFormula(QStringLiteral("{@titre}"))); // formula names keep their case
        // Field names, unlike formula names, are found ignoring case, and the result has the
        // spelling declared in the table. An unknown field gives an empty text.
        QCOMPARE(t.resolveField(QStringLiteral("{r_essai.QTE}")), QStringLiteral("{R_ESSAI.Qte}"));
        QVERIFY(t.resolveField(QStringLiteral("{R_ESSAI.Nothing}")).isEmpty());
        QCOMPARE(t.groups, QStringList{QStringLiteral("{R_ESSAI.NumOF}")});
        QCOMPARE(t.sections.size(), 7);
        const rpt::ReportObject &title = t.sections.at(0).objects.at(0);
        QCOMPARE(title.kind, rpt::ObjectKind::Text);
        QCOMPARE(title.text, QStringLiteral("Contrôle des ordres"));
        QCOMPARE(title.font.size, 14.0);
        QVERIFY(title.font.bold);
        QCOMPARE(t.sections.at(3).objects.at(2).kind, rpt::ObjectKind::Field);
        QCOMPARE(t.sections.at(1).objects.at(4).kind, rpt::ObjectKind::Line);
    }

    void formulaBeyondLast()
    {
        Template t = Template::load(samplePath());
        try {
            // The sample has three formulas counted from 1, so 4 is the first number past the end.
            t.formulaAt(4);
            QFAIL("no error");
        } catch (const rpt::Error &e) {
            QCOMPARE(e.number(), rpt::err::NoSuchFormula);
        }
    }

    // Changes a loaded template in several places, saves it, loads the copy and compares the two.
    void roundTrip()
    {
        Template t = Template::load(samplePath());
        // Texts that need escaping survive a save.
        t.sections[0].objects[0].text = QStringLiteral("Ligne \"1\"\nC:\\dossier\\");
        t.sections[0].objects[0].font.charset = 238;
        // The path contains a blank, which also separates the attributes of a line in the file, so
        // it has to be protected when written.
        t.tables[0].location = QStringLiteral("/tmp/un dossier/BDLOC.MDB");
        t.selection = QStringLiteral("{R_ESSAI.Qte} > 0");
        // The second member is the ascending flag; false is used so that a lost flag would show in
        // the copy.
        t.sortFields.append({QStringLiteral("{R_ESSAI.Qte}"), false});
        t.page.orientation = QPageLayout::Landscape;
        t.sections[3].objects[1].canGrow = true;

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("COPIE.rpt"));
        t.save(path);
        const Template back = Template::load(path);
        // Comparing the two texts covers whatever toText writes, but a property that it left out
        // would be missing on both sides. The direct checks below guard against that for the
        // values changed above.
        QCOMPARE(back.toText(), t.toText());
        QCOMPARE(back.sections.at(0).objects.at(0).text, t.sections.at(0).objects.at(0).text);
        QCOMPARE(back.sections.at(0).objects.at(0).font.charset, 238);
        QCOMPARE(back.tables.at(0).location, t.tables.at(0).location);
        QVERIFY(!back.sortFields.last().ascending);
        QCOMPARE(back.page.orientation, QPageLayout::Landscape);
        QVERIFY(back.sections.at(3).objects.at(1).canGrow);
        // The neighbouring object was not changed, so the flag must not have spread to it.
        QVERIFY(!back.sections.at(3).objects.at(0).canGrow);
    }

    void damaged_data()
    {
        QTest::addColumn<QString>("text");
        // A fragment that the error's description must contain, not the whole message.
        QTest::addColumn<QString>("message");

        const QString head = QStringLiteral("VESTRAMO-RPT 1\n");
        QTest::newRow("empty") << "" << "fichier vide";
        QTest::newRow("not a template") << "\x01\x02binary" << "ce n'est pas un modèle";
        QTest::newRow("newer version") << "VESTRAMO-RPT 2\n" << "version 2 non prise en charge";
        QTest::newRow("unknown keyword") << head + "chart x=1" << "ligne 2) : mot-clé « chart » inconnu";
        QTest::newRow("column outside table") << head + "column name=A" << "colonne hors d'une table";
        QTest::newRow("object outside section") << head + "text name=A value=x" << "objet hors d'une section";
        QTest::newRow("unclosed quote") << head + "table name=\"A" << "guillemet fermant manquant";
        QTest::newRow("missing name") << head + "table location=x" << "« name » manquant";
        QTest::newRow("bad number") << head + "section kind=details height=grand" << "« height » n'est pas un nombre";
        QTest::newRow("unknown section") << head + "section kind=middle" << "section « middle » inconnue";
        // The section refers to group 1 while no group line comes before it.
        QTest::newRow("undeclared group") << head + "section kind=groupheader group=1" << "niveau de groupe 1";
        QTest::newRow("bad field name") << head + "group field=NumOF" << "champ « NumOF » incorrect";
        // The section line is needed first: without it the text object would be refused for being
        // outside a section, and its alignment would not be tested.
        QTest::newRow("bad alignment") << head + "section kind=details\ntext align=middle" << "alignement";
        QTest::newRow("unknown page size") << head + "page size=A9" << "format « A9 » inconnu";
        QTest::newRow("attribute without value") << head + "table name" << "« clé=valeur » attendu";
    }

    void damaged()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ABIME.rpt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        // Closing writes out what is still buffered, so that load sees the complete text.
        file.close();
        try {
            Template::load(path);
            QFAIL("no error");
        } catch (const rpt::Error &e) {
            // The different kinds of damage share one number; the description tells them apart and
            // names the file.
            QCOMPARE(e.number(), rpt::err::TemplateDamaged);
            QVERIFY2(e.description().contains(QStringLiteral("ABIME.rpt")), qPrintable(e.description()));
            QVERIFY2(e.description().contains(message), qPrintable(e.description()));
        }
    }

    void missing_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("no such file") << false;
        // A folder bearing the template's name exists on disk but cannot be read as a file; it
        // must give the same error as an absent one.
        QTest::newRow("a folder") << true;
    }

    void missing()
    {
        QFETCH(bool, folder);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("IMPOF.rpt"));
        if (folder)
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("IMPOF.rpt")));
        try {
            Template::load(path);
            QFAIL("no error");
        } catch (const rpt::Error &e) {
            QCOMPARE(e.number(), rpt::err::TemplateNotFound);
            QVERIFY(e.description().contains(path));
        }
    }
};

QTEST_GUILESS_MAIN(tst_reporttemplate)
#include "tst_reporttemplate.moc"
