// The selection window driven as a user would, on the order list: one condition per
// launch joined to those in force, the initial condition back on an empty value, the
// messages of a value that does not fit its column, of an empty result and of a query
// the data base refuses.
#include "listeof.h"
#include "shell/etat.h"
#include "support/modale.h"
#include "support/promptsscope.h"
#include "tools/fselect.h"
#include "tools/outil_grille.h"
#include "tools/selection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace tools;

namespace {

// What lancer notes inside the modal window, kept so that a test can check it after the window is
// gone.
struct Lancement {
    QString caption;
    bool closed = false; // by the launch itself
};

// Opens the selection window on the column, chooses the operator, types the value and
// launches.
Lancement lancer(QObject *context, listeof::Fenetre &f, int col, int op, const QString &value)
{
    Lancement l;
    // An empty list has no row to make active, so col is then not applied and the tool works on
    // the column the grid is on. In typedValuesStayValues that is column 1, which shows in the
    // query as TOFA_NumOF.
    if (f.grille->grid()->rowCount() > 0)
        f.grille->setActiveCell(col, 1);
    // Registered before the window opens, and run while Outil_Grille is still waiting; that is why
    // it may capture the locals by reference.
    fixture::Quand_Modale<FSELECT>(context, [&](FSELECT &w) {
        l.caption = w.windowTitle();
        w.DBC3_SELECTION->setCurrentIndex(op);
        // An empty value types nothing and leaves the field empty, which is how the tests ask for
        // the initial condition.
        QTest::keyClicks(w.CTX3_SELECTION, value);
        QTest::mouseClick(w.Cmd_GoSelection, Qt::LeftButton);
        // Read straight after the click, so that it tells whether the launch closed the window or
        // left it open for another value.
        l.closed = !w.isVisible();
    });
    Outil_Grille(shell::Vue_Etat(), outil::Selection, f.grille);
    return l;
}

// Gives the order numbers from top to bottom, so comparisons check the sort as well as the
// selection. An empty grid gives an empty list.
QStringList numeros(listeof::Fenetre &f)
{
    QStringList n;
    for (int r = 1; r <= f.grille->grid()->rowCount(); ++r)
        n << f.grille->text(1, r);
    return n;
}

} // namespace

// Each test opens its own list on the shared data base, calls lancer once or several times, then
// compares the list's query, its rows and the messages recorded. Conditions pass from one launch
// to the next through the list's query, which is split again each time, so the order of launches
// within a test matters.
class tst_fselect : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    db::Database m_base;
    std::unique_ptr<fixture::PromptsScope> m_prompts;

    ui::ScriptedPrompts &prompts() { return *m_prompts->prompts; }

