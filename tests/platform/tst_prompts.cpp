/*
 * Exercises prompts that need no window: default and scripted answers, the global holder behind
 * askYesNo and msg, and the refusal of a box while a write transaction is open. The program has
 * two roles. Normally main runs the Qt tests; with one environment variable set it becomes a child
 * process that asks a box under a transaction and must die there. The last test starts that child,
 * then judges its exit, its error output and the data base it leaves.
 */
#include "platform/consoleprompts.h"
#include "platform/database.h"
#include "platform/prompts.h"
#include "platform/scriptedprompts.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace ui;

Q_DECLARE_METATYPE(ui::Buttons)
Q_DECLARE_METATYPE(ui::Answer)

namespace {

// Set to a folder: this program, run again, asks a scripted box under a write transaction
// on a data base of that folder, and must not get past it.
const char BoxUnderTransactionVariable[] = "VESTRAMO_TEST_BOITE_EN_TRANSACTION";

// Creates PLAN.MDB with default durability, which the refusal tests rely on: a box under a
// transaction on a Scratch base is let through. The last test reopens the child's file by this
// same name.
db::Database familyBase(const QString &folder)
{
    db::Database base = db::Database::create(folder + QStringLiteral("/PLAN.MDB"));
    base.createTable({QStringLiteral("TART"), {db::text(QStringLiteral("TART_CODE"), 5)}, {}});
    return base;
}

// Returning 0 is the sign of failure here: the parent expects a crash, so a child that gets past
// the box ends normally and fails the parent's check.
int boxUnderTransaction(const QString &folder)
{
    auto scripted = std::make_shared<ScriptedPrompts>();
    setPrompts(scripted);
    db::Database base = familyBase(folder);
    try {
        db::Transaction work(base);
        // Leaves a pending row for the parent to look for: if the write survived the stop, its
        // count would be 1 instead of 0.
        base.execute(QStringLiteral("INSERT INTO TART (TART_CODE) VALUES ('A')"));
        askYesNo(QStringLiteral("Continuer ?"));
        work.commit();
    } catch (...) {
        // Whatever the code under test catches, the run must already have stopped.
    }
    return 0;
}

// Prompts as the program's own: the refusal is the default one.
class Recorded : public ConsolePrompts {
public:
    // Texts that reached the protected hooks. An empty list therefore proves that a refusal came
    // before the display step, not after it.
    QStringList shown;

protected:
    // Overrides the hook and not the public message(), so the check made ahead of the hook stays
    // in force.
    Answer showMessage(const QString &text, Buttons buttons, Icon icon, const QString &title) override
    {
        shown << text;
        return ConsolePrompts::showMessage(text, buttons, icon, title);
    }
    std::optional<QString> showInput(const QString &prompt, const QString &title, const QString &initial) override
    {
        shown << prompt;
        return ConsolePrompts::showInput(prompt, title, initial);
    }
};

} // namespace

