/*
 * Turns a text in key notation into a list of keys and plays it on the program's own widgets. A
 * recursive reader walks the text once, passing the held modifiers down, and one bad element
 * rejects the whole text before anything is sent. A good list is handed to a zero-delay timer,
 * which sends each key as a press and a release to the widget focused at that moment.
 */
#include "shell/sendkeys.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace shell {

namespace {

struct Nommee {
    int key;
    QString text;
};

// Built once, at the first call. The names are stored in capitals, so a lookup must convert its
// name with toUpper first.
const QHash<QString, Nommee> &touchesNommees()
{
    static const QHash<QString, Nommee> noms = [] {
        QHash<QString, Nommee> n = {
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
        // Relies on Qt numbering the function keys consecutively: i = 5 gives Qt::Key_F1 + 4,
        // which is Qt::Key_F5.
        for (int i = 1; i <= 16; ++i)
            n.insert(QStringLiteral("F%1").arg(i), {Qt::Key_F1 + i - 1, {}});
        return n;
    }();
    return noms;
}

// "a" gives the key of "A" with the text "a"; "A" gives the same key with Shift added. A sign
// whose capital lies outside ASCII, such as "é", gets Key_unknown and is carried by its text
// alone.
Touche caractere(QChar c, Qt::KeyboardModifiers modifiers)
{
    const QChar upper = c.toUpper();
    // Letters and digits have the key of their capital; other signs the key of their code.
    const int key = upper.unicode() < 0x80 ? int(upper.unicode()) : int(Qt::Key_unknown);
    if (c.isUpper())
        modifiers |= Qt::ShiftModifier;
    // With Ctrl or Alt held the key types nothing: "^c" is Key_C with Ctrl and an empty text, so
    // that a field sees a shortcut and not a letter.
    return {key, modifiers, modifiers & (Qt::ControlModifier | Qt::AltModifier) ? QString() : QString(c)};
}

class Lecteur {
public:
    explicit Lecteur(const QString &t) : m_t(t) {}

    bool lire(QList<Touche> &out)
    {
        // Each successful element consumes at least one character, so the loop ends.
        while (m_i < m_t.size())
            if (!element(out, {}))
                return false;
        return true;
    }

private:
    // One key, brace or group, with the modifiers held for it.
    bool element(QList<Touche> &out, Qt::KeyboardModifiers modifiers)
    {
        // Reached when a modifier ends the text, as in "a+": there is no key left to hold it for.
        if (m_i >= m_t.size())
            return false;
        const QChar c = m_t.at(m_i++);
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
        if (c == u'(') {
            // The group's modifiers go to each element inside, and groups may nest: "^(ab)" gives
            // Ctrl+A, then Ctrl+B.
            while (m_i < m_t.size() && m_t.at(m_i) != u')')
                if (!element(out, modifiers))
                    return false;
            if (m_i >= m_t.size())
                return false;
            ++m_i;
            return true;
        }
        // A closing sign met here has no opening one; the group loop and accolade consume their
        // own.
        if (c == u')' || c == u'}')
            return false;
        if (c == u'{')
            return accolade(out, modifiers);
        out.append(caractere(c, modifiers));
        return true;
    }

    bool accolade(QList<Touche> &out, Qt::KeyboardModifiers modifiers)
    {
        // "{}}" names the closing brace itself: the name runs to the next "}" after its
        // first character.
        const qsizetype fin = m_t.indexOf(u'}', m_i + 1);
        // Also refuses "{}", where the search starts beyond the only closing brace.
        if (fin < 0)
            return false;
        QString nom = m_t.mid(m_i, fin - m_i);
        m_i = fin + 1;
        int fois = 1;
        const qsizetype blanc = nom.lastIndexOf(u' ');
        // A blank in first place is the key itself, so "{ }" types a space. In "{TAB 3}" the blank
        // is at 3: the count is 3 and the name becomes "TAB". A count of 0 is accepted and adds no
        // key.
        if (blanc > 0) {
            bool ok = false;
            fois = nom.mid(blanc + 1).toInt(&ok);
            if (!ok || fois < 0)
                return false;
            nom.truncate(blanc);
        }
        Touche t;
        // A single sign in braces is taken literally, which is how "{+}" or "{~}" lose their
        // special meaning.
        if (nom.size() == 1 && !touchesNommees().contains(nom.toUpper())) {
            t = caractere(nom.at(0), modifiers);
        } else {
            const auto it = touchesNommees().constFind(nom.toUpper());
            if (it == touchesNommees().constEnd())
                return false;
            t = {it->key, modifiers, it->text};
        }
        for (int k = 0; k < fois; ++k)
            out.append(t);
        return true;
    }

    // A reference, not a copy: the text must outlive the reader.
    const QString &m_t;
    qsizetype m_i = 0;
};

void envoyer(const Touche &t)
{
    // Looked up again for each key, because the one before may have moved the focus, as Tab does.
    QWidget *cible = QApplication::focusWidget();
    if (!cible)
        cible = QApplication::activeWindow();
    if (!cible)
        return;
    QPointer<QWidget> garde(cible);
    QKeyEvent appui(QEvent::KeyPress, t.key, t.modifiers, t.text);
    QApplication::sendEvent(cible, &appui);
    // Handling the press may delete the widget, for instance by closing its window; the guard is
    // then null and the release is dropped.
    if (!garde)
        return;
    QKeyEvent relache(QEvent::KeyRelease, t.key, t.modifiers, t.text);
    QApplication::sendEvent(cible, &relache);
}

} // namespace

std::optional<QList<Touche>> Analyse_Touches(const QString &touches)
{
    QList<Touche> out;
    if (!Lecteur(touches).lire(out))
        return std::nullopt;
    return out;
}

bool Envoi_Touches(const QString &touches, bool)
{
    const auto suite = Analyse_Touches(touches);
    if (!suite)
        return false;
    // The lambda holds its own copy of the list, since the local one is gone when the timer fires.
    QTimer::singleShot(0, qApp, [suite = *suite] {
        for (const Touche &t : suite)
            envoyer(t);
    });
    return true;
}

} // namespace shell
