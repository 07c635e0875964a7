#pragma once
// Keystrokes that the program sends to itself: a field turns Enter into Tab, a grid sends
// Delete, a macro plays its keys. The keys are written in the usual key notation:
//   letters, digits and signs stand for themselves; "~" is Enter;
//   "+", "^", "%" hold Shift, Ctrl, Alt down for the next key or for a group "( ... )";
//   "{NAME}" names a key (TAB, ENTER, ESC, DEL, BS, F1 to F16, UP, HOME, PGDN ...),
//   "{NAME n}" repeats it n times, "{+}", "{~}", "{(}", "{{}" ... give the sign itself.

#include <QList>
#include <QString>
#include <QtCore/qnamespace.h>
#include <optional>

namespace keys {

struct Stroke {
    int key = 0; // Qt::Key
    Qt::KeyboardModifiers modifiers;
    QString text; // what the key types, empty for a key that types nothing
    bool operator==(const Stroke &) const = default;
};

// The strokes of a key text, in order; nothing when the notation is wrong (an unknown
// key name, an unclosed brace or group).
std::optional<QList<Stroke>> parseKeys(const QString &keys);

// Queues the strokes (press and release) for the program's own active window: they are
// delivered, in order, to the widget that has the focus when the event loop next runs
// (as a rule after the calling handler returns), each key going to the widget focused
// after the previous one. Never waited for. Returns false, sending nothing, when the
// notation is wrong.
bool sendKeys(const QString &keys);

} // namespace keys
