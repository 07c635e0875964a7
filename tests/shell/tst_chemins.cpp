// The parent-folder rule, the folders of TPATH written with "\" or "/", and the lookup
// of every product's data base in DBPATH.MDB.

#include "support/fixturefamily.h"
#include "platform/scriptedprompts.h"
#include "shell/arret.h"
#include "shell/chemins.h"
#include "shell/etat.h"
#include "shell/demarrage.h"

#include <QDir>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QTest>

using namespace shell;

// Most tests here build a FixtureFamily, change its TPATH rows or remove a file, then run
// Init_Path through initPath and compare the messages and the shared Chemins. The others call
// Repert_Pere, Nom_Dossier_De, Dossier_Local or Control_Appli directly.
class tst_chemins : public QObject {
    Q_OBJECT

private:
    std::shared_ptr<ui::ScriptedPrompts> m_prompts;

    // Init_Path from the program's folder of the family; false when it stopped the program.
    bool initPath(const fixture::FixtureFamily &family)
    {
        // TPATH may hold relative folders such as ..\DONNEES\, so the program's folder has to be
        // the current one before Init_Path runs.
        fixture::DossierCourant here(family.programDir());
        // Init_Path works from these two values, which must be set before the call: 3 is the
        // program's own code, whose missing row or file stops it, and the list holds the codes of
        // the products.
        Chemins.Code_Appli = 3;
        Chemins.Liste_Applis = {3, 1, 2, 5};
        try {
            // Only ArretProgramme counts as a stop. Another exception is not caught here and so
            // cannot pass for one.
            Init_Path();
        } catch (const ArretProgramme &) {
            return false;
        }
        return true;
    }

private slots:
    void init()
    {
        m_prompts = std::make_shared<ui::ScriptedPrompts>();
        ui::setPrompts(m_prompts);
    }
    void cleanup()
    {
        // Chemins is shared by the whole process, so it is put back while the scripted prompts are
        // still in place; the next test must not find folders from this one.
        Fin_Execution();
        ui::setPrompts(nullptr);
    }

