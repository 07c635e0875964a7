/*
 * Drives real modal Qt boxes and checks what they show and what they answer. The prompt calls
 * block until their box closes, so a test first arms whenShown with an action and only then asks.
 * The action runs inside the box's event loop, copies what it sees into the test's locals and
 * closes the box; the comparisons follow once the call has returned. An action must therefore
 * always close its box, or the test would wait for ever.
 */
#include "platform/prompts.h"
#include "platform/qtprompts.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace ui;

Q_DECLARE_METATYPE(ui::Buttons)
Q_DECLARE_METATYPE(ui::Answer)
Q_DECLARE_METATYPE(ui::Icon)

// Acts on the next modal box once it is shown.
template <typename Box, typename Act>
void whenShown(Act act)
{
    // The function has to outlive this call and hand itself to the timer again, so it is kept on
    // the heap and reached through a shared pointer.
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [act, attempt] {
        // The cast gives null for no box or one of another class, and a box not yet visible has no
        // final state to read; in each case the next try comes 10 ms later.
        if (auto *box = qobject_cast<Box *>(QApplication::activeModalWidget()); box && box->isVisible())
            act(box);
        else
            QTimer::singleShot(10, *attempt);
    };
    // Does not fire before an event loop runs, which is normally the loop of the box the test is
    // about to open.
    QTimer::singleShot(0, *attempt);
}

// All slots share one QApplication, so what they set on it, such as the display name, lasts into
// later slots unless undone.
class tst_qtprompts : public QObject {
    Q_OBJECT

private slots:
    void defaultIsQtWithAnApplication()
    {
        // With no prompts set, the kind of application decides: a QApplication gives the Qt boxes,
        // where a bare QCoreApplication gives the console.
        setPrompts(nullptr);
        QVERIFY(dynamic_cast<QtPrompts *>(&prompts()));
    }

