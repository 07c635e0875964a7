/*
 * Turns a key text into a list of strokes and sends them to the program's own widgets as Qt key
 * events. KeyReader walks the text once with a single position: element takes one key or group and
 * calls itself for whatever a modifier or group holds, while braces looks names up in the table of
 * namedKeys. The whole text is parsed before anything is queued, so a wrong text sends no key at
 * all. The queued strokes are then delivered one after another, each looking up the focused widget
 * afresh.
 */
#include "platform/keystrokes.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace keys {

namespace {

struct Named {
    int key;
    QString text;
};

// Built once, when first asked for, and shared from then on. The names are in capitals, so a
// caller has to upper-case what it looks up, as braces does.
const QHash<QString, Named> &namedKeys()
{
    static const QHash<QString, Named> names = [] {
        QHash<QString, Named> n = {
            {QStringLiteral("TAB"), {Qt::Key_Tab, QStringLiteral("\t")}},
            {QStringLiteral("ENTER"), {Qt::Key_Return, QStringLiteral("\r")}},
            {QStringLiteral("ESC"), {Qt::Key_Escape, QStringLiteral("\x1b")}},
            {QStringLiteral("ESCAPE"), {Qt::Key_Escape, QStringLiteral("\x1b")}},
            {QStringLiteral("DEL"), {Qt::Key_Delete, {}}},
            {QStringLiteral("DELETE"), {Qt::Key_Delete, {}}},
            {QStringLiteral("BS"), {Qt::Key_Backspace, QStringLiteral("\b")}},
            {QStringLiteral("BKSP"), {Qt::Key_Backspace, QStringLiteral("\b")}},
            {QStringLiteral("BACKSPACE"), {Qt::Key_Backspace, QStringLiteral("\b")}},
            {QStringLiteral("INS"), {Qt::Key_Insert, {}}},
            {QStringLiteral("INSERT"), {Qt::Key_Insert, {}}},
            {QStringLiteral("UP"), {Qt::Key_Up, {}}},
            {QStringLiteral("DOWN"), {Qt::Key_Down, {}}},
            {QStringLiteral("LEFT"), {Qt::Key_Left, {}}},
            {QStringLiteral("RIGHT"), {Qt::Key_Right, {}}},
            {QStringLiteral("HOME"), {Qt::Key_Home, {}}},
            {QStringLiteral("END"), {Qt::Key_End, {}}},
            {QStringLiteral("PGUP"), {Qt::Key_PageUp, {}}},
            {QStringLiteral("PGDN"), {Qt::Key_PageDown, {}}},
            {QStringLiteral("HELP"), {Qt::Key_Help, {}}},
            {QStringLiteral("BREAK"), {Qt::Key_Pause, {}}},
            {QStringLiteral("CAPSLOCK"), {Qt::Key_CapsLock, {}}},
            {QStringLiteral("NUMLOCK"), {Qt::Key_NumLock, {}}},
            {QStringLiteral("SCROLLLOCK"), {Qt::Key_ScrollLock, {}}},
            {QStringLiteral("PRTSC"), {Qt::Key_Print, {}}},
            {QStringLiteral("ADD"), {Qt::Key_Plus, QStringLiteral("+")}},
            {QStringLiteral("SUBTRACT"), {Qt::Key_Minus, QStringLiteral("-")}},
            {QStringLiteral("MULTIPLY"), {Qt::Key_Asterisk, QStringLiteral("*")}},
            {QStringLiteral("DIVIDE"), {Qt::Key_Slash, QStringLiteral("/")}},
        };
        // Counts on Qt numbering these keys in a row: i = 5 gives Key_F1 + 4, which is F5.
        for (int i = 1; i <= 16; ++i)
            n.insert(QStringLiteral("F%1").arg(i), {Qt::Key_F1 + i - 1, {}});
        return n;
    }();
    return names;
}

Stroke character(QChar c, Qt::KeyboardModifiers modifiers)
{
    // Letters and digits have the key of their capital, Latin-1 signs the key of their
    // capital's code (Qt numbers those keys so); a capital letter holds Shift down.
    const QChar upper = c.toUpper();
    // A capital beyond Latin-1 leaves the key unknown and the text alone tells what was typed: "ÿ"
    // has the capital U+0178.
    const int key = upper.unicode() < 0x100 ? int(upper.unicode()) : int(Qt::Key_unknown);
    if (c.isUpper())
        modifiers |= Qt::ShiftModifier;
    // With Ctrl or Alt held the key types nothing, as on the keyboard.
    return {key, modifiers, modifiers & (Qt::ControlModifier | Qt::AltModifier) ? QString() : QString(c)};
}

class KeyReader {
public:
    explicit KeyReader(const QString &t) : m_t(t) {}

