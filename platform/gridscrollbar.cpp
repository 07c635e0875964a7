#include "platform/gridscrollbar.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>

namespace grid {

GridScrollBar::GridScrollBar(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent) {}

QStyle::SubControl GridScrollBar::controlAt(const QPoint &pos) const
{
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    return style()->hitTestComplexControl(QStyle::CC_ScrollBar, &opt, pos, this);
}

void GridScrollBar::paintEvent(QPaintEvent *event)
{
    // The same option as the scroll bar's own painting: the part pressed is drawn sunken
    // while the pointer stays on it, else the part under the pointer is drawn hovered.
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    opt.subControls = QStyle::SC_All;
    const QStyle::SubControl under = underMouse() ? controlAt(mapFromGlobal(QCursor::pos())) : QStyle::SC_None;
    if (m_pressed != QStyle::SC_None) {
        opt.activeSubControls = m_pressed;
        if (under == m_pressed)
            opt.state |= QStyle::State_Sunken;
    } else {
        opt.activeSubControls = under;
    }
    // Each band is drawn in an image of its own: the style sets clips of its own while
    // it draws, and only the image's edges hold whatever it does.
    QPainter painter(this);
    const QRect dirty = event->rect();
    QImage band(width(), bandHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = dirty.top(); y <= dirty.bottom(); y += bandHeight) {
        band.fill(Qt::transparent);
        QPainter p(&band);
        p.translate(0, -y);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &p, this);
        p.end();
        painter.drawImage(QPoint(0, y), band, QRect(0, 0, width(), qMin(bandHeight, dirty.bottom() + 1 - y)));
    }
}

void GridScrollBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = controlAt(event->position().toPoint());
    QScrollBar::mousePressEvent(event);
}

void GridScrollBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = QStyle::SC_None;
    QScrollBar::mouseReleaseEvent(event);
    update();
}

} // namespace grid
