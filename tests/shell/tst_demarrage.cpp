// The whole start, step by step, on a small family: every place where it stops, with the
// exact messages shown, the steps that ran, and what it left on disk; the places where it
// shows a message and goes on; the caption; the structure patch and the silent next start.

#include "app/stock_run.h"
#include "support/startsession.h"
#include "platform/scriptedprompts.h"
#include "shell/schema.h"
#include "shell/schema_plan.h"
#include "shell/etat.h"
#include "shell/demarrage.h"
#include "demo/demodata.h"
#include "shell/traduction.h"

#include <QTest>

using namespace shell;

// Has to stand outside any namespace and give the type's full name, as Qt specialises a template
// of its own for it.
Q_DECLARE_METATYPE(shell::ModuleAcces)

namespace {

// The two spaces in a row surround an empty path: when TPATH gives no rows, there is no file name
// to put into the message.
const QString Fin = "(Ouverture Bases): La base de données  n'a pu être ouverte !";
// Also serves as the T_VALEUR text of the translated case, so the row inserted there has to match
// the message letter for letter.
const QString SansStock = "VESTRAMO ne peut pas fonctionner sans BRUNELDA";
// The order matters as well as the names, since the list is compared whole with the steps noted
// during the run.
const QStringList AllSteps = {"geometrie", "stock", "mdp", "trad", "titre", "accueil"};
// The box of a structure patch is this heading, one line for each column added, then Restart.
const QString Patch = "Une mise à jour de structure des données a été effectuée.\r\n";
const QString Restart = "\r\nL'application doit être redémarrée...";

QString added(const QString &column)
{
    return "- Ajout champ " + column + " - Table : TMP_HTMPS";
}

// The template TMP_HTMPS of the planning data base without some of its columns.
void templateWithout(const QString &planPath, const QStringList &missing, bool smallLetters = false)
{
    db::Database plan = db::Database::open(planPath);
    for (const db::TableDef &t : schema::planTables()) {
        if (t.name != "TMP_HTMPS")
            continue;
        // Only the name is taken over. The keys and indexes stay empty, so none can refer to a
        // column that is left out.
        db::TableDef reduced{t.name, {}, {}};
        for (db::FieldDef f : t.fields) {
            if (missing.contains(f.name))
                continue;
            // Done after the test against missing, which uses the names in their original letters.
            // The patch must recognise tmp_qteof as TMP_QTEOF and add nothing.
            if (smallLetters && f.name.startsWith("TMP_"))
                f.name = f.name.toLower();
            reduced.fields << f;
        }
        // The old table has to go before one of the same name can be created, and any rows it held
        // go with it.
        plan.dropTable(t.name);
        schema::createTables(plan, {reduced});
    }
}

} // namespace

