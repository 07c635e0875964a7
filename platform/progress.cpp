#include "platform/progress.h"

#include "platform/database.h"

#include <QApplication>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QThread>
#include <QWindow>

namespace ui {

namespace {

int &showDelay()
{
    static int milliseconds = 500;
    return milliseconds;
}

// Events are let through this often: often enough to repaint and to see a click on
// "Annuler", rarely enough to cost nothing beside the work.
constexpr qint64 TickMs = 40;

bool hasWidgets()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

// The user's clicks and keys are refused, not kept for later, so that none of them acts
// once the work is over. A refused close makes close() give false.
class InputRefusal : public QObject {
public:
    InputRefusal() : m_modalAtStart(QApplication::activeModalWidget()) {}

    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        const bool close = event->type() == QEvent::Close;
        if (!close && !isInput(event->type()))
            return false;
        // Input reaches the widgets through their window handles: the widget decides.
        const auto *widget = qobject_cast<const QWidget *>(receiver);
        if (!widget || ofTheWork(widget->window()))
            return false;
        if (close) {
            if (!widget->isWindow() || widget->windowType() == Qt::Popup || widget->windowType() == Qt::ToolTip)
                return false;
            event->ignore(); // a close filtered but accepted would still go on
        }
        return true;
    }

private:
    bool ofTheWork(const QWidget *window) const
    {
        if (qobject_cast<const QProgressDialog *>(window))
            return true;
        const QWidget *modal = QApplication::activeModalWidget();
        return modal && modal != m_modalAtStart && window == modal;
    }

    QPointer<QWidget> m_modalAtStart; // the window under work when it is a modal one
};

} // namespace

int Progress::delay()
{
    return showDelay();
}

void Progress::setDelay(int milliseconds)
{
    showDelay() = qMax(0, milliseconds);
}

Progress::Progress(const QString &label, qint64 total, bool cancellable, QWidget *parent)
    : m_label(label), m_total(qMax<qint64>(0, total)), m_cancellable(cancellable), m_parent(parent)
{
    m_started.start();
    m_lastTick = -TickMs;
    if (hasWidgets()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_busy = true;
    }
}

WorkShield::WorkShield()
{
    if (hasWidgets()) {
        m_filter = new InputRefusal;
        qApp->installEventFilter(m_filter);
    }
}

WorkShield::~WorkShield()
{
    delete m_filter;
}

BusyPointer::BusyPointer() : m_set(hasWidgets())
{
    if (m_set)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyPointer::~BusyPointer()
{
    if (m_set)
        QApplication::restoreOverrideCursor();
}

void showDrawn(QWidget *window)
{
    window->show();
    window->raise();
    if (!hasWidgets())
        return;
    const auto drawn = [window] { return window->windowHandle() && window->windowHandle()->isExposed(); };
    QElapsedTimer waited;
    waited.start();
    while (!drawn() && waited.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(2);
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

Progress::~Progress()
{
    delete m_dialog;
    if (m_busy)
        QApplication::restoreOverrideCursor();
}

QString Progress::text() const
{
    QString text = m_label;
    if (text.contains(QLatin1String("%2")))
        return text.arg(m_done).arg(m_total);
    return text.contains(QLatin1String("%1")) ? text.arg(m_done) : text;
}

void Progress::show()
{
    auto *dialog = new QProgressDialog(m_parent);
    dialog->setWindowTitle(QApplication::applicationDisplayName());
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(0);
    if (m_cancellable)
        dialog->setCancelButtonText(QStringLiteral("Annuler"));
    else
        dialog->setCancelButton(nullptr);
    dialog->setRange(0, m_total > 0 ? 1000 : 0); // 0 to 0: a busy bar, the count in the text
    m_dialog = dialog;
    dialog->show();
}

bool Progress::step(qint64 done)
{
    m_done = done;
    return refresh(false);
}

void Progress::tell(int line, const QString &text, qint64 total)
{
    Q_UNUSED(line);
    m_label = text;
    m_total = qMax<qint64>(0, total);
    m_done = 0;
    if (m_dialog)
        m_dialog->setRange(0, m_total > 0 ? 1000 : 0);
    refresh(true);
}

void Progress::pause()
{
    if (m_dialog)
        m_dialog->hide();
}

bool Progress::refresh(bool now)
{
    if (!m_busy)
        return !m_cancelled;
    const qint64 elapsed = m_started.elapsed();
    if (!now && elapsed - m_lastTick < TickMs)
        return !m_cancelled;
    m_lastTick = elapsed;
    if (!m_dialog && elapsed >= showDelay())
        show();
    // Between the units of a group, the data bases are still held for writing: the dialog
    // is drawn, but no event runs (a click, a timer) until the group has committed. A
    // modal dialog's own setValue would run them: its bar is then set directly.
    const bool held = db::Transaction::heldOnSharedBase();
    if (m_dialog) {
        m_dialog->setLabelText(text());
        if (m_total > 0) {
            const int value = int(qBound<qint64>(0, m_done * 1000 / m_total, qint64(1000)));
            if (held)
                m_dialog->findChild<QProgressBar *>()->setValue(value);
            else
                m_dialog->setValue(value);
        }
        if (m_dialog->isHidden())
            m_dialog->show();
        if (held)
            m_dialog->repaint();
    }
    if (held)
        return !m_cancelled;
    QCoreApplication::processEvents();
    if (m_dialog && m_dialog->wasCanceled())
        m_cancelled = true;
    return !m_cancelled;
}

} // namespace ui
