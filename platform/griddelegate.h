#pragma once
// Editors of the grid cells: a line edit that refuses the keys a number, date or
// restricted text cell cannot take (with a beep), a pick list for combo cells. Every key
// typed in an editor is first offered to the grid's KeyDown, which may swallow it.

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
    GridView *m_view;
};

} // namespace grid
