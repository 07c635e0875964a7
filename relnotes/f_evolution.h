#pragma once
// The release-notes window: the notes of one module, newest revision first, with a
// module chooser across the top when it opens on every module. It only reads, and its
// texts are never translated.

#include "relnotes/evolutions.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace relnotes {

class F_EVOLUTION : public QWidget {
    Q_OBJECT
public:
    explicit F_EVOLUTION(const Ouverture &ouverture, QWidget *parent = nullptr);

    QFrame *FRM_Choix;
    QLabel *CTL_Choix;
    QComboBox *DBC_Choix;
    QLineEdit *CTX_Choix;
    QPlainTextEdit *CTX_EVOLUTION;

    // The text shown, with its lines ended by CR LF as it is built.
    QString texte() const { return m_texte; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Activate();
    void choixModule(int ligne);
    // Caption and notes of the current module; false after the message of a failure.
    bool afficheModule();
    void montreTexte(const QString &texte);

    QString m_module;
    bool m_active = false;
    db::Database m_base;
    QList<Module> m_modules;
    QString m_texte;
};

// The command line of the running program as one text: its arguments after the program's
// name, joined by blanks.
QString Ligne_Commande();

// The window of the planning program's menu entry, on its own module.
void Enregistrer_Evolutions();

} // namespace relnotes