    bool read(QList<Stroke> &out)
    {
        while (m_i < m_t.size())
            if (!element(out, {}))
                return false;
        return true;
    }

private:
    // One key, brace or group, with the modifiers held for it.
    bool element(QList<Stroke> &out, Qt::KeyboardModifiers modifiers)
    {
        // A modifier calls back into here for its key, so a text ending in "+" is refused for want
        // of one.
        if (m_i >= m_t.size())
            return false;
        const QChar c = m_t.at(m_i++);
        // Modifiers add up from call to call and end with the key or group they were passed to:
        // "^+ab" holds Ctrl and Shift for "a" and nothing for "b".
        if (c == u'+')
            return element(out, modifiers | Qt::ShiftModifier);
        if (c == u'^')
            return element(out, modifiers | Qt::ControlModifier);
        if (c == u'%')
            return element(out, modifiers | Qt::AltModifier);
        if (c == u'~') {
            out.append({Qt::Key_Return, modifiers, QStringLiteral("\r")});
            return true;
        }
        // Each element of a group starts from the modifiers held outside it: in "+(a^b)" Shift
        // goes to both letters, Ctrl to "b" alone. An empty group adds nothing.
        if (c == u'(') {
            while (m_i < m_t.size() && m_t.at(m_i) != u')')
                if (!element(out, modifiers))
                    return false;
            if (m_i >= m_t.size())
                return false;
            ++m_i;
            return true;
        }
        // The group loop checks for its own ")" before calling here, so one met at this point
        // stands where a key is due, as in "(a+)".
        if (c == u')' || c == u'}')
            return false;
        if (c == u'{')
            return braces(out, modifiers);
        out.append(character(c, modifiers));
        return true;
    }

    bool braces(QList<Stroke> &out, Qt::KeyboardModifiers modifiers)
    {
        // "{}}" names the closing brace itself: the name runs to the next "}" after its
        // first character.
        const qsizetype end = m_t.indexOf(u'}', m_i + 1);
        if (end < 0)
            return false;
        QString name = m_t.mid(m_i, end - m_i);
        m_i = end + 1;
        int times = 1;
        const qsizetype blank = name.lastIndexOf(u' ');
        // A blank in first place is the key itself, as in "{ }", and starts no count. "{LEFT 3}"
        // has its blank at 4, which gives the name "LEFT" and three strokes; a count of 0 is
        // accepted and adds none.
        if (blank > 0) {
            bool ok = false;
            times = name.mid(blank + 1).toInt(&ok);
            if (!ok || times < 0)
                return false;
            name.truncate(blank);
        }
        Stroke s;
        const auto it = namedKeys().constFind(name.toUpper());
        if (it != namedKeys().constEnd())
            s = {it->key, modifiers, it->text};
        else if (name.size() == 1)
            s = character(name.at(0), modifiers);
        else
            return false;
        for (int k = 0; k < times; ++k)
            out.append(s);
        return true;
    }

    // Held by reference: the text must outlive the reader.
    const QString &m_t;
    qsizetype m_i = 0;
};

void deliver(const Stroke &s)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    // With neither a focused widget nor an active window the stroke is dropped.
    if (!target)
        return;
    QPointer<QWidget> guard(target); // a key may close the window that got it
    QKeyEvent press(QEvent::KeyPress, s.key, s.modifiers, s.text);
    QApplication::sendEvent(target, &press);
    if (!guard)
        return;
    // The release goes to the widget that got the press, even when the press moved the focus
    // elsewhere.
    QKeyEvent release(QEvent::KeyRelease, s.key, s.modifiers, s.text);
    QApplication::sendEvent(target, &release);
}

} // namespace

std::optional<QList<Stroke>> parseKeys(const QString &keys)
{
    QList<Stroke> out;
    // On an error the list may already hold the strokes before it, so it is dropped whole. An
    // empty text is valid and gives an empty list.
    if (!KeyReader(keys).read(out))
        return std::nullopt;
    return out;
}

// True means that the strokes are queued, not that a widget took them. The queued function owns a
// copy of the list, as it runs after this call has returned.
bool sendKeys(const QString &keys)
{
    const auto strokes = parseKeys(keys);
    if (!strokes)
        return false;
    // Each key is sent when its turn comes, so that it reaches the widget focused by the
    // keys before it ("{TAB}" then text types into the next field).
    QTimer::singleShot(0, qApp, [strokes = *strokes] {
        for (const Stroke &s : strokes)
            deliver(s);
    });
    return true;
}

} // namespace keys
