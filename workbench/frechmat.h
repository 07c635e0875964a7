#pragma once
// FRECHMAT, "Recherche matière sur OF": the user types or picks an article (or leaves the
// code empty for every article), may keep to the missing materials, and prints, through
// the report "IMPRECHM", what the open orders still need of it and how much of that the
// stock and the purchase supplies due in time do not cover. Modal, from the main menu.

#include "forms/fenetre.h"
#include "requirements/recherche_matiere.h"
#include "stock/contexte.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace forms {
class ListeChoix;
}

namespace workbench {

class FRECHMAT : public forms::Fenetre<QDialog> {
    Q_OBJECT

public:
    // On the data bases of the state it is handed and on the stock (the run's, opened
    // first when it is not yet).
    FRECHMAT(const shell::VueEtat &etat, const stock::Contexte &stock, QWidget *parent = nullptr);

    QLineEdit *CTX_CODART = nullptr;
    QPushButton *Cmd_Lst_Codart = nullptr;
    QLineEdit *CTX_LIBART = nullptr;
    QCheckBox *BXK_CRITIQUES = nullptr;
    forms::ListeChoix *FRM1_ListeArti = nullptr;
    QList<QPushButton *> Cmd_Imprimer; // 0 preview, 1 print, 2 print with the printer dialog
    QPushButton *Cmd_Quitter = nullptr;

    // True when the entry is empty or holds a stored code, exactly as typed (its label
    // then shown); otherwise beeps and opens the list on the nearest code.
    bool Cherche_Article();
    // The print with its mode.
    void Imprimer(short mode) override;

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void construire();
    void ouvrirListe();

    const stock::Contexte &m_stock;
    requirements::Bases_Rechof m_bases; // taken from the state once the stock is open
};

} // namespace workbench
