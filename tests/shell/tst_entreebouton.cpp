/*
 * Checks that Enter presses a focused button once shell::Installer_Entree_Boutons has run, and
 * that other widgets keep their own use of the key. The installation is done a single time, before
 * the tests, and stays in force for all of them. Each test then builds its own Fenetre, makes it
 * active, sends keys to one widget and reads the counters that the signal connections raise.
 */
#include "forms/controles.h"
#include "platform/gridview.h"
#include "shell/entreebouton.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

// A window as the program builds them: a field where Enter moves on, a plain field, a
// grid, and buttons that are never default buttons.
struct Fenetre {
    // Declared first so that it exists when the children below take it as parent; it deletes them
    // when it is destroyed.
    QWidget w;
    QLineEdit *tab = new QLineEdit(&w);
    QLineEdit *suivant = new QLineEdit(&w);
    QLineEdit *simple = new QLineEdit(&w);
    grid::GridView *grille = new grid::GridView(&w);
    QPushButton *bouton = forms::Bouton(&w, QStringLiteral("Cmd_OK"), QStringLiteral("OK"));
    QPushButton *inactif = forms::Bouton(&w, QStringLiteral("Cmd_Inactif"), QStringLiteral("Non"));
    QPushButton *parDefaut = new QPushButton(QStringLiteral("Défaut"), &w);
    // bouton and inactif both raise clics, so a zero shows that neither was pressed.
    int clics = 0, clicsDefaut = 0, entreesSimple = 0;

    Fenetre()
    {
        auto *layout = new QVBoxLayout(&w);
        for (QWidget *c : QList<QWidget *>{tab, suivant, simple, grille, bouton, inactif, parDefaut})
            layout->addWidget(c);
        // Enter here must move the focus to suivant, the next widget created and so the next in
        // Qt's tab order.
        forms::Champ_Entree_Tab(tab);
        grille->setColumns({grid::textColumn(QStringLiteral("A")), grid::textColumn(QStringLiteral("B"))});
        grille->setMaxRows(2);
        inactif->setEnabled(false);
        // Outside a dialog a push button is not auto-default unless told so.
        parDefaut->setAutoDefault(true);
        QObject::connect(bouton, &QPushButton::clicked, [this] { ++clics; });
        QObject::connect(inactif, &QPushButton::clicked, [this] { ++clics; });
        QObject::connect(parDefaut, &QPushButton::clicked, [this] { ++clicsDefaut; });
        QObject::connect(simple, &QLineEdit::returnPressed, [this] { ++entreesSimple; });
    }
};

class tst_entreebouton : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        shell::Installer_Entree_Boutons();
        shell::Installer_Entree_Boutons(); // a second call installs nothing more
    }

    void enterOnAFocusedButtonPressesIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("clicks");
        QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        // Ctrl+Return must not press: the modifier counts, not just the key.
        QTest::newRow("ctrl return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
        QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
        QTest::newRow("a letter") << int(Qt::Key_A) << int(Qt::NoModifier) << 0;
    }
    void enterOnAFocusedButtonPressesIt()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, clicks);
        Fenetre f;
        showActive(f.w);
        f.bouton->setFocus();
        QTest::keyClick(f.bouton, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.clics, clicks);
    }

    // A disabled button takes no key; an auto-default one is pressed by Qt, once.
    void otherButtonsAsBefore()
    {
        Fenetre f;
        showActive(f.w);
        f.parDefaut->setFocus();
        QTest::keyClick(f.parDefaut, Qt::Key_Return);
        // Two clicks here would mean that both Qt and the installed handling had pressed the
        // button.
        QCOMPARE(f.clicsDefaut, 1);
        QKeyEvent touche(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Sent directly, since a disabled button cannot hold the focus.
        QApplication::sendEvent(f.inactif, &touche);
        QCOMPARE(f.clics, 0);
    }

    void enterInFieldsAndGridsAsBefore()
    {
        Fenetre f;
        showActive(f.w);
        // The field turning Enter into Tab still moves on.
        f.tab->setFocus();
        QTest::keyClick(f.tab, Qt::Key_Return);
        // Retried while events run, so the focus may move at once or a little later.
        QTRY_VERIFY(f.suivant->hasFocus());
        // A plain field still sees its Enter.
        f.simple->setFocus();
        QTest::keyClick(f.simple, Qt::Key_Return);
        QCOMPARE(f.entreesSimple, 1);
        // Enter in the grid still goes to the next cell.
        f.grille->setFocus();
        QVERIFY(f.grille->setActiveCell(1, 1));
        QTest::keyClick(f.grille, Qt::Key_Return);
        // From column 1 of the two, Enter must lead to column 2.
        QCOMPARE(f.grille->activeCol(), 2);
        QCOMPARE(f.clics, 0);
        QCOMPARE(f.clicsDefaut, 0);
    }

private:
    // A widget has the keyboard focus only in the active window, so this comes before any
    // setFocus.
    static void showActive(QWidget &w)
    {
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }
};

QTEST_MAIN(tst_entreebouton)
#include "tst_entreebouton.moc"
