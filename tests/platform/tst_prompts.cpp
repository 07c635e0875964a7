#include "platform/consoleprompts.h"
#include "platform/prompts.h"
#include "platform/scriptedprompts.h"

#include <QTest>

using namespace ui;

Q_DECLARE_METATYPE(ui::Buttons)
Q_DECLARE_METATYPE(ui::Answer)

class TestPrompts : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { setPrompts(nullptr); }

    void defaultAnswerIsFirstButton_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<Answer>("expected");
        QTest::newRow("ok") << Buttons::Ok << Answer::Ok;
        QTest::newRow("ok-cancel") << Buttons::OkCancel << Answer::Ok;
        QTest::newRow("yes-no") << Buttons::YesNo << Answer::Yes;
        QTest::newRow("yes-no-cancel") << Buttons::YesNoCancel << Answer::Yes;
    }
    void defaultAnswerIsFirstButton()
    {
        QFETCH(Buttons, buttons);
        QFETCH(Answer, expected);
        QCOMPARE(defaultAnswer(buttons), expected);

        ScriptedPrompts scripted;
        QCOMPARE(scripted.message(QStringLiteral("Question ?"), buttons), expected);
        QCOMPARE(scripted.unscripted(), 1);
        QCOMPARE(scripted.shown().at(0).answer, expected);
        QVERIFY(!scripted.shown().at(0).scripted);

        ConsolePrompts console;
        QCOMPARE(console.message(QStringLiteral("Question ?"), buttons), expected);
    }

    void scriptedRecordsEveryBoxInOrder()
    {
        ScriptedPrompts p;
        p.answer(Answer::No).answer(Answer::Cancel).type(QStringLiteral("A1234")).type(std::nullopt);

        QCOMPARE(p.message(QStringLiteral("Supprimer l'article ?"), Buttons::YesNo, Icon::Question,
                           QStringLiteral("Attention")),
                 Answer::No);
        QCOMPARE(p.input(QStringLiteral("Numéro d'affaire :"), QStringLiteral("Saisie")),
                 std::optional<QString>(QStringLiteral("A1234")));
        QCOMPARE(p.message(QStringLiteral("Continuer ?"), Buttons::OkCancel), Answer::Cancel);
        QCOMPARE(p.input(QStringLiteral("Quantité :")), std::nullopt);
        QCOMPARE(p.pendingAnswers(), 0);
        QCOMPARE(p.unscripted(), 0);

        QCOMPARE(p.texts(), (QStringList{QStringLiteral("Supprimer l'article ?"), QStringLiteral("Numéro d'affaire :"),
                                         QStringLiteral("Continuer ?"), QStringLiteral("Quantité :")}));
        const auto &first = p.shown().at(0);
        QCOMPARE(first.kind, ScriptedPrompts::Shown::Kind::Message);
        QCOMPARE(first.title, QStringLiteral("Attention"));
        QCOMPARE(first.buttons, Buttons::YesNo);
        QCOMPARE(first.icon, Icon::Question);
        const auto &second = p.shown().at(1);
        QCOMPARE(second.kind, ScriptedPrompts::Shown::Kind::Input);
        QCOMPARE(second.title, QStringLiteral("Saisie"));
        QCOMPARE(second.answer, Answer::Ok);
        QCOMPARE(p.shown().at(3).answer, Answer::Cancel);
    }

    void inputWithEmptyQueueTakesInitialText()
    {
        ScriptedPrompts p;
        QCOMPARE(p.input(QStringLiteral("Code :"), {}, QStringLiteral("ABC")), std::optional<QString>(QStringLiteral("ABC")));
        QCOMPARE(p.unscripted(), 1);
        ConsolePrompts console;
        QCOMPARE(console.input(QStringLiteral("Code :"), {}, QStringLiteral("ABC")),
                 std::optional<QString>(QStringLiteral("ABC")));
    }

    void beepsCountedAndClearForgets()
    {
        ScriptedPrompts p;
        p.beep();
        p.beep();
        p.answer(Answer::No);
        p.message(QStringLiteral("x"));
        QCOMPARE(p.beeps(), 2);
        p.answer(Answer::Yes);
        p.clear();
        QCOMPARE(p.beeps(), 0);
        QVERIFY(p.shown().isEmpty());
        QCOMPARE(p.pendingAnswers(), 0);
    }

    void globalHolderUsesTheSetPromptsThenFallsBack()
    {
        auto scripted = std::make_shared<ScriptedPrompts>();
        scripted->answer(Answer::No);
        setPrompts(scripted);
        QVERIFY(!askYesNo(QStringLiteral("Quitter ?")));
        msg(QStringLiteral("Fin"), Icon::Information, QStringLiteral("VESTRAMO"));
        prompts().beep();
        QCOMPARE(scripted->texts(), (QStringList{QStringLiteral("Quitter ?"), QStringLiteral("Fin")}));
        QCOMPARE(scripted->shown().at(0).icon, Icon::Question);
        QCOMPARE(scripted->shown().at(1).title, QStringLiteral("VESTRAMO"));
        QCOMPARE(scripted->beeps(), 1);

        // Without a QApplication the fall-back is the console, which answers at once.
        setPrompts(nullptr);
        QVERIFY(dynamic_cast<ConsolePrompts *>(&prompts()));
        QVERIFY(askYesNo(QStringLiteral("Quitter ?")));
        QCOMPARE(scripted->shown().size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestPrompts)
#include "tst_prompts.moc"
