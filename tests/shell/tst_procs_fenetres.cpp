/*
 * Exercises the window helpers on small widgets built in each test: record sources, unsaved input,
 * lists, text selection, tab control, the document link command, frame dragging and sent keys. The
 * helpers are given a window or a widget and find what they need through its children, properties
 * or the focus, so each test first builds that state and then looks at what the call changed.
 * Messages and beeps go to a scripted prompt scope renewed around each test, which lets a test
 * compare the complete list of texts. The tests that depend on focus must wait for an active
 * window before they call the helper.
 */
#include "platform/scriptedprompts.h"
#include "support/promptsscope.h"
#include "shell/envoi_touches.h"
#include "shell/twips.h"
#include "shell/procs_fenetres.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QTest>

using namespace shell;

class tst_procs_fenetres : public QObject {
    Q_OBJECT

    std::optional<fixture::PromptsScope> m_scope;

private slots:
    void init() { m_scope.emplace(); }
    void cleanup() { m_scope.reset(); }

    void initFormPointsRecordSources();
    void unsavedInput();
    void releasesLists();
    void selectsWholeText();
    void tabControl_data();
    void tabControl();
    void docLinksCommand();
    void docLinksMissing_data();
    void docLinksMissing();
    void docLinksNotInstalled();
    void frameDrag();
    void keysReachActiveWindow();
};

void tst_procs_fenetres::initFormPointsRecordSources()
{
    QWidget w;
    // Both objects are plain children of the window and differ only in having the property.
    auto *source = new QObject(&w);
    source->setProperty("DatabaseName", QStringLiteral("old.mdb"));
    auto *autre = new QObject(&w);
    Init_Form(&w, QStringLiteral("/data/PLAN/PLAN.MDB"));
    QCOMPARE(source->property("DatabaseName").toString(), QStringLiteral("/data/PLAN/PLAN.MDB"));
    // setProperty with an unknown name would create a dynamic property, so Init_Form has to test
    // for DatabaseName before writing it.
    QVERIFY(!autre->property("DatabaseName").isValid());
}

void tst_procs_fenetres::unsavedInput()
{
    QWidget w;
    auto *lie = new QLineEdit(&w);
    // The binding is what makes a field count as input; libre below is left unbound on purpose.
    Lier_Champ(lie, QStringLiteral("TSEC_LibSec"));
    auto *libre = new QLineEdit(&w);
    auto *grille = new QObject(&w);
    grille->setProperty("ChangeMade", false);
    QVERIFY(!Saisie_Modifiee(&w));

    // setText leaves a QLineEdit unmodified while typed keys mark it modified, so loading a record
    // does not look like input by the user.
    lie->setText(QStringLiteral("filled by the program"));
    QVERIFY(!Saisie_Modifiee(&w));
    QTest::keyClicks(libre, QStringLiteral("x"));
    QVERIFY(!Saisie_Modifiee(&w)); // an unbound field never counts
    QTest::keyClicks(lie, QStringLiteral("y"));
    QVERIFY(Saisie_Modifiee(&w));
    // Saving has to clear the mark left by the typed key, or the window would go on reporting
    // unsaved input.
    Saisie_Enregistree(&w);
    QVERIFY(!Saisie_Modifiee(&w));
    // The grid has no bound field; its ChangeMade property alone is enough to report a change.
    grille->setProperty("ChangeMade", true);
    QVERIFY(Saisie_Modifiee(&w));
}

void tst_procs_fenetres::releasesLists()
{
    QWidget w;
    auto *liste = new QComboBox(&w);
    liste->setProperty("RowSource", QStringLiteral("select TSEC_CodSec from TSEC"));
    Libere_Listes(&w);
    QVERIFY(liste->property("RowSource").toString().isEmpty());
}

void tst_procs_fenetres::selectsWholeText()
{
    QWidget w;
    auto *e = new QLineEdit(QStringLiteral("12,5"), &w);
    w.show();
    w.activateWindow();
    e->setFocus();
    // Selection_Texte takes no argument and works on the field with the focus, and a widget only
    // gets the focus in an active window, hence the wait.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Starts from no selection, so that the text found selected below is the work of the call.
    e->deselect();
    Selection_Texte();
    QCOMPARE(e->selectedText(), QStringLiteral("12,5"));
}

