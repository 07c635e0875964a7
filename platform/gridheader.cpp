/*
 * A header for grid views that grows to fit wrapped column captions and keeps its measurements,
 * since sizes are asked for often. For columns, sizeHint takes the tallest result of wrapOf, and
 * initStyleOptionForIndex gives the painting the same wrap flags, so drawn lines match the
 * reserved height. For rows, the width comes from the digits of the row count. A change in
 * captions or column widths goes through captionsChanged, which drops the height and queues one
 * new layout; a font or style change drops the cached measurements in event.
 */
#include "platform/gridheader.h"

#include "platform/gridmodel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QStyleOptionHeader>

namespace grid {

GridHeader::GridHeader(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent)
{
    // As the table view makes its own.
    setSectionsClickable(true);
    setHighlightSections(true);
    if (orientation == Qt::Horizontal) {
        setTextElideMode(Qt::ElideNone); // a long caption wraps instead
        connect(this, &QHeaderView::sectionResized, this, &GridHeader::captionsChanged);
        connect(this, &QHeaderView::sectionCountChanged, this, &GridHeader::captionsChanged);
    }
}

// Setting the same model again returns early, so the links are not made twice. Only the
// connections kept in m_modelLinks are cut, which leaves those of QHeaderView to the base class.
void GridHeader::setModel(QAbstractItemModel *model)
{
    if (model == this->model())
        return;
    for (const QMetaObject::Connection &link : std::as_const(m_modelLinks))
        disconnect(link);
    m_modelLinks.clear();
    QHeaderView::setModel(model);
    if (model && orientation() == Qt::Horizontal) {
        m_modelLinks << connect(model, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o) {
            if (o == Qt::Horizontal)
                captionsChanged();
        });
        m_modelLinks << connect(model, &QAbstractItemModel::modelReset, this, &GridHeader::captionsChanged);
    }
}

void GridHeader::captionsChanged()
{
    // -1 means not measured and 0 means no caption wraps. It is reset before the visibility test,
    // so a hidden header also measures again once shown.
    m_tallest = -1;
    // A shown grid lays out its header again; one not shown yet does it when shown.
    if (!isVisible() || m_relayout)
        return;
    // Dragging a column edge sends many resizes in a row; the flag folds those arriving before the
    // queued call runs into one layout. It is cleared before the signal, so a change made during
    // the layout can queue another.
    m_relayout = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_relayout = false;
            emit geometriesChanged();
        },
        Qt::QueuedConnection);
}

QSize GridHeader::sizeHint() const
{
    if (orientation() == Qt::Vertical)
        return {rowHeaderWidth(), defaultSectionSize()};
    QSize hint = QHeaderView::sizeHint();
    if (!model())
        return hint;
    // Hidden columns do not count, and a caption that fits on its line adds 0. The result can only
    // raise the base height, not lower it.
    if (m_tallest < 0) {
        m_tallest = 0;
        for (int i = 0; i < count(); ++i)
            if (!isSectionHidden(i))
                m_tallest = qMax(m_tallest, wrapOf(i).height);
    }
    return hint.expandedTo(QSize(0, m_tallest));
}

int GridHeader::rowHeaderWidth() const
{
    const int rows = model() ? model()->rowCount() : 0;
    const int digits = int(QString::number(qMax(999, rows)).size());
    // The digit count only grows here, starting from three, so the width does not jump back when
    // rows go. Passing from 999 to 1000 rows makes it 4 and forces a new measure.
    if (digits > m_rowDigits) {
        m_rowDigits = digits;
        m_rowWidth = -1;
    }
    if (m_rowWidth >= 0)
        return m_rowWidth;
    // Measured as the sections are: in bold, through the style.
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    QChar widest = QLatin1Char('0');
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (metrics.horizontalAdvance(QChar(d)) > metrics.horizontalAdvance(widest))
            widest = QChar(d);
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.fontMetrics = metrics;
    const QString mark = QLatin1Char(' ') + GridModel::changedMark();
    m_rowWidth = 0;
    // The widest digit stands for any row number of that length. The mark is measured with both
    // texts, so a row that gains it still fits.
    for (const QString &text : {QString(m_rowDigits, widest), QStringLiteral(">>")}) {
        opt.text = text + mark;
        m_rowWidth = qMax(m_rowWidth, style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), this).width());
    }
    return m_rowWidth;
}

// Needs a model, which both callers check first. The empty result, with height 0, means the
// caption fits on its line.
GridHeader::Wrap GridHeader::wrapOf(int logicalIndex) const
{
    const int width = sectionSize(logicalIndex);
    const QSize natural = sectionSizeFromContents(logicalIndex);
    if (natural.width() <= width)
        return {};
    const QString text = model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString();
    const QVariant font = model()->headerData(logicalIndex, Qt::Horizontal, Qt::FontRole);
    // Measured in bold, as the natural size: a highlighted section draws its caption so.
    QFont bold = font.isValid() ? font.value<QFont>() : this->font();
    bold.setBold(true);
    const QString key = bold.key() + QLatin1Char('\n') + QString::number(width) + QLatin1Char('\n') + text;
    auto found = m_wraps.constFind(key);
    if (found != m_wraps.cend())
        return *found;
    // Each width passed while dragging adds an entry, so the cache is emptied once it holds more
    // than 256.
    if (m_wraps.size() > 256)
        m_wraps.clear(); // widths a user dragged through
    // The caption's room as the style lays out the section.
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.section = logicalIndex;
    opt.text = text;
    opt.rect = QRect(0, 0, width, natural.height());
    const int room = qMax(1, style()->subElementRect(QStyle::SE_HeaderLabel, &opt, this).width());
    const QFontMetrics metrics(bold);
    // Lines break between words; a word wider than the column breaks anywhere.
    int flags = Qt::TextWordWrap;
    // One word too wide switches the whole caption to breaking anywhere, as the flag applies to
    // the full text.
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (metrics.horizontalAdvance(word) > room)
            flags = Qt::TextWrapAnywhere;
    const int lines = metrics.boundingRect(QRect(0, 0, room, 1 << 20), flags, text).height();
    // The single-line text height is swapped for the wrapped one, keeping the style's margins: a
    // natural height of 24 with a 16-pixel line and 48 pixels of wrapped text gives 56.
    return *m_wraps.insert(key, Wrap{natural.height() - metrics.size(0, text).height() + lines, flags});
}

void GridHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // Most grids have no caption to wrap: once the header knows it, nothing more to do.
    if (orientation() == Qt::Horizontal && model() && m_tallest != 0)
        if (const Wrap wrap = wrapOf(logicalIndex); wrap.height > 0)
            option->textAlignment |= Qt::Alignment(wrap.flags);
}

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const
{
    // A sort indicator takes room that the cache key does not describe, so sizes are then measured
    // directly.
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
    // When all digits are equally wide, "1234" and "5678" both become "0000" and share one
    // measurement, which spares measuring every row number. Otherwise the text stays as it is.
    if (m_sameDigits == 1)
        for (QChar &c : shape)
            if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
                c = QLatin1Char('0');
    // A section with its own font gets that font in the key, so equal captions in different fonts
    // do not share a size.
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
    // Cleared before the base class handles the event, as it may ask for sizes while doing so.
    // m_rowDigits stays, since the number of digits does not depend on the font.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_sizes.clear();
        m_sameDigits = -1;
        m_wraps.clear();
        m_tallest = -1;
        m_rowWidth = -1;
    }
    return QHeaderView::event(event);
}

} // namespace grid
