#pragma once
// FSEC, "Table des sections": the sections of TSEC in one grid, in code order, written
// row by row as the user leaves a row. Opened modeless from the entry M_SECTION. A section
// that a routing names is neither deleted nor given another code; a number typed beyond
// what its cell takes is refused with a message and the cursor stays in the cell.

#include "forms/fenetretable.h"
#include "shell/vue_etat.h"

namespace techdata {

class FSEC : public forms::FenetreTable {
    Q_OBJECT

public:
    // Loads the window on the run's planning data base. Throws db::Error when the table
    // or the field rights cannot be read.
    explicit FSEC(const shell::VueEtat &etat, QWidget *parent = nullptr);

protected:
    void keyDownGrille(int *key) override;
    void leaveCellGrille(int col, int row, int newCol, int newRow, bool *cancel) override;

private:
    db::Database m_plan;
};

} // namespace techdata
