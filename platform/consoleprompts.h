#pragma once
// Prompts for runs without a QApplication (command-line tools, benchmarks): messages
// go to the standard error, questions take their first button, input boxes their
// initial text. Nothing ever waits for a user.

#include "platform/prompts.h"

namespace ui {

class ConsolePrompts : public Prompts {
public:
    void beep() override {}

protected:
    Answer showMessage(const QString &text, Buttons buttons, Icon icon, const QString &title) override;
    std::optional<QString> showInput(const QString &prompt, const QString &title, const QString &initial) override;
};

} // namespace ui
