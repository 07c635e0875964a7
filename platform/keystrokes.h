#pragma once
// Keystrokes sent to the program's own window with the focus, in the usual key notation:
// plain characters, "{TAB}", "{ENTER}" or "~", "{ESC}", "{DEL}", "{INSERT}", "{F1}" to
// "{F12}", arrows "{UP}" "{DOWN}" "{LEFT}" "{RIGHT}", "{HOME}", "{END}", "{PGUP}",
// "{PGDN}", "{BS}"; "+" "^" "%" before a key add Shift, Ctrl, Alt. The keys are queued
// and handled once the caller has returned, never waited for.

#include <QList>
#include <QString>
#include <QtCore/qnamespace.h>

namespace keys {

struct Stroke {
    int key = 0; // Qt::Key
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool operator==(const Stroke &) const = default;
};

// The strokes of a key text; an unknown "{NAME}" is skipped.
QList<Stroke> parseKeys(const QString &keys);

// Posts the strokes (press and release) to the focus widget of the active window.
void sendKeys(const QString &keys);

} // namespace keys
