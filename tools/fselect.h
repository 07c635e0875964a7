#pragma once
// FSELECT, the selection window of the grid tools: narrows the list of the grid-tool
// block by one condition on its active column per launch, joined to the conditions in
// force, or goes back to the list's initial condition when the value is empty. It reads
// and rewrites the block (Bloc_Outil), reloads the list and closes, except after a date
// or a number that does not read, where it stays open for a corrected value.

#include "forms/fenetre.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tools {

class FSELECT : public forms::Fenetre<QDialog> {
    Q_OBJECT

public:
    // parent: the calling window, whose Tag holds the initial condition.
    FSELECT(const shell::VueEtat &etat, QWidget *parent);

    QComboBox *const DBC3_SELECTION;
    QLineEdit *const CTX3_SELECTION;
    QPushButton *const Cmd_GoSelection;
    QPushButton *const Cmd_FinSelection;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lance();
    void selectionne();
    // The list reloaded on the query; when the data base refuses it, the error is shown
    // and the list keeps its query and rows.
    void recharge(const QString &requete);
};

} // namespace tools
