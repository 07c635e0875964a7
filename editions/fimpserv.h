#pragma once
// FIMPServ, "Edition des listes à servir": which orders' reserved components to bring to
// the workshop (a finished product with the deeper-level orders before it, one order, or
// the open orders of a station, optionally planned before a day), three filters on the
// components, and the print of the report "IMPSERV". Modal.

#include "forms/fenetre.h"
#include "editions/liste_servir.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace editions {

class FIMPServ : public forms::Fenetre<QDialog> {
    Q_OBJECT

public:
    explicit FIMPServ(const shell::VueEtat &etat, QWidget *parent = nullptr);

    QList<QRadioButton *> BXO_CHOIX; // 0 finished product, 1 order, 2 station
    QComboBox *DBC_ARTICLE = nullptr;
    QComboBox *DBC_OF = nullptr;
    QLineEdit *CTX_POSTE = nullptr;
    QLabel *CTL_DATEREF = nullptr;
    QLineEdit *CTX_DateRef = nullptr;
    QPushButton *Cmd_Cal_DateRef = nullptr;
    QLineEdit *CTX_AlleeSel = nullptr;
    QLineEdit *CTX_AlleeExcl = nullptr;
    QLineEdit *CTX_CodartSel = nullptr;
    QList<QPushButton *> Cmd_Imprimer; // 0 preview, 1 print, 2 print with the printer dialog
    QPushButton *Cmd_Quitter = nullptr;

    // The print with the print mode.
    void Imprimer(short mode) override;

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    void construire();
    void choix();
    const Bases_Servir m_bases;
    QList<orders::Ordre_Ouvert> m_parArticle;
    QList<orders::Ordre_Ouvert> m_parNumero;
};

} // namespace editions