void tst_procs_fenetres::tabControl_data()
{
    QTest::addColumn<short>("onglet");
    QTest::addColumn<bool>("ajout");
    QTest::addColumn<bool>("modifie");
    // The tab to be kept, expected both as the return value and in the requested tab after the
    // call.
    QTest::addColumn<short>("garde");
    QTest::addColumn<bool>("message");
    QTest::newRow("record tab") << short(1) << true << true << short(1) << false;
    QTest::newRow("list tab, unchanged record") << short(0) << false << false << short(0) << false;
    QTest::newRow("list tab while adding") << short(0) << true << false << short(1) << true;
    QTest::newRow("list tab with unsaved input") << short(0) << false << true << short(1) << true;
}

void tst_procs_fenetres::tabControl()
{
    QFETCH(short, onglet);
    QFETCH(bool, ajout);
    QFETCH(bool, modifie);
    QFETCH(bool, message);
    QWidget w;
    auto *tabs = new QTabWidget(&w);
    tabs->setObjectName(QStringLiteral("SST_Onglet"));
    // The order fixes the numbers used in the data rows: 0 is the list, 1 the record.
    tabs->addTab(new QWidget, QStringLiteral("Liste"));
    tabs->addTab(new QWidget, QStringLiteral("Fiche"));
    // The widget already shows the requested tab, as it does after a click, so a refusal has to
    // move it back and not just say no.
    tabs->setCurrentIndex(onglet);
    auto *grille = new QObject(&w);
    grille->setProperty("ChangeMade", modifie);

    // Passed by reference and corrected by the call. For "list tab while adding" it goes in as 0
    // and comes out as 1, with one message, one beep and the widget back on tab 1.
    short demande = onglet;
    QTEST(Controle_Onglet(&w, ajout, demande), "garde");
    QTEST(demande, "garde");
    QCOMPARE(m_scope->prompts->texts(),
             message ? QStringList{QStringLiteral("Enregistrez ou Annulez d'abord votre saisie.")} : QStringList{});
    QCOMPARE(m_scope->prompts->beeps(), message ? 1 : 0);
    if (message)
        QCOMPARE(tabs->currentIndex(), 1);
}

// Blanks in the folders must reach the program intact: the program and its one argument
// are handed over apart, never joined into a command text.
void tst_procs_fenetres::docLinksCommand()
{
    QTemporaryDir dir;
    const QString racine = dir.path() + QStringLiteral("/Mes Donnees/");
    QVERIFY(QDir().mkpath(racine + QStringLiteral("PLAN")));
    QVERIFY(QDir().mkpath(racine + QStringLiteral("Stock A")));
#ifdef Q_OS_WIN
    const QString nomProgramme = QStringLiteral("QUISTAREL.exe");
#else
    const QString nomProgramme = QStringLiteral("QUISTAREL");
#endif
    // An empty file is enough here. The temporary QFile creates it and closes it at the end of the
    // statement.
    QFile(racine + nomProgramme).open(QIODevice::WriteOnly);
    const QString stock = racine + QStringLiteral("Stock A/");
    QFile(stock + QStringLiteral("MERVOLAT.MDB")).open(QIODevice::WriteOnly);

    // The program is looked for beside the PLAN folder, not in it, and the data base in the stock
    // folder. Both must exist for a command to come back.
    const auto commande = Commande_LiensDoc(racine + QStringLiteral("PLAN"), stock, QStringLiteral("ZORB-OPER"),
                                            QStringLiteral("OP 1"));
    QVERIFY(commande);
    QCOMPARE(commande->programme, racine + nomProgramme);
    // One single argument: the stock folder with its final slash, then the two codes, separated by
    // commas. The blanks in "Stock A" and "OP 1" do not split it.
    QCOMPARE(commande->arguments, QStringList{stock + QStringLiteral(",ZORB-OPER,OP 1")});
}

void tst_procs_fenetres::docLinksMissing_data()
{
    QTest::addColumn<bool>("programme");
    QTest::addColumn<bool>("base");
    // Each row leaves out just one of the two files, so either absence alone must be enough to
    // give no command.
    QTest::newRow("no program") << false << true;
    QTest::newRow("no data base") << true << false;
}