// Each case gets a fresh family from init, prepare damages it in one chosen way, and demarrage
// runs the real start on it with steps that record their names. The checks then read the messages
// from the family's prompts, the steps from m_steps, the files in the program's folder and the
// shared state.
class tst_demarrage : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<fixture::StartSession> m_family;
    // Filled by the steps themselves and emptied at the start of each run, so after a stop it ends
    // with the last step reached.
    QStringList m_steps;
    // Written by the titre step alone and not cleared between runs: after a start that stops
    // earlier it still holds the previous caption.
    QString m_caption;

    // Runs Demarrage from the program's folder, noting the steps handed in as they run.
    bool demarrage(bool loginAccepted = true, std::optional<QList<ModuleAcces>> modules = QList<ModuleAcces>{})
    {
        // Must come before Demarrage: relative folders are read from the current folder, and
        // BDLOC.MDB and DAOCHECK.LOG are looked for in the program's folder afterwards.
        fixture::DossierCourant here(m_family->programDir());
        m_steps.clear();
        Etapes_Demarrage e;
        e.geometrie = [&] {
            m_steps << "geometrie";
            // No window exists here, so the step gives back the setting already held.
            return Reglages.Top_Fenetres;
        };
        e.ouvreStock = [&] {
            m_steps << "stock";
            return app::Ouvre_Stock();
        };
        e.controleMdp = [&, loginAccepted](const db::Database &base) {
            m_steps << "mdp";
            // The order of the conditions counts: a refused login never touches the data base, and
            // the default login is tried only on an open one.
            return loginAccepted && base.isOpen() && Connexion_Par_Defaut(base);
        };
        e.traduireMenu = [&] { m_steps << "trad"; };
        e.titre = [&] {
            m_steps << "titre";
            // The caption is built when the step runs and not before, because the folder name at
            // its end is known only once the paths have been read.
            m_caption = Titre_Menu("VESTRAMO");
        };
        e.accueil = [&] {
            m_steps << "accueil";
            return std::optional<int>();
        };
        // An empty list means no module to compare; no list at all makes the start examine the
        // modules actually loaded.
        e.modules = std::move(modules);
        return Demarrage(e);
    }

    QString root() const { return m_family->root(); }

    // Expected texts: "<root>" stands for the family root; a text ending with "*" only
    // gives the beginning of the one shown (an engine's own description follows).
    void compareTexts(const QStringList &expected)
    {
        const QStringList shown = m_family->prompts->texts();
        // A failed check leaves this function at once, so the loop below never reads past the end
        // of the shorter list. The caller itself carries on after such a failure.
        QCOMPARE(shown.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QString e = expected.at(i);
            e.replace("<root>", root());
            // The star is cut off and the rest must begin the shown text. A lone "*" leaves an
            // empty beginning, which accepts whatever is shown.
            if (e.endsWith('*'))
                QVERIFY2(shown.at(i).startsWith(e.chopped(1)), qPrintable(shown.at(i)));
            else
                QCOMPARE(shown.at(i), e);
        }
    }

    void prepare(const QString &setup)
    {
        const demo::Family &f = m_family->family();
        // One branch for each setup name of sequence_data. The three names allowed at the end
        // change nothing on disk, as two of them are acted on by sequence itself; a misspelt name
        // fails there instead of running as a normal start.
        if (setup == "no DBPATH.MDB")
            QFile::remove(f.dbpathPath);
        else if (setup == "empty TPATH")
            m_family->clearPaths();
        else if (setup == "own row missing")
            m_family->removePath(3);
        else if (setup == "own data base missing")
            QFile::remove(f.planPath);
        else if (setup == "stock row missing")
            m_family->removePath(1);
        else if (setup == "stock row missing, translated") {
            // The three changes go together: the missing row causes the message, the TTRAD row
            // holds its translation, and LANGUE=1 makes the start use it.
            m_family->removePath(1);
            m_family->insert(f.tradPath, "TTRAD", {{"T_VALEUR", SansStock}, {"T_TRAD1", "BRUNELDA is required"}});
            m_family->writeIni({"LANGUE=1"});
        } else if (setup == "stock data base missing")
            QFile::remove(f.stockPath);
        else if (setup == "stock folder empty")
            m_family->setPath(1, "", "BRUNELDA.MDB");
        else if (setup == "common data base missing")
            QFile::remove(f.communePath);
        else if (setup == "purchasing data base missing")
            QFile::remove(f.achatPath);
        else if (setup == "TPATH file not a data base") {
            // The file stays in place with a content that is no data base, so the search for the
            // paths accepts it and the failure comes at its opening.
            QFile file(f.achatPath);
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            file.write("texte\n");
        } else if (setup == "LANGUE without BDTRAD.MDB") {
            // The missing file matters here because the ini file asks for another language; both
            // changes are needed for the stop.
            QFile::remove(f.tradPath);
            m_family->writeIni({"LANGUE=1"});
        } else if (setup == "version 9.4")
            m_family->execute(f.planPath, "UPDATE TPAR SET TPAR_Ver = ?", {"9.4"});
        else if (setup == "version 9.50")
            m_family->execute(f.planPath, "UPDATE TPAR SET TPAR_Ver = ?", {"9.50"});
        else if (setup == "empty TPAR")
            m_family->execute(f.planPath, "DELETE FROM TPAR");
        else if (setup == "articles table missing")
            m_family->open(f.stockPath).dropTable("TARTI");
        else if (setup == "template lacks TMP_NumAffOF")
            templateWithout(f.planPath, {"TMP_NumAffOF"});
        else if (setup == "template lacks two columns")
            templateWithout(f.planPath, {"TMP_QTEOF", "TMP_NumAffOF"});
        else if (setup == "template lacks all four")
            templateWithout(f.planPath, {"TMP_CODART", "TMP_QTEOF", "TMP_NBRHGAMME", "TMP_NumAffOF"});
        else if (setup == "template columns in small letters")
            templateWithout(f.planPath, {}, true);
        else if (setup == "template missing")
            m_family->open(f.planPath).dropTable("TMP_HTMPS");
        else
            QVERIFY2(setup == "normal" || setup == "login refused" || setup == "module of another version",
                     qPrintable(setup));
    }

