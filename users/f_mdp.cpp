/*
 * Log-in dialog driven from the keyboard through an event filter on its two text boxes. Enter on
 * the profile looks it up through the Connexion and opens or locks the password box; Enter on the
 * password hands both texts to the Connexion, whose answer decides which box gets the focus or
 * whether the dialog closes. The dialog counts no tries itself: it only shows the text the
 * Connexion gives, and holds it by reference, so the Connexion must outlive the window.
 */
#include "users/f_mdp.h"

#include "shell/filtres.h"
#include "shell/trad_form.h"
#include "users/connexion.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace users {

namespace {

QLabel *etiquette(QWidget *parent, const char *nom, const QString &texte)
{
    auto *label = new QLabel(texte, parent);
    label->setObjectName(QLatin1String(nom));
    return label;
}

} // namespace

F_MDP::F_MDP(Connexion &connexion, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_connexion(connexion)
{
    setObjectName(QStringLiteral("F_MDP"));
    setWindowTitle(QStringLiteral("Profile"));

    // Shared by the profile box, whose letters use Text, and the message label, whose letters use
    // WindowText.
    QPalette rouge;
    rouge.setColor(QPalette::WindowText, Qt::red);
    rouge.setColor(QPalette::Text, Qt::red);

    CTX_MDP_PROFIL = new QLineEdit(this);
    CTX_MDP_PROFIL->setObjectName(QStringLiteral("CTX_MDP_PROFIL"));
    CTX_MDP_PROFIL->setMaxLength(8);
    CTX_MDP_PROFIL->setPalette(rouge);
    QFont gras = CTX_MDP_PROFIL->font();
    gras.setBold(true);
    CTX_MDP_PROFIL->setFont(gras);

    CTX_MDP_PSWD = new QLineEdit(this);
    CTX_MDP_PSWD->setObjectName(QStringLiteral("CTX_MDP_PSWD"));
    CTX_MDP_PSWD->setMaxLength(4);
    CTX_MDP_PSWD->setEchoMode(QLineEdit::Password);
    CTX_MDP_PSWD->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // each letter shows "*"

    CTL_MSG = etiquette(this, "CTL_MSG", QString());
    CTL_MSG->setPalette(rouge);
    Label3 = etiquette(this, "Label3", QString());

    Cmd_Abandon = new QPushButton(QStringLiteral("Abandon"), this);
    Cmd_Abandon->setObjectName(QStringLiteral("Cmd_Abandon"));
    // A button in a dialog is auto-default unless told otherwise: Enter on an empty profile, which
    // the filter lets through, would then press it and close the window.
    Cmd_Abandon->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(etiquette(this, "Label1", QStringLiteral("Profil utilisateur")), 0, 0);
    grid->addWidget(CTX_MDP_PROFIL, 0, 1);
    grid->addWidget(CTL_MSG, 0, 2);
    grid->addWidget(etiquette(this, "Label2", QStringLiteral("Mot de passe")), 1, 0);
    grid->addWidget(CTX_MDP_PSWD, 1, 1);
    grid->addWidget(Label3, 1, 2);
    grid->addWidget(Cmd_Abandon, 2, 2);
    // The message label is still empty when the size is worked out and fixed: without this width
    // no room would be kept for its text.
    grid->setColumnMinimumWidth(2, fontMetrics().horizontalAdvance(QStringLiteral("Profil inconnu !!  ")));

    CTX_MDP_PROFIL->installEventFilter(this);
    CTX_MDP_PSWD->installEventFilter(this);
    connect(Cmd_Abandon, &QPushButton::clicked, this, [this] {
        CTX_MDP_PROFIL->clear();
        reject();
    });

    shell::Trad_Form(this);
    // Set after the translation, and never translated.
    setWindowTitle(QStringLiteral("Module VESTRAMO"));
    setFixedSize(sizeHint());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    CTX_MDP_PROFIL->setFocus();
}

bool F_MDP::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == CTX_MDP_PROFIL && event->type() == QEvent::KeyPress) {
        // While an unknown profile locks the password, Tab would pass over it to "Abandon",
        // which the next Enter presses: the profile stays to be corrected instead.
        const int touche = static_cast<const QKeyEvent *>(event)->key();
        if ((touche == Qt::Key_Tab || touche == Qt::Key_Backtab) && !CTX_MDP_PSWD->isEnabled()) {
            CTX_MDP_PROFIL->selectAll();
            return true;
        }
        // A key other than Enter wipes the last message and goes on to the box as usual. Enter
        // with a text is swallowed, so the dialog never sees it.
        if (!shell::Est_Entree(event) || CTX_MDP_PROFIL->text().isEmpty()) {
            CTL_MSG->clear();
            return false;
        }
        profilValide();
        return true;
    }
    if (watched == CTX_MDP_PSWD) {
        if (event->type() == QEvent::FocusIn && CTX_MDP_PROFIL->text().isEmpty()) {
            CTX_MDP_PROFIL->setFocus();
            return false;
        }
        if (shell::Est_Entree(event)) {
            motDePasseValide();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Three outcomes: no value when the lookup failed, which leaves the password box as it was; true,
// which opens it; false, which locks it until a known profile is entered.
void F_MDP::profilValide()
{
    CTX_MDP_PROFIL->setText(CTX_MDP_PROFIL->text().toUpper());
    const std::optional<bool> lu = m_connexion.profilExiste(CTX_MDP_PROFIL->text());
    if (!lu) {
        CTX_MDP_PROFIL->setFocus(); // the data error was shown: the same Enter may be tried again
        return;
    }
    const bool existe = *lu;
    CTX_MDP_PSWD->setReadOnly(!existe);
    // Enabled before the focus is given, since a disabled box cannot take it.
    CTX_MDP_PSWD->setEnabled(existe);
    if (existe) {
        CTX_MDP_PSWD->setFocus();
    } else {
        CTL_MSG->setText(QStringLiteral("Profil inconnu !!"));
        CTX_MDP_PROFIL->setFocus();
    }
}

void F_MDP::motDePasseValide()
{
    CTX_MDP_PSWD->setText(CTX_MDP_PSWD->text().toUpper());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Connexion::Resultat resultat = m_connexion.essayer(CTX_MDP_PROFIL->text(), CTX_MDP_PSWD->text());
    QApplication::restoreOverrideCursor();
    // Only Accepte and Refuse close the window. A wrong password is wiped and the focus returns to
    // the profile, so that either may be corrected; after unreadable data the password stays typed
    // for another Enter.
    switch (resultat) {
    case Connexion::Resultat::ProfilVide:
        CTX_MDP_PROFIL->setFocus();
        break;
    case Connexion::Resultat::MotDePasseVide:
        CTX_MDP_PSWD->setFocus();
        break;
    case Connexion::Resultat::PasQuatreLettres:
        CTX_MDP_PSWD->clear();
        CTX_MDP_PROFIL->setFocus();
        break;
    case Connexion::Resultat::Accepte:
        accept();
        break;
    case Connexion::Resultat::Incorrect:
        Label3->setText(m_connexion.libelleEssai());
        CTX_MDP_PSWD->clear();
        CTX_MDP_PROFIL->setFocus();
        break;
    case Connexion::Resultat::Refuse:
        reject();
        break;
    case Connexion::Resultat::DonneesIllisibles:
        CTX_MDP_PSWD->setFocus();
        break;
    }
}

// The result of exec is dropped: what the caller can learn of the log-in is what essayer left in
// the Connexion.
void Afficher_F_MDP(Connexion &connexion)
{
    F_MDP fenetre(connexion);
    fenetre.exec();
}

} // namespace users
