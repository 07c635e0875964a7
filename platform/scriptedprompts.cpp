/*
 * Plays the user's part: a box takes the oldest answer from the queue of its kind, or a default
 * when that queue is empty, and a record of it joins m_shown. Message and input boxes have
 * separate queues, so the order of a script matters only within one kind.
 */
#include "platform/scriptedprompts.h"

#include <algorithm>

namespace ui {

ScriptedPrompts &ScriptedPrompts::answer(Answer a)
{
    m_answers.enqueue(a);
    return *this;
}

ScriptedPrompts &ScriptedPrompts::type(std::optional<QString> text)
{
    m_typed.enqueue(std::move(text));
    return *this;
}

Answer ScriptedPrompts::showMessage(const QString &text, Buttons buttons, Icon icon, const QString &title)
{
    Shown s;
    s.kind = Shown::Kind::Message;
    s.text = text;
    s.title = title;
    s.buttons = buttons;
    s.icon = icon;
    // Noted before the answer is taken, since taking the last one leaves the queue empty.
    s.scripted = !m_answers.isEmpty();
    s.answer = s.scripted ? m_answers.dequeue() : defaultAnswer(buttons);
    m_shown.append(s);
    return s.answer;
}

std::optional<QString> ScriptedPrompts::showInput(const QString &prompt, const QString &title, const QString &initial)
{
    Shown s;
    s.kind = Shown::Kind::Input;
    s.text = prompt;
    s.title = title;
    s.buttons = Buttons::OkCancel;
    s.scripted = !m_typed.isEmpty();
    s.typed = s.scripted ? m_typed.dequeue() : std::optional<QString>(initial);
    // A queued nullopt is a cancelled box; a queued empty string still counts as Ok.
    s.answer = s.typed ? Answer::Ok : Answer::Cancel;
    m_shown.append(s);
    return s.typed;
}

void ScriptedPrompts::refuse(const QString &text)
{
    qFatal("A box was asked for while a write transaction is open on a shared data base: \"%s\"",
           qUtf8Printable(text));
}

QStringList ScriptedPrompts::texts() const
{
    QStringList out;
    for (const Shown &s : m_shown)
        out << s.text;
    return out;
}

int ScriptedPrompts::unscripted() const
{
    return int(std::count_if(m_shown.begin(), m_shown.end(), [](const Shown &s) { return !s.scripted; }));
}

void ScriptedPrompts::clear()
{
    m_answers.clear();
    m_typed.clear();
    m_shown.clear();
    m_beeps = 0;
}

} // namespace ui
