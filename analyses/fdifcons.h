#pragma once
// FDIFCONS, "Bilan de production": the profitability analysis. The user chooses the
// orders (a range of numbers, a range of closing dates or a job: each choice empties the
// others), how the planned consumption is taken (bill of materials or order lines,
// routing or planned hours) and whether values print, then previews or prints: the
// computation fills TMP_DIFCONS, and the report window shows the main report, then the
// synthesis by section when asked.

#include "forms/fenetre.h"
#include "analyses/calcul_difcons.h"
#include "stock/contexte.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace analyses {

class FDIFCONS : public forms::Fenetre<QDialog> {
    Q_OBJECT

public:
    // On the data bases of the state it is handed; a print first opens the stock (the
    // run's) when it is not yet, and takes its decimals.
    FDIFCONS(const shell::VueEtat &etat, const stock::Contexte &stock, QWidget *parent = nullptr);

    QList<QComboBox *> DBC_NumOF;  // first and last order of a range
    QList<QLineEdit *> CTX_DATE;   // first and last closing date
    QPushButton *Cmd_Cal_DatDeb = nullptr;
    QPushButton *Cmd_Cal_DatFin = nullptr;
    QLabel *CTL_NUMAFS = nullptr;
    QComboBox *DBC_NumAFS = nullptr;
    QCheckBox *BXK_VALOR = nullptr;
    QGroupBox *FRM_DETAIL = nullptr;
    QList<QRadioButton *> BXO_DETAIL; // 0 "Détaillé", 1 "Synthétique"
    QList<QRadioButton *> BXO_MAT;    // 0 bill of materials, 1 order lines
    QList<QRadioButton *> BXO_MO;     // 0 routing, 1 planned
    QCheckBox *CHK_OFNonCloture = nullptr;
    QCheckBox *CHK_ImpSec = nullptr;
    QCheckBox *CHK_IgnoreDatClot = nullptr;
    QList<QPushButton *> Cmd_Imprimer; // 0 preview, 1 print, 2 print with the printer dialog
    QPushButton *Cmd_Quitter = nullptr;

    // The print sequence with the print mode.
    void Imprimer(short mode) override;

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void construire();
    void connecter();
    // The order lists read again, closed or open orders as the box says, their texts
    // emptied with the job's.
    void rechargeOrdres();
    void videOrdres();
    void videDates();
    bool dateLue(QLineEdit *champ); // false after its message
    void imprimeModele(const QString &prefixe, const QString &description, short mode);
    bool m_vidage = false; // the window empties fields itself: no exclusion follows
    const stock::Contexte &m_stock;
    // Taken from the view when used: a stock opened after the window is the one computed from.
    Bases_DifCons bases() const { return {m_etat.Bases.Base_Plan, m_etat.Bases.Base_Stock, m_etat.Bases.Base_Locale}; }
    const db::Database m_commune; // the jobs offered, when a common data base is configured
};

} // namespace analyses
