// The release-notes window: which module a command line opens, the text the notes make,
// the family's file found from the program's folder, and the window with and without its
// module chooser.

#include "relnotes/evolutions.h"
#include "relnotes/f_evolution.h"
#include "shell/schema_notes.h"
#include "support/fixturefamily.h"
#include "support/promptsscope.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using relnotes::Note;
// Tests the release notes from the command line to the window. The first tests take the pure
// functions alone: which module a line opens, which texts are module numbers, and how notes become
// one text. The later ones plant a notes database in a fixture family, point the search at it
// through the program folder or the environment variable, and read it directly or through the
// window. That variable belongs to the whole process, so it is cleared before the first test and
// after each one. The registration lets lists of notes travel as test data.
Q_DECLARE_METATYPE(relnotes::Note)

namespace {

const QString H = QString(72, u'-');
// The notes text uses CR LF throughout; expected texts built with a bare line feed would not
// match.
const QString NL = QStringLiteral("\r\n");

// Builds the heading expected above each revision: a rule of 72 dashes, the revision and its date
// separated by a tab, then the rule again. entete(959, "23/11/2026") has the middle line "Révision
// 959", a tab, "(23/11/2026)".
QString entete(int revision, const QString &date)
{
    return H + NL + QStringLiteral("Révision %1\t(%2)").arg(revision).arg(date) + NL + H + NL;
}

} // namespace

class TstEvolutions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void ouvertureProgramme_data();
    void ouvertureProgramme();
    void ouvertureApplication_data();
    void ouvertureApplication();
    void numeroModule_data();
    void numeroModule();
    void texteNotes_data();
    void texteNotes();
    void lectureFamille();
    void cheminChoisi();
    void fenetreSansChoix();
    void fenetreAvecChoix();
    void fenetreRefuse_data();
    void fenetreRefuse();

private:
    void remplir(const fixture::FixtureFamily &famille);
};

void TstEvolutions::initTestCase()
{
    // A value inherited from the caller's environment would take the place of the search from the
    // program folder.
    qunsetenv(relnotes::Variable_Chemin);
}

// Runs after each test function and data row, failed ones included, so a path set by
// cheminChoisi() or fenetreRefuse() cannot reach the next test.
void TstEvolutions::cleanup()
{
    qunsetenv(relnotes::Variable_Chemin);
}

// Plants three modules and five notes. Module 7 has a name but no notes, module 12 has a note but
// no name, and revision 40012 does not fit in 16 signed bits. Notes go in by rising revision,
// while the readers are expected to return the latest first.
void TstEvolutions::remplir(const fixture::FixtureFamily &famille)
{
    const QString notes = famille.family().relnotesPath;
    famille.insert(notes, QStringLiteral("TNUMAPPLI"),
                   QList<fixture::Champs>{{{"NUMAPPLI", qint64(3)}, {"Module", "VESTRAMO"}},
                                          {{"NUMAPPLI", qint64(7)}, {"Module", "SANS NOTES"}},
                                          {{"NUMAPPLI", qint64(99)}, {"Module", "NOVRASKET"}}});
    auto note = [](qint64 module, qint64 revision, QDate date, const QString &detail) {
        return fixture::Champs{{"NUMAPPLI", module}, {"REVISION", revision}, {"DATE", date}, {"DETAIL", detail}};
    };
    famille.insert(notes, QStringLiteral("TEVOLUTION"),
                   QList<fixture::Champs>{note(3, 957, QDate(2026, 3, 16), "Première"),
                                          note(3, 959, QDate(2026, 11, 23), "  Deux notes  "),
                                          note(3, 959, QDate(2026, 11, 23), "de la même révision"),
                                          note(99, 12, QDate(2026, 2, 2), "Choix du module"),
                                          note(12, 40012, QDate(2026, 9, 1), "Au-delà de 32767")});
}

void TstEvolutions::ouvertureProgramme_data()
{
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<QString>("module");
    QTest::addColumn<bool>("choix");
    // An empty line is what brings up the chooser, on module 99; a line naming a module opens that
    // one without it.
    QTest::newRow("sans argument") << "" << "99" << true;
    QTest::newRow("barre et chiffres") << "/12" << "12" << false;
    QTest::newRow("chiffres seuls") << "12" << "12" << false;
    // Every slash is dropped, not just a leading one: "1/2" becomes "12".
    QTest::newRow("barre au milieu") << "1/2" << "12" << false;
    // The blank survives at this stage; Numero_Module() accepts blanks around a number later on.
    QTest::newRow("blanc gardé") << "/ 12" << " 12" << false;
    QTest::newRow("texte") << "abc" << "abc" << false;
    // Not the same as an empty line: the module is empty and there is no chooser, which the window
    // then reports as an invalid number.
    QTest::newRow("barre seule") << "/" << "" << false;
}

