#pragma once
// Editors of the grid cells: a line edit that refuses the keys a number, date or
// restricted text cell cannot take (with a beep), a pick list for combo cells. Every key
// typed in an editor is first offered to the grid's KeyDown, which may swallow it.

#include <QHash>
#include <QImage>
#include <QStyledItemDelegate>

namespace grid {

class GridView;

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit GridDelegate(GridView *view);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void paintCheckCell(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    GridView *m_view;
    mutable QHash<QString, QImage> m_checkLooks; // drawn check cells, by look
};

} // namespace grid
