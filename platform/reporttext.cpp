#include "platform/reporttext.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

namespace rpt {

namespace {

// The painter's own layout takes care of strings with length variants or characters that
// it does not print (line feeds, tabs, soft hyphens), of flags that reports never use and
// of right-to-left lines, which it places otherwise.
bool plain(const QString &text, int flags, Qt::LayoutDirection direction)
{
    constexpr int handled = Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask | Qt::TextWordWrap | Qt::TextDontClip;
    if ((flags & ~handled) || (flags & Qt::AlignJustify) || text.isEmpty())
        return false;
    if (direction == Qt::RightToLeft || (direction != Qt::LeftToRight && text.isRightToLeft()))
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

} // namespace

LaidText::LaidText(const QString &text, const QPainter &painter, const QSizeF &size, int flags)
    : m_text(text), m_size(size), m_flags(flags)
{
    if (!plain(text, flags, painter.layoutDirection())) {
        m_height = QFontMetricsF(painter.font(), painter.device()).boundingRect(QRectF(QPointF(), size), flags, text).height();
        return;
    }
    const QFont &font = painter.font();
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(painter.layoutDirection());
    option.setAlignment(Qt::AlignLeft); // each line is placed when drawn
    layout.setTextOption(option);
    layout.setCacheEnabled(true);

    // Lines start on whole device units, and stop once one reaches the bottom of the rectangle.
    const qreal leading = QFontMetricsF(font).leading();
    const qreal lineWidth = flags & Qt::TextWordWrap ? qMax<qreal>(0, size.width()) : 0x01000000;
    m_height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        m_height = qCeil(m_height + leading);
        line.setPosition(QPointF(0, m_height));
        m_height += line.ascent() + line.descent();
        m_width = qMax(m_width, line.naturalTextWidth());
        if (!(flags & Qt::TextDontClip) && m_height >= size.height())
            break;
    }
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i)
        m_lines.push_back({layout.lineAt(i).glyphRuns(), layout.lineAt(i).horizontalAdvance()});
}

void LaidText::draw(QPainter &painter, const QPointF &topLeft) const
{
    const QRectF rect(topLeft, m_size);
    if (m_lines.empty()) {
        painter.drawText(rect, m_flags, m_text);
        return;
    }
    if (painter.pen().style() == Qt::NoPen)
        return;
    qreal x = 0;
    qreal y = 0;
    if (m_flags & Qt::AlignBottom)
        y = m_size.height() - m_height;
    else if (m_flags & Qt::AlignVCenter)
        y = (m_size.height() - m_height) / 2;
    if (m_flags & Qt::AlignRight)
        x = m_size.width() - m_width;
    else if (m_flags & Qt::AlignHCenter)
        x = (m_size.width() - m_width) / 2;
    const bool clip = !(m_flags & Qt::TextDontClip)
                   && !rect.contains(QRectF(rect.x() + x, rect.y() + y, m_width, m_height));
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    for (const Line &line : m_lines) {
        x = 0;
        if (m_flags & Qt::AlignRight)
            x = m_size.width() - line.advance;
        else if (m_flags & Qt::AlignHCenter)
            x = (m_size.width() - line.advance) / 2;
        for (const QGlyphRun &run : line.runs)
            painter.drawGlyphRun(QPointF(rect.x() + x, rect.y() + y), run);
    }
    if (clip)
        painter.restore();
}

} // namespace rpt