    void messageBoxShowsTextTitleIconAndButtons_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<Icon>("icon");
        QTest::addColumn<int>("qtButtons");
        QTest::addColumn<int>("qtIcon");
        // The button to press varies, so that the answer is not merely the default one: the
        // ok-cancel row presses Cancel and the yes-no row No.
        QTest::addColumn<int>("click");
        QTest::addColumn<Answer>("expected");
        QTest::newRow("ok") << Buttons::Ok << Icon::Information << int(QMessageBox::Ok)
                            << int(QMessageBox::Information) << int(QMessageBox::Ok) << Answer::Ok;
        QTest::newRow("ok-cancel") << Buttons::OkCancel << Icon::Warning << int(QMessageBox::Ok | QMessageBox::Cancel)
                                   << int(QMessageBox::Warning) << int(QMessageBox::Cancel) << Answer::Cancel;
        QTest::newRow("yes-no") << Buttons::YesNo << Icon::Question << int(QMessageBox::Yes | QMessageBox::No)
                                << int(QMessageBox::Question) << int(QMessageBox::No) << Answer::No;
        QTest::newRow("yes-no-cancel") << Buttons::YesNoCancel << Icon::Critical
                                       << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
                                       << int(QMessageBox::Critical) << int(QMessageBox::Yes) << Answer::Yes;
        QTest::newRow("no icon") << Buttons::Ok << Icon::None << int(QMessageBox::Ok) << int(QMessageBox::NoIcon)
                                 << int(QMessageBox::Ok) << Answer::Ok;
    }
    void messageBoxShowsTextTitleIconAndButtons()
    {
        QFETCH(Buttons, buttons);
        QFETCH(Icon, icon);
        QFETCH(int, qtButtons);
        QFETCH(int, qtIcon);
        QFETCH(int, click);
        QFETCH(Answer, expected);

        QString text, title;
        // Starts at -1 because NoIcon is 0: with 0, the "no icon" row would pass even if the icon
        // was never read.
        int shownButtons = 0, shownIcon = -1;
        // Capturing locals by reference is sound because message() returns only after the box has
        // closed.
        whenShown<QMessageBox>([&](QMessageBox *box) {
            text = box->text();
            title = box->windowTitle();
            shownButtons = int(box->standardButtons());
            shownIcon = int(box->icon());
            // Presses the real button instead of closing the dialog, so the translation from Qt
            // button to Answer is tested too.
            box->button(QMessageBox::StandardButton(click))->click();
        });
        QtPrompts p;
        QCOMPARE(p.message(QStringLiteral("Article inexistant !"), buttons, icon, QStringLiteral("Stock")), expected);
        QCOMPARE(text, QStringLiteral("Article inexistant !"));
        QCOMPARE(title, QStringLiteral("Stock"));
        QCOMPARE(shownButtons, qtButtons);
        QCOMPARE(shownIcon, qtIcon);
    }

    void everyLineEndBreaksTheLine_data()
    {
        QTest::addColumn<QString>("text");
        // CR LF must become one line feed; replacing each character by itself would leave an empty
        // line between the sentences.
        QTest::newRow("CR LF") << QStringLiteral("Lancement arrêté.\r\nDisque plein.");
        QTest::newRow("lone CR") << QStringLiteral("Lancement arrêté.\rDisque plein.");
        QTest::newRow("LF") << QStringLiteral("Lancement arrêté.\nDisque plein.");
    }
    void everyLineEndBreaksTheLine()
    {
        QFETCH(QString, text);
        QString shown;
        whenShown<QMessageBox>([&](QMessageBox *box) {
            shown = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        QtPrompts().message(text, Buttons::Ok);
        QCOMPARE(shown, QStringLiteral("Lancement arrêté.\nDisque plein."));
    }

    // The texts are the program's own: no Qt translation file is needed.
    void buttonsReadInFrench_data()
    {
        QTest::addColumn<Buttons>("buttons");
        // Listed in sorted order, because the test sorts what it reads: the order of buttons in a
        // box depends on the platform's style.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("enterText");
        QTest::newRow("ok") << Buttons::Ok << QStringList{QStringLiteral("OK")} << QStringLiteral("OK");
        QTest::newRow("ok-cancel") << Buttons::OkCancel << QStringList{QStringLiteral("Annuler"), QStringLiteral("OK")}
                                   << QStringLiteral("OK");
        QTest::newRow("yes-no") << Buttons::YesNo << QStringList{QStringLiteral("Non"), QStringLiteral("Oui")}
                                << QStringLiteral("Oui");
        QTest::newRow("yes-no-cancel")
            << Buttons::YesNoCancel
            << QStringList{QStringLiteral("Annuler"), QStringLiteral("Non"), QStringLiteral("Oui")}
            << QStringLiteral("Oui");
    }
    void buttonsReadInFrench()
    {
        QFETCH(Buttons, buttons);
        QFETCH(QStringList, texts);
        QFETCH(QString, enterText);
        QStringList shown;
        QString enter;
        whenShown<QMessageBox>([&](QMessageBox *box) {
            for (QAbstractButton *b : box->buttons())
                shown << b->text();
            // A box without a default button gives an empty text, which matches no row, instead of
            // a null dereference.
            enter = box->defaultButton() ? box->defaultButton()->text() : QString();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QtPrompts().message(QStringLiteral("Quitter ?"), buttons);
        shown.sort();
        QCOMPARE(shown, texts);
        QCOMPARE(enter, enterText);
    }

    void inputBoxButtonsReadInFrench()
    {
        QStringList shown;
        whenShown<QInputDialog>([&](QInputDialog *box) {
            // QInputDialog has no accessor for its buttons, so they are looked up among its child
            // widgets.
            for (QPushButton *b : box->findChildren<QPushButton *>())
                shown << b->text();
            box->reject();
        });
        QtPrompts().input(QStringLiteral("Numéro d'affaire :"));
        shown.sort();
        QCOMPARE(shown, (QStringList{QStringLiteral("Annuler"), QStringLiteral("OK")}));
    }

    // Escape picks Cancel where there is one, else No, else the lone OK. In the yes-no row it thus
    // gives the opposite of Enter, whose button is Oui.
    void escapeAnswersTheSafeButton_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<Answer>("expected");
        QTest::newRow("ok") << Buttons::Ok << Answer::Ok;
        QTest::newRow("ok-cancel") << Buttons::OkCancel << Answer::Cancel;
        QTest::newRow("yes-no") << Buttons::YesNo << Answer::No;
        QTest::newRow("yes-no-cancel") << Buttons::YesNoCancel << Answer::Cancel;
    }
    void escapeAnswersTheSafeButton()
    {
        QFETCH(Buttons, buttons);
        QFETCH(Answer, expected);
        whenShown<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
        QtPrompts p;
        QCOMPARE(p.message(QStringLiteral("Quitter ?"), buttons), expected);
    }

    void emptyTitleTakesTheApplicationName()
    {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("VESTRAMO"));
        QString title;
        whenShown<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            box->accept();
        });
        QtPrompts().message(QStringLiteral("Bonjour"));
        QCOMPARE(title, QStringLiteral("VESTRAMO"));
    }

    // A short message leaves its caption whole in the title bar: the box keeps the width
    // of the caption and the bar's buttons.
    void shortMessageKeepsItsTitle_data()
    {
        QTest::addColumn<QString>("title");
        // An empty title is replaced by the application's display name, so this row measures the
        // short caption VESTRAMO.
        QTest::newRow("program") << QString();
        QTest::newRow("long caption") << QStringLiteral("Confirmation de la suppression du profil");
    }
    void shortMessageKeepsItsTitle()
    {
        QFETCH(QString, title);
        QGuiApplication::setApplicationDisplayName(QStringLiteral("VESTRAMO"));
        int width = 0;
        QString shown;
        whenShown<QMessageBox>([&](QMessageBox *box) {
            width = box->width();
            shown = box->windowTitle();
            box->accept();
        });
        QtPrompts().message(QStringLiteral("OK"), Buttons::Ok, Icon::None, title);
        QFont caption = QApplication::font();
        // Bold text is usually wider, which makes the estimate of the caption's width a cautious
        // one.
        caption.setBold(true);
        // The margin of 100 pixels is for the bar's buttons: a caption 80 pixels wide needs a box
        // wider than 180. On failure the measured width is printed.
        QVERIFY2(width > QFontMetrics(caption).horizontalAdvance(shown) + 100, qPrintable(QString::number(width)));
    }

    void inputBoxGivesTypedTextOrNothing_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("ok") << true << std::optional<QString>(QStringLiteral("A1234"));
        QTest::newRow("cancel") << false << std::optional<QString>();
    }
    void inputBoxGivesTypedTextOrNothing()
    {
        QFETCH(bool, accept);
        QFETCH(std::optional<QString>, expected);
        QString label, initial;
        whenShown<QInputDialog>([&](QInputDialog *box) {
            label = box->labelText();
            // Read before the next line overwrites it, since the initial text is checked as well.
            initial = box->textValue();
            // Typed in both rows, so the cancel row proves that text already entered is dropped
            // and nullopt returned.
            box->setTextValue(QStringLiteral("A1234"));
            accept ? box->accept() : box->reject();
        });
        QCOMPARE(QtPrompts().input(QStringLiteral("Numéro d'affaire :"), QStringLiteral("Saisie"), QStringLiteral("A")),
                 expected);
        QCOMPARE(label, QStringLiteral("Numéro d'affaire :"));
        QCOMPARE(initial, QStringLiteral("A"));
    }

    // Asked during long work, a box shows the ordinary pointer; the busy one comes back.
    void boxShowsTheOrdinaryPointer_data()
    {
        QTest::addColumn<bool>("saisie");
        QTest::newRow("message") << false;
        QTest::newRow("input") << true;
    }
    void boxShowsTheOrdinaryPointer()
    {
        QFETCH(bool, saisie);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Starts as the busy shape, so the test fails if the action never runs.
        Qt::CursorShape pendant = Qt::WaitCursor;
        // Takes the common base QDialog so that one action serves both the message box and the
        // input box.
        const auto lire = [&pendant](QDialog *box) {
            pendant = QGuiApplication::overrideCursor()->shape();
            box->accept();
        };
        if (saisie) {
            whenShown<QInputDialog>(lire);
            QtPrompts().input(QStringLiteral("Numéro :"));
        } else {
            whenShown<QMessageBox>(lire);
            QtPrompts().message(QStringLiteral("Bonjour"));
        }
        QCOMPARE(pendant, Qt::ArrowCursor);
        // Override cursors form a stack: the box's own must be gone by now, leaving the busy one
        // on top.
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QGuiApplication::restoreOverrideCursor();
        // One restore must empty the stack; a cursor left behind by the box would still be found
        // here.
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

// Creates the QApplication that widgets need; a main without a GUI could not open these boxes.
QTEST_MAIN(tst_qtprompts)
#include "tst_qtprompts.moc"