class tst_prompts : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and data row, even a failed one, so installed
    // prompts do not leak into the next test.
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
    // Holds three sources to the same rule: the free function, a script with an empty queue and
    // the console. For the yes-no row all three must give Yes.
    void defaultAnswerIsFirstButton()
    {
        QFETCH(Buttons, buttons);
        QFETCH(Answer, expected);
        QCOMPARE(defaultAnswer(buttons), expected);

        ScriptedPrompts scripted;
        QCOMPARE(scripted.message(QStringLiteral("Question ?"), buttons), expected);
        // An answer taken for want of a script is counted and marked, so a test can tell it from
        // one it had planned.
        QCOMPARE(scripted.unscripted(), 1);
        QCOMPARE(scripted.shown().at(0).answer, expected);
        QVERIFY(!scripted.shown().at(0).scripted);

        ConsolePrompts console;
        QCOMPARE(console.message(QStringLiteral("Question ?"), buttons), expected);
    }

    void scriptedRecordsEveryBoxInOrder()
    {
        ScriptedPrompts p;
        // Button answers and typed texts are queued apart: the first input gets A1234 although
        // Cancel was queued before it, and Cancel waits for the second message.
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
        // A typed nullopt stands for a cancelled input, so the record says Cancel, where the input
        // that returned A1234 says Ok.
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
        // Queued after the only box, so this answer is still waiting when clear() has to drop it.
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
        // Still 2: the question asked after the reset did not reach the old prompts, which the
        // local pointer keeps alive for this check.
        QCOMPARE(scripted->shown().size(), 2);
    }

    void boxUnderWriteTransactionIsRefused_data()
    {
        QTest::addColumn<bool>("input");
        QTest::newRow("message") << false;
        QTest::newRow("input") << true;
    }
    void boxUnderWriteTransactionIsRefused()
    {
        // Nothing is shown, and the error rolls the transaction back on its way out.
        QFETCH(bool, input);
        QTemporaryDir dir;
        db::Database base = familyBase(dir.path());
        auto recorded = std::make_shared<Recorded>();
        setPrompts(recorded);
        // Stays 0 if nothing is thrown, so a box that is let through fails the comparison with
        // General below.
        int number = 0;
        try {
            // Declared inside the try block so that unwinding destroys it before the handler runs;
            // the row count further down then sees the base after the rollback.
            db::Transaction work(base);
            base.execute(QStringLiteral("INSERT INTO TART (TART_CODE) VALUES ('A')"));
            if (input)
                prompts().input(QStringLiteral("Code :"));
            else
                askYesNo(QStringLiteral("Continuer ?"));
            work.commit();
        } catch (const db::Error &e) {
            number = e.number();
            QVERIFY(e.userMessage().startsWith(QStringLiteral("Erreur interne : une question a été posée pendant une "
                                                              "écriture dans la base de données ; l'écriture a été "
                                                              "annulée.")));
        }
        QCOMPARE(number, db::err::General);
        QVERIFY(recorded->shown.isEmpty());
        QCOMPARE(base.scalar(QStringLiteral("SELECT COUNT(*) FROM TART")).toLong(), 0);
        // Once the transaction has ended, boxes are shown again; a private scratch file
        // holds no other station and stops none.
        askYesNo(QStringLiteral("Continuer ?"));
        db::Database scratch = db::Database::create(dir.filePath(QStringLiteral("BDLOC.MDB")), db::Durability::Scratch);
        db::Transaction work(scratch);
        askYesNo(QStringLiteral("Continuer ?"));
        // One box after the rollback and one under the scratch transaction, which is still open
        // here.
        QCOMPARE(recorded->shown.size(), 2);
    }

    void scriptedBoxUnderWriteTransactionFailsTheRun()
    {
        // The test prompts stop the run outright: no handler of the code under test can
        // turn the refusal into a message that a test would take for a normal one.
        QTemporaryDir dir;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Added to a copy of the current environment, so the child keeps the settings this process
        // runs with.
        env.insert(BoxUnderTransactionVariable, dir.path());
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(p.waitForFinished(60000));
        // Tells a stopped process from one that returned a code; a plain non-zero return would not
        // pass.
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        QVERIFY(QString::fromUtf8(p.readAllStandardError())
                    .contains(QStringLiteral("A box was asked for while a write transaction is open on a shared data "
                                             "base: \"Continuer ?\"")));
        // A count of 0 also shows that the child got as far as creating the table, since the query
        // would otherwise find none.
        QCOMPARE(db::Database::open(dir.filePath(QStringLiteral("PLAN.MDB")))
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM TART"))
                     .toLong(),
                 0);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Tested before Qt Test starts, so the child runs no test and cannot start a further child.
    if (qEnvironmentVariableIsSet(BoxUnderTransactionVariable))
        return boxUnderTransaction(qEnvironmentVariable(BoxUnderTransactionVariable));
    tst_prompts test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_prompts.moc"
