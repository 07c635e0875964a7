#pragma once
// The headers of the grid. The row header's width comes from the size of the header
// texts of the rows (up to two hundred of them), each measured by a text layout in the
// style, again whenever a text changes; row numbers and the changed-row mark make only
// a few shapes ("0", "00", "00 ✎" ...), and in a font whose digits are all as wide, one
// measure per shape gives the same sizes. The column captions are measured once each.

#include <QHash>
#include <QHeaderView>

namespace grid {

class GridHeader : public QHeaderView {
    Q_OBJECT

public:
    GridHeader(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    bool event(QEvent *event) override;

private:
    mutable QHash<QString, QSize> m_sizes; // by font and shape of the text
    mutable int m_sameDigits = -1;         // 1 when the digits are all as wide; -1 not known yet
};

} // namespace grid