void TstEvolutions::ouvertureProgramme()
{
    QFETCH(QString, ligne);
    QFETCH(QString, module);
    QFETCH(bool, choix);
    const relnotes::Ouverture o = relnotes::Ouverture_Programme(ligne);
    QCOMPARE(o.module, module);
    QCOMPARE(o.choix, choix);
}

void TstEvolutions::ouvertureApplication_data()
{
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<QString>("module");
    QTest::addColumn<bool>("choix");
    // With nothing on the line the program's own code decides, so 3 opens module "3".
    QTest::newRow("son propre module") << "" << qint64(3) << "3" << false;
    QTest::newRow("module de la ligne") << "/12" << qint64(3) << "12" << false;
    // Code 99 brings the chooser even though it comes from the program and not from the line.
    QTest::newRow("code 99") << "" << qint64(99) << "99" << true;
}

void TstEvolutions::ouvertureApplication()
{
    QFETCH(QString, ligne);
    QFETCH(qint64, code);
    QFETCH(QString, module);
    QFETCH(bool, choix);
    const relnotes::Ouverture o = relnotes::Ouverture_Application(ligne, code);
    QCOMPARE(o.module, module);
    QCOMPARE(o.choix, choix);
}

void TstEvolutions::numeroModule_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<bool>("valide");
    QTest::addColumn<qint64>("numero");
    QTest::newRow("nombre") << "12" << true << qint64(12);
    QTest::newRow("blancs autour") << " 12 " << true << qint64(12);
    // Larger than 32 bits can hold, so the number must be read as 64-bit.
    QTest::newRow("grand") << "99999999999" << true << qint64(99999999999);
    QTest::newRow("vide") << "" << false << qint64(0);
    QTest::newRow("lettres") << "abc" << false << qint64(0);
    QTest::newRow("décimal") << "1.5" << false << qint64(0);
    // The text has to be a number as a whole; a leading "3" is not enough.
    QTest::newRow("requête") << "3 OR 1=1" << false << qint64(0);
    // Twenty digits overflow a qint64, and the result is no number rather than a cut one.
    QTest::newRow("hors limites") << "99999999999999999999" << false << qint64(0);
}

void TstEvolutions::numeroModule()
{
    QFETCH(QString, texte);
    QFETCH(bool, valide);
    QFETCH(qint64, numero);
    const std::optional<qint64> lu = relnotes::Numero_Module(texte);
    QCOMPARE(lu.has_value(), valide);
    // The optional is only dereferenced when a number is expected; the check above has already
    // ended the test if none was read.
    if (valide)
        QCOMPARE(*lu, numero);
}

void TstEvolutions::texteNotes_data()
{
    QTest::addColumn<QList<Note>>("notes");
    QTest::addColumn<QString>("texte");
    QTest::newRow("aucune note") << QList<Note>{} << QString();
    // Two notes of revision 959 share one heading, and each text is followed by an empty line.
    // Blanks at both ends of a note are removed: "  Deux notes  " becomes "Deux notes".
    QTest::newRow("module 3") << QList<Note>{{959, QDate(2026, 11, 23), "  Deux notes  "},
                                             {959, QDate(2026, 11, 23), "de la même révision"},
                                             {957, QDate(2026, 3, 16), "Première"}}
                              << entete(959, "23/11/2026") + "Deux notes" + NL + NL + "de la même révision" + NL + NL
                                     + entete(957, "16/03/2026") + "Première" + NL + NL;
    // An empty note keeps its heading and its two line ends.
    QTest::newRow("note vide") << QList<Note>{{4, QDate(2026, 1, 2), ""}} << entete(4, "02/01/2026") + NL + NL;
    QTest::newRow("au-delà de 16 bits") << QList<Note>{{40012, QDate(2026, 9, 1), "x"}}
                                        << entete(40012, "01/09/2026") + "x" + NL + NL;
    // Only blanks are trimmed: the leading tab stays, the trailing blank goes. A general
    // whitespace trim would lose the indent.
    QTest::newRow("tabulation gardée") << QList<Note>{{1, QDate(2026, 1, 2), "\tretrait "}}
                                       << entete(1, "02/01/2026") + "\tretrait" + NL + NL;
}

