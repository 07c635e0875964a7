#pragma once
// FIMPSUIV, "Edition des fiches suiveuses": prints the travellers of the orders planned
// within a period and, optionally, of one job, through a template of prefix "IMPSUIV".
// It writes no data. Closed by its quit button only.

#include "forms/fenetre.h"
#include "platform/database.h"
#include "tools/param_edition.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace editions {

class FIMPSUIV : public forms::Fenetre<QDialog> {
    Q_OBJECT

public:
    explicit FIMPSUIV(const shell::VueEtat &etat, QWidget *parent = nullptr);

    QLineEdit *CTX_DATDEB = nullptr;
    QLineEdit *CTX_DATFIN = nullptr;
    QPushButton *Cmd_Cal_DatDeb = nullptr;
    QPushButton *Cmd_Cal_DatFin = nullptr;
    QComboBox *DBC_NUMAFF = nullptr; // job, customer, order date
    QLineEdit *CTX_NUMAFF = nullptr; // hidden: the job chosen
    QList<QPushButton *> Cmd_Imprimer; // 0 preview, 1 print, 2 print with the printer dialog
    QPushButton *Cmd_Quitter = nullptr;

    // The print with the print mode.
    void Imprimer(short mode) override;
    // The record of its prints, which the report window empties once it closes.
    const tools::Bloc_Edition &edition() const { return m_edition; }

    void reject() override; // Escape and the close box leave it open

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void construire();
    void remplirAffaires();
    // The date check on leaving a field: a date is written back, anything else is
    // refused with "Date incorrecte." and emptied, silently while the picker is open.
    void dateQuittee(QLineEdit *champ);

    const db::Database m_plan;
    const db::Database m_commune; // the jobs offered; not open without a common data base
    tools::Bloc_Edition m_edition;
};

} // namespace editions
