#pragma once
// FCHXRPT, the choice among the report templates of one prefix: a row per variant,
// "*STANDARD*" for the file named after the prefix alone. Choix_Rpt writes the folder and
// the prefix, shows it modal and reads the chosen name from CTX_NOMRPT ("" when
// cancelled).

#include "tools/fenetrechoix.h"

namespace tools {

class FCHXRPT : public FenetreChoix {
    Q_OBJECT

public:
    explicit FCHXRPT(const shell::VueEtat &etat, QWidget *parent = nullptr);

    QLineEdit *const CTX_NOMRPT;
    QLineEdit *const CTX_PREFRPT;
};

} // namespace tools
