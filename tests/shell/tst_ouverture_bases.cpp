// The opening of the data bases at start: the data-access module check and its log,
// the opening of every product's data base, the work data base re-created from the
// planning data base's TMP_ templates, and the refusal of a second copy in the same
// directory (run as a second process of this test program).

#include "support/failingvfs.h"
#include "support/fixturefamily.h"
#include "support/startsession.h"
#include "support/tempfolder.h"
#include "platform/scriptedprompts.h"
#include "shell/arret.h"
#include "shell/ouverture_bases.h"
#include "shell/chemins.h"
#include "shell/schema.h"
#include "shell/etat.h"
#include "shell/demarrage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QTest>

#include <unistd.h>

using namespace shell;

Q_DECLARE_METATYPE(shell::ModuleAcces)

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const char SecondCopyVariable[] = "VESTRAMO_TEST_SECONDE_COPIE";
const QString Crlf = "\r\n";

// Paths and data bases as the start has them before the opening.
void preparePaths()
{
    Chemins.Code_Appli = 3;
    Chemins.Liste_Applis = {3, 1, 2, 5};
    Init_Path();
}

// The second copy: opens the data bases from the folder it is given and prints the
// texts of the boxes it showed. Exit code 0 when the opening succeeded.
int secondCopy(const QString &programDir)
{
    auto prompts = std::make_shared<ui::ScriptedPrompts>();
    ui::setPrompts(prompts);
    fixture::DossierCourant here(programDir);
    bool ok = false;
    try {
        preparePaths();
        ok = Ouverture_Bases({});
    } catch (const ArretProgramme &) {
    }
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    for (const QString &text : prompts->texts())
        out << text << '\n';
    Fin_Execution(); // the data bases closed while the application still exists
    return ok ? 0 : 3;
}

// Makes a file read-only for its lifetime: by its permissions, or, for the super-user
// whom permissions do not stop, by the file system's immutable mark.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString &path) : m_path(path), m_mode(QFile::permissions(path))
    {
        if (geteuid() != 0)
            m_done = QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        else
            m_done = m_immutable = QProcess::execute("chattr", {"+i", path}) == 0;
        m_done = m_done && !QFileInfo(path).isWritable();
    }
    ~ReadOnlyFile()
    {
        if (m_immutable)
            QProcess::execute("chattr", {"-i", m_path});
        QFile::setPermissions(m_path, m_mode);
    }
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;
    bool done() const { return m_done; }

private:
    QString m_path;
    QFile::Permissions m_mode;
    bool m_immutable = false;
    bool m_done = false;
};

ModuleAcces module(const QString &path, const QString &majMin, const QString &buildRev,
                   std::optional<QString> found)
{
    return {path, majMin, buildRev, std::move(found)};
}

QString readLog()
{
    QFile f("DAOCHECK.LOG");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The log of an earlier start, longer than any written here: each start's log replaces it whole.
void writeLongerLog()
{
    QFile f("DAOCHECK.LOG");
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.write(QByteArray(4000, 'x') + "\r\n") > 0);
}

QString logOf(const QStringList &moduleLines)
{
    QString s = Titre_Log + Crlf + QString(66, '-') + Crlf + " " + Crlf;
    for (const QString &l : moduleLines)
        s += l + Crlf;
    return s + QString(81, '-') + Crlf;
}

} // namespace

Q_DECLARE_METATYPE(failingvfs::Outcome)

