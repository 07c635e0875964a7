#pragma once
// FIMPOF, "Edition des OF": prints manufacturing orders in series. The user selects them
// by order number, planned start, manufactured article (one, typed, composed or picked in
// the list of manufactured articles, or a range of codes) and destination section, chooses
// a sort, then previews or prints the order sheets (template prefix "IMPOF"). A print
// leaves out the orders already printed and marks those it printed; a preview takes them
// all and marks nothing.

#include "editions/prepa_tmp.h"
#include "forms/fenetre.h"
#include "orders/selection_edition.h"
#include "stock/contexte.h"

#include <QDialog>
#include <QList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace forms {
class ListeChoix;
}

namespace editions {

class FIMPOF : public forms::Fenetre<QDialog> {
    Q_OBJECT

public:
    // On the data bases of the state it is handed; a print first opens the stock (the
    // run's) when it is not yet.
    FIMPOF(const shell::VueEtat &etat, const stock::Contexte &stock, QWidget *parent = nullptr);

    QList<QLineEdit *> CTX_NumOF; // first and last order number
    QLineEdit *CTX_DateDeb = nullptr;
    QLineEdit *CTX_DateFin = nullptr;
    QPushButton *Cmd_Cal_DatDeb = nullptr;
    QPushButton *Cmd_Cal_DatFin = nullptr;
    QLabel *CTL_Codart = nullptr;
    QLineEdit *CTX_CODART = nullptr;
    QPushButton *Cmd_Lst_Codart = nullptr;
    QLineEdit *CTX_LIBART = nullptr;
    QList<QLabel *> CTL_SelCodart;     // "Articles fabriqués", "Code", "à"
    QList<QLineEdit *> CTX_SelCodart;  // first and last code of a range
    QLineEdit *CTX_POSTE = nullptr;
    QList<QRadioButton *> OPT_Classement;
    QList<QPushButton *> Cmd_Imprimer; // 0 preview, 1 print, 2 print with the printer dialog
    QPushButton *Cmd_Quitter = nullptr;
    forms::ListeChoix *FRM1_ListeArti = nullptr;

    // The selection as the fields stand.
    orders::Criteres_Edition_OF Criteres() const;
    // The print with the print mode.
    void Imprimer(short mode) override;
    // Enter in the article field.
    void Entree_Article();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void construire();
    void connecter();
    void ouvrirListe();
    // The article typed is a manufactured article of the list: its label shows. Otherwise
    // a beep, and the list opens on the first code at or after it.
    bool Verifie_Article();
    // A date field left: its text as a date, or "Date incorrecte" (silent while the picker
    // is open). False when refused.
    bool dateQuittee(QLineEdit *champ);
    void plageQuittee();
    void etatArticle();

    const stock::Contexte &m_stock;
    // Taken from the view when used: a stock opened after the window is the one printed from.
    Bases_Edition bases() const { return Bases_Edition_Vue(m_etat); }
};

} // namespace editions
