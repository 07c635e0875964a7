#pragma once
// FCLASSE, the sort window of the grid tools: sorts the list on its active column,
// ascending or descending, alone or after the order in force ("Affiner le classement"),
// then closes.

#include "forms/fenetre.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace grid {
class GridView;
}

namespace tools {

class FCLASSE : public forms::Fenetre<QDialog> {
    Q_OBJECT

public:
    // Reads the list, its active column (bound field, header text) and the parts of the
    // list's query from the grid-tool block; a sort writes its new key as the block's
    // order list.
    explicit FCLASSE(const shell::VueEtat &etat, QWidget *parent = nullptr);

    QLabel *FND_LabelClasser;
    QRadioButton *FND3_OPTClasser[2];
    QCheckBox *CHK_TYPTRI;
    QPushButton *Cmd_GoClasser;
    QPushButton *Cmd_FinClasser;

private:
    void classer();

    grid::GridView *m_grille;
};

} // namespace tools