private slots:
    // Qt Test calls this before each data row too, so damage done by one case cannot reach the
    // next.
    void init()
    {
        m_family = std::make_unique<fixture::StartSession>();
    }
    void cleanup()
    {
        m_family.reset();
    }

    void titreMenu_data()
    {
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("shown");
        QTest::newRow("9") << 9 << "09";
        QTest::newRow("10") << 10 << "10";
        QTest::newRow("0") << 0 << "00";
        // The last two digits are shown, with a zero in front if needed: 9 gives "09" and 105
        // gives "05".
        QTest::newRow("105") << 105 << "05";
    }
    void titreMenu()
    {
        QFETCH(int, revision);
        QFETCH(QString, shown);
        QCOMPARE(Titre_Menu("VESTRAMO", 9, 5, revision, "PLAN"),
                 "VESTRAMO   V9.5." + shown + QString(26, ' ') + "PLAN");
    }

    void sequence_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("workBase"); // BDLOC.MDB was written

        // Ends before the stock step: a start that stops while paths, modules or data bases are
        // dealt with, or for want of the stock, has noted the geometry alone.
        const QStringList toStock = {"geometrie"};
        const QStringList toLogin = {"geometrie", "stock", "mdp"};

        QTest::newRow("normal") << "normal" << true << QStringList() << AllSteps << true;
        // Stops while the paths are read: nothing written in the program's folder.
        QTest::newRow("own row missing")
            << "own row missing" << false
            << QStringList{"Erreur interne. Description de l'application non reconnue (voir DBPATH.MDB)."} << toStock
            << false;
        QTest::newRow("own data base missing")
            << "own data base missing" << false
            << QStringList{"Base de données <root>DONNEES/VESTRAMO.MDB introuvable."} << toStock << false;
        // The paths cannot be read: the start fails when the data bases are opened.
        QTest::newRow("no DBPATH.MDB")
            << "no DBPATH.MDB" << false
            << QStringList{"Procedure Init_Path   Err. 3024 : *", "La table TPATH est vide. Chemins d'accès non définis",
                           Fin}
            << toStock << true;
        // BDLOC.MDB is already written when this stop comes, although no data base path is known.
        QTest::newRow("empty TPATH") << "empty TPATH" << false
                                     << QStringList{"La table TPATH est vide. Chemins d'accès non définis", Fin}
                                     << toStock << true;
        // The wrong module is noticed before BDLOC.MDB is written, but after the start-up log,
        // which sequence expects to find.
        QTest::newRow("module of another version")
            << "module of another version" << false
            << QStringList{"Le module d'accès aux données /lib/libsqlite3.so.0 n'a pas la bonne version\r"
                           " Version attendue 3.40     Version rencontrée 3.41\r"
                           " Le programme ne peut continuer sous peine d'endommager gravement vos données"}
            << toStock << false;
        // A file that is named but unreadable stops the start before BDLOC.MDB is written, unlike
        // the empty path in the two cases above.
        QTest::newRow("TPATH file not a data base")
            << "TPATH file not a data base" << false
            << QStringList{"(Ouverture Bases): La base de données <root>DONNEES/SYLDANTE.MDB n'a pu être ouverte !\r\n"
                           "Le fichier <root>DONNEES/SYLDANTE.MDB n'est pas une base de données reconnue, ou il est "
                           "endommagé. Remplacez-le par sa dernière sauvegarde.\n(Détail : *"}
            << toStock << false;
        QTest::newRow("LANGUE without BDTRAD.MDB")
            << "LANGUE without BDTRAD.MDB" << false
            << QStringList{"Base de traduction non trouvée (Translation database not found)"} << toStock << true;
        // A missing row brings one message. With the row present and the file missing, as in the
        // data base case below, the path's own message comes first.
        QTest::newRow("stock row missing") << "stock row missing" << false << QStringList{SansStock} << toStock
                                           << true;
        QTest::newRow("stock row missing, translated")
            << "stock row missing, translated" << false << QStringList{"BRUNELDA is required"} << toStock << true;
        QTest::newRow("stock data base missing")
            << "stock data base missing" << false
            << QStringList{"(Control Appli.): Base de données <root>DONNEES/BRUNELDA.MDB introuvable.", SansStock}
            << toStock << true;
        QTest::newRow("stock folder empty") << "stock folder empty" << false << QStringList{SansStock} << toStock
                                            << true;
        // A refusal brings no message from the start, and the steps end with the login.
        QTest::newRow("login refused") << "login refused" << false << QStringList() << toLogin << true;
        QTest::newRow("version 9.4")
            << "version 9.4" << false
            << QStringList{"Ce programme est en version 9.5 et la base de données en version 9.4"} << toLogin << true;
        // 9.50 is refused by a program in version 9.5: the versions have to agree as written, not
        // merely as numbers.
        QTest::newRow("version 9.50")
            << "version 9.50" << false
            << QStringList{"Ce programme est en version 9.5 et la base de données en version 9.50"} << toLogin
            << true;
        // The lines of the later columns each bring a line break in front, while that of
        // TMP_CODART has none. Without TMP_CODART the heading, which ends with a break itself, is
        // therefore followed by a blank line.
        QTest::newRow("template lacks TMP_NumAffOF")
            << "template lacks TMP_NumAffOF" << false
            << QStringList{Patch + "\r\n" + added("TMP_NumAffOF") + Restart} << AllSteps << true;
        QTest::newRow("template lacks two columns")
            << "template lacks two columns" << false
            << QStringList{Patch + "\r\n" + added("TMP_QTEOF") + "\r\n" + added("TMP_NumAffOF") + Restart} << AllSteps
            << true;
        QTest::newRow("template lacks all four")
            << "template lacks all four" << false
            << QStringList{Patch + added("TMP_CODART") + "\r\n" + added("TMP_QTEOF") + "\r\n" + added("TMP_NBRHGAMME")
                           + "\r\n" + added("TMP_NumAffOF") + Restart}
            << AllSteps << true;

        // Messages after which the start goes on.
        QTest::newRow("template columns in small letters")
            << "template columns in small letters" << true << QStringList() << AllSteps << true;
        // The patch cannot be applied to a table that is not there; its error is shown and the
        // start still succeeds, without a request to restart.
        QTest::newRow("template missing")
            << "template missing" << true
            << QStringList{"Procedure Patch_Structure  Err. 3078 : La base de données*"} << AllSteps << true;
        QTest::newRow("common data base missing")
            << "common data base missing" << true
            << QStringList{"(Control Appli.): Base de données <root>DONNEES/TORQUAL.MDB introuvable."} << AllSteps
            << true;
        QTest::newRow("purchasing data base missing")
            << "purchasing data base missing" << true
            << QStringList{"(Control Appli.): Base de données <root>DONNEES/SYLDANTE.MDB introuvable."} << AllSteps
            << true;
        // The first text is left open by its lone star; the second is fixed and must follow it.
        QTest::newRow("articles table missing")
            << "articles table missing" << true
            << QStringList{"*", "L'ouverture du fichier ARTICLES n'a pu se faire normalement"} << AllSteps << true;
        QTest::newRow("empty TPAR")
            << "empty TPAR" << true
            << QStringList{"La table TPAR de la base VESTRAMO.MDB est vide : les paramètres par défaut sont utilisés."}
            << AllSteps << true;
    }
    void sequence()
    {
        QFETCH(QString, setup);
        QFETCH(bool, started);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, steps);
        QFETCH(bool, workBase);
        prepare(setup);

        std::optional<QList<ModuleAcces>> modules = QList<ModuleAcces>{};
        // The version met, 3.41.0, is shown as 3.41 in the expected message, next to the 3.40 that
        // was required.
        if (setup == "module of another version")
            modules = QList<ModuleAcces>{{"/lib/libsqlite3.so.0", "3.40", "1.0", "3.41.0"}};
        // One OK is prepared for each expected box. A box too many then counts as unscripted, and
        // one too few leaves an answer pending; both are checked below.
        for (qsizetype i = 0; i < texts.size(); ++i)
            m_family->prompts->answer(ui::Answer::Ok);
        // The refused login and the odd module are passed in here, as they are not a matter of
        // files on disk.
        QCOMPARE(demarrage(setup != "login refused", modules), started);
        compareTexts(texts);
        // Every box was one that the test expected, each with its OK button only.
        QCOMPARE(m_family->prompts->pendingAnswers(), qsizetype(0));
        QCOMPARE(m_family->prompts->unscripted(), 0);
        for (const ui::ScriptedPrompts::Shown &box : m_family->prompts->shown())
            QCOMPARE(box.buttons, ui::Buttons::Ok);
        QCOMPARE(m_steps, steps);
        // Tells how far a stopped start went: the work base must be there or not, exactly as the
        // row says.
        QCOMPARE(QFile::exists(m_family->programDir() + "BDLOC.MDB"), workBase);
        // Only the stops while the paths are read come before the start-up log.
        QCOMPARE(QFile::exists(m_family->programDir() + "DAOCHECK.LOG"), !setup.startsWith("own "));
        // The start succeeds without this data base, so its path has to be empty and its
        // connection closed for later code to see that it is absent.
        if (setup == "common data base missing")
            QVERIFY(Chemins.Chemin_Commune.isEmpty() && !Bases.Base_Commune.isOpen());
        if (setup == "purchasing data base missing")
            QVERIFY(Chemins.Chemin_Achat.isEmpty() && !Bases.Base_Achat.isOpen() && Parametres.Par_ImputFou.isEmpty());
        // The version check comes after the login, so the default profile is already set while the
        // company title must still be empty.
        if (setup.startsWith("version"))
            QVERIFY(Session.Profil_Courant == "*" && Parametres.Par_TitreSoc.isEmpty());
    }

    void normalStartLeavesEverythingReady()
    {
        QVERIFY(demarrage(true, std::nullopt)); // the modules actually loaded
        QCOMPARE(m_family->prompts->texts(), QStringList());
        QCOMPARE(Chemins.Code_Appli, short(3));
        QCOMPARE(Chemins.Liste_Applis, (QList<short>{3, 1, 2, 5}));
        QCOMPARE(m_caption, "VESTRAMO   V9.5.09" + QString(26, ' ') + "DONNEES");
        QCOMPARE(Session.Profil_Courant, QString("*"));
        QVERIFY(Session.Connexion_OK);
        for (const db::Database *b :
             {&Bases.Base_Plan, &Bases.Base_Stock, &Bases.Base_Commune, &Bases.Base_Achat, &Bases.Base_Locale})
            QVERIFY(b->isOpen());
        // The stock must work on the connection the start opened, not on a second one to the same
        // file.
        QVERIFY(app::Stock_Ouvert() && app::Stock_Run().Base_Stock.sharesConnection(Bases.Base_Stock));
        QCOMPARE(app::Stock_Run().Parametres.Par_NbrDec, short(3));
        // The work tables have to carry their indexes too, not only their columns.
        QCOMPARE(Bases.Base_Locale.indexes("TMP_CAL").size(), 2);
        QCOMPARE(Bases.Base_Locale.indexes("TMP_KIT").size(), 1);
        QCOMPARE(Reglages.Langue, short(0));
    }

    // The end of a run puts the whole shared state back as before a start, the stock's own
    // included: nothing read in one run is left over for the next.
    void endOfRunPutsTheStateBack()
    {
        // Values that differ from the defaults are chosen on purpose: Mire_Active is true and
        // Par_NbrDec is 3 when nothing was read, so a reset can be seen.
        m_family->writeIni({"MIRE=OFF", "LANGUE=0"});
        m_family->execute(m_family->family().planPath, "UPDATE TPAR SET TPAR_TITRESOC = ?", {"ACME"});
        m_family->execute(m_family->family().stockPath, "UPDATE TPARA SET TPARA_NBRDEC = ?", {2});
        QVERIFY(demarrage());
        // Shows first that the three values really were read; otherwise the checks after
        // Fin_Execution could pass without a reset.
        QVERIFY(!Reglages.Mire_Active && Parametres.Par_TitreSoc == "ACME" && app::Stock_Run().Parametres.Par_NbrDec == 2);

        Fin_Execution();
        QCOMPARE(Chemins.Code_Appli, short(0));
        QVERIFY(Chemins.Liste_Applis.isEmpty() && Chemins.Chemin_Plan.isEmpty() && Chemins.Nom_Dossier.isEmpty());
        for (const db::Database *b :
             {&Bases.Base_Plan, &Bases.Base_Stock, &Bases.Base_Commune, &Bases.Base_Achat, &Bases.Base_Locale})
            QVERIFY(!b->isOpen());
        QVERIFY(Reglages.Mire_Active);
        QVERIFY(Session.Profil_Courant.isEmpty() && !Session.Connexion_OK);
        QVERIFY(Parametres.Par_TitreSoc.isEmpty());
        QVERIFY(!app::Stock_Ouvert() && !app::Stock_Run().Base_Stock.isOpen());
        // Back from the 2 read out of TPARA to the default of 3, in the stock's own parameters.
        QCOMPARE(app::Stock_Run().Parametres.Par_NbrDec, short(3));
    }

    // The demo family starts silently, and in English when the ini file asks for it.
    void demoFamilyStartsInItsLanguages()
    {
        demo::remplirFamille(m_family->family(), 1);
        QVERIFY(demarrage());
        QCOMPARE(m_family->prompts->texts(), QStringList());
        // In language 0 a text is returned as it was given.
        QCOMPARE(TRAD("&Quitter"), QString("&Quitter"));
        // Ends the first run before the second begins in the same process, so that the language
        // and the open data bases are not carried over.
        Fin_Execution();

        m_family->writeIni({"MIRE=ON", "LANGUE=1"});
        QVERIFY(demarrage());
        QCOMPARE(m_family->prompts->texts(), QStringList());
        QCOMPARE(Reglages.Langue, short(1));
        QVERIFY(Nombre_Traductions() > 0);
        QCOMPARE(TRAD("&Quitter"), QString("&Quit"));
    }

    void patchedStartIsFollowedByASilentOne()
    {
        templateWithout(m_family->family().planPath, {"TMP_CODART", "TMP_QTEOF", "TMP_NBRHGAMME", "TMP_NumAffOF"});
        // The result is false although no step failed: after a patch the program has to be started
        // again.
        QVERIFY(!demarrage());
        QCOMPARE(m_family->prompts->texts().size(), 1);
        // The copy made at this start lacks the columns; the template now has them.
        QStringList local;
        // Has to be read before Fin_Execution, which closes Base_Locale.
        for (const db::FieldInfo &f : Bases.Base_Locale.fields("TMP_HTMPS"))
            local << f.name;
        QVERIFY(!local.contains("TMP_CODART"));
        Fin_Execution();
        // Forgets the patch message of the first run, so that the empty list checked below speaks
        // for the second start alone.
        m_family->prompts->clear();

        QVERIFY(demarrage());
        QCOMPARE(m_family->prompts->texts(), QStringList());
        QStringList copied;
        for (const db::FieldInfo &f : Bases.Base_Locale.fields("TMP_HTMPS"))
            copied << f.name;
        // Added columns go to the end of the template, so TMP_NumAffOF, the last one added, must
        // also be last in the new local copy.
        QVERIFY(copied.endsWith("TMP_NumAffOF"));
        QVERIFY(copied.contains("TMP_CODART") && copied.contains("TMP_QTEOF") && copied.contains("TMP_NBRHGAMME"));
    }
};

QTEST_GUILESS_MAIN(tst_demarrage)
#include "tst_demarrage.moc"
