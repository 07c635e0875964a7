/*
 * Guards each question against an open write transaction, then hands it to the prompts in use.
 * message() and input() run the same checks before the virtual showMessage() or showInput().
 * prompts() takes the prompts set by setPrompts() first, then the window ones, then the console.
 */
#include "platform/prompts.h"

#include "platform/consoleprompts.h"
#include "platform/database.h"
#include "platform/unitgroup.h"

#include <QCoreApplication>

namespace ui {

namespace {
std::shared_ptr<Prompts> &current()
{
    static std::shared_ptr<Prompts> p;
    return p;
}

// Gives a reference to the stored function pointer, so that setWindowPrompts() can assign through
// it; null until then.
Prompts &(*&windowPrompts())()
{
    static Prompts &(*p)() = nullptr;
    return p;
}
} // namespace

Answer Prompts::message(const QString &text, Buttons buttons, Icon icon, const QString &title)
{
    // Must come before the check below: a group between two units commits here, and would
    // otherwise be refused.
    db::UnitGroup::beforeQuestion();
    if (db::Transaction::heldOnSharedBase())
        refuse(text);
    return showMessage(text, buttons, icon, title);
}

std::optional<QString> Prompts::input(const QString &prompt, const QString &title, const QString &initial)
{
    db::UnitGroup::beforeQuestion();
    if (db::Transaction::heldOnSharedBase())
        refuse(prompt);
    return showInput(prompt, title, initial);
}

void Prompts::refuse(const QString &text)
{
    throw db::Error(db::err::General, QStringLiteral("Erreur interne : une question a été posée pendant une écriture "
                                                     "dans la base de données ; l'écriture a été annulée. (%1)")
                                          .arg(text));
}

Prompts &prompts()
{
    if (auto &p = current())
        return *p;
    // Chosen at each call, so that prompts asked before the QApplication exists do
    // not keep the console for the whole run.
    auto *application = QCoreApplication::instance();
    // Tested by class name, which needs no widget library here.
    if (windowPrompts() && application && application->inherits("QApplication"))
        return windowPrompts()();
    static ConsolePrompts console;
    return console;
}

void setPrompts(std::shared_ptr<Prompts> p)
{
    // Releases the former prompts: a reference kept from prompts() may dangle afterwards.
    current() = std::move(p);
}

void setWindowPrompts(Prompts &(*p)())
{
    windowPrompts() = p;
}

Answer defaultAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::Yes;
    case Buttons::Ok:
    case Buttons::OkCancel:
        break;
    }
    return Answer::Ok;
}

} // namespace ui
