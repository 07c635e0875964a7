#pragma once
// The row of four small buttons under an article list (Cmd_Op_ListeArti): select rows,
// search, sort, restore, each the light filter's action of its index on the list.

#include <QWidget>

class QPushButton;

namespace grid {
class GridView;
}

namespace tools {

class BoutonsFiltre : public QWidget {
    Q_OBJECT

public:
    BoutonsFiltre(grid::GridView *liste, QWidget *parent);

    QPushButton *Cmd_Op_ListeArti[4];
};

} // namespace tools
