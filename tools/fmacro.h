#pragma once
// FMACRO, "Création de macros": the macro editor, modal from the menu. The list of macros
// on the left; the name, the window it is limited to ("*" for every window) and the keys
// of the current one; the help list of key notations, a double click inserting one at the
// caret. A save refused or failed is told and the input stays; the window closes only
// once nothing is left unsaved.

#include "forms/fenetre.h"
#include "platform/database.h"
#include "tools/macros.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace tools {

// The 27 entries of the help list: the notation inserted and its label.
const QList<std::pair<QString, QString>> &Aide_Touches();

class FMACRO : public forms::Fenetre<QDialog> {
    Q_OBJECT

public:
    // On the run's planning data base. Throws db::Error when the field rights cannot be read.
    explicit FMACRO(const shell::VueEtat &etat, QWidget *parent = nullptr);

    QTableWidget *DBG_LSTMAC = nullptr;
    QLineEdit *CTX_NOMMACRO = nullptr;
    QLineEdit *CTX_FORNAME = nullptr;
    QLabel *CTL_CONSEIL = nullptr;
    QPlainTextEdit *CTX_DETMACRO = nullptr;
    QLabel *Label1 = nullptr;
    QTableWidget *DBG_AIDE = nullptr;
    QPushButton *Cmd_ADD = nullptr;
    QPushButton *Cmd_Update = nullptr;
    QPushButton *Cmd_Annul = nullptr;
    QPushButton *Cmd_Quitter = nullptr;

    void Ajouter();
    void Enregistrer();
    void Annuler();
    void Quitter();
    void Supprimer();
    void Insere_Aide(int ligne);
    // True while the fields hold what is not stored.
    bool Saisie_Modifiee() const { return m_modifie; }

    void reject() override; // Escape goes the quit button's way

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void construire();
    void connecter();
    void recharge(qint64 garder);
    void affiche(int ligne);
    void verrouille(bool verrou);
    Macro saisie() const;

    db::Database m_base;
    QList<Macro> m_macros;
    int m_courante = -1;
    bool m_ajout = false;
    bool m_modifie = false;
    bool m_affichage = false; // the window fills the fields itself
};

} // namespace tools
