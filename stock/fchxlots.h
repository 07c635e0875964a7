#pragma once
// FCHXLOTS, "Choix des lots": the modal window in which the user spreads an exit over
// the listed lines (lots, or places when the stock has sites or locations). The header
// shows the article, the total to take out (at the stock's decimals) and the site; the
// grid DBG_ChoixLot one row per line, with the quantity to take out typed in column 6,
// Enter going down that column. F10 anywhere confirms (Cmd_Terminer), Esc in the grid
// cancels (Cmd_Annuler). It writes only the quantities of the lot lists, never the data
// bases.

#include "forms/fenetre.h"
#include "stock/choix_lots.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace grid {
class GridView;
}

namespace stock {

class FCHXLOTS : public forms::Fenetre<QDialog> {
    Q_OBJECT

public:
    // Columns of the grid, as they are addressed.
    enum Colonne { Col_Site = 1, Col_Allee, Col_Poste, Col_Lot, Col_Stock, Col_Qte, Col_IMP1, Col_IMP2, Col_Date };
    static constexpr int Lignes_Grille = 100;

    FCHXLOTS(const shell::VueEtat &etat, Tab_Lots &lots, const Sortie_A_Repartir &sortie, QWidget *parent = nullptr);
    ~FCHXLOTS() override;

    QLineEdit *CTX_Codart = nullptr;
    QLineEdit *CTX_QteOut = nullptr;
    QLineEdit *CTX_Site = nullptr;
    grid::GridView *DBG_ChoixLot = nullptr;
    QPushButton *Cmd_Terminer = nullptr;
    QPushButton *Cmd_Annuler = nullptr;

    void Terminer(); // closes when the quantities typed make up the total
    void reject() override; // the cancel: every quantity 0

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void activation();
    void ligneSuivante();
    QString saisie(int row) const; // column 6 as typed, "" when empty
    void changement(int col, int row);

    Tab_Lots &m_lots;
    Sortie_A_Repartir m_sortie;
    SaisieLots m_saisie;
    bool m_refus = false; // set by a refused entry, consumed by the next leave of the cell
};

// The program's lot choice: FCHXLOTS shown modal, built on the run's view. Installed by the
// program at its start.
class FenetreChoixLots : public ChoixLots {
public:
    explicit FenetreChoixLots(const shell::VueEtat &etat) : m_etat(etat) {}
    void choisir(Tab_Lots &lots, const Sortie_A_Repartir &sortie) override;

private:
    const shell::VueEtat m_etat;
};
void Enregistrer_Choix_Lots(const shell::VueEtat &etat);

} // namespace stock
