#include "platform/keystrokes.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QWidget>

namespace keys {

namespace {

Stroke named(const QString &name)
{
    static const QHash<QString, int> keys = {
        {QStringLiteral("TAB"), Qt::Key_Tab},         {QStringLiteral("ENTER"), Qt::Key_Return},
        {QStringLiteral("ESC"), Qt::Key_Escape},      {QStringLiteral("ESCAPE"), Qt::Key_Escape},
        {QStringLiteral("DEL"), Qt::Key_Delete},      {QStringLiteral("DELETE"), Qt::Key_Delete},
        {QStringLiteral("INSERT"), Qt::Key_Insert},   {QStringLiteral("INS"), Qt::Key_Insert},
        {QStringLiteral("UP"), Qt::Key_Up},           {QStringLiteral("DOWN"), Qt::Key_Down},
        {QStringLiteral("LEFT"), Qt::Key_Left},       {QStringLiteral("RIGHT"), Qt::Key_Right},
        {QStringLiteral("HOME"), Qt::Key_Home},       {QStringLiteral("END"), Qt::Key_End},
        {QStringLiteral("PGUP"), Qt::Key_PageUp},     {QStringLiteral("PGDN"), Qt::Key_PageDown},
        {QStringLiteral("BS"), Qt::Key_Backspace},    {QStringLiteral("BACKSPACE"), Qt::Key_Backspace},
        {QStringLiteral("BKSP"), Qt::Key_Backspace},
    };
    Stroke s;
    const QString upper = name.toUpper();
    if (upper.size() >= 2 && upper.at(0) == QLatin1Char('F') && upper.mid(1).toInt() >= 1 && upper.mid(1).toInt() <= 12)
        s.key = Qt::Key_F1 + upper.mid(1).toInt() - 1;
    else if (name.size() == 1) // {+} {%} {~} and the like: the character itself
        return {0, {}, name};
    else
        s.key = keys.value(upper, 0);
    if (s.key == Qt::Key_Return)
        s.text = QStringLiteral("\r");
    else if (s.key == Qt::Key_Tab)
        s.text = QStringLiteral("\t");
    else if (s.key == Qt::Key_Escape)
        s.text = QString(QChar(27));
    return s;
}

int keyOfChar(QChar c)
{
    const QChar u = c.toUpper();
    if ((u >= QLatin1Char('A') && u <= QLatin1Char('Z')) || (u >= QLatin1Char('0') && u <= QLatin1Char('9')))
        return u.unicode();
    if (c == QLatin1Char(' '))
        return Qt::Key_Space;
    return c.unicode();
}

} // namespace

QList<Stroke> parseKeys(const QString &keys)
{
    QList<Stroke> strokes;
    Qt::KeyboardModifiers mods;
    for (int i = 0; i < keys.size(); ++i) {
        const QChar c = keys.at(i);
        Stroke s;
        if (c == QLatin1Char('+')) {
            mods |= Qt::ShiftModifier;
            continue;
        }
        if (c == QLatin1Char('^')) {
            mods |= Qt::ControlModifier;
            continue;
        }
        if (c == QLatin1Char('%')) {
            mods |= Qt::AltModifier;
            continue;
        }
        if (c == QLatin1Char('~')) {
            s = named(QStringLiteral("ENTER"));
        } else if (c == QLatin1Char('{')) {
            // "{}}" names the closing brace itself.
            int end = int(keys.indexOf(QLatin1Char('}'), i + 2));
            if (end < 0)
                break;
            s = named(keys.mid(i + 1, end - i - 1));
            i = end;
            if (s.key == 0 && s.text.isEmpty()) {
                mods = {};
                continue;
            }
        } else {
            s.text = QString(c);
        }
        if (s.key == 0)
            s.key = keyOfChar(s.text.at(0));
        s.modifiers = mods;
        mods = {};
        strokes << s;
    }
    return strokes;
}

void sendKeys(const QString &keys)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        return;
    for (const Stroke &s : parseKeys(keys)) {
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, s.key, s.modifiers, s.text));
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, s.key, s.modifiers, s.text));
    }
}

} // namespace keys
