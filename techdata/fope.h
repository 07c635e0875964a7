#pragma once
// FOPE, "Table des opérateurs": the operators of TOPE in one grid, active ones first,
// written row by row as the user leaves a row; the button of a row opens the operator's
// documents. Opened modeless from the entry M_OPER.

#include "forms/fenetretable.h"
#include "shell/vue_etat.h"

namespace techdata {

class FOPE : public forms::FenetreTable {
    Q_OBJECT

public:
    // Loads the window on the run's planning data base. Throws db::Error when the table
    // or the field rights cannot be read.
    explicit FOPE(const shell::VueEtat &etat, QWidget *parent = nullptr);

    bool chargement() const { return m_chargement; }

protected:
    void leaveCellGrille(int col, int row, int newCol, int newRow, bool *cancel) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    // From the start of the load to the first activation the row buttons do nothing.
    bool m_chargement = true;
};

} // namespace techdata
