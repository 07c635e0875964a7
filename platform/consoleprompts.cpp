/*
 * Both overrides write the prompt through show(), then return at once with an answer drawn from
 * their arguments alone.
 */
#include "platform/consoleprompts.h"

#include <QTextStream>

namespace ui {

namespace {
void show(const QString &title, const QString &text)
{
    QTextStream err(stderr);
    if (!title.isEmpty())
        err << title << ": ";
    err << text << Qt::endl;
}
} // namespace

Answer ConsolePrompts::showMessage(const QString &text, Buttons buttons, Icon, const QString &title)
{
    show(title, text);
    return defaultAnswer(buttons);
}

std::optional<QString> ConsolePrompts::showInput(const QString &prompt, const QString &title, const QString &initial)
{
    show(title, prompt);
    // The optional holds a value even when initial is empty, so this never returns nullopt.
    return initial;
}

} // namespace ui
