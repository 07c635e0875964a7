#pragma once
// FCHXMODL, the choice among the word-processor templates (".dot", ".dotx", ".dotm") of
// one prefix. Its result in CTX_NOMDOT is the folder, the prefix and the variant, without
// extension; "*Standard*" stands for the file named after the prefix alone. Nothing
// opens it today; it is kept ready for the documents that will be written from
// word-processor templates.

#include "tools/reportchooserbase.h"

class QCheckBox;

namespace tools {

class FCHXMODL : public FenetreChoix {
    Q_OBJECT

public:
    explicit FCHXMODL(QWidget *parent = nullptr);

    QLineEdit *const CTX_NOMDOT;
    QLineEdit *const CTX_PREFDOT;
    QCheckBox *CHK_PDF = nullptr; // hidden, never read
    QCheckBox *Check1 = nullptr;  // hidden, never read

protected:
    QStringList fichiers() const override;
    QString texteFichier(const QString &file) const override;
    QString nomLigne(const QString &text) const override;
    QString nomInitial(const QStringList &files) const override;
    void activation() override;
};

} // namespace tools
