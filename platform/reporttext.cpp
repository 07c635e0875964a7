/*
 * Measures a text against a box, keeps its placed lines and paints them from the corner it is
 * given. The constructor asks plain whether it can lay out the lines itself; otherwise it only
 * measures, and a null m_layout later tells draw to hand the text to the painter. Lines are stored
 * left-aligned, and draw applies the alignment. fitText builds one LaidText after another, first
 * with smaller fonts, then with shorter texts, and lets fits choose.
 */
#include "platform/reporttext.h"

#include <QFontMetricsF>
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
    // Qt::AlignJustify lies inside the horizontal mask, so it needs a test of its own.
    if ((flags & ~handled) || (flags & Qt::AlignJustify) || text.isEmpty())
        return false;
    if (direction == Qt::RightToLeft || (direction != Qt::LeftToRight && text.isRightToLeft()))
        return false;
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

} // namespace

LaidText::LaidText(const QString &text, const QPainter &painter, const QSizeF &size, int flags)
    : LaidText(text, painter.font(), painter, size, flags)
{
}

LaidText::LaidText(const QString &text, const QFont &font, const QPainter &painter, const QSizeF &size, int flags)
    : m_text(text), m_font(font), m_size(size), m_flags(flags)
{
    constexpr qreal slack = 0.5; // device units that rounding may add to a text that fits
    if (!plain(text, flags, painter.layoutDirection())) {
        const QFontMetricsF metrics(font, painter.device());
        m_height = metrics.boundingRect(QRectF(QPointF(), size), flags, text).height();
        // Measured again in a box 16,777,216 units high, so that lines below the real bottom count
        // in the size too.
        const QSizeF whole = metrics.boundingRect(QRectF(0, 0, size.width(), 0x01000000), flags, text).size();
        // Under one and a half line spacings the text is a single line, which passes even in a
        // lower box.
        m_fits = whole.width() <= size.width() + slack
              && (whole.height() <= size.height() + slack || whole.height() < 1.5 * metrics.lineSpacing());
        return;
    }
    m_layout = std::make_unique<QTextLayout>(text, font);
    QTextLayout &layout = *m_layout;
    QTextOption option;
    option.setTextDirection(painter.layoutDirection());
    option.setAlignment(Qt::AlignLeft); // each line is placed when drawn
    layout.setTextOption(option);
    // Keeps the shaped glyphs after endLayout, so that draw needs no new shaping.
    layout.setCacheEnabled(true);

    // Lines start on whole device units, and stop once one reaches the bottom of the rectangle.
    const qreal leading = QFontMetricsF(font).leading();
    const qreal lineWidth = flags & Qt::TextWordWrap ? qMax<qreal>(0, size.width()) : 0x01000000;
    bool more = false; // lines left out under the bottom of the rectangle
    m_height = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(lineWidth);
        m_height = qCeil(m_height + leading);
        line.setPosition(QPointF(0, m_height));
        m_height += line.ascent() + line.descent();
        m_width = qMax(m_width, line.naturalTextWidth());
        if (!(flags & Qt::TextDontClip) && m_height >= size.height()) {
            more = line.textStart() + line.textLength() < text.size();
            break;
        }
    }
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i)
        m_advances.push_back(layout.lineAt(i).horizontalAdvance());
    m_fits = m_width <= size.width() + slack && !more && (m_advances.size() == 1 || m_height <= size.height() + slack);
}

void LaidText::draw(QPainter &painter, const QPointF &topLeft) const
{
    const QRectF rect(topLeft, m_size);
    if (!m_layout) {
        if (painter.font() == m_font) {
            painter.drawText(rect, m_flags, m_text);
            return;
        }
        painter.save();
        painter.setFont(m_font);
        painter.drawText(rect, m_flags, m_text);
        painter.restore();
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
    // Here x is that of the widest line, so one test covers the whole text; the loop below works
    // it out again for each line.
    const bool clip = !(m_flags & Qt::TextDontClip)
                   && !rect.contains(QRectF(rect.x() + x, rect.y() + y, m_width, m_height));
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    for (int i = 0; i < int(m_advances.size()); ++i) {
        x = 0;
        if (m_flags & Qt::AlignRight)
            x = m_size.width() - m_advances[i];
        else if (m_flags & Qt::AlignHCenter)
            x = (m_size.width() - m_advances[i]) / 2;
        m_layout->lineAt(i).draw(&painter, QPointF(rect.x() + x, rect.y() + y));
    }
    if (clip)
        painter.restore();
}

namespace {

// The first characters of the text, blanks at their end dropped, and an ellipsis.
QString cutShort(const QString &text, qsizetype length)
{
    QString shown = text.left(length);
    if (!shown.isEmpty() && shown.back().isHighSurrogate())
        shown.chop(1);
    while (!shown.isEmpty() && shown.back().isSpace())
        shown.chop(1);
    return shown + QChar(0x2026);
}

} // namespace

std::unique_ptr<LaidText> fitText(const QString &text, const QPainter &painter, const QSizeF &size, int flags)
{
    auto laid = std::make_unique<LaidText>(text, painter, size, flags);
    QFont font = painter.font();
    // A font sized in pixels has a point size of -1: its text is returned as it is, neither shrunk
    // nor cut.
    const qreal full = font.pointSizeF();
    if (laid->fits() || full <= 0)
        return laid;
    const qreal smallest = full * 3 / 5;
    // From 10 points the tries are 9.5, 9.025 and so on. The tenth, 5.987, is raised to the
    // smallest size, 6; the next, 5.688, is under 5.7 and ends the loop.
    for (qreal points = full * 0.95; !laid->fits() && points > smallest * 0.95; points *= 0.95) {
        font.setPointSizeF(qMax(points, smallest));
        laid = std::make_unique<LaidText>(text, font, painter, size, flags);
    }
    if (laid->fits())
        return laid;
    // The longest beginning of the text that the box shows whole with its ellipsis.
    qsizetype shows = 0;
    // The halving relies on a longer beginning needing at least as much room as a shorter one.
    // With 9 characters it tries 4; if that fits, 6; if that does not, 5, and then the two bounds
    // are neighbours.
    qsizetype showsNot = text.size();
    std::unique_ptr<LaidText> cut;
    while (showsNot - shows > 1) {
        const qsizetype length = (shows + showsNot) / 2;
        auto tried = std::make_unique<LaidText>(cutShort(text, length), font, painter, size, flags);
        if (tried->fits()) {
            shows = length;
            cut = std::move(tried);
        } else {
            showsNot = length;
        }
    }
    // When no beginning fitted, the whole text goes back at the smallest size, and draw clips it
    // unless Qt::TextDontClip is set.
    return cut ? std::move(cut) : std::move(laid);
}

} // namespace rpt
