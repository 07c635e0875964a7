#pragma once
// FSCH, "Surcharges": the read-only list of the overloaded section-days that the planning
// window's overload command gathered into TMP_SCH: section, label, capacity, day,
// overload, scheduled hours and open order hours.

#include "forms/fenetre.h"

#include <QDialog>

class QPushButton;

namespace grid {
class GridView;
}

namespace workbench {

class FSCH : public forms::Fenetre<QDialog> {
    Q_OBJECT

public:
    // On the local work data base, which holds TMP_SCH. Throws db::Error when it cannot
    // be read.
    FSCH(const shell::VueEtat &etat, const db::Database &locale, QWidget *parent = nullptr);

    grid::GridView *DBG_SURCH;
    QPushButton *Cmd_Fermer;
};

} // namespace workbench
