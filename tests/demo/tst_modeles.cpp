// The report templates that ship with the program: the demo generator writes those of
// the sources' folder reports/ into the family's program folder, where the printing
// windows find them.
#include "demo/demodata_cli.h"
#include "demo/familybuilder.h"
#include "demo/modeles.h"
#include "platform/reporttemplate.h"
#include "platform/scriptedprompts.h"
#include "shell/etat.h"
#include "tools/choix_rpt.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Compares the templates in the sources with those the generator writes, first by calling it
// directly and then through the whole demo command. The environment variable VESTRAMO_SOURCE_DIR
// must point to the sources.
class tst_modeles : public QObject {
    Q_OBJECT

    static QDir sources() { return QDir(qEnvironmentVariable("VESTRAMO_SOURCE_DIR") + QStringLiteral("/reports")); }

    // Gives the raw bytes, or an empty array when the file cannot be opened.
    static QByteArray contenu(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    // Scripted prompts stand in for message boxes, so that no test waits for a click.
    void initTestCase() { ui::setPrompts(std::make_shared<ui::ScriptedPrompts>()); }
    void cleanupTestCase() { ui::setPrompts(nullptr); }

    void everyTemplateOfTheSourcesIsWritten()
    {
        const QStringList attendus = sources().entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name);
        // Naming one template that must exist keeps an empty or wrongly set source folder from
        // passing as a list with nothing to compare.
        QVERIFY(attendus.contains(QStringLiteral("ESSAI.rpt")));
        QTemporaryDir dossier;
        QCOMPARE(demo::Ecrire_Modeles(dossier.path()), attendus);
        for (const QString &nom : attendus) {
            QCOMPARE(contenu(dossier.filePath(nom)), contenu(sources().filePath(nom)));
            rpt::Template::load(dossier.filePath(nom)); // throws when damaged
        }
    }

    // Choix_Rpt is given the folder with its final slash and the bare name, and must answer with
    // the file name, extension included.
    void demoFamilyHoldsThem()
    {
        QTemporaryDir racine;
        QString sortie, erreurs;
        QTextStream out(&sortie), err(&erreurs);
        QCOMPARE(demo::executerDemo({racine.path()}, out, err), 0);
        const QString programme = racine.filePath(QStringLiteral("VESTRAMO"));
        QCOMPARE(tools::Choix_Rpt(shell::Vue_Etat(), programme + QStringLiteral("/"), QStringLiteral("ESSAI")),
                 QStringLiteral("ESSAI.rpt"));
        QCOMPARE(QDir(programme).entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name),
                 sources().entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name));
    }
};

QTEST_MAIN(tst_modeles)
#include "tst_modeles.moc"
