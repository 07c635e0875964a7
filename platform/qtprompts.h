#pragma once
// Prompts shown with Qt's modal message and input boxes.

#include "platform/prompts.h"

namespace ui {

class QtPrompts : public Prompts {
public:
    void beep() override;

protected:
    // A box without title takes the application's display name, as a message box of
    // the program always did.
    Answer showMessage(const QString &text, Buttons buttons, Icon icon, const QString &title) override;
    std::optional<QString> showInput(const QString &prompt, const QString &title, const QString &initial) override;
};

} // namespace ui
