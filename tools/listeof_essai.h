#pragma once
// A window that shows the grid tools at work on the orders of a family, for a developer or
// a test (not on the menu): the order list over "select * from TOFA order by TOFA_NUMOF
// DESC" with the tool tip "Liste des OF", its five tool buttons (select, search, sort,
// print, export) and its right click, as the order window will have them.

#include "platform/database.h"

#include <QWidget>

class QToolButton;

namespace grid {
class GridView;
}

namespace tools {

class ListeOF_Essai : public QWidget {
    Q_OBJECT

public:
    // base: the planning data base. Throws db::Error when the list cannot be read.
    explicit ListeOF_Essai(const db::Database &base, QWidget *parent = nullptr);

    grid::GridView *DBG_Liste = nullptr;
    QList<QToolButton *> Cmd_ToolBar; // 0 select, 1 search, 2 sort, 3 print, 4 export

private:
    void outil(short action);
};

} // namespace tools
