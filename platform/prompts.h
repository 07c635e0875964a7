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

class Prompts {
public:
    virtual ~Prompts() = default;
    virtual Answer message(const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                           const QString &title = {}) = 0;
    // The typed text, or nothing when the user cancels.
    virtual std::optional<QString> input(const QString &prompt, const QString &title = {},
                                         const QString &initial = {}) = 0;
    virtual void beep() = 0;
};

// The prompts in use: the Qt one in the program, a scripted one in tests.
// Until one is set (or after setPrompts(nullptr)) the Qt prompts serve when a
// QApplication exists, else console prompts that print and never wait.
Prompts &prompts();
void setPrompts(std::shared_ptr<Prompts> p);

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
