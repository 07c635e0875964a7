#pragma once
// FMAT, "Matières manquantes": the result of the last shortage computation, one row per
// article, need date and job with the quantity to buy, the article's label, the date by
// which it must be ordered (red when already past) and its usual supplier. The list can
// be limited to the late rows; a panel shows the open purchase lines of the articles
// whose free stock does not cover their first need; both lists print; the shortages
// become purchase requests, once per window. Modal over the planning window.

#include "forms/fenetre.h"
#include "requirements/genere_da.h"
#include "stock/contexte.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace grid {
class GridView;
}

namespace workbench {

class FMAT : public forms::Fenetre<QDialog> {
    Q_OBJECT

public:
    // On the planning window's data bases (a purchasing data base that is not open means
    // no purchasing) and its stock, whose decimals the requests take.
    FMAT(const shell::VueEtat &etat, const requirements::Bases_DA &bases, const stock::Contexte &stock,
         QWidget *parent = nullptr);

    QFrame *FRM_MANQ = nullptr;
    QLabel *Ctl_Titre1 = nullptr;
    grid::GridView *DBG_MANQ = nullptr;
    QFrame *FRM_CdeUtil = nullptr; // the open purchase lines, hidden at load
    QLabel *Ctl_Titre2 = nullptr;
    grid::GridView *DBG_CdeUtil = nullptr;
    QPushButton *Cmd_crit = nullptr, *Cmd_Imprimer = nullptr, *Cmd_DA = nullptr, *Cmd_CdeUtil = nullptr,
                *Cmd_Quitter = nullptr;

    bool Limite_Critiques = false; // the list keeps to the late rows

    void Critiques();    // Cmd_crit
    void Imprimer();     // Cmd_Imprimer
    void Creation_DA();  // Cmd_DA
    void Cdes_En_Cours(); // Cmd_CdeUtil, or Escape in the panel's grid

private:
    void construire();
    void chargeManques();
    void chargeCommandes();
    // A quantity at the stock's decimals.
    QString quantite(double valeur) const;

    const requirements::Bases_DA m_bases;
    const stock::Contexte &m_stock;
};

} // namespace workbench
