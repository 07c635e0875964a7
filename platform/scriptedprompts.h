#pragma once
// Prompts for tests: every box shown is recorded, answers come from queues that the
// test fills beforehand. An empty queue answers as a user pressing Enter would: the
// first button (Ok or Yes) of a message box, the initial text of an input box; such
// answers are recorded too and counted in unscripted(), so a test can tell that a
// box it did not expect was shown. A box asked for under an open write transaction
// stops the test program with a fatal error (Prompts::refuse), which no handler in the
// code under test can hide.

#include "platform/prompts.h"

#include <QList>
#include <QQueue>
#include <QStringList>

namespace ui {

class ScriptedPrompts : public Prompts {
public:
    struct Shown {
        enum class Kind { Message, Input };
        Kind kind = Kind::Message;
        QString text;  // the message, or the input box's prompt
        QString title;
        Buttons buttons = Buttons::Ok; // OkCancel for an input box
        Icon icon = Icon::None;
        Answer answer = Answer::Ok;    // Cancel for an input box left with nothing
        std::optional<QString> typed;  // input boxes only
        bool scripted = true;          // false when the answer came from an empty queue
    };

    // Answers for the next message boxes, then for the next input boxes (nothing = Cancel).
    ScriptedPrompts &answer(Answer a);
    ScriptedPrompts &type(std::optional<QString> text);

    void beep() override { ++m_beeps; }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts() const;   // the texts of all boxes, in order
    int beeps() const { return m_beeps; }
    int unscripted() const;      // boxes answered by default
    qsizetype pendingAnswers() const { return m_answers.size() + m_typed.size(); }
    void clear();                // forgets what was shown, the beeps and the queues

protected:
    Answer showMessage(const QString &text, Buttons buttons, Icon icon, const QString &title) override;
    std::optional<QString> showInput(const QString &prompt, const QString &title, const QString &initial) override;
    void refuse(const QString &text) override;

private:
    QQueue<Answer> m_answers;
    QQueue<std::optional<QString>> m_typed;
    QList<Shown> m_shown;
    int m_beeps = 0;
};

} // namespace ui
