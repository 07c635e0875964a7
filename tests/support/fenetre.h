#pragma once
// A window shown as the user finds it: drawn and active; a field left as the Tab key
// leaves it.

#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <QWidget>

namespace fixture {

// False when the platform never drew or activated it.
[[nodiscard]] inline bool montre(QWidget *w)
{
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return false;
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// Sends the field the focus-out of a Tab, whether or not the window has the focus.
inline void quitte(QWidget *champ)
{
    QFocusEvent depart(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(champ, &depart);
}

} // namespace fixture
