#pragma once
// Shows the progress window of the next long work at once and presses its "Annuler" as
// soon as the event loop turns, keeping the text it showed; the delay comes back with
// the scope.

#include "platform/progress.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTimer>

namespace fixture {

class ProgressStop {
public:
    ProgressStop() : m_delay(ui::Progress::delay())
    {
        ui::Progress::setDelay(0);
        QTimer::singleShot(0, &m_context, [this] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QProgressDialog *>(w); d && d->isVisible()) {
                    m_shown = d->labelText();
                    d->cancel();
                }
        });
    }
    ~ProgressStop() { ui::Progress::setDelay(m_delay); }
    ProgressStop(const ProgressStop &) = delete;
    ProgressStop &operator=(const ProgressStop &) = delete;

    // The text of the progress window when it was stopped; empty when none showed.
    QString shown() const { return m_shown; }

private:
    int m_delay;
    QObject m_context;
    QString m_shown;
};

} // namespace fixture
