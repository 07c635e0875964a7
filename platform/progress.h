#pragma once
// Long work on the user-interface thread (a print, an export, a preview of many pages):
// a busy pointer from the start and, once the work has lasted about half a second, a
// progress window with the count done (and the total when it is known), whose "Annuler"
// button stops the work where stopping is safe. The windows keep repainting meanwhile,
// but refuse the user's clicks and keys until the work is over: no window's action
// starts again inside the work, and no window closes under it. Without a QApplication (console runs) it only counts.

#include "platform/progressreport.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

namespace ui {

// For the length of long work on the user-interface thread: the user's clicks and keys
// are refused to every window but the progress windows and the boxes the work raises,
// and no other window closes, whoever asks (its close button, the program, the window
// that started the work closing): the work may be drawing from it or from what it holds.
// Every Progress holds one; work that shows a progress display of its own holds one for
// its length. Without a QApplication it does nothing.
class WorkShield {
public:
    WorkShield();
    ~WorkShield();
    WorkShield(const WorkShield &) = delete;
    WorkShield &operator=(const WorkShield &) = delete;

private:
    QObject *m_filter = nullptr;
};

// Also the display of work that tells its course through a ProgressReport: each step told
// shows at once once the window shows, its count as step() does; a pause hides the window
// until the next step is told.
class Progress : public ProgressReport {
public:
    // label: what is being done, "%1" standing for the count done and "%2" for the total
    // ("Exportation : %1 lignes sur %2"). total: 0 when not known beforehand.
    Progress(const QString &label, qint64 total = 0, bool cancellable = false, QWidget *parent = nullptr);
    ~Progress() override;
    Progress(const Progress &) = delete;
    Progress &operator=(const Progress &) = delete;

    // The count done so far; cheap enough to call for every row. False once the user
    // has cancelled.
    bool step(qint64 done);
    bool cancelled() const { return m_cancelled; }

    // The label and total change (line is not used: one label shows); the count starts again.
    void tell(int line, const QString &text, qint64 total = 0) override;
    void advance(qint64 done) override { step(done); }
    void pause() override;
    // The progress window, once shown; null before and without a QApplication.
    QProgressDialog *dialog() const { return m_dialog; }

    // How long work runs before the window shows, in milliseconds (tests shorten it).
    static int delay();
    static void setDelay(int milliseconds);

private:
    void show();
    QString text() const;
    // Shows the count, at once or, unless now, no more often than events are let through.
    bool refresh(bool now);

    QString m_label;
    qint64 m_total;
    qint64 m_done = 0;
    bool m_cancellable;
    bool m_cancelled = false;
    bool m_busy = false;
    QPointer<QWidget> m_parent;
    QPointer<QProgressDialog> m_dialog;
    WorkShield m_shield;
    QElapsedTimer m_started;
    qint64 m_lastTick = 0;
};

// Shows the window of long work and lets events through (the user's input excepted) until
// the window system has drawn it, a second at most: what it shows afterwards can then be
// painted at once (QWidget::repaint) without letting the event loop run.
void showDrawn(QWidget *window);

// The busy pointer alone, for short work without a count (a list's query run again, a
// search): set for the object's life, whichever way the work ends. A box shown meanwhile
// still shows the ordinary pointer.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

private:
    bool m_set = false;
};

} // namespace ui