void TstEvolutions::texteNotes()
{
    QFETCH(QList<Note>, notes);
    QFETCH(QString, texte);
    QCOMPARE(relnotes::Texte_Notes(notes), texte);
}

void TstEvolutions::lectureFamille()
{
    fixture::FixtureFamily famille;
    remplir(famille);
    const fixture::DossierCourant dossier(famille.programDir());
    // Both sides are made canonical because the path found may be written differently from the
    // family's own while naming the same file.
    QCOMPARE(QFileInfo(relnotes::Chemin_Base_Notes()).canonicalFilePath(),
             QFileInfo(famille.family().relnotesPath).canonicalFilePath());
    const db::Database base = relnotes::Ouvre_Base_Notes();
    const QList<relnotes::Module> modules = relnotes::Lit_Modules(base);
    QCOMPARE(modules.size(), 3);
    QCOMPARE(modules.first().numero, 3);
    QCOMPARE(modules.last().nom, QStringLiteral("NOVRASKET"));
    // Details come back as stored, outer blanks included; trimming is left to Texte_Notes().
    const QList<Note> notes = relnotes::Lit_Notes(base, 3);
    QCOMPARE(notes.size(), 3);
    QCOMPARE(notes.first().revision, 959);
    QCOMPARE(notes.last().revision, 957);
    // The notes of one revision in the order they were entered.
    QCOMPARE(notes.at(0).detail, QStringLiteral("  Deux notes  "));
    QCOMPARE(notes.at(1).detail, QStringLiteral("de la même révision"));
    // Module 12 is not in the module table, yet its notes can be read, with a revision above 32767
    // intact.
    QCOMPARE(relnotes::Lit_Notes(base, 12).first().revision, 40012);
    QCOMPARE(relnotes::Titre_Module(base, 3), QStringLiteral("Evolutions VESTRAMO"));
    // A module without a name is captioned by its number.
    QCOMPARE(relnotes::Titre_Module(base, 42), QStringLiteral("Evolutions 42"));
}

void TstEvolutions::cheminChoisi()
{
    fixture::FixtureFamily famille;
    // Set without entering the program folder, so the variable alone has to lead to the file, and
    // its path is returned unchanged.
    qputenv(relnotes::Variable_Chemin, famille.family().relnotesPath.toLocal8Bit());
    QCOMPARE(relnotes::Chemin_Base_Notes(), famille.family().relnotesPath);
    QVERIFY(relnotes::Ouvre_Base_Notes().isOpen());
}

void TstEvolutions::fenetreSansChoix()
{
    fixture::FixtureFamily famille;
    remplir(famille);
    const fixture::DossierCourant dossier(famille.programDir());
    // Declared before the window so that it is in place when messages could appear, and outlives
    // it.
    fixture::PromptsScope scope;
    relnotes::F_EVOLUTION fenetre(relnotes::Ouverture_Programme(QStringLiteral("/3")));
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    QCOMPARE(scope.prompts->texts(), QStringList());
    QVERIFY(!fenetre.FRM_Choix->isVisible());
    QCOMPARE(fenetre.windowTitle(), QStringLiteral("Evolutions VESTRAMO"));
    QVERIFY(fenetre.texte().startsWith(entete(959, "23/11/2026") + "Deux notes" + NL + NL));
    // texte() keeps the CR LF line ends, while the text shown in the editor must hold no carriage
    // return.
    QVERIFY(!fenetre.CTX_EVOLUTION->toPlainText().contains(u'\r'));
    // Without the chooser the notes fill the window from its top, and follow its size.
    QCOMPARE(fenetre.CTX_EVOLUTION->geometry().top(), 0);
    fenetre.resize(700, 300);
    // The resize must reach the editor at once: it covers the whole 700 by 300 client area, since
    // no chooser takes room above it.
    QCOMPARE(fenetre.CTX_EVOLUTION->geometry(), QRect(0, 0, 700, 300));
    // Escape closes it, from the text too.
    QTest::keyClick(fenetre.CTX_EVOLUTION, Qt::Key_Escape);
    // The key was sent to the editor and not to the window, so the window has to act on Escape
    // even when a child receives it.
    QVERIFY(!fenetre.isVisible());
}