    void repertPere_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("parent");
        // The parent keeps its closing separator, so a file name can be added to it directly. A
        // path that already ends with a separator, a root included, is returned as it is.
        QTest::newRow("drive folder") << R"(C:\DATA\PLAN)" << R"(C:\DATA\)";
        QTest::newRow("drive root") << R"(C:\)" << R"(C:\)";
        QTest::newRow("drive alone") << "C:" << "C:";
        QTest::newRow("bare name") << "PLAN" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("slashes") << "/home/kal/VESTRAMO" << "/home/kal/";
        QTest::newRow("trailing slash") << "/home/kal/" << "/home/kal/";
        // The cut comes after the last separator of either kind: here the final "\" before X,
        // although a "/" stands earlier in the path.
        QTest::newRow("mixed, last wins") << R"(C:\DATA/PLAN\X)" << R"(C:\DATA/PLAN\)";
    }
    void repertPere()
    {
        QFETCH(QString, path);
        QFETCH(QString, parent);
        QCOMPARE(Repert_Pere(path), parent);
    }

    void nomDossier_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("drive") << R"(C:\DATA\PLAN\)" << "PLAN";
        QTest::newRow("two levels") << R"(C:\X\Y\)" << "Y";
        // The name lies between the last two separators. With a single one there is nothing to cut
        // at, and the text comes back whole, separator included.
        QTest::newRow("no other backslash") << R"(PLAN\)" << R"(PLAN\)";
        QTest::newRow("relative") << R"(..\DONNEES\)" << "DONNEES";
        QTest::newRow("slashes") << "/data/PLAN/" << "PLAN";
        QTest::newRow("relative slashes") << "../DONNEES/" << "DONNEES";
    }
    void nomDossier()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QCOMPARE(Nom_Dossier_De(folder), name);
    }

    // Every way of writing the family's data folder reaches the same folder here, and
    // folder followed by file name is a path that exists.
    void dossierLocal_data()
    {
        QTest::addColumn<QString>("written");
        QTest::newRow("relative backslashes") << R"(..\DONNEES\)";
        QTest::newRow("relative slashes") << "../DONNEES/";
        QTest::newRow("relative without closing separator") << R"(..\DONNEES)";
        // The drive and share rows name places written for another system; the folder found must
        // still be the family's DONNEES, the last folder of the written path.
        QTest::newRow("drive of another system") << R"(C:\KALMORIN\DONNEES\)";
        QTest::newRow("share of another system") << R"(\\SERVEUR\KALMORIN\DONNEES\)";
        QTest::newRow("absolute") << "<root>DONNEES/";
    }
    void dossierLocal()
    {
        QFETCH(QString, written);
        fixture::FixtureFamily family;
        fixture::DossierCourant here(family.programDir());
        // The family's root is known only once the family exists, after the data rows were made,
        // so the rows carry a marker that is replaced here.
        written.replace("<root>", family.root());
        const QString folder = Dossier_Local(written, "VESTRAMO.MDB");
        // Callers join folder and file name with nothing between them, so the closing "/" must be
        // there even when the written folder had no separator at its end.
        QVERIFY(folder.endsWith('/'));
        // Resolving both sides lets a folder that still contains ".." match. A path that does not
        // exist resolves to an empty text, which would make two missing folders equal; the next
        // check rules that out.
        QCOMPARE(QFileInfo(folder).canonicalFilePath(), QFileInfo(family.root() + "DONNEES").canonicalFilePath());
        QVERIFY(QFileInfo::exists(folder + "VESTRAMO.MDB"));
    }
    void dossierLocalOfEmptyIsEmpty() { QCOMPARE(Dossier_Local(QString()), QString()); }

    void initPathOfTheFamily_data()
    {
        QTest::addColumn<QString>("written");
        QTest::newRow("backslashes") << R"(..\DONNEES\)";
        QTest::newRow("slashes") << "../DONNEES/";
        QTest::newRow("foreign drive") << R"(D:\PROD\DONNEES\)";
    }
    void initPathOfTheFamily()
    {
        QFETCH(QString, written);
        fixture::FixtureFamily family;
        // The rows of all four codes in Liste_Applis are written in the style under test, so each
        // product goes through the same conversion.
        for (const auto &[code, file] : QList<QPair<short, QString>>{
                 {1, "BRUNELDA.MDB"}, {2, "TORQUAL.MDB"}, {3, "VESTRAMO.MDB"}, {5, "SYLDANTE.MDB"}})
            family.setPath(code, written, file);
        QVERIFY(initPath(family));
        QCOMPARE(m_prompts->texts(), QStringList());
        const demo::Family &f = family.family();
        // Here the joined text itself must equal the family's path; leading to the same file by
        // another spelling is not enough.
        QCOMPARE(Chemins.Chemin_Plan + Chemins.Fichier_Plan, f.planPath);
        QCOMPARE(Chemins.Chemin_Stock + Chemins.Fichier_Stock, f.stockPath);
        QCOMPARE(Chemins.Chemin_Commune + Chemins.Fichier_Commune, f.communePath);
        QCOMPARE(Chemins.Chemin_Achat + Chemins.Fichier_Achat, f.achatPath);
        QCOMPARE(Chemins.Chemin_Trad + Chemins.Fichier_Trad, f.tradPath);
        // The folder name is the same for the three ways of writing, as each of them ends in
        // DONNEES.
        QCOMPARE(Chemins.Nom_Dossier, QString("DONNEES"));
    }

    void emptyTableLeavesEverythingEmpty()
    {
        fixture::FixtureFamily family;
        family.clearPaths();
        // An empty table is told but does not stop Init_Path, so the result is true and the caller
        // goes on with empty paths.
        QVERIFY(initPath(family));
        QCOMPARE(m_prompts->texts(), QStringList{"La table TPATH est vide. Chemins d'accès non définis"});
        const EtatChemins &c = Chemins;
        for (const QString *s : {&c.Chemin_Plan, &c.Fichier_Plan, &c.Chemin_Stock, &c.Fichier_Stock, &c.Chemin_Trad,
                                 &c.Nom_Dossier})
            QVERIFY(s->isEmpty());
    }

    void missingPathBaseShowsErrorThenEmptyTable()
    {
        fixture::FixtureFamily family;
        QVERIFY(QFile::remove(family.family().dbpathPath));
        QVERIFY(initPath(family));
        // Two messages in this order: first the failed opening, then the one for an empty table,
        // because the failure is handled as a table without rows.
        QCOMPARE(m_prompts->texts().size(), 2);
        QVERIFY(m_prompts->texts().at(0).startsWith("Procedure Init_Path   Err. 3024 : "));
        QCOMPARE(m_prompts->texts().at(1), QString("La table TPATH est vide. Chemins d'accès non définis"));
        QVERIFY(Chemins.Chemin_Plan.isEmpty());
    }

    // A path data base that cannot be read is told in French, the engine's own words
    // coming only after it as the detail; the table is then taken as empty.
    void unreadablePathBaseIsToldInFrench_data()
    {
        QTest::addColumn<QByteArray>("contenu"); // empty: no file at all
        QTest::addColumn<QString>("message");    // %1: the file's path
        QTest::newRow("missing") << QByteArray()
                                 << QStringLiteral("Procedure Init_Path   Err. 3024 : La base de données %1 est "
                                                   "introuvable. Vérifiez les chemins d'accès des bases de données.\n"
                                                   "(Détail : Fichier « %1 » introuvable.)");
        QTest::newRow("not a data base")
            << QByteArray("ceci n'est pas une base")
            << QStringLiteral("Procedure Init_Path   Err. 3343 : Le fichier %1 n'est pas une base de données reconnue, "
                              "ou il est endommagé. Remplacez-le par sa dernière sauvegarde.\n(Détail : %1 : file is "
                              "not a database)");
    }
    void unreadablePathBaseIsToldInFrench()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(QString, message);
        fixture::FixtureFamily family;
        // The messages quote the full path, so it is taken in absolute form to be put into the
        // expected text.
        const QString chemin = QFileInfo(family.family().dbpathPath).absoluteFilePath();
        QVERIFY(QFile::remove(chemin));
        if (!contenu.isEmpty()) {
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contenu);
        }
        QVERIFY(initPath(family));
        // arg replaces each occurrence of %1, so one call fills in the path both in the French
        // sentence and in the detail after it.
        QCOMPARE(m_prompts->texts(),
                 (QStringList{message.arg(chemin), "La table TPATH est vide. Chemins d'accès non définis"}));
    }

    void ownRowMissingStops()
    {
        fixture::FixtureFamily family;
        // 3 is the program's own code. Without its row the program stops, whereas another
        // product's missing row only marks that product as absent.
        family.removePath(3);
        QVERIFY(!initPath(family));
        QCOMPARE(m_prompts->texts(),
                 QStringList{"Erreur interne. Description de l'application non reconnue (voir DBPATH.MDB)."});
    }

    void ownBaseMissingStops()
    {
        fixture::FixtureFamily family;
        // The row is still there but the file is not, so the message gives the path looked for
        // instead of the internal error.
        QVERIFY(QFile::remove(family.family().planPath));
        QVERIFY(!initPath(family));
        QCOMPARE(m_prompts->texts(),
                 QStringList{"Base de données " + family.root() + "DONNEES/VESTRAMO.MDB introuvable."});
    }

    void emptyFolderMarksProductAbsentSilently()
    {
        fixture::FixtureFamily family;
        // An empty folder is how a row says that the product is not there. No message is due, and
        // the file name stays as read, unlike the case of a missing file, which empties both.
        family.setPath(2, "", "TORQUAL.MDB");
        QVERIFY(initPath(family));
        QCOMPARE(m_prompts->texts(), QStringList());
        QVERIFY(Chemins.Chemin_Commune.isEmpty());
        QCOMPARE(Chemins.Fichier_Commune, QString("TORQUAL.MDB")); // kept, as read
        QVERIFY(!Chemins.Chemin_Achat.isEmpty());
    }

    void missingFileOfAProductEmptiesItAfterItsMessage_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("file");
        QTest::newRow("purchasing") << 5 << "SYLDANTE.MDB";
        QTest::newRow("common") << 2 << "TORQUAL.MDB";
        QTest::newRow("stock") << 1 << "BRUNELDA.MDB";
    }
    void missingFileOfAProductEmptiesItAfterItsMessage()
    {
        QFETCH(int, code);
        QFETCH(QString, file);
        fixture::FixtureFamily family;
        QVERIFY(QFile::remove(family.root() + "DONNEES/" + file));
        QVERIFY(initPath(family));
        QCOMPARE(m_prompts->texts(),
                 QStringList{"(Control Appli.): Base de données " + family.root() + "DONNEES/" + file + " introuvable."});
        // Produit_De gives pointers to the folder and file of a code, which lets one test body
        // serve the three products.
        const Produit p = Produit_De(short(code));
        QVERIFY(p.chemin->isEmpty());
        QVERIFY(p.fichier->isEmpty());
        // The loss of another product must leave the program's own path as it was found.
        QVERIFY(!Chemins.Chemin_Plan.isEmpty());
    }

    // A run-time error while one code is looked up stops the program after its message.
    void controlAppliErrorStops()
    {
        QTemporaryDir dir;
        const db::Database base = db::Database::create(dir.path() + "/DBPATH.MDB");
        // This TPATH has a code and a folder but no column for the file name, so the row of code 5
        // is found and the error comes from reading it.
        base.createTable({"TPATH", {db::integer("TPATH_CODAPPLI"), db::text("TPATH_path", 50)},
                          {db::primaryKey({"TPATH_CODAPPLI"})}});
        base.execute("INSERT INTO TPATH (TPATH_CODAPPLI, TPATH_path) VALUES (?, ?)", {5, "/x/"});
        db::TableCursor tpath(base, "TPATH", true);
        // The cursor is handed over with its index already chosen, as the lookup goes by code.
        tpath.setIndex("PrimaryKey");
        // Both start with a text so that the last check proves they were emptied and not just left
        // alone.
        QString folder = "avant";
        QString file = "avant";
        QVERIFY_THROWS_EXCEPTION(ArretProgramme, Control_Appli(tpath, 5, folder, file));
        QCOMPARE(m_prompts->texts().size(), 1);
        QVERIFY2(m_prompts->texts().first().startsWith("Procedure Control_Appli  Err. 3265 : "),
                 qPrintable(m_prompts->texts().first()));
        // A code without a row is an absent product, without a message.
        m_prompts->clear();
        QVERIFY(Control_Appli(tpath, 2, folder, file));
        QVERIFY(folder.isEmpty() && file.isEmpty());
        QCOMPARE(m_prompts->texts(), QStringList());
    }

    void translationFolderComesFromTheLowestCode()
    {
        fixture::FixtureFamily family;
        QDir(family.root()).mkpath("TRAD");
        // Code 0 is not in Liste_Applis, yet its row decides the translation folder, being lower
        // than 1, 2, 3 and 5. Only the folder is taken from it: the file name stays BDTRAD.MDB and
        // AUTRE.MDB is ignored.
        family.setPath(0, R"(..\TRAD\)", "AUTRE.MDB"); // another product, lower code
        QVERIFY(initPath(family));
        QCOMPARE(Chemins.Chemin_Trad, family.root() + "TRAD/");
        QCOMPARE(Chemins.Fichier_Trad, QString("BDTRAD.MDB"));
    }
};

QTEST_GUILESS_MAIN(tst_chemins)
#include "tst_chemins.moc"