void tst_procs_fenetres::docLinksMissing()
{
    QFETCH(bool, programme);
    QFETCH(bool, base);
    QTemporaryDir dir;
    const QString racine = dir.path() + QLatin1Char('/');
    QVERIFY(QDir().mkpath(racine + QStringLiteral("PLAN")));
    if (programme) {
        // Both spellings are created so that the program is found on every platform and the row
        // fails for the data base alone.
        QFile(racine + QStringLiteral("QUISTAREL")).open(QIODevice::WriteOnly);
        QFile(racine + QStringLiteral("QUISTAREL.exe")).open(QIODevice::WriteOnly);
    }
    if (base)
        QFile(racine + QStringLiteral("MERVOLAT.MDB")).open(QIODevice::WriteOnly);
    QVERIFY(!Commande_LiensDoc(racine + QStringLiteral("PLAN"), racine, QStringLiteral("A"), QStringLiteral("B")));
}

void tst_procs_fenetres::docLinksNotInstalled()
{
    QTemporaryDir dir;
    // The folder is empty, so nothing is started: the call must return false and give its message
    // exactly once.
    QVERIFY(!Lance_LiensDoc(dir.path() + QLatin1Char('/'), QStringLiteral("ZORB-OPER"), QStringLiteral("OP1")));
    QCOMPARE(m_scope->prompts->texts(), QStringList{QStringLiteral("Cette fonction nécessite le module de gestion des liens "
                                                            "documentaire (contacter QUENTARIS)")});
}

void tst_procs_fenetres::frameDrag()
{
    QWidget w;
    auto *cadre = new QWidget(&w);
    cadre->setGeometry(100, 100, 200, 150);
    // The side of the corner that starts a drag. A twip is 1/1440 inch, so 300 of them make 20
    // pixels at 96 dots per inch.
    const int coin = Twips_Vers_Pixels(300);

    // Only x lies beyond the corner here, which is enough to refuse the drag.
    Cadre_MouseDown(cadre, Qt::LeftButton, QPoint(coin + 5, 2));
    QVERIFY(!cadre->testAttribute(Qt::WA_SetCursor)); // outside the corner: default pointer
    Cadre_MouseDown(cadre, Qt::LeftButton, QPoint(3, 3));
    QCOMPARE(cadre->cursor().shape(), Qt::SizeAllCursor);

    // The corner comes under the pointer, then follows it.
    Cadre_MouseMove(cadre, Qt::LeftButton, QPoint(coin * 2 / 3, coin / 3));
    QCOMPARE(cadre->pos(), QPoint(100 + coin * 2 / 3, 100 + coin / 3));
    // Without the button the pointer is only passing over the corner, and the frame must stay.
    Cadre_MouseMove(cadre, Qt::NoButton, QPoint(4, 4));
    QCOMPARE(cadre->pos(), QPoint(100 + coin * 2 / 3, 100 + coin / 3));
    // Out of the corner the drag stops.
    Cadre_MouseMove(cadre, Qt::LeftButton, QPoint(coin + 10, 4));
    QCOMPARE(cadre->pos(), QPoint(100 + coin * 2 / 3, 100 + coin / 3));
    // The frame must also lose its own pointer shape, not just stop moving.
    QVERIFY(!cadre->testAttribute(Qt::WA_SetCursor));
}

// Enter in a field becomes Tab: the keys arrive after the calling handler has returned,
// at the field that has the focus then, each key at the field focused after the last.
void tst_procs_fenetres::keysReachActiveWindow()
{
    QWidget w;
    auto *layout = new QVBoxLayout(&w);
    auto *premier = new QLineEdit(&w);
    auto *second = new QLineEdit(&w);
    layout->addWidget(premier);
    layout->addWidget(second);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    premier->setFocus();

    // {TAB} moves the focus to the second field, "ab" is typed there, {BS} removes the b and "c"
    // follows, which gives "ac".
    QVERIFY(Envoi_Touches(QStringLiteral("{TAB}ab{BS}c"), true));
    QVERIFY(premier->hasFocus()); // nothing before the event loop runs
    // QTRY_COMPARE runs the event loop while it waits, and that is when the keys are delivered.
    QTRY_COMPARE(second->text(), QStringLiteral("ac"));
    QVERIFY(second->hasFocus());
    QVERIFY(premier->text().isEmpty());
    // An unknown key name is reported by the return value.
    QVERIFY(!Envoi_Touches(QStringLiteral("{NOPE}")));
}

QTEST_MAIN(tst_procs_fenetres)
#include "tst_procs_fenetres.moc"