void TstEvolutions::fenetreAvecChoix()
{
    fixture::FixtureFamily famille;
    remplir(famille);
    const fixture::DossierCourant dossier(famille.programDir());
    fixture::PromptsScope scope;
    // An empty line opens module 99, whose only note is revision 12.
    relnotes::F_EVOLUTION fenetre(relnotes::Ouverture_Programme(QString()));
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    QVERIFY(fenetre.FRM_Choix->isVisible());
    QCOMPARE(fenetre.windowTitle(), QStringLiteral("Evolutions NOVRASKET"));
    QCOMPARE(fenetre.texte(), entete(12, "02/02/2026") + "Choix du module" + NL + NL);
    QCOMPARE(fenetre.DBC_Choix->count(), 3);
    // With the chooser visible the notes start right below its frame.
    QCOMPARE(fenetre.CTX_EVOLUTION->geometry().top(), fenetre.FRM_Choix->height());

    // Choosing a module replaces the text and the caption.
    fenetre.DBC_Choix->setCurrentIndex(0);
    // setCurrentIndex() does not emit activated(), which Qt keeps for the user's own choice, so
    // the test emits it. Index 0 is module 3, the lowest number.
    emit fenetre.DBC_Choix->activated(0);
    QCOMPARE(fenetre.CTX_Choix->text(), QStringLiteral("3"));
    QCOMPARE(fenetre.windowTitle(), QStringLiteral("Evolutions VESTRAMO"));
    QVERIFY(fenetre.texte().startsWith(entete(959, "23/11/2026")));
    QVERIFY(!fenetre.texte().contains(QStringLiteral("Choix du module")));

    // A module without notes: empty text, the caption still names it.
    fenetre.DBC_Choix->setCurrentIndex(1);
    // Index 1 is module 7, which has a name but no notes; the previous module's text must not
    // remain.
    emit fenetre.DBC_Choix->activated(1);
    QCOMPARE(fenetre.windowTitle(), QStringLiteral("Evolutions SANS NOTES"));
    QCOMPARE(fenetre.texte(), QString());
    // Neither the opening nor the two changes of module, the one without notes included, may raise
    // a message.
    QCOMPARE(scope.prompts->texts(), QStringList());
}

void TstEvolutions::fenetreRefuse_data()
{
    QTest::addColumn<QString>("ligne");
    QTest::addColumn<bool>("sansFichier");
    QTest::addColumn<QString>("debut");
    QTest::newRow("module non numérique") << "abc" << false
                                          << "Activate: Le module « abc » n'est pas un numéro de module.";
    QTest::newRow("barre seule") << "/" << false << "Activate: Le module «  » n'est pas un numéro de module.";
    // Only the prefix is compared here, so the wording that follows it for a missing file is left
    // open.
    QTest::newRow("fichier absent") << "/3" << true << "Activate: ";
}

void TstEvolutions::fenetreRefuse()
{
    QFETCH(QString, ligne);
    QFETCH(bool, sansFichier);
    QFETCH(QString, debut);
    fixture::FixtureFamily famille;
    remplir(famille);
    // Set before the window is built. The family's real file is still there, but the variable
    // comes first, so the opening must fail and not fall back on the program folder.
    if (sansFichier)
        qputenv(relnotes::Variable_Chemin, (famille.root() + QStringLiteral("absent.MDB")).toLocal8Bit());
    const fixture::DossierCourant dossier(famille.programDir());
    fixture::PromptsScope scope;
    relnotes::F_EVOLUTION fenetre(relnotes::Ouverture_Programme(ligne));
    fenetre.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenetre));
    // The message is told once; the window stays, its text empty.
    QCOMPARE(scope.prompts->texts().size(), 1);
    QVERIFY2(scope.prompts->texts().first().startsWith(debut), qPrintable(scope.prompts->texts().first()));
    QVERIFY(fenetre.isVisible());
    QCOMPARE(fenetre.texte(), QString());
}

// Widgets need a full QApplication, which QTEST_MAIN creates here; a guiless main would provide
// only a QCoreApplication.
QTEST_MAIN(TstEvolutions)
#include "tst_evolutions.moc"
