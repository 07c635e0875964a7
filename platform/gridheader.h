#pragma once
// The headers of the grid. The row header keeps one width for the grid's life: room for
// the number of any row the grid holds (three digits at least) with the changed-row mark
// beside it, and for the ">>" marker with the mark. A mark coming or going, or headers
// all blank for a moment, never move the columns. It grows only when the rows outgrow
// their digits, and follows the font.
//
// Section sizes are measured by a text layout in the style; row numbers and the
// changed-row mark make only a few shapes ("0", "00", "00 ✎" ...), and in a font whose
// digits are all as wide, one measure per shape gives the same sizes. The column
// captions are measured once each.
//
// Column widths are the windows' own: a caption wider than its column wraps onto more
// lines, and the column header grows to the tallest caption. The wrapped height of a
// caption is measured once per caption and width, and only for the captions that do
// not fit on one line.

#include <QHash>
#include <QHeaderView>

namespace grid {

class GridHeader : public QHeaderView {
    Q_OBJECT

public:
    GridHeader(Qt::Orientation orientation, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    void setModel(QAbstractItemModel *model) override;

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;
    bool event(QEvent *event) override;

private:
    struct Wrap {
        int height = 0; // of the section
        int flags = 0;  // how its caption breaks
    };
    // The wrapped caption of a column narrower than its caption; height 0 when it fits.
    Wrap wrapOf(int logicalIndex) const;
    void captionsChanged();
    int rowHeaderWidth() const;

    mutable QHash<QString, QSize> m_sizes; // by font and shape of the text
    mutable int m_sameDigits = -1;         // 1 when the digits are all as wide; -1 not known yet
    mutable QHash<QString, Wrap> m_wraps;  // by font, width and caption
    mutable int m_tallest = -1;            // the tallest wrapped caption; -1 not known yet
    mutable int m_rowDigits = 0;           // the digits the row header has room for
    mutable int m_rowWidth = -1;           // -1 not measured yet
    bool m_relayout = false;               // a new layout of the grid is on its way
    QList<QMetaObject::Connection> m_modelLinks;
};

} // namespace grid
