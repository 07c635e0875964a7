#pragma once
// FACTMAT, "Actualisation des consommations": the modal window from the entry M_ACTMAT
// that runs the consumption update (orders/consommations.h) over the open orders, or
// all of them, after a confirmation, with its progress shown. Below full rights it
// explains and cannot run.

#include "forms/fenetre.h"
#include "orders/bases_of.h"
#include "platform/database.h"

#include <QDialog>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace orders {

class FACTMAT : public forms::Fenetre<QDialog> {
    Q_OBJECT

public:
    // On the planning and stock data bases of the run. Throws db::Error when the field
    // rights cannot be read.
    FACTMAT(const shell::VueEtat &etat, const Stock_OF &stock, QWidget *parent = nullptr);

    QPlainTextEdit *CTX_TEXTE = nullptr;
    QCheckBox *CHK_FORCER_ZERO = nullptr;
    QCheckBox *CHK_TOUSOF = nullptr;
    QPushButton *Cmd_OK = nullptr;
    QPushButton *Cmd_Quitter = nullptr;

    // The update as Cmd_OK runs it, its outcome told in boxes.
    void Executer();

    // The explanation, each line translated on its own.
    static QString Texte_Explication();

protected:
    void showEvent(QShowEvent *event) override;

private:
    const Stock_OF m_stockRun;
    db::Database m_plan;
    db::Database m_stock;
};

// Registers the window under its menu entry M_ACTMAT, on the run's stock.
void Enregistrer_Fenetre_Consommations(const Stock_OF &stock);

} // namespace orders
