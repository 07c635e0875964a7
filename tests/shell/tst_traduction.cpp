// The translation table: its loading from BDTRAD.MDB as the ini file asks, TRAD, the
// code-page conversion of the translations found, and the translation of a window.

#include "support/fixturefamily.h"
#include "support/startsession.h"
#include "platform/scriptedprompts.h"
#include "shell/arret.h"
#include "shell/ouverture_bases.h"
#include "shell/chemins.h"
#include "shell/etat.h"
#include "shell/demarrage.h"
#include "shell/traduction.h"
#include "shell/trad_form.h"
#include "platform/codepage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QTest>

using namespace shell;

namespace {

// The shared part is "Quantité à lancer po". Both rows therefore get the same T_ABREGE in
// TMP_TRAD, and only the full text can tell them apart.
const QString Long1 = "Quantité à lancer pour la commande"; // 30+ characters sharing
const QString Long2 = "Quantité à lancer pour le client";   // their first 20

// French text, language 1, language 2. Language 2 is stored as the Central-European
// bytes read back one character per byte ("\u00EA" is the byte 0xEA, "ę" in windows-1250).
const QList<QStringList> Rows = {
    {"Bonjour", "Hello", "Dzie\u00F1 dobry"},
    {"Fichier", "File", "Plik"},
    {"Quitter", "Quit", ""},                   // no translation in language 2
    {"MAJUSCULES", "CAPITALS", "WIELKIE"},
    {"petites lettres", "small letters", "ma\u00B3e litery"},
    {Long1, "Quantity to launch for the order", "Ilo\u009C\u00E6 zamówienia"},
    {Long2, "Quantity to launch for the customer", "Ilo\u009C\u00E6 klienta"},
    {"Fermer", "Close", "Zamkni\u00EA"},
    {"Options", "Options", "Opcje"},
    {"Fenêtre", "Window", "Okno"},
    {"Aide", "Help", "Pomoc"},
    {"Onglet A", "Tab A", "Karta A"},
    {"Onglet C", "Tab C", "Karta C"},
    {"Article", "Item", "Artyku\u00B3"},
    {"Bulle", "Tip", "Podpowied\u009F"},
    {"Étiquette", "Tag", "Etykieta"},
};

} // namespace

// The settings, paths and open bases are globals that outlive a test, so each test calls start()
// with its own ini lines before it looks at them. Only the files are new each time.
class tst_traduction : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<fixture::StartSession> m_family;
    // Built after m_family, whose program folder it needs, and released after it too. As members
    // are destroyed in reverse order of declaration, cleanup() resets both by hand to get the
    // other order.
    std::unique_ptr<fixture::DossierCourant> m_here;

    // The start up to the loading of the translation table, with these ini lines.
    // False when it stopped the program.
    bool start(const QStringList &ini)
    {
        // The ini lines must be on disk before Init_Path() and Ouverture_Bases() run, since the
        // language, charset and font come from them.
        m_family->writeIni(ini);
        // A stop of the program arrives as an exception and becomes false, the same answer as a
        // false from Ouverture_Bases(). A test that needs the reason reads the prompts.
        try {
            Chemins.Code_Appli = 3;
            Chemins.Liste_Applis = {3, 1, 2, 5};
            Init_Path();
            return Ouverture_Bases({});
        } catch (const ArretProgramme &) {
            return false;
        }
    }

