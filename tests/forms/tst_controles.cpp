// The control builders: each control named, limited, tagged and laid out as asked; the
// number box lets only a number through.

#include "forms/controles.h"
#include "shell/traduction.h"
#include "support/promptsscope.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace forms;

// Checks of the functions that build labelled, named and tagged controls, and of the key filter
// that Champ_Nombre puts on a text box. The builder tests call one function on a bare QWidget and
// read the result back through Qt's own properties. The number box tests type real key events into
// the box, then compare its text and the beeps recorded by a PromptsScope. Their outcome depends
// on the default QLocale, which is global to the process, so each of them sets it before building
// the box.
class tst_controles : public QObject {
    Q_OBJECT

    static QString tag(const QWidget *w) { return w->property(shell::Propriete_Tag).toString(); }

private slots:
    void textBox_data()
    {
        QTest::addColumn<int>("longueur");
        QTest::addColumn<int>("largeur");
        QTest::addColumn<int>("maxLength");
        // A length of 0 means no limit asked for. The expected value is read from a fresh
        // QLineEdit, so it is Qt's own default.
        QTest::newRow("free") << 0 << 0 << QLineEdit().maxLength();
        QTest::newRow("length") << 20 << 0 << 20;
        QTest::newRow("length and width") << 2 << 40 << 2;
    }
    void textBox()
    {
        QFETCH(int, longueur);
        QFETCH(int, largeur);
        QWidget w;
        QLineEdit *c = Champ(&w, "CTX_CODE", longueur, largeur);
        QCOMPARE(c->objectName(), QString("CTX_CODE"));
        QCOMPARE(c->parentWidget(), &w);
        QTEST(c->maxLength(), "maxLength");
        // A width above 0 fixes the box, as minimum and maximum are equal: 40 gives 40 and 40. A
        // width of 0 leaves both of Qt's defaults, 0 and QWIDGETSIZE_MAX.
        QCOMPARE(c->maximumWidth(), largeur > 0 ? largeur : QWIDGETSIZE_MAX);
        QCOMPARE(c->minimumWidth(), largeur);
    }

    void labelsFramesButtons()
    {
        QWidget w;
        QCOMPARE(Etiquette(&w, "CTL_X", "Code")->text(), QString("Code"));
        QVERIFY(Etiquette(&w, {}, "Libre")->objectName().isEmpty());
        QGroupBox *cadre = Cadre(&w, {}, "Options");
        QCOMPARE(cadre->title(), QString("Options"));
        // The frame comes with its vertical layout already set, which is what lets a check box
        // join it in the next test.
        QVERIFY(qobject_cast<QVBoxLayout *>(cadre->layout()));
        QPushButton *b = Bouton(&w, "Cmd_OK", "OK", "Valider");
        QCOMPARE(b->objectName(), QString("Cmd_OK"));
        QVERIFY(!b->autoDefault());
        QCOMPARE(tag(b), QString("Valider"));
    }

    void checkBoxJoinsItsFrame()
    {
        QWidget w;
        QGroupBox *cadre = Cadre(&w, {}, "Options");
        QCheckBox *c = Case_A_Cocher(cadre, "BXK_A", "Descriptif");
        QCOMPARE(c->objectName(), QString("BXK_A"));
        QCOMPARE(c->text(), QString("Descriptif"));
        QCOMPARE(tag(c), QString("Descriptif"));
        // Index 0 shows that the box was added to the layout; indexOf gives -1 for a widget that
        // is merely a child of the frame.
        QCOMPARE(cadre->layout()->indexOf(c), 0);
        QWidget nu; // without a layout the caller places it
        QCOMPARE(Case_A_Cocher(&nu, "BXK_B", "Résumé")->parentWidget(), &nu);
    }

