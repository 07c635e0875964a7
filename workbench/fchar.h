#pragma once
// FCHAR, "Analyse de charges": the load of one section, or of every section, day by day
// over a period (capacity, scheduled hours, planned hours of open orders), printed
// through the report "IMPCHARG" as a preview, on the default printer or with a choice of
// printer. Modal, from the main menu.

#include "forms/fenetre.h"
#include "scheduling/analyse_charges.h"
#include "tools/param_edition.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace workbench {

class FCHAR : public forms::Fenetre<QDialog> {
    Q_OBJECT

public:
    explicit FCHAR(const shell::VueEtat &etat, QWidget *parent = nullptr);

    QList<QLineEdit *> CTX_DATE; // first and last day
    QPushButton *Cmd_Cal_DatDeb = nullptr;
    QPushButton *Cmd_Cal_DatFin = nullptr;
    QComboBox *DBC_SEC = nullptr; // empty: every section
    QList<QPushButton *> Cmd_Imprimer; // 0 preview, 1 print, 2 print with the printer dialog
    QPushButton *Cmd_Quitter = nullptr;

    // The print with its mode.
    void Imprimer(short mode) override;
    // The record of its prints, which the report window empties once it closes.
    const tools::Bloc_Edition &edition() const { return m_edition; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void construire();
    void chargeSections();
    bool dateLue(QLineEdit *champ); // false after its message

    const scheduling::Bases_Charges m_bases;
    tools::Bloc_Edition m_edition;
};

} // namespace workbench
