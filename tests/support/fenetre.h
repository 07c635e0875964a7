#pragma once
// A window shown as the user finds it: drawn and active.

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

} // namespace fixture
