/*
 * Builds the bar from the tables Entrees_Menu and Boutons_Raccourci, keeps its actions and buttons
 * by name, and sends the clicks of both to Clic_Entree, which opens a window or quits. Form_Load
 * adds the steps that need this window to the caller's and hands them to Demarrage. The log-in's
 * marks reach the actions through Appliquer_Marques, the availability of windows through
 * Actualiser_Entrees. A change of the bar's state is passed on to the other windows by
 * Regle_Redimension, and its closing is told by finProgramme.
 */
#include "shell/menupla.h"

#include "shell/entrees_menu.h"
#include "shell/marquesmenu.h"
#include "shell/geometrie_menu.h"
#include "shell/barreraccourcis.h"
#include "shell/traduction.h"
#include "shell/trad_form.h"
#include "shell/twips.h"
#include "shell/facceuil.h"
#include "shell/procs_fenetres.h"
#include "shell/registre_fenetres.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>

namespace shell {

namespace {

// The bar as designed, in twips.
constexpr double Largeur_Conception = 11880;
constexpr double Hauteur_Conception = 435;

// Any name but the two tested gets the information icon.
QStyle::StandardPixmap imageDe(const QString &bouton)
{
    if (bouton == QLatin1String("CMD_M_PLANN"))
        return QStyle::SP_FileDialogDetailedView;
    if (bouton == QLatin1String("CMD_M_LANC_ORFA"))
        return QStyle::SP_FileDialogContentsView;
    return QStyle::SP_FileDialogInfoView;
}

} // namespace

MENUPLA::MENUPLA(const VueEtat &etat, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_etat(etat)
{
    setObjectName(QStringLiteral("MENUPLA"));
    setWindowTitle(QStringLiteral("VESTRAMO"));
    QFont police(QStringLiteral("Arial"));
    police.setPointSizeF(8.25);
    setFont(police);

    auto *fond = new QWidget(this);
    fond->setObjectName(QStringLiteral("Img_Fond"));
    fond->setAutoFillBackground(true);
    QPalette palette = fond->palette();
    palette.setColor(QPalette::Window, QColor(125, 173, 253));
    fond->setPalette(palette);
    fond->setFixedHeight(Twips_Vers_Pixels(Hauteur_Conception));
    setCentralWidget(fond);

    construireMenu();
    construireBoutons();
    // The height is asked for once the menu and the buttons exist, so that the size hint counts
    // the menu bar.
    resize(Twips_Vers_Pixels(Largeur_Conception), sizeHint().height());
    // Needs the actions that construireMenu has put in m_entrees.
    Actualiser_Entrees();
    Definir_Fenetre_Menu(this);
}

void MENUPLA::construireMenu()
{
    QHash<QString, QMenu *> menus;
    // The table must list a top-level menu before its entries: menus.value gives nullptr for a
    // parent not yet met, and the calls on it would fail.
    for (const EntreeMenu &e : Entrees_Menu()) {
        QAction *action = nullptr;
        if (e.ouverture == Ouverture::SousMenu) {
            QMenu *menu = menuBar()->addMenu(e.legende);
            menu->setObjectName(e.nom + QStringLiteral("_menu"));
            // The lines at the head and the end of a menu are part of its look: Qt would
            // drop them as superfluous.
            menu->setSeparatorsCollapsible(false);
            // A line at the very head or end would be drawn over the menu's frame: a small
            // margin keeps it in sight.
            menu->setContentsMargins(0, 3, 0, 3);
            menus.insert(e.nom, menu);
            action = menu->menuAction();
        } else if (e.ouverture == Ouverture::Separateur) {
            action = menus.value(e.parent)->addSeparator();
        } else {
            // An entry without a parent sits directly on the bar and is clicked there like a
            // button.
            QWidget *conteneur = e.parent.isEmpty() ? static_cast<QWidget *>(menuBar()) : menus.value(e.parent);
            action = new QAction(e.legende, conteneur);
            conteneur->addAction(action);
            // A copy for the lambda, which outlives the loop's reference.
            const QString nom = e.nom;
            connect(action, &QAction::triggered, this, [this, nom] { Clic_Entree(nom); });
        }
        action->setObjectName(e.nom);
        action->setProperty("Index", e.index);
        m_entrees.insert(e.nom, action);
    }
}

void MENUPLA::construireBoutons()
{
    for (const BoutonRaccourci &b : Boutons_Raccourci()) {
        auto *bouton = new QToolButton(centralWidget());
        bouton->setObjectName(b.nom);
        bouton->setProperty(Propriete_Tag, b.tag);
        bouton->setToolTip(b.tag);
        bouton->setIcon(style()->standardIcon(imageDe(b.nom)));
        bouton->setAutoRaise(true);
        // Hidden until placerBoutons gives it a place and the visibility held by the bar's model.
        bouton->hide();
        const QString entree = b.entree;
        connect(bouton, &QToolButton::clicked, this, [this, entree] { Clic_Entree(entree); });
        m_boutons.insert(b.nom, bouton);
    }
    connect(&Barre_Raccourcis(), &BarreRaccourcis::changee, this, &MENUPLA::placerBoutons);

    // The macro box holds the macro button of the bar; it is placed at the right end and
    // never shown on this window.
    m_picBoutonsMacro = new QWidget(centralWidget());
    m_picBoutonsMacro->setObjectName(QStringLiteral("Pic_Boutons_Macro"));
    m_picBoutonsMacro->hide();
    // The signal only tells of later changes, so the first placing is done by hand.
    placerBoutons();
}

void MENUPLA::placerBoutons()
{
    for (const BarreRaccourcis::Bouton &b : Barre_Raccourcis().boutons()) {
        QToolButton *bouton = m_boutons.value(b.nom);
        // The model may hold a button that has no widget on this window; it is passed over.
        if (!bouton)
            continue;
        bouton->setGeometry(Twips_Vers_Pixels(b.left), Twips_Vers_Pixels(BarreRaccourcis::Top),
                            Twips_Vers_Pixels(b.width), Twips_Vers_Pixels(BarreRaccourcis::Hauteur));
        // Four pixels less than the button each way, which leaves a margin of two around the icon.
        bouton->setIconSize(bouton->size() - QSize(4, 4));
        bouton->setVisible(b.visible);
    }
}

bool MENUPLA::Form_Load(Etapes_Demarrage etapes)
{
    // etapes is this function's own copy, so the caller's steps stay as they were. Those set here
    // replace whatever the caller put in them, except the password check, which is wrapped.
    etapes.geometrie = [this] { return Geometrie_Demarrage(); };
    // An absent check stays absent: wrapping an empty function would make it look present and fail
    // when called.
    if (etapes.controleMdp) {
        // The caller's check is copied into the lambda before the assignment replaces it, so the
        // wrapper does not call itself. The marks are applied only after it succeeds, since a
        // refused user has no rights to show.
        etapes.controleMdp = [this, controle = etapes.controleMdp](const db::Database &base) {
            if (!controle(base))
                return false;
            Appliquer_Marques();
            return true;
        };
    }
    etapes.traduireMenu = [this] { Trad_Form(this); };
    etapes.titre = [this] { setWindowTitle(Titre_Menu(windowTitle())); };
    etapes.accueil = [this]() -> std::optional<int> {
        // The reference height is the welcome window's as it is built: one already built
        // for an earlier start gives none.
        const FAcceuil *avant = Fenetre_Accueil();
        // The window known before is compared with the one returned: the same pointer means that
        // nothing was built this time.
        const FAcceuil *accueil = Afficher_Accueil(this, m_etat);
        if (!accueil || accueil == avant)
            return std::nullopt;
        return accueil->hauteurReference();
    };
    return Demarrage(etapes);
}

int MENUPLA::Geometrie_Demarrage()
{
    const int largeur = Twips_Vers_Pixels(Largeur_Menu(Largeur_Ecran()));
    // The frame's share of the size, needed because resize sets the inside only: for a bar of 800
    // pixels with 16 of frame, the inside gets 784.
    const QSize cadre = frameGeometry().size() - size();
    move(0, 0);
    resize(largeur - cadre.width(), height());
    m_picBoutonsMacro->move(
        Twips_Vers_Pixels(Gauche_Boutons_Macro(Pixels_Vers_Twips(largeur), Pixels_Vers_Twips(m_picBoutonsMacro->width()))),
        m_picBoutonsMacro->y());
    // The height includes the frame, so the windows placed below clear the title bar too.
    return Haut_Fenetres(Hauteur_Ecran(), Pixels_Vers_Twips(frameGeometry().height()));
}

QAction *MENUPLA::entree(const QString &nom) const
{
    return m_entrees.value(nom);
}

QToolButton *MENUPLA::bouton(const QString &nom) const
{
    // The name is put in capitals here, unlike in entree, so only buttons whose own names are in
    // capitals can be found.
    return m_boutons.value(nom.toUpper());
}

void MENUPLA::Appliquer_Marques()
{
    const MarquesMenu &marques = Marques_Menu();
    // Visibility and tag are set on every action, marked or not, so a second call also undoes
    // marks that have since been cleared.
    for (auto it = m_entrees.cbegin(); it != m_entrees.cend(); ++it) {
        // A hidden top-level menu takes its whole sub-menu with it.
        it.value()->setVisible(!marques.cachee(it.key()) && !marques.ligneSansGroupe(it.key()));
        const QString tag = marques.tag(it.key());
        // An invalid QVariant removes the dynamic property instead of leaving an empty tag.
        it.value()->setProperty(Propriete_Tag, tag.isEmpty() ? QVariant() : QVariant(tag));
    }
}

void MENUPLA::Actualiser_Entrees()
{
    for (const EntreeMenu &e : Entrees_Menu()) {
        // Sub-menus, lines and the quit entry have no window to look up and stay as they are.
        if (e.ouverture == Ouverture::Modale || e.ouverture == Ouverture::NonModale)
            m_entrees.value(e.nom)->setEnabled(Fenetre_Disponible(e.nom));
    }
}

void MENUPLA::Clic_Entree(const QString &nom)
{
    // The name may also come from a shortcut button; one that is not in the table does nothing.
    const EntreeMenu *e = Entree_Menu(nom);
    if (!e)
        return;
    if (e->ouverture == Ouverture::Quitter)
        Quitter();
    else if (e->ouverture == Ouverture::Modale || e->ouverture == Ouverture::NonModale)
        Ouvrir_Fenetre(m_etat, nom);
}

void MENUPLA::Quitter()
{
    // Closing a handle closes the connection for every handle on it.
    db::Database plan = m_etat.Bases.Base_Plan;
    plan.close();
    // Leads to closeEvent, which emits finProgramme, so the planning data base is already closed
    // when the program is told to end.
    close();
}

void MENUPLA::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12) {
        Bascule_Agrandi(this);
        // F12 stops here and is not passed to the base class.
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MENUPLA::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Regle_Redimension(this, Autres_Fenetres(this));
}

void MENUPLA::closeEvent(QCloseEvent *event)
{
    // The end of the bar is the end of the program: no other window is asked anything.
    event->accept();
    emit finProgramme();
}

bool MENUPLA::event(QEvent *event)
{
    // Runs on each activation of the bar, and the event still goes on to the base class.
    if (event->type() == QEvent::WindowActivate)
        Activation_Form(this, m_etat.Bases.Base_Plan.path());
    return QMainWindow::event(event);
}

QList<QWidget *> Autres_Fenetres(const QWidget *menu)
{
    QList<QWidget *> autres;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        // The types are compared whole, not tested as bits: the values for popups and tool tips
        // also contain the Qt::Window bit.
        if (w != menu && (type == Qt::Window || type == Qt::Dialog))
            autres.append(w);
    }
    return autres;
}

void Regle_Redimension(QWidget *menu, const QList<QWidget *> &autres)
{
    if (menu->isMinimized()) {
        // The whole list is checked before any window is touched, so that when the bar goes back
        // to normal none has been minimised by this call.
        for (const QWidget *w : autres) {
            if (w->isMaximized()) {
                // The bar cannot be minimised while a window is maximised; its return to
                // normal runs the restore rule below.
                menu->setWindowState(menu->windowState() & ~Qt::WindowMinimized);
                return;
            }
        }
        for (QWidget *w : autres)
            if (!w->isMaximized() && !w->isMinimized())
                w->setWindowState(w->windowState() | Qt::WindowMinimized);
        return;
    }
    // No record is kept of which windows the bar minimised: one that the user had minimised alone
    // is restored as well.
    for (QWidget *w : autres)
        if (w->isMinimized())
            w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
}

} // namespace shell