    void addRowHoldsItsControls()
    {
        QWidget w;
        // These start null and are filled in by Ligne_Ajout through the braces below, so the null
        // check must come before they are used.
        QLineEdit *date = nullptr;
        QPushButton *calendrier = nullptr, *ajouter = nullptr;
        QGroupBox *ligne = Ligne_Ajout(&w, "Ajout d'une journée", "journée du", {date, "CTX_JOURNEE", "Date"},
                                       {calendrier, "Cmd_Cal"}, {ajouter, "Cmd_Ajouter", "Ajout"});
        QCOMPARE(ligne->title(), QString("Ajout d'une journée"));
        QVERIFY(date && calendrier && ajouter);
        QCOMPARE(date->objectName(), QString("CTX_JOURNEE"));
        QCOMPARE(tag(date), QString("Date"));
        // The texts of both buttons come from Ligne_Ajout itself. The caller gives only names and
        // tags, hence the text "Ajouter" beside the tag "Ajout".
        QCOMPARE(calendrier->text(), QString("..."));
        QCOMPARE(ajouter->text(), QString("Ajouter"));
        QCOMPARE(tag(ajouter), QString("Ajout"));
        // The controls belong to the row's group box, not to the window passed in, so they are
        // hidden and deleted with the row.
        for (QWidget *c : QList<QWidget *>{date, calendrier, ajouter})
            QCOMPARE(c->parentWidget(), ligne);
    }

    void numberBoxTakesANumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("beeps");
        QTest::newRow("digits and sign") << "-12" << "-12" << 0;
        // Only the letter is dropped, with one beep; the digits on both sides of it are kept,
        // giving "12".
        QTest::newRow("letters refused") << "1a2" << "12" << 1;
    }
    void numberBoxTakesANumber()
    {
        QFETCH(QString, typed);
        // Fixed here so that the machine's regional settings do not decide the result.
        QLocale::setDefault(QLocale::c());
        fixture::PromptsScope scope;
        QWidget w;
        QLineEdit *c = Champ(&w, "CTX_N");
        Champ_Nombre(c, false);
        QTest::keyClicks(c, typed);
        QTest::keyClick(c, Qt::Key_Return); // swallowed: no Tab sent, nothing typed
        QTEST(c->text(), "text");
        QTEST(int(scope.prompts->beeps()), "beeps");
    }

    // Editing keys stay with the box: Delete, which the X server sends with the text DEL,
    // neither beeps nor is lost.
    void numberBoxKeepsEditingKeys()
    {
        QLocale::setDefault(QLocale::c());
        fixture::PromptsScope scope;
        QWidget w;
        QLineEdit *c = Champ(&w, "CTX_N");
        Champ_Nombre(c, false);
        QTest::keyClicks(c, "123");
        // Puts the cursor before the 1, so that Delete has a character to remove: "123" becomes
        // "23".
        QTest::keyClick(c, Qt::Key_Home);
        // Built by hand to carry the DEL character as its text. A filter that judged keys by their
        // text alone would take it for a refused character.
        QKeyEvent suppr(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
        QApplication::sendEvent(c, &suppr);
        QCOMPARE(c->text(), QString("23"));
        QCOMPARE(scope.prompts->beeps(), 0);
    }

    // Either separator types the system's decimal separator, once; never a silent x10.
    void numberBoxTakesEitherSeparator_data()
    {
        QTest::addColumn<bool>("comma");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("beeps");
        QTest::newRow("comma system, comma") << true << "0,5" << "0,5" << 0;
        // The typed point is replaced by the comma of the French locale, neither refused nor
        // dropped.
        QTest::newRow("comma system, point") << true << "0.5" << "0,5" << 0;
        QTest::newRow("point system, point") << false << "0.5" << "0.5" << 0;
        QTest::newRow("point system, comma") << false << "0,5" << "0.5" << 0;
        // The comma goes in as a point, the point that follows is refused with one beep, and the 5
        // is still accepted: "1.25".
        QTest::newRow("second separator refused") << false << "1,2.5" << "1.25" << 1;
    }
    void numberBoxTakesEitherSeparator()
    {
        QFETCH(bool, comma);
        QFETCH(QString, typed);
        // Set before the box is built and typed into, because the locale decides which separator
        // is expected.
        QLocale::setDefault(comma ? QLocale(QLocale::French, QLocale::France) : QLocale::c());
        fixture::PromptsScope scope;
        QWidget w;
        QLineEdit *c = Champ(&w, "CTX_N");
        Champ_Nombre(c, false);
        QTest::keyClicks(c, typed);
        QTEST(c->text(), "text");
        QTEST(int(scope.prompts->beeps()), "beeps");
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_MAIN(tst_controles)
#include "tst_controles.moc"
