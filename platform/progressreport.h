#pragma once
// What long work tells of its course while it runs: the procedures call it at their steps,
// a window shows it (or a test records it). It holds no widget, so a procedure can take
// one without knowing how, or whether, it is shown.

#include <QString>

namespace ui {

class ProgressReport {
public:
    virtual ~ProgressReport() = default;

    // What is being done now, on one line of the display (from 1), shown at once. The text
    // may hold "%1" for the count done and "%2" for total, the count the step will reach
    // (0 when not known). Told inside a unit of work only to a display that paints without
    // letting the event loop run (the launch's frame; ui::Progress lets it run).
    virtual void tell(int line, const QString &text, qint64 total = 0) = 0;
    // How far the step told last has gone; cheap enough to call for every row. Only ever
    // called outside a unit of work: a display may let the event loop run to repaint.
    virtual void advance(qint64 done) { Q_UNUSED(done); }
    // The work is about to show a box or ask a question: the display steps aside until it
    // is told again.
    virtual void pause() {}
};

} // namespace ui
