#pragma once
// FSELMACRO, "Selectionnez la macro à exécuter :": the chooser that the macro button opens
// when several macros apply to the window. Enter or a double click on a macro closes it
// with that macro chosen (the caller plays it once the chooser is gone); Escape or the
// quit button closes it with nothing chosen.

#include "tools/macros.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace tools {

class FSELMACRO : public QDialog {
    Q_OBJECT

public:
    FSELMACRO(const QList<Macro> &macros, QWidget *parent = nullptr);

    QTableWidget *DBG_LSTMAC = nullptr;
    QPushButton *Cmd_Quitter = nullptr;

    // The key text of the macro chosen; empty before a choice.
    QString Macro_Choisie() const { return m_choisie; }

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void choisit();
    QList<Macro> m_macros;
    QString m_choisie;
};

} // namespace tools