class tst_ouverture_bases : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<fixture::StartSession> m_family;
    std::unique_ptr<fixture::DossierCourant> m_here;

    // Runs the opening; false when it returned false or stopped the program.
    bool open(const QList<ModuleAcces> &modules = {})
    {
        try {
            preparePaths();
            return Ouverture_Bases(modules);
        } catch (const ArretProgramme &) {
            return false;
        }
    }

    // Runs the second copy in another process; its texts and whether it succeeded.
    QPair<QStringList, bool> runSecondCopy()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(SecondCopyVariable, m_family->programDir());
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {});
        if (!p.waitForFinished(60000))
            return {{"timeout"}, false};
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        return {out.split('\n', Qt::SkipEmptyParts), p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0};
    }

    // The work data base: each table with its fields and indexes, in their order.
    static QStringList workBase()
    {
        QStringList tables;
        const db::Database &work = Bases.Base_Locale;
        for (const QString &table : work.tableNames()) {
            QStringList fields;
            for (const db::FieldInfo &f : work.fields(table))
                fields << QString("%1 %2 %3 %4").arg(f.name).arg(int(f.type)).arg(f.size).arg(f.defaultLiteral);
            QStringList indexes;
            for (const db::IndexDef &i : work.indexes(table))
                indexes << i.name + (i.primary ? "*" : i.unique ? "!" : "") + "(" + i.fields.join(',') + ")";
            tables << table + " [" + fields.join(", ") + "] {" + indexes.join(", ") + "}";
        }
        return tables;
    }

    static qint64 workRows()
    {
        qint64 rows = 0;
        for (const QString &table : Bases.Base_Locale.tableNames())
            rows += Bases.Base_Locale.scalar("SELECT COUNT(*) FROM " + Bases.Base_Locale.table(table)).toLong();
        return rows;
    }

    // Opens as the start does, then indexes the work tables; the work base then.
    QStringList startWorkBase()
    {
        if (!open())
            return {"not opened"};
        Index_Tables_Travail();
        return workBase();
    }

    // The work base that the start builds from the templates themselves, as it does while
    // a template holds a row (no model then). Ends the run.
    QStringList builtWithoutModel()
    {
        const QString plan = m_family->family().planPath;
        const QStringList earlier = models();
        m_family->insert(plan, "TMP_MAT", fixture::Champs{{"TMAT_CODART", "ART1"}});
        const QStringList built = startWorkBase();
        const bool modelMade = models() != earlier;
        Fin_Execution();
        m_family->execute(plan, "DELETE FROM TMP_MAT");
        return modelMade ? QStringList{"a model was made"} : built;
    }

    QStringList models() const
    {
        return QDir(m_family->programDir()).entryList({"BDLOC-*.MOD*"}, QDir::Files);
    }

