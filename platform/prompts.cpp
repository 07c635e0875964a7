#include "platform/prompts.h"

#include "platform/consoleprompts.h"
#include "platform/qtprompts.h"

#include <QApplication>

namespace ui {

namespace {
std::shared_ptr<Prompts> &current()
{
    static std::shared_ptr<Prompts> p;
    return p;
}
} // namespace

Prompts &prompts()
{
    if (auto &p = current())
        return *p;
    // Chosen at each call, so that prompts asked before the QApplication exists do
    // not keep the console for the whole run.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        static QtPrompts qt;
        return qt;
    }
    static ConsolePrompts console;
    return console;
}

void setPrompts(std::shared_ptr<Prompts> p)
{
    current() = std::move(p);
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
