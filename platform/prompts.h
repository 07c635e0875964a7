#pragma once
// Every question and message to the user goes through this interface, so that the
// procedures run without a window and tests script the answers.

#include <QString>
#include <memory>
#include <optional>

namespace ui {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Question, Warning, Critical };
enum class Answer { Ok, Cancel, Yes, No };

// A box asked for while this thread holds a write transaction open on a shared data base
// is never shown: every other station's writes would wait for as long as the box does.
// The box is refused instead (refuse() below), whichever prompts are in use. Between two
// units of a group (db::UnitGroup) the group is committed first, and the box shown.
class Prompts {
public:
    virtual ~Prompts() = default;
    Answer message(const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                   const QString &title = {});
    // The typed text, or nothing when the user cancels.
    std::optional<QString> input(const QString &prompt, const QString &title = {}, const QString &initial = {});
    virtual void beep() = 0;

protected:
    virtual Answer showMessage(const QString &text, Buttons buttons, Icon icon, const QString &title) = 0;
    virtual std::optional<QString> showInput(const QString &prompt, const QString &title,
                                             const QString &initial) = 0;
    // What a box refused under an open write transaction does: throws db::Error, which
    // rolls the transaction back on its way out, so that nothing half-decided is written.
    // The scripted prompts of the tests stop the program instead, so that such a path
    // fails the test suite whatever catches the error.
    virtual void refuse(const QString &text);
};

// The prompts in use: the Qt one in the program, a scripted one in tests.
// Until one is set (or after setPrompts(nullptr)) the Qt prompts serve when a
// QApplication exists, else console prompts that print and never wait.
Prompts &prompts();
void setPrompts(std::shared_ptr<Prompts> p);
// The prompts that serve while a QApplication exists: given by the window side of this
// folder (qtprompts.cpp) as the program starts, so that the procedures link no widgets.
void setWindowPrompts(Prompts &(*windowPrompts)());

// The answer of a box whose first button is taken (Enter pressed): Ok or Yes.
Answer defaultAnswer(Buttons buttons);

// Shorthands.
inline void msg(const QString &text, Icon icon = Icon::None, const QString &title = {})
{
    prompts().message(text, Buttons::Ok, icon, title);
}
inline bool askYesNo(const QString &text, const QString &title = {})
{
    return prompts().message(text, Buttons::YesNo, Icon::Question, title) == Answer::Yes;
}

} // namespace ui
