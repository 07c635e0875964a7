#pragma once
// FIMPHTPS, "Historique des temps sur OFs": the hours booked over a period, optionally for
// one operator, one section, one order or the orders of one standard job, printed as the
// report "IMPHTMPS". Modeless, one instance. The print buttons stay disabled while a
// print runs, so that a second one never empties the work table under the first.

#include "forms/fenetre.h"
#include "analyses/historique_temps.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace analyses {

class FIMPHTPS : public forms::Fenetre<QDialog> {
    Q_OBJECT

public:
    explicit FIMPHTPS(const shell::VueEtat &etat, QWidget *parent = nullptr);

    QList<QLineEdit *> CTX_DATE; // period start and end
    QPushButton *Cmd_Cal_Date = nullptr;
    QPushButton *fpBtn1 = nullptr;
    QComboBox *DBC_OPE = nullptr;
    QPushButton *CMD_ClearOpe = nullptr;
    QComboBox *DBC_SEC = nullptr;
    QPushButton *CMD_ClearSec = nullptr;
    QRadioButton *BXO_AFFOF_0 = nullptr; // one order
    QRadioButton *BXO_AFFOF_1 = nullptr; // the orders of a standard job
    QRadioButton *BXO_AFFOF_3 = nullptr; // no selection
    QComboBox *DBC_OF = nullptr;
    QComboBox *DBC_AFF = nullptr;
    QPushButton *CMD_ClearAff = nullptr;
    QList<QPushButton *> Cmd_Imprimer; // 0 preview, 1 print, 2 print with the printer dialog
    QPushButton *Cmd_Quitter = nullptr;
    QWidget *Pic_Boutons_Macro = nullptr;
    QToolButton *TLB_MACRO = nullptr;

    // The print with the print mode: checks, copy, completion, report window.
    void Imprimer(short mode) override;
    // The selection as the fields hold it; nothing, after its message, when a list holds
    // what it does not offer.
    std::optional<Selection_Historique> Selection();

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;
    // The window has no close box: Escape does not close it either, only "Quitter" does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void construire();
    void connecter();
    void choixPortee();
    bool dateLue(QLineEdit *champ);
    const Bases_Historique m_bases;
};

} // namespace analyses
