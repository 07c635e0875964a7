/*
 * Shows one module's notes in a read-only window. The constructor only builds and places the
 * widgets; the first show event runs Activate, which checks the module text, opens the data base,
 * fills the chooser if it is shown and displays the module. A later pick in the chooser changes
 * the module text and goes through the same afficheModule, on the data base opened at the start.
 */
#include "relnotes/f_evolution.h"

#include "platform/prompts.h"
#include "shell/registre_fenetres.h"
#include "shell/twips.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>

namespace relnotes {

namespace {

void echec(const QString &description)
{
    ui::msg(QStringLiteral("Activate: ") + description);
}

} // namespace

QString Ligne_Commande()
{
    // The first argument is the program's name. With no others the result is empty, which the
    // Ouverture functions take as no module named.
    return QCoreApplication::arguments().mid(1).join(u' ');
}

F_EVOLUTION::F_EVOLUTION(const Ouverture &ouverture, QWidget *parent)
    : QWidget(parent, Qt::Window), m_module(ouverture.module)
{
    setObjectName(QStringLiteral("F_EVOLUTION"));
    setWindowTitle(QStringLiteral("Evolutions "));

    FRM_Choix = new QFrame(this);
    FRM_Choix->setObjectName(QStringLiteral("FRM_Choix"));
    FRM_Choix->setFrameShape(QFrame::NoFrame);
    CTL_Choix = new QLabel(QStringLiteral("Module KALMORIN"), FRM_Choix);
    CTL_Choix->setObjectName(QStringLiteral("CTL_Choix"));
    DBC_Choix = new QComboBox(FRM_Choix);
    DBC_Choix->setObjectName(QStringLiteral("DBC_Choix"));
    CTX_Choix = new QLineEdit(FRM_Choix);
    CTX_Choix->setObjectName(QStringLiteral("CTX_Choix"));
    CTX_Choix->setReadOnly(true);
    const int haut = shell::Twips_Vers_Pixels(495);
    const int marge = shell::Twips_Vers_Pixels(120);
    const int largeurLibelle = CTL_Choix->fontMetrics().horizontalAdvance(CTL_Choix->text()) + 4;
    CTL_Choix->setGeometry(marge, (haut - 21) / 2, largeurLibelle, 21);
    DBC_Choix->setGeometry(CTL_Choix->geometry().right() + marge, (haut - 23) / 2, shell::Twips_Vers_Pixels(3500), 23);
    CTX_Choix->setGeometry(DBC_Choix->geometry().right() + marge, (haut - 21) / 2, shell::Twips_Vers_Pixels(700), 21);
    // Only the height matters here: resizeEvent stretches the frame to the window's width and
    // reads this height back to place the text below it.
    FRM_Choix->resize(width(), haut);
    FRM_Choix->setVisible(ouverture.choix);

    CTX_EVOLUTION = new QPlainTextEdit(this);
    CTX_EVOLUTION->setObjectName(QStringLiteral("CTX_EVOLUTION"));
    CTX_EVOLUTION->setReadOnly(true);
    CTX_EVOLUTION->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CTX_EVOLUTION->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    // This signal comes from the user's picks only, so the index reset in Activate does not start
    // a module change.
    connect(DBC_Choix, &QComboBox::activated, this, &F_EVOLUTION::choixModule);

    // The resize handler uses both the frame and the text box, so they are created before the
    // window gets its size.
    resize(shell::Twips_Vers_Pixels(9405), shell::Twips_Vers_Pixels(5970));
    if (const QScreen *ecran = QGuiApplication::primaryScreen()) {
        const QRect zone = ecran->availableGeometry();
        move(zone.center() - rect().center());
    }
}

void F_EVOLUTION::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The notes are read once, when the window first shows; later activations add nothing.
    if (!m_active) {
        // Set before the call, so that a show event arriving while Activate runs cannot start it a
        // second time. It also means that a failed first load is not tried again by hiding and
        // showing the window.
        m_active = true;
        Activate();
    }
}

void F_EVOLUTION::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The text fills the window below the chooser, or the whole window without it.
    FRM_Choix->setGeometry(0, 0, width(), FRM_Choix->height());
    // Asks whether the frame would show along with the window. A plain isVisible is false until
    // the window itself is on screen, and the text would then be laid over the chooser.
    const int haut = FRM_Choix->isVisibleTo(this) ? FRM_Choix->height() : 0;
    CTX_EVOLUTION->setGeometry(0, haut, width(), height() - haut);
}

void F_EVOLUTION::keyPressEvent(QKeyEvent *event)
{
    // Escape closes it like its close box: the menus wait for it, and a station without a
    // window frame has no close box to click.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void F_EVOLUTION::Activate()
{
    // A module text that is no number is refused before any query is made with it.
    if (!Numero_Module(m_module)) {
        echec(Module_Invalide(m_module));
        return;
    }
    try {
        m_base = Ouvre_Base_Notes();
        if (FRM_Choix->isVisibleTo(this)) {
            m_modules = Lit_Modules(m_base);
            for (const Module &m : std::as_const(m_modules))
                DBC_Choix->addItem(m.nom);
            // A combo box selects its first entry as soon as it is filled. Clearing that keeps it
            // from naming a module other than the one whose notes are displayed.
            DBC_Choix->setCurrentIndex(-1);
        }
    } catch (const db::Error &e) {
        echec(e.userMessage());
        return;
    }
    afficheModule();
}

bool F_EVOLUTION::afficheModule()
{
    // The text is a number by now: Activate returns early on any other, and choixModule stores
    // only a converted number.
    const qint64 numero = *Numero_Module(m_module);
    try {
        setWindowTitle(Titre_Module(m_base, numero));
        montreTexte(Texte_Notes(Lit_Notes(m_base, numero)));
    } catch (const db::Error &e) {
        echec(e.userMessage());
        return false;
    }
    return true;
}

void F_EVOLUTION::choixModule(int ligne)
{
    CTX_Choix->clear();
    // The row serves as an index into the module list because Activate fills both in the same
    // order. A pick without a name leaves the current module and its notes in place.
    if (ligne < 0 || ligne >= m_modules.size() || DBC_Choix->currentText().isEmpty())
        return;
    const Module &choisi = m_modules.at(ligne);
    CTX_Choix->setText(QString::number(choisi.numero));
    m_module = QString::number(choisi.numero);
    // The old notes go first, so that a failed read does not leave them standing under the newly
    // chosen number.
    montreTexte(QString());
    afficheModule();
}

void F_EVOLUTION::montreTexte(const QString &texte)
{
    m_texte = texte;
    // The box keeps its lines apart by itself: a carriage return would show as a mark.
    CTX_EVOLUTION->setPlainText(QString(texte).remove(u'\r'));
}

void Enregistrer_Evolutions()
{
    // The command line and the application code are read each time the function is called to make
    // a window, not at registration.
    shell::Enregistrer_Fenetre(QStringLiteral("M_INFOS"), [](const shell::VueEtat &etat) {
        return new F_EVOLUTION(Ouverture_Application(Ligne_Commande(), etat.Chemins.Code_Appli));
    });
}

} // namespace relnotes
