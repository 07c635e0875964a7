#pragma once
// The first screen of a view: an action (showing a window, reading a list again) and the
// event loop run until the view's cells have been painted once.
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

namespace bench {

class PaintWatch : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

// False when nothing was painted within 5 seconds.
template <typename Action>
bool paintedAfter(QAbstractItemView &view, Action action)
{
    PaintWatch watch;
    view.viewport()->installEventFilter(&watch);
    action();
    QElapsedTimer limit;
    limit.start();
    while (!watch.painted && limit.elapsed() < 5000)
        QCoreApplication::processEvents();
    view.viewport()->removeEventFilter(&watch);
    return watch.painted;
}

inline bool firstScreen(QWidget &window, QAbstractItemView &view)
{
    return paintedAfter(view, [&] { window.show(); });
}

} // namespace bench
