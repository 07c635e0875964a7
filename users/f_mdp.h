#pragma once
// F_MDP, the log-in window: a profile and a four-letter password, three tries.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace users {

class Connexion;

class F_MDP : public QDialog {
    Q_OBJECT
public:
    explicit F_MDP(Connexion &connexion, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void profilValide();
    void motDePasseValide();

    Connexion &m_connexion;
    QLineEdit *CTX_MDP_PROFIL;
    QLineEdit *CTX_MDP_PSWD;
    QLabel *CTL_MSG;
    QLabel *Label3;
    QPushButton *Cmd_Abandon;
};

// Shows F_MDP modally for the log-in; the start-up passes it to Controle_MDP.
void Afficher_F_MDP(Connexion &connexion);

} // namespace users
