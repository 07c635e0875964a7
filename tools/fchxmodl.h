#pragma once
// FCHXMODL, the choice among the word-processor templates (".dot", ".dotx", ".dotm") of
// one prefix. Its result in CTX_NOMDOT is the folder, the prefix and the variant, without
// extension; "*Standard*" stands for the file named after the prefix alone. Nothing
// opens it today; it is kept ready for the documents that will be written from
// word-processor templates.

#include "tools/fenetrechoix.h"

class QCheckBox;

namespace tools {

class FCHXMODL : public FenetreChoix {
    Q_OBJECT

public:
    explicit FCHXMODL(const shell::VueEtat &etat, QWidget *parent = nullptr);

    QLineEdit *const CTX_NOMDOT;
    QLineEdit *const CTX_PREFDOT;
    // Hidden and never read; translated with the rest of the window each time it shows.
    QCheckBox *const CHK_PDF;
    QCheckBox *const Check1;
};

} // namespace tools
