#pragma once
// Prompts shown with Qt's modal message and input boxes.

#include "platform/prompts.h"

namespace ui {

class QtPrompts : public Prompts {
public:
    // A box without title takes the application's display name, as a message box of
    // the program always did.
    Answer message(const QString &text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                   const QString &title = {}) override;
    std::optional<QString> input(const QString &prompt, const QString &title = {},
                                 const QString &initial = {}) override;
    void beep() override;
};

} // namespace ui