private slots:
    void init()
    {
        m_family = std::make_unique<fixture::StartSession>();
        QList<fixture::Champs> rows;
        // Only the first two languages are filled. T_TRAD3 stays empty in every row, which
        // languageWithoutAnyTranslation() relies on.
        for (const QStringList &r : Rows)
            rows.append({{"T_VALEUR", r[0]}, {"T_TRAD1", r[1]}, {"T_TRAD2", r[2]}});
        // The rows go into the translation base itself, before any start(): the loading copies
        // them from there into TMP_TRAD.
        m_family->insert(m_family->family().tradPath, "TTRAD", rows);
        m_here = std::make_unique<fixture::DossierCourant>(m_family->programDir());
    }
    void cleanup()
    {
        // The session ends the run and removes the family, then the current folder comes back.
        m_family.reset();
        m_here.reset();
    }

    // Must run first: nothing has created the conversion component yet.
    void noLanguageTouchesNothing()
    {
        QVERIFY(start({"LANGUE=0"}));
        QCOMPARE(Reglages.Langue, short(0));
        QCOMPARE(TRAD("Bonjour"), QString("Bonjour"));
        QWidget w;
        w.setWindowTitle("Fenêtre");
        auto *label = new QLabel("Bonjour", &w);
        const QFont font = label->font();
        // A font is set by hand although no language is in force. The label must keep the font
        // saved above, which shows that Trad_Form() leaves fonts alone as well as texts.
        Reglages.Police = "Courier";
        Trad_Form(&w);
        QCOMPARE(w.windowTitle(), QString("Fenêtre"));
        QCOMPARE(label->text(), QString("Bonjour"));
        QCOMPARE(label->font(), font);
        QVERIFY(!Conv_Texte_Cree());
        // The table is there even without a language, since the count can be read, but no row was
        // loaded into it.
        QCOMPARE(Bases.Base_Locale.scalar("SELECT COUNT(*) FROM " + Bases.Base_Locale.table("TMP_TRAD")).toLong(), qint64(0));
    }

    // Each row gives the ini lines, then the language, charset and font they must lead to, and the
    // whole list of messages shown on the way.
    void iniSettings_data()
    {
        QTest::addColumn<QStringList>("ini");
        QTest::addColumn<int>("langue");
        QTest::addColumn<int>("charset");
        QTest::addColumn<QString>("police");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("no LANGUE line") << QStringList{"MIRE=ON"} << 0 << 0 << "" << QStringList();
        QTest::newRow("LANGUE=2") << QStringList{"LANGUE=2"} << 2 << 0 << "" << QStringList();
        QTest::newRow("LANGUE = 1, charset, font")
            << QStringList{"LANGUE = 1", "CHARSET=238", "FONT = Arial Narrow"} << 1 << 238 << "Arial Narrow"
            << QStringList();
        QTest::newRow("a later line replaces") << QStringList{"LANGUE=1", "LANGUE=2"} << 2 << 0 << "" << QStringList();
        // The decimals are cut, not rounded: 2.7 gives language 2 and not 3.
        QTest::newRow("decimal language") << QStringList{"LANGUE=2.7"} << 2 << 0 << "" << QStringList();
        // One blank before the equals sign is accepted, as in "LANGUE = 1" above. With two the
        // line is ignored without a message, and the language stays 0.
        QTest::newRow("two blanks before equals") << QStringList{"LANGUE  = 2"} << 0 << 0 << "" << QStringList();
        // A LANGUE line that follows an empty line has no effect, and nothing is shown to say so.
        QTest::newRow("empty line before") << QStringList{"MIRE=ON", "", "LANGUE=2"} << 0 << 0 << ""
                                           << QStringList();
        // Unlike the ignored lines above, this one raises a type error during the loading. It is
        // reported, and the program goes on in French.
        QTest::newRow("small letters") << QStringList{"langue=2"} << 0 << 0 << ""
                                       << QStringList{"Procedure Ouvre_Trad : Type incompatible"};
        // The column name is made from the language number, so 999 asks for T_TRAD999. The last
        // line of the message is the database's own wording and changes if that wording does.
        QTest::newRow("no such language column")
            << QStringList{"LANGUE=999"} << 0 << 0 << ""
            << QStringList{"Procedure Ouvre_Trad : La base de traduction n'a pas de textes pour la langue 999 (LANGUE "
                           "du fichier d'initialisation) : le programme continue en français.\n"
                           "(Détail : no such column: T_TRAD999)"};
        // An unreadable charset cancels the language too, although LANGUE=1 is valid by itself:
        // the result is language 0 and not language 1 with a default charset.
        QTest::newRow("charset not a number") << QStringList{"LANGUE=1", "CHARSET=EE"} << 0 << 0 << ""
                                              << QStringList{"Procedure Ouvre_Trad : Type incompatible"};
    }
    void iniSettings()
    {
        QFETCH(QStringList, ini);
        QFETCH(int, langue);
        QFETCH(int, charset);
        QFETCH(QString, police);
        QFETCH(QStringList, messages);
        // Wrong settings may show a message but must not stop the program, so start() has to
        // succeed for every row.
        QVERIFY(start(ini));
        QCOMPARE(int(Reglages.Langue), langue);
        // Charset and font are compared only when a language is in force; the 0 and the empty text
        // in the other rows just fill the columns.
        if (langue != 0) {
            QCOMPARE(int(Reglages.Charset), charset);
            QCOMPARE(Reglages.Police, police);
        }
        QCOMPARE(m_family->prompts->texts(), messages);
        // Without a language in force, every text stays French.
        if (langue == 0)
            QCOMPARE(TRAD("Bonjour"), QString("Bonjour"));
    }

    void missingTranslationBaseStops()
    {
        // Removing the base after init() has filled it leaves the rest of the family complete, so
        // the stop can only come from this file. A missing base ends the start, where a wrong
        // language number only gives a message.
        QVERIFY(QFile::remove(m_family->family().tradPath));
        QVERIFY(!start({"LANGUE=1"}));
        QCOMPARE(m_family->prompts->texts(), QStringList{"Base de traduction non trouvée (Translation database not found)"});
    }

    void languageWithoutAnyTranslation()
    {
        QVERIFY(start({"LANGUE=3"})); // the column exists, empty in every row
        // The language falls back to 0 without any message, unlike LANGUE=999, whose column does
        // not exist.
        QCOMPARE(Reglages.Langue, short(0));
        QCOMPARE(m_family->prompts->texts(), QStringList());
        QCOMPARE(TRAD("Bonjour"), QString("Bonjour"));
    }

    void trad_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Bonjour" << "Hello";
        // The blanks around the text play no part in the search and are put back around the
        // translation, two before and one after.
        QTest::newRow("blanks kept") << "  Bonjour " << "  Hello ";
        // Case is ignored in the search only: the translation comes back as written in the table,
        // not in the capitals of the text asked for.
        QTest::newRow("capitals find small letters") << "PETITES LETTRES" << "small letters";
        QTest::newRow("small letters find capitals") << "majuscules" << "CAPITALS";
        QTest::newRow("long text 1") << Long1 << "Quantity to launch for the order";
        QTest::newRow("long text 2") << Long2 << "Quantity to launch for the customer";
        // Twenty characters are enough to match T_ABREGE but not a whole T_VALEUR, so the text
        // comes back unchanged.
        QTest::newRow("first 20 characters only") << Long1.left(20) << Long1.left(20);
        QTest::newRow("unknown") << "Inconnu" << "Inconnu";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blanks only") << "   " << "   ";
        // Only blanks are set aside before the search. With its tab the text is unknown, and it
        // returns as it came.
        QTest::newRow("tab is no blank") << "\tBonjour" << "\tBonjour";
    }
    void trad()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QVERIFY(start({"LANGUE=1"}));
        QCOMPARE(Reglages.Langue, short(1));
        // Every row has a text in language 1, so all 16 are loaded. In language 2 the count is one
        // less, because "Quitter" has none.
        QCOMPARE(Nombre_Traductions(), int(Rows.size()));
        QCOMPARE(TRAD(text), expected);
    }

    void tmpTradIsFilledAndIndexed()
    {
        QVERIFY(start({"LANGUE=2"}));
        // Only the rows with a translation in language 2.
        QCOMPARE(Bases.Base_Locale.scalar("SELECT COUNT(*) FROM " + Bases.Base_Locale.table("TMP_TRAD")).toLong(), qint64(Rows.size() - 1));
        QCOMPARE(Bases.Base_Locale.scalar("SELECT T_ABREGE FROM " + Bases.Base_Locale.table("TMP_TRAD") + " WHERE T_VALEUR = ?", {Long1}).toString(),
                 Long1.left(20));
        const QList<db::IndexDef> indexes = Bases.Base_Locale.indexes("TMP_TRAD");
        // One index only, on the shortened text. It must accept duplicates, since Long1 and Long2
        // have the same first 20 characters.
        QCOMPARE(indexes.size(), 1);
        QCOMPARE(indexes.first().name, QString("NTX_ABREGE"));
        QCOMPARE(indexes.first().fields, QStringList{"T_ABREGE"});
    }

    // No row sets a CHARSET: language 2 alone is enough here for the conversion from the
    // Central-European code page to take place.
    void codePageConversion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("converted");
        QTest::addColumn<QString>("stored");
        // Byte 0xEA becomes "ę", and the leading blank of the text asked for survives in both
        // forms.
        QTest::newRow("e ogonek") << " Fermer" << QString::fromUtf8(" Zamknię") << " Zamkni\u00EA";
        QTest::newRow("l stroke") << "petites lettres" << QString::fromUtf8("małe litery") << "ma\u00B3e litery";
        // Bytes 0x9C and 0xE6 become "ś" and "ć", while "ó" has the same code in both code pages
        // and passes through unchanged.
        QTest::newRow("s acute, 0x9C") << Long1 << QString::fromUtf8("Ilość zamówienia") << "Ilo\u009C\u00E6 zamówienia";
        // The row was not loaded, its translation being empty, so all three calls give the French
        // text back.
        QTest::newRow("no translation stays French") << "Quitter" << "Quitter" << "Quitter";
    }
    void codePageConversion()
    {
        QFETCH(QString, text);
        QFETCH(QString, converted);
        QFETCH(QString, stored);
        QVERIFY(start({"LANGUE=2"}));
        QCOMPARE(TRAD(text), converted);
        QCOMPARE(TRAD(text, true), stored); // a second argument: as stored
        QCOMPARE(TRAD_Brut(text), stored);
    }

    void tradForm()
    {
        QVERIFY(start({"LANGUE=1", "FONT=Courier New", "CHARSET=0"}));
        QWidget w;
        w.setWindowTitle("Fenêtre");
        auto *layout = new QVBoxLayout(&w);
        auto *label = new QLabel("Bonjour");
        label->setToolTip("Bulle");
        // The tag is a dynamic property of the widget, and Trad_Form() translates it like a
        // visible text.
        label->setProperty(Propriete_Tag, "Étiquette");
        auto *button = new QPushButton("Fermer");
        button->setToolTip("Bulle");
        auto *check = new QCheckBox("Options");
        check->setToolTip("Bulle");
        check->setProperty(Propriete_Tag, "Étiquette");
        // "Bonjour" has a translation, as do the two entries of the combo box below. Finding them
        // unchanged afterwards thus means they were left alone, not that they were unknown.
        auto *edit = new QLineEdit("Bonjour");
        edit->setToolTip("Bulle");
        auto *combo = new QComboBox;
        combo->addItems({"Fichier", "Quitter"});
        combo->setToolTip("Bulle");
        auto *frame = new QGroupBox("Fermer");
        auto *tabs = new QTabWidget;
        tabs->addTab(new QWidget, "Onglet A");
        // An empty caption between two others: it must stay empty and not keep the third tab from
        // being translated.
        tabs->addTab(new QWidget, "");
        tabs->addTab(new QWidget, "Onglet C");
        auto *grid = new QTableWidget(2, 2);
        grid->setHorizontalHeaderLabels({"Article", "Inconnu"});
        grid->setToolTip("Bulle");
        auto *bar = new QMenuBar(&w);
        QMenu *file = bar->addMenu("Fichier");
        QAction *quit = file->addAction("Quitter");
        // The separator has no text; the entry added after it shows that the walk through the menu
        // goes on past it.
        QAction *separator = file->addSeparator();
        QAction *help = file->addAction("Aide");
        // Adding them to the layout makes these widgets children of the window. Until then they
        // have no parent, and Trad_Form(&w) could not reach them.
        for (QWidget *c : QList<QWidget *>{label, button, check, edit, combo, frame, tabs, grid})
            layout->addWidget(c);

        Trad_Form(&w);

        QCOMPARE(w.windowTitle(), QString("Window"));
        QCOMPARE(label->text(), QString("Hello"));
        QCOMPARE(label->toolTip(), QString("Tip"));
        QCOMPARE(label->property(Propriete_Tag).toString(), QString("Tag"));
        QCOMPARE(button->text(), QString("Close"));
        QCOMPARE(button->toolTip(), QString("Tip"));
        QCOMPARE(check->text(), QString("Options"));
        QCOMPARE(check->toolTip(), QString("Bulle")); // a check box keeps its tooltip
        QCOMPARE(check->property(Propriete_Tag).toString(), QString("Tag"));
        QCOMPARE(edit->text(), QString("Bonjour")); // never the text of a text box
        QCOMPARE(edit->toolTip(), QString("Tip"));
        QCOMPARE(combo->itemText(0), QString("Fichier")); // nor the list of a combo box
        QCOMPARE(combo->toolTip(), QString("Tip"));
        QCOMPARE(frame->title(), QString("Close"));
        QCOMPARE(tabs->tabText(0), QString("Tab A"));
        QCOMPARE(tabs->tabText(1), QString());
        QCOMPARE(tabs->tabText(2), QString("Tab C"));
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QString("Item"));
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QString("Inconnu"));
        QCOMPARE(grid->toolTip(), QString("Tip"));
        QCOMPARE(file->title(), QString("File"));
        QCOMPARE(quit->text(), QString("Quit"));
        QVERIFY(separator->isSeparator());
        QCOMPARE(help->text(), QString("Help"));
        for (QWidget *c : QList<QWidget *>{label, button, check, edit, combo, frame, tabs, grid})
            QCOMPARE(c->font().family(), QString("Courier New"));
    }

    // A frame caption shows the translation as stored, a label the converted one.
    void frameTakesTheStoredTranslation()
    {
        QVERIFY(start({"LANGUE=2"}));
        QWidget w;
        auto *label = new QLabel("Fermer", &w);
        auto *frame = new QGroupBox("Fermer", &w);
        Trad_Form(&w);
        QCOMPARE(label->text(), QString::fromUtf8("Zamknię"));
        QCOMPARE(frame->title(), QString("Zamkni\u00EA"));
        // By now the conversion component has been created and used, which is why the test of
        // Conv_Texte_Cree() has to come before this one.
        QCOMPARE(Conv_Texte().charset(), QString("utf-8"));
    }
};

// Widgets need the full application object that this macro creates. Qt Test runs the slots in the
// order of their declaration, and noLanguageTouchesNothing() depends on that.
QTEST_MAIN(tst_traduction)
#include "tst_traduction.moc"