private slots:
    // Below the journal buffer: before the first file opens.
    void initTestCase() { failingvfs::install(); }

    void init()
    {
        m_family = std::make_unique<fixture::StartSession>();
        m_here = std::make_unique<fixture::DossierCourant>(m_family->programDir());
    }
    void cleanup()
    {
        // The session ends the run and removes the family, then the current folder comes back.
        m_family.reset();
        m_here.reset();
    }

    void versionTexts_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("majMin");
        QTest::addColumn<QString>("buildRev");
        QTest::newRow("four numbers") << "4.0.8618.0" << "4.0" << "8618.0";
        QTest::newRow("three numbers") << "3.40.1" << "3.40" << "1.0";
        QTest::newRow("two numbers") << "6.4" << "6.4" << "0.0";
    }
    void versionTexts()
    {
        QFETCH(QString, version);
        QFETCH(QString, majMin);
        QFETCH(QString, buildRev);
        QCOMPARE(Version_MajMin(version), majMin);
        QCOMPARE(Version_BuildRev(version), buildRev);
    }

    // The modules loaded here are those the program was built with: the check passes.
    void installedModulesPass()
    {
        const QList<ModuleAcces> modules = Modules_Installes();
        QCOMPARE(modules.size(), 2);
        for (const ModuleAcces &m : modules) {
            QVERIFY2(m.trouve.has_value(), qPrintable(m.chemin));
            QVERIFY2(m.chemin.startsWith('/'), qPrintable(m.chemin)); // the loaded file, found in the process's map
            QCOMPARE(Version_MajMin(*m.trouve), m.attenduMajMin);
        }
        QVERIFY(open(modules));
        QCOMPARE(m_family->prompts->texts(), QStringList());
    }

    void moduleLog_data()
    {
        QTest::addColumn<QList<ModuleAcces>>("modules");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("all as expected") << QList<ModuleAcces>{module("/lib/a.so", "4.0", "8618.0", "4.0.8618.0"),
                                                               module("/lib/b.so", "3.60", "1.0", "3.60.1")}
                                         << QStringList();
        QTest::newRow("other build")
            << QList<ModuleAcces>{module("/lib/a.so", "4.0", "6508.0", "4.0.6508.0"),
                                  module("/lib/msjet.so", "4.0", "8618.0", "4.0.9025.0")}
            << QStringList{"/lib/msjet.so : version 4.0.9025.0 au lieu de 4.0.8618.0"};
        QTest::newRow("missing module ignored")
            << QList<ModuleAcces>{module("libabsent.so", "4.0", "1.0", std::nullopt),
                                  module("/lib/c.so", "3.40", "1.0", "3.40.2")}
            << QStringList{"/lib/c.so : version 3.40.2.0 au lieu de 3.40.1.0"};
    }
    void moduleLog()
    {
        QFETCH(QList<ModuleAcces>, modules);
        QFETCH(QStringList, lines);
        writeLongerLog();
        QVERIFY(open(modules));
        QCOMPARE(m_family->prompts->texts(), QStringList());
        QCOMPARE(readLog(), logOf(lines));
    }

    void otherMajorMinorStops()
    {
        const QList<ModuleAcces> modules{module("/lib/a.so", "4.0", "8618.0", "4.0.9025.0"),
                                         module("/lib/vbajet.so", "6.0", "1.9431", "6.1.1.9431"),
                                         module("/lib/never.so", "4.0", "1.0", "4.0.2.0")};
        writeLongerLog();
        QVERIFY(!open(modules));
        QCOMPARE(m_family->prompts->texts(),
                 QStringList{"Le module d'accès aux données /lib/vbajet.so n'a pas la bonne version\r"
                             " Version attendue 6.0     Version rencontrée 6.1\r"
                             " Le programme ne peut continuer sous peine d'endommager gravement vos données"});
        // The log holds what was written before the stop, and nothing was opened.
        QCOMPARE(readLog(), Titre_Log + Crlf + QString(66, '-') + Crlf + " " + Crlf
                                + "/lib/a.so : version 4.0.9025.0 au lieu de 4.0.8618.0" + Crlf);
        QVERIFY(!QFile::exists("BDLOC.MDB"));
        QVERIFY(!Bases.Base_Plan.isOpen());
    }

    void unwritableLogFailsTheOpening()
    {
        QVERIFY(QDir().mkpath("DAOCHECK.LOG"));
        QVERIFY(!open());
        QCOMPARE(m_family->prompts->texts(), QStringList{"(Ouverture Bases): La base de données  n'a pu être ouverte !"});
    }

    void everyProductIsOpened()
    {
        QVERIFY(open());
        for (const db::Database *b :
             {&Bases.Base_Plan, &Bases.Base_Stock, &Bases.Base_Commune, &Bases.Base_Achat, &Bases.Base_Locale})
            QVERIFY(b->isOpen());
    }

    // Planning, stock, common, purchasing and work rows written in one transaction on the
    // planning data base are stored together or not at all. The purchasing TPAR and the
    // work tables are named with their file: the planning file has tables of those names.
    void oneTransactionCoversTheFamilysFiles_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::newRow("rolled back") << false;
        QTest::newRow("committed") << true;
    }
    void oneTransactionCoversTheFamilysFiles()
    {
        QFETCH(bool, commit);
        const demo::Family &f = m_family->family();
        QVERIFY(open());
        QCOMPARE(Bases.Base_Stock.path(), f.stockPath);
        QCOMPARE(Bases.Base_Commune.path(), f.communePath);
        QCOMPARE(Bases.Base_Achat.path(), f.achatPath);
        QVERIFY(Bases.Base_Stock.hasTable("TFAM") && !Bases.Base_Plan.hasTable("TFAM"));
        QVERIFY(Bases.Base_Achat.hasTable("TPAR") && Bases.Base_Plan.hasTable("TPAR"));
        QVERIFY(Bases.Base_Locale.hasTable("TMP_MAT") && Bases.Base_Plan.hasTable("TMP_MAT"));
        const auto purchaseParams = [&] {
            return db::Database::open(f.achatPath).scalar("SELECT COUNT(*) FROM TPAR").toLong();
        };
        const qint64 purchaseBefore = purchaseParams();
        const qint64 planParams = db::Database::open(f.planPath).scalar("SELECT COUNT(*) FROM TPAR").toLong();
        {
            db::Transaction work(Bases.Base_Plan);
            Bases.Base_Plan.execute("INSERT INTO TSEC (TSEC_CodSec) VALUES ('S1')");
            Bases.Base_Stock.execute("INSERT INTO TFAM (TFAM_CODE) VALUES ('F1')");
            Bases.Base_Commune.execute("INSERT INTO TCLI (TCLI_CODCLI) VALUES ('C1')");
            Bases.Base_Achat.execute("INSERT INTO " + Bases.Base_Achat.table("TPAR") + " (TPAR_IMPUTFOU) VALUES ('607')");
            Bases.Base_Locale.execute("INSERT INTO " + Bases.Base_Locale.table("TMP_MAT") + " (TMAT_CODART) VALUES ('A1')");
            db::Transaction purchase(Bases.Base_Achat);
            QVERIFY(purchase.nested());
            purchase.commit();
            if (commit)
                work.commit();
        }
        const qint64 n = commit ? 1 : 0;
        QCOMPARE(db::Database::open(f.planPath).scalar("SELECT COUNT(*) FROM TSEC WHERE TSEC_CodSec = 'S1'").toLong(), n);
        QCOMPARE(db::Database::open(f.stockPath).scalar("SELECT COUNT(*) FROM TFAM WHERE TFAM_CODE = 'F1'").toLong(), n);
        QCOMPARE(db::Database::open(f.communePath).scalar("SELECT COUNT(*) FROM TCLI WHERE TCLI_CODCLI = 'C1'").toLong(), n);
        QCOMPARE(purchaseParams(), purchaseBefore + n);
        QCOMPARE(Bases.Base_Locale.scalar("SELECT COUNT(*) FROM " + Bases.Base_Locale.table("TMP_MAT")).toLong(), n);
        // The planning file's own TPAR and templates were not touched.
        QCOMPARE(db::Database::open(f.planPath).scalar("SELECT COUNT(*) FROM TPAR").toLong(), planParams);
        QCOMPARE(db::Database::open(f.planPath).scalar("SELECT COUNT(*) FROM TMP_MAT").toLong(), 0);
    }

    // Through the purchasing or the work handle, a bare name that would reach the planning
    // file's table of that name is refused, not run on the wrong file.
    void bareNameOfThePlanningFileIsRefused()
    {
        QVERIFY(open());
        QCOMPARE(fixture::errorOf([] { Bases.Base_Achat.scalar("SELECT COUNT(*) FROM TPAR"); }), db::err::TableNameTaken);
        QCOMPARE(fixture::errorOf([] { Bases.Base_Locale.execute("DELETE FROM TMP_MAT"); }), db::err::TableNameTaken);
    }

    void absentProductGetsNoHandle()
    {
        m_family->setPath(5, "", "SYLDANTE.MDB");
        QVERIFY(open());
        QCOMPARE(m_family->prompts->texts(), QStringList());
        QVERIFY(!Bases.Base_Achat.isOpen());
        QVERIFY(Bases.Base_Commune.isOpen());
    }

    void fileThatIsNoDataBase_data()
    {
        // The common data base spoilt as told; what the user reads after the usual line.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("cause");
        QTest::newRow("text file") << "text"
                                   << "Le fichier <file> n'est pas une base de données reconnue, ou il est endommagé. "
                                      "Remplacez-le par sa dernière sauvegarde.";
        QTest::newRow("damaged data base") << "damaged"
                                           << "La base de données <file> est endommagée. Cessez d'y écrire et "
                                              "remplacez-la par sa dernière sauvegarde.";
        QTest::newRow("table of the planning data base")
            << "clash"
            << "La base de données <file> a une table du même nom qu'une autre base de données de la famille : elles "
               "ne peuvent pas être enregistrées ensemble. Vérifiez les chemins d'accès des bases de données.";
        QTest::newRow("empty file") << "empty"
                                    << "Le fichier <file> n'est pas une base de données reconnue, ou il est endommagé. "
                                       "Remplacez-le par sa dernière sauvegarde.";
        QTest::newRow("read-only file") << "read-only"
                                        << "La base de données <file> est en lecture seule (fichier ou dossier "
                                           "protégé en écriture) : rien ne peut y être enregistré. Faites autoriser "
                                           "l'écriture sur le fichier et son dossier, puis recommencez.";
    }
    void fileThatIsNoDataBase()
    {
        QFETCH(QString, damage);
        QFETCH(QString, cause);
        const QString file = m_family->family().communePath;
        std::unique_ptr<ReadOnlyFile> readOnly;
        QFile f(file);
        if (damage == "text") {
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("Ceci n'est pas une base de données, seulement du texte.\n");
        } else if (damage == "damaged") {
            // The description of the tables, after the file's header, overwritten.
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.seek(100));
            f.write(QByteArray(60, '\xff'));
        } else if (damage == "empty") {
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        } else if (damage == "clash") {
            db::Database::open(file).createTable({"TSEC", {db::text("X", 5)}, {}});
        } else {
            readOnly = std::make_unique<ReadOnlyFile>(file);
            if (!readOnly->done())
                QSKIP("this system cannot make a file read-only for this user");
        }
        f.close();
        const QByteArray before = damage == "read-only" ? QByteArray() : readAll(file);
        QVERIFY(!open());
        readOnly.reset();
        if (damage == "empty")
            QCOMPARE(readAll(file), before); // left as it was: nothing written into it
        const QStringList shown = m_family->prompts->texts();
        QCOMPARE(shown.size(), 1);
        const QString head = "(Ouverture Bases): La base de données " + file + " n'a pu être ouverte !" + Crlf;
        QCOMPARE(shown.first().left(head.size()), head);
        // The cause, then the engine's text as a detail.
        QCOMPARE(shown.first().mid(head.size()).section('\n', 0, 0), cause.replace("<file>", file));
        QVERIFY(shown.first().mid(head.size()).section('\n', 1).startsWith("(Détail : "));
    }

    void emptyPathTableStopsAfterCreatingTheWorkBase()
    {
        m_family->clearPaths();
        QVERIFY(!open());
        QCOMPARE(m_family->prompts->texts(), (QStringList{"La table TPATH est vide. Chemins d'accès non définis",
                                                  "(Ouverture Bases): La base de données  n'a pu être ouverte !"}));
        QVERIFY(QFile::exists("BDLOC.MDB"));
    }

    void workBaseIsRecreatedFromTheTemplates()
    {
        const demo::Family &f = m_family->family();
        // A template with a row, a table in small letters (no template), and an old work
        // data base with a table of its own.
        m_family->insert(f.planPath, "TMP_MAT", {{"TMAT_CODART", "ART1"}, {"TMAT_QTE", 2.5}});
        {
            db::Database plan = db::Database::open(f.planPath);
            schema::createTables(plan, {{"tmp_x", {db::text("X_A", 5)}, {}}, {"TMP_Y", {db::text("Y_A", 5)}, {}}});
            db::Database old = db::Database::create(m_family->programDir() + "BDLOC.MDB");
            schema::createTables(old, {{"TANCIEN", {db::text("A", 5)}, {}}});
        }
        QVERIFY(open());
        QCOMPARE(m_family->prompts->texts(), QStringList());

        QStringList expected;
        for (const QString &t : db::Database::open(f.planPath).tableNames())
            if (t.startsWith("TMP_"))
                expected << t;
        QVERIFY(expected.contains("TMP_Y"));
        QCOMPARE(Bases.Base_Locale.tableNames(), expected);
        QCOMPARE(Bases.Base_Locale.scalar("SELECT TMAT_CODART FROM " + Bases.Base_Locale.table("TMP_MAT")).toString(),
                 QString("ART1"));
        QVERIFY(Bases.Base_Locale.indexes("TMP_CAL").isEmpty()); // copies come without indexes
        QCOMPARE(QFileInfo(Bases.Base_Locale.path()).absoluteFilePath(),
                 QFileInfo(m_family->programDir() + "BDLOC.MDB").absoluteFilePath());
    }

    // The model gives the work base that the templates give, empty, and serves the next
    // starts as it is: what a run writes in its work base stays in that run's.
    void modelGivesTheTemplatesWorkBase()
    {
        const QStringList built = builtWithoutModel();
        QVERIFY2(built.size() > 10 && built.join(' ').contains("NDX_SECCHRONO"), qPrintable(built.join('\n')));

        QCOMPARE(startWorkBase(), built);
        QCOMPARE(workRows(), qint64(0));
        const QStringList model = models();
        QCOMPARE(model.size(), 1);
        const QFileInfo made(m_family->programDir() + model.first());
        Bases.Base_Locale.execute("INSERT INTO " + Bases.Base_Locale.table("TMP_KIT") + " (TMAT_CODFILS) VALUES (?)",
                                  {"FILS"});
        Fin_Execution();

        QCOMPARE(startWorkBase(), built);
        QCOMPARE(workRows(), qint64(0));
        QCOMPARE(models(), model);
        QCOMPARE(QFileInfo(made.absoluteFilePath()).lastModified(), made.lastModified());
        QCOMPARE(m_family->prompts->texts(), QStringList());
    }

    void changedTemplateGivesAnotherModel_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("field added") << "field added";
        QTest::newRow("field widened") << "field widened";
        QTest::newRow("template added") << "template added";
        QTest::newRow("template dropped") << "template dropped";
    }
    void changedTemplateGivesAnotherModel()
    {
        QFETCH(QString, change);
        QVERIFY(open());
        const QStringList before = models();
        QCOMPARE(before.size(), 1);
        Fin_Execution();
        {
            const db::Database plan = db::Database::open(m_family->family().planPath);
            if (change == "field added")
                plan.addField("TMP_KIT", db::text("TMAT_NOUVEAU", 10));
            else if (change == "field widened")
                plan.setFieldSize("TMP_HTMPS", "TMP_NumAffOF", 30);
            else if (change == "template added")
                schema::createTables(plan, {{"TMP_Z", {db::text("Z_A", 5)}, {}}});
            else
                plan.dropTable("TMP_DIFCONS");
        }
        const QStringList built = builtWithoutModel();
        QCOMPARE(startWorkBase(), built);
        QCOMPARE(workRows(), qint64(0));
        const QStringList after = models();
        QCOMPARE(after.size(), 1); // the older one removed
        QVERIFY(after != before);
        QCOMPARE(m_family->prompts->texts(), QStringList());
    }

    // A model that cannot be used is given up: the start builds the work base itself,
    // silently, and the next start makes a model again.
    void damagedModelIsGivenUp()
    {
        const QStringList built = builtWithoutModel();
        QVERIFY(open());
        const QString model = m_family->programDir() + models().value(0);
        Fin_Execution();
        {
            QFile file(model);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray(4096, 'x'));
        }
        QCOMPARE(startWorkBase(), built);
        QCOMPARE(m_family->prompts->texts(), QStringList());
        QVERIFY(models().isEmpty());
        Fin_Execution();
        QCOMPARE(startWorkBase(), built);
        QCOMPARE(models().size(), 1);
    }

    void workTableIndexes()
    {
        QVERIFY(open());
        Index_Tables_Travail();
        QCOMPARE(m_family->prompts->texts(), QStringList());
        QStringList names;
        for (const QString table : {"TMP_CAL", "TMP_CHA", "TMP_IMPOFT", "TMP_KIT"})
            for (const db::IndexDef &i : Bases.Base_Locale.indexes(table))
                names << table + "." + i.name + (i.primary ? "*" : "");
        names.sort();
        QCOMPARE(names, (QStringList{"TMP_CAL.NDX_OFSEC", "TMP_CAL.NDX_SECCHRONO", "TMP_CHA.PrimaryKey*",
                                     "TMP_IMPOFT.PrimaryKey*", "TMP_KIT.NTX_CODFILS"}));
    }

    // A work table that cannot be indexed is told once the indexes' write is over: no box
    // waits while the work data base holds its transaction.
    void workTableIndexErrorToldAfterTheWrite()
    {
        QVERIFY(open());
        Bases.Base_Locale.dropTable("TMP_KIT");
        // Records, as each box shows, whether a transaction is still open on the work base.
        struct Temoin : ui::ScriptedPrompts {
            QList<bool> enTransaction;
            ui::Answer showMessage(const QString &text, ui::Buttons buttons, ui::Icon icon, const QString &title) override
            {
                bool ouverte = false;
                try {
                    Bases.Base_Locale.execute("BEGIN");
                    Bases.Base_Locale.execute("ROLLBACK");
                } catch (const db::Error &) {
                    ouverte = true; // a transaction cannot begin within another
                }
                enTransaction << ouverte;
                return ScriptedPrompts::showMessage(text, buttons, icon, title);
            }
        };
        const auto temoin = std::make_shared<Temoin>();
        ui::setPrompts(temoin);
        Index_Tables_Travail();
        ui::setPrompts(m_family->prompts);
        QCOMPARE(temoin->enTransaction, QList<bool>{false});
        QVERIFY(temoin->texts().value(0).startsWith("Procedure Index_Tables_Travail (TMP_KIT)  Err. "));
        QCOMPARE(Bases.Base_Locale.indexes("TMP_CAL").size(), 2); // the others are made all the same
    }

    // The disk is full, or fails, from the start's first write on (the work data base's):
    // the start stops and says so in French, the engine's words only as the detail, and not
    // that another copy runs.
    void workBaseOnAFailingDisk_data()
    {
        QTest::addColumn<failingvfs::Outcome>("outcome");
        QTest::addColumn<QString>("message");
        QTest::newRow("disk full") << failingvfs::Outcome::Full << "Disque plein : rien n'a été enregistré";
        QTest::newRow("I/O error") << failingvfs::Outcome::IoError << "Erreur d'écriture ou de lecture sur le disque";
    }
    void workBaseOnAFailingDisk()
    {
        QFETCH(failingvfs::Outcome, outcome);
        QFETCH(QString, message);
        failingvfs::arm({failingvfs::Operation::Write, 1, outcome, failingvfs::Span::Lasting});
        const bool opened = open();
        failingvfs::disarm();
        QVERIFY(!opened);
        QVERIFY(failingvfs::failures() > 0);
        const QStringList texts = m_family->prompts->texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().startsWith(message), qPrintable(texts.first()));
        QVERIFY2(!texts.first().contains("déjà ouverte"), qPrintable(texts.first()));
        const QStringList lines = texts.first().split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.last().startsWith("(Détail : "), qPrintable(texts.first()));
    }

    void secondCopyIsRefusedAndLeavesTheFirstOneAlone()
    {
        QVERIFY(open());
        Bases.Base_Locale.execute("INSERT INTO " + Bases.Base_Locale.table("TMP_TRAD") + " (T_ABREGE, T_VALEUR, T_TRAD) VALUES (?, ?, ?)",
                                  {"premier", "premier", "first"});
        const QFileInfo before(m_family->programDir() + "BDLOC.MDB");

        const auto [texts, ok] = runSecondCopy();
        QCOMPARE(texts, QStringList{"Cette application est déjà ouverte !"});
        QVERIFY(!ok);

        const QFileInfo after(m_family->programDir() + "BDLOC.MDB");
        QVERIFY(after.exists());
        QCOMPARE(after.lastModified(), before.lastModified());
        QCOMPARE(Bases.Base_Locale.scalar("SELECT T_TRAD FROM " + Bases.Base_Locale.table("TMP_TRAD") + " WHERE T_ABREGE = ?",
                                          {"premier"})
                     .toString(),
                 QString("first"));
        QCOMPARE(db::Database::open(m_family->programDir() + "BDLOC.MDB")
                     .scalar("SELECT COUNT(*) FROM TMP_TRAD")
                     .toLong(),
                 qint64(1));

        // Once the first copy has ended, a new copy starts normally.
        Fin_Execution();
        const auto [textsAfter, okAfter] = runSecondCopy();
        QCOMPARE(textsAfter, QStringList());
        QVERIFY(okAfter);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(SecondCopyVariable))
        return secondCopy(qEnvironmentVariable(SecondCopyVariable));
    tst_ouverture_bases test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ouverture_bases.moc"
