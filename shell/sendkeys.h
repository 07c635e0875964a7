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

namespace shell {

struct Touche {
    int key = 0; // Qt::Key
    Qt::KeyboardModifiers modifiers;
    QString text; // what the key types, empty for a key that types nothing
    bool operator==(const Touche &) const = default;
};

// The keys of a text in key notation, in order; nothing when the notation is wrong (an
// unknown key name, an unclosed brace or group).
std::optional<QList<Touche>> Analyse_Touches(const QString &touches);

// Queues the keys for the program's own active window: they are delivered, in order, to
// the widget that has the focus when the event loop next runs (as a rule after the calling
// handler returns), each key going to the widget focused after the previous one. The flag
// is accepted for the callers' sake: the keys are never waited for. Returns false, sending
// nothing, when the notation is wrong.
bool Envoi_Touches(const QString &touches, bool attendre = false);

} // namespace shell
