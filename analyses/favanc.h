#pragma once
// Favanc, "Etat d'avancement d'un produit": the user picks a manufactured article, typed
// or taken from the list of such articles laid over the window, and sees where its open
// orders stand on the shop floor (a heading per order, then each section with its
// clockings and the routing steps not started) or prints it as the report "IMPAVANC".
// Modeless, one instance; its shortcut button shows on the menu bar while it is open.

#include "analyses/calcul_avancement.h"
#include "forms/fenetre.h"


class QLineEdit;
class QPushButton;
class QToolButton;
class QLabel;

namespace grid {
class GridView;
}
namespace forms {
class ListeChoix;
}

namespace analyses {

class Favanc : public forms::Fenetre<QWidget> {
    Q_OBJECT

public:
    explicit Favanc(const shell::VueEtat &etat, QWidget *parent = nullptr);
    ~Favanc() override;

    QLabel *Label1;
    QWidget *Pic_AFF_CODART;
    QLineEdit *CTX_CODART;
    QPushButton *Cmd_Lst_Codart;
    QLineEdit *CTX_LIBART;
    grid::GridView *DBG_EnCours;
    forms::ListeChoix *Frm_listearti;
    QWidget *Frm_Boutons_Barre;
    QPushButton *Cmd_Ok, *Cmd_Imprimer, *Cmd_Quitter;
    QWidget *Pic_Boutons_Macro;
    QToolButton *TLB_MACRO;

    // Enter in the code box: an article found shows its label and moves on to Cmd_Ok;
    // anything else opens the list on the first code at or after the text.
    void Entree_Code();
    // Cmd_Ok (0) and Cmd_Imprimer (1).
    void Calcul(int mode);

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void Affiche_Grille();
    void Imprime();
    void ouvrirListe();
    // The label of the manufactured article whose code the box holds, when there is one.
    void afficheLibelle();
    const Bases_Avancement m_bases;
    const db::Database m_stock; // where the manufactured articles are listed
    bool m_chargement = true;
    short m_etatEcran = -1;
};

} // namespace analyses
