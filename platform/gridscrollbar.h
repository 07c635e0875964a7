#pragma once
// The grid's scroll bars: drawn by the style as any scroll bar, in bands a few dozen
// pixels tall. The raster engine hands every fill taller than about a hundred lines to
// worker threads and waits for them; a vertical bar as tall as a window is filled so
// several times per paint, and waking the threads costs more than the drawing itself.
// Clipped to bands, each fill stays on this thread; the picture is the same.

#include <QScrollBar>
#include <QStyle>

namespace grid {

class GridScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit GridScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

    static constexpr int bandHeight = 60; // lines per fill, three spans each at most

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QStyle::SubControl controlAt(const QPoint &pos) const;

    QStyle::SubControl m_pressed = QStyle::SC_None;
};

} // namespace grid
