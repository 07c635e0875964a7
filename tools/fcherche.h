#pragma once
// FCHERCHE, the search window of the grid tools: finds the first, then each next row of
// the list whose field of the active column matches a value, and stays open for the
// next. The text of Cmd_GoCherche is the search state: "Suivant" once a row was found
// (the next launch goes on from the list's active row), "Rechercher" when the next
// launch starts from the first row again (no match, or the value changed).

#include "forms/fenetre.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace grid {
class GridView;
}

namespace tools {

class FCHERCHE : public forms::Fenetre<QDialog> {
    Q_OBJECT

public:
    // Reads the list, its active column (bound field, header text, cell type) and the
    // right click's position from the grid-tool block: placed there when both
    // coordinates are non-zero, else centred under the menu bar.
    explicit FCHERCHE(const shell::VueEtat &etat, QWidget *parent = nullptr);

    QLabel *FND_LabelRech;
    QLineEdit *CTX3_CHERCHE;
    QRadioButton *FND3_OPTRECH[3];
    QPushButton *Cmd_GoCherche;
    QPushButton *Cmd_FinCherche;

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void rechercher();
    // The value box read for the column's type when it is left: false (and the message
    // shown) when it holds no date or number that the column wants.
    bool controleValeur();
    int mode() const;

    grid::GridView *m_grille;
    QString m_champ;
    int m_type;
};

} // namespace tools
