#pragma once
// Envoi_Touches: keystrokes that a window sends to the program's own active window
// ("{TAB}" when Enter should move to the next field, "{F4}", "{DEL}" ...), in the key
// notation that keys::parseKeys reads (platform/keystrokes.h).

#include <QString>

namespace shell {

// Queues the keys for the active window; they arrive after the calling handler has
// returned, at the widget that has the focus then. The flag is accepted for the callers'
// sake: the keys are never waited for. Returns false, sending nothing, when the notation
// is wrong.
bool Envoi_Touches(const QString &touches, bool attendre = false);

} // namespace shell