private slots:
    void initTestCase() { m_base = listeof::base(m_dir); }
    // A new recorder for each test, so the message counts start from zero.
    void init() { m_prompts = std::make_unique<fixture::PromptsScope>(); }
    void cleanup() { m_prompts.reset(); }

    void oneLaunch_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("rows");

        using namespace operateur;
        // Starts with a blank, and the conditions below end with one, so two blanks stand before
        // Order in the expected text.
        const QString order = QStringLiteral(" Order by TOFA_NUMOF DESC;");
        QTest::newRow("text equal ignores case") << 3 << EgalA << "ABC"
            << "SELECT * FROM TOFA Where TOFA_CodArt= 'ABC' " + order << QStringList{"000002", "000001"};
        // The length comes from the value: 2 for "ab".
        QTest::newRow("begins") << 3 << CommencantPar << "ab"
            << "SELECT * FROM TOFA Where left(TOFA_CodArt,2) = 'ab' " + order
            << QStringList{"000005", "000002", "000001"};
        QTest::newRow("apostrophe") << 3 << EgalA << "O'Brien"
            << "SELECT * FROM TOFA Where TOFA_CodArt= 'O''Brien' " + order << QStringList{"000003"};
        // The two characters typed become '''b' once the apostrophe is doubled and the quotes are
        // added. InStr gives 0 when nothing is found, so <> 0 means contained.
        QTest::newRow("contains") << 3 << Contient << "'b"
            << "SELECT * FROM TOFA Where InStr(1, TOFA_CodArt, '''b') <> 0 " + order << QStringList{"000003"};
        // The date is typed day first with a short year and written month first between # signs:
        // 29/02/24 becomes #02/29/2024#.
        QTest::newRow("date") << 2 << SuperieurA << "29/02/24"
            << "SELECT * FROM TOFA Where TOFA_Date> #02/29/2024# " + order << QStringList{"000005"};
        // The word "vide" on a date column selects the rows without a date, through Is Null and
        // not through a comparison.
        QTest::newRow("no date") << 2 << EgalA << "vide"
            << "SELECT * FROM TOFA Where TOFA_Date Is Null " + order << QStringList{"000004"};
        // The comma typed becomes a point, since SQL would read a comma as a separator; of the
        // quantities, only 1.5 is below 1.6.
        QTest::newRow("number with a comma") << 4 << InferieurA << "1,6"
            << "SELECT * FROM TOFA Where TOFA_Qte<1.6 " + order << QStringList{"000003"};
        // For a check box the field is itself the condition, and a word for false puts not before
        // it; no value is quoted.
        QTest::newRow("check box") << 6 << EgalA << "oui"
            << "SELECT * FROM TOFA Where TOFA_EDITE " + order << QStringList{"000004", "000002"};
        QTest::newRow("not check box") << 6 << EgalA << "Faux"
            << "SELECT * FROM TOFA Where not TOFA_EDITE " + order << QStringList{"000005", "000003", "000001"};
        // A word that is neither true nor false adds no condition: all rows stay and no message
        // appears, but the query is still rewritten in the tool's own form.
        QTest::newRow("unknown word") << 6 << EgalA << "bof"
            << "SELECT * FROM TOFA Order by TOFA_NUMOF DESC;" << QStringList{"000005", "000004", "000003", "000002", "000001"};
    }

    void oneLaunch()
    {
        QFETCH(int, col);
        QFETCH(int, op);
        QFETCH(QString, value);
        listeof::Fenetre f(m_base);
        const Lancement l = lancer(this, f, col, op, value);
        QVERIFY(l.closed);
        // QTEST compares with the data column of that name, so query and rows are not fetched
        // above.
        QTEST(f.grille->recordSource(), "query");
        QTEST(numeros(f), "rows");
        QCOMPARE(prompts().shown().size(), 0);
        // After the reload the active cell is on the first row, in the column the selection was
        // made on.
        QCOMPARE(f.grille->activeRow(), 1);
        QCOMPARE(f.grille->activeCol(), col);
    }

    void conditionsAccumulateThenRestore()
    {
        listeof::Fenetre f(m_base);
        const Lancement l = lancer(this, f, 3, operateur::EgalA, QStringLiteral("ABC"));
        QCOMPARE(l.caption, QStringLiteral("Sélection sur [Article]"));
        QCOMPARE(Bloc_Outil().OG_Where, QStringLiteral(" TOFA_CodArt= 'ABC' "));
        QCOMPARE(f.grille->recordSource(),
                 QStringLiteral("SELECT * FROM TOFA Where TOFA_CodArt= 'ABC'  Order by TOFA_NUMOF DESC;"));

        lancer(this, f, 4, operateur::SuperieurA, QStringLiteral("10"));
        // The first condition was read back from the list's query, hence its capitals and the
        // missing leading blank; the new one is joined to it with and.
        QCOMPARE(Bloc_Outil().OG_Where, QStringLiteral("TOFA_CODART= 'ABC' and TOFA_Qte>10 "));
        QCOMPARE(f.grille->recordSource(),
                 QStringLiteral("SELECT * FROM TOFA Where TOFA_CODART= 'ABC' and TOFA_Qte>10  Order by TOFA_NUMOF DESC;"));
        // The comparison is strict: 000001, with a quantity of 10, drops out and 000002, with
        // 12.5, stays.
        QCOMPARE(numeros(f), QStringList{"000002"});

        // Nothing left: the message, an empty list; an empty value brings the rows back.
        lancer(this, f, 1, operateur::EgalA, QStringLiteral("000001"));
        QCOMPARE(prompts().texts(), QStringList{"Sélection vide."});
        QCOMPARE(f.grille->grid()->rowCount(), 0);
        lancer(this, f, 1, operateur::EgalA, QString());
        QCOMPARE(f.grille->recordSource(), QStringLiteral("SELECT * FROM TOFA Order by TOFA_NUMOF DESC;"));
        QCOMPARE(numeros(f).size(), 5);
        // Still the one message from before: bringing the rows back adds none.
        QCOMPARE(prompts().texts().size(), 1);
    }

    void restoreGoesBackToTheInitialCondition()
    {
        listeof::Fenetre f(m_base, QStringLiteral("select * from TOFA where TOFA_Qte >= 10 order by TOFA_NUMOF DESC"));
        lancer(this, f, 3, operateur::CommencantPar, QStringLiteral("V"));
        QCOMPARE(numeros(f), QStringList{"000004"});
        lancer(this, f, 3, operateur::EgalA, QString());
        // The list opened with a condition of its own, and that is what comes back, not the whole
        // table.
        QCOMPARE(f.grille->recordSource(), QStringLiteral("SELECT * FROM TOFA Where TOFA_QTE >= 10  Order by TOFA_NUMOF DESC;"));
        // The parentheses are needed: the preprocessor would take the commas between bare braces
        // for extra macro arguments.
        QCOMPARE(numeros(f), QStringList({"000004", "000002", "000001"}));
    }

    // Each value typed stays one quoted value through the next tool calls: one that reads
    // as the end of the condition, then one that reads as a condition of its own, select
    // nothing, and the list's query stays one the data base reads.
    void typedValuesStayValues()
    {
        listeof::Fenetre f(m_base);
        lancer(this, f, 3, operateur::CommencantPar, QStringLiteral("ORDER BY A"));
        QCOMPARE(numeros(f), QStringList());
        lancer(this, f, 1, operateur::CommencantPar, QStringLiteral(" OR 1=1 OR TOFA_NUMOF="));
        QCOMPARE(numeros(f), QStringList());
        // The typed blank at the start is kept and counted in the 22 characters. The first value,
        // ORDER BY A, has come through the split as one literal.
        QCOMPARE(f.grille->recordSource(),
                 QStringLiteral("SELECT * FROM TOFA Where LEFT(TOFA_CODART,10) = 'ORDER BY A' and "
                                "left(TOFA_NumOF,22) = ' OR 1=1 OR TOFA_NUMOF='  Order by TOFA_NUMOF DESC;"));
        // The apostrophes are doubled, so the OR stays inside the text compared and no row
        // matches.
        lancer(this, f, 3, operateur::EgalA, QStringLiteral("x' OR '1'='1"));
        QCOMPARE(numeros(f), QStringList());
        lancer(this, f, 1, operateur::EgalA, QString());
        QCOMPARE(numeros(f).size(), 5);
        // One message for each of the three launches that selected nothing, none for the restore.
        QCOMPARE(prompts().texts(), QStringList(3, QStringLiteral("Sélection vide.")));
    }

    void refusedValues_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("staysOpen");
        using namespace operateur;
        // February has no 31st: the value is refused, not moved to a date in March, and the window
        // stays open for another try.
        QTest::newRow("31/02/2024") << 2 << EgalA << "31/02/2024" << "SELECTION ERR. 13 Saisie d'une date attendue " << true;
        QTest::newRow("abc date") << 2 << EgalA << "abc" << "SELECTION ERR. 13 Saisie d'une date attendue " << true;
        QTest::newRow("NULL above") << 2 << SuperieurA << "NULL" << "SELECTION ERR. 13 Saisie d'une date attendue " << true;
        QTest::newRow("abc number") << 4 << EgalA << "abc"
                                    << "SELECTION ERR. 13 Saisie d'une valeur numérique attendue " << true;
        // NULL is not accepted as a number, even with the equality operator.
        QTest::newRow("NULL number") << 5 << EgalA << "NULL"
                                     << "SELECTION ERR. 13 Saisie d'une valeur numérique attendue " << true;
        // Texts that a conversion to floating point may accept or overflow on: 1e999 is beyond the
        // largest double, about 1.8e308. None of them may reach the query.
        for (const char *nombre : {"nan", "inf", "1e999"})
            QTest::newRow(nombre) << 4 << SuperieurA << QString::fromLatin1(nombre)
                                  << "SELECTION ERR. 13 Saisie d'une valeur numérique attendue " << true;
        const QString impossible = QStringLiteral("Ce mode de sélection est impossible sur ce type colonne...");
        // Here the operator does not suit the column, whatever the value: "oui" is accepted on
        // column 6 with equality. The window closes instead of waiting for another value.
        QTest::newRow("contains date") << 2 << Contient << "2024" << impossible << false;
        QTest::newRow("contains number") << 5 << Contient << "1" << impossible << false;
        QTest::newRow("contains check box") << 6 << Contient << "oui" << impossible << false;
    }

    void refusedValues()
    {
        QFETCH(int, col);
        QFETCH(int, op);
        QFETCH(QString, value);
        QFETCH(bool, staysOpen);
        listeof::Fenetre f(m_base);
        const Lancement l = lancer(this, f, col, op, value);
        QCOMPARE(l.closed, !staysOpen);
        QCOMPARE(prompts().texts().size(), 1);
        QTEST(prompts().texts().value(0), "message");
        QCOMPARE(f.grille->recordSource(), listeof::requete); // untouched
        // A refused value leaves no condition behind in the shared block.
        QCOMPARE(Bloc_Outil().OG_Where, QString());
    }

    void refusedQueryKeepsTheList()
    {
        listeof::Fenetre f(m_base);
        grid::Column inconnu = grid::textColumn(QStringLiteral("Inconnu"), QStringLiteral("TOFA_Inconnu"));
        QList<grid::Column> cols = listeof::colonnes();
        // The last column, number 8, now names a field the table does not have; the list itself
        // still loads, since its query selects by *.
        cols.last() = inconnu;
        f.grille->setColumns(cols);
        f.grille->setRecordSource(listeof::requete);
        const Lancement l = lancer(this, f, 8, operateur::EgalA, QStringLiteral("x"));
        QVERIFY(l.closed);
        QCOMPARE(prompts().texts().size(), 1);
        // The actual text is printed on failure, because only its beginning is compared.
        QVERIFY2(prompts().texts().value(0).startsWith(QStringLiteral("SELECTION (ERREUR ")), qPrintable(prompts().texts().value(0)));
        QCOMPARE(f.grille->recordSource(), listeof::requete);
        QCOMPARE(numeros(f).size(), 5);
    }

    void keys()
    {
        listeof::Fenetre f(m_base);
        // Each flag starts at the opposite of what is expected, so the test fails if the window
        // never opens or the lambda stops early.
        bool active = false, focused = false, bold = true, boldBack = false, closed = false;
        fixture::Quand_Modale<FSELECT>(this, [&](FSELECT &w) {
            // On failure QCOMPARE returns from the lambda only; the flags checked after the call
            // then make the test fail as well.
            QCOMPARE(w.DBC3_SELECTION->currentIndex(), 0);
            QCOMPARE(w.CTX3_SELECTION->text(), QString());
            w.activateWindow();
            active = QTest::qWaitForWindowActive(&w); // focus moves only in the active window
            w.CTX3_SELECTION->setFocus();
            QTest::keyClicks(w.CTX3_SELECTION, QStringLiteral("x"));
            QTest::keyClick(w.CTX3_SELECTION, Qt::Key_Return);
            // Return in the value field moves to the launch button without launching: the window
            // is still open.
            focused = w.Cmd_GoSelection->hasFocus() && w.isVisible();
            bold = w.Cmd_GoSelection->font().bold(); // not while the button has the focus
            w.CTX3_SELECTION->setFocus();
            boldBack = w.Cmd_GoSelection->font().bold();
            QTest::keyClick(w.CTX3_SELECTION, Qt::Key_Escape);
            closed = !w.isVisible();
        });
        Outil_Grille(shell::Vue_Etat(), outil::Selection, f.grille);
        QVERIFY(active);
        QVERIFY(focused);
        QVERIFY(!bold);
        QVERIFY(boldBack);
        QVERIFY(closed);
        // Escape closed the window with "x" typed in the field, and nothing was applied.
        QCOMPARE(f.grille->recordSource(), listeof::requete);
    }
};

QTEST_MAIN(tst_fselect)
#include "tst_fselect.moc"
