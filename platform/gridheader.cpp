#include "platform/gridheader.h"

#include <QEvent>
#include <QFontMetricsF>

namespace grid {

GridHeader::GridHeader(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent)
{
    // As the table view makes its own.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const
{
    if (!model() || isSortIndicatorShown())
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    if (m_sameDigits < 0) {
        // Header sections are measured in bold.
        QFont bold = font();
        bold.setBold(true);
        const QFontMetricsF metrics(bold);
        m_sameDigits = 1;
        for (char16_t d = u'1'; d <= u'9'; ++d)
            if (metrics.horizontalAdvance(QChar(d)) != metrics.horizontalAdvance(QLatin1Char('0')))
                m_sameDigits = 0;
    }
    QString shape = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    if (m_sameDigits == 1)
        for (QChar &c : shape)
            if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
                c = QLatin1Char('0');
    const QVariant font = model()->headerData(logicalIndex, orientation(), Qt::FontRole);
    if (font.isValid())
        shape.prepend(font.toString() + QLatin1Char('\n'));
    auto found = m_sizes.constFind(shape);
    if (found == m_sizes.cend())
        found = m_sizes.insert(shape, QHeaderView::sectionSizeFromContents(logicalIndex));
    return *found;
}

bool GridHeader::event(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_sizes.clear();
        m_sameDigits = -1;
    }
    return QHeaderView::event(event);
}

} // namespace grid
