// The order window's frame: its load (screen fit, stock, parameters, translation, rights),
// the tab strip and its check, the keys it sees before its controls, the quit and its
// registration for the menu.

#include "orders/forfa.h"

#include "forms/champarticle.h"
#include "forms/controles.h"
#include "forms/fenetre.h"
#include "forms/lignes_grille.h"
#include "platform/gridview.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "shell/ajuste_ecran.h"
#include "shell/barreraccourcis.h"
#include "shell/procs_fenetres.h"
#include "shell/registre_fenetres.h"
#include "shell/traduction.h"
#include "stock/liste_articles.h"
#include "techdata/codecompose.h"
#include "techdata/parametres.h"
#include "tools/macros.h"
#include "tools/outil_grille.h"
#include "users/droits.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace orders {

using shell::TRAD;

// The busy pointer lasts for the whole load and is restored when the constructor ends, by an
// exception too.
FORFA::FORFA(const shell::VueEtat &etat, const Stock_OF &stock, QWidget *parent) : Fenetre(etat, parent), m_stock(stock)
{
    const ui::BusyPointer attente;
    construire();
}

// Undoes what the load set up outside the window: the article fields attached to it and the lit
// menu entry.
FORFA::~FORFA()
{
    forms::Detache_Champs_Article(this);
    shell::Eteindre_Menu(QStringLiteral("CMD_M_LANC_ORFA"));
}

void FORFA::construire()
{
    setObjectName(QStringLiteral("FORFA"));
    Titre_Fenetre = QStringLiteral("Gestion des OF");
    setWindowTitle(Titre_Fenetre);
    // No close box, no minimise button: the quit button is the way out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
    // close() in Quitter thus also destroys the window, which runs the destructor and puts the
    // menu entry out.
    setAttribute(Qt::WA_DeleteOnClose);

    // The opening hook is optional. It runs before the first call of bases(), so that everything
    // read below sees the stock after this attempt.
    if (m_stock.ouverture)
        m_stock.ouverture();
    chargeParametres();
    techdata::Oublie_Code_Compose();

    SST_Onglet = new QTabWidget(this);
    SST_Onglet->setObjectName(QStringLiteral("SST_Onglet"));
    SST_Onglet->addTab(construireListe(), QStringLiteral("Liste des OF"));
    SST_Onglet->addTab(construireFiche(), QStringLiteral("Fiche OF"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SST_Onglet, 1);
    layout->addWidget(construireBarre());
    forms::Boutons_Macro(this, Pic_Boutons_Macro, TLB_MACRO);
    // Keystroke macros: the order window shows its macro button on itself, beside the bar.
    TLB_MACRO->setParent(this);
    TLB_MACRO->setText(QStringLiteral("Macro"));
    TLB_MACRO->setToolTip(QStringLiteral("Exécuter une macro"));
    TLB_MACRO->show();
    layout->addWidget(TLB_MACRO, 0, Qt::AlignRight);
    connect(TLB_MACRO, &QToolButton::clicked, this, [this] { tools::Lance_Macro(bases().plan, this); });

    resize(1000, 680);
    Placer_Sous_Menu(shell::Etat_Placement);

    Traduire();
    forms::Grille_Decimales(this);
    // Captions taken from the parameters stay as the parameters give them.
    const QString libelles[] = {m_libellesUser[0], m_libellesUser[1]};
    // The first two user captions go to columns 12 and 13 of the list. This comes after Traduire,
    // which would otherwise have the last word on them. A blank caption is replaced by two spaces,
    // so the header is never set to an empty text.
    for (int i = 0; i < 2; ++i)
        DBG_Liste->grid()->setHeaderText(12 + i, libelles[i].trimmed().isEmpty() ? QStringLiteral("  ") : libelles[i]);
    // Must precede the caption: legende reads Niveau_Droits, which is set here, to decide on the
    // read-only mark.
    appliquerDroits();
    setWindowTitle(legende(false));
    Frm_Instr->hide();
    FRM1_ListeArti->hide();
    // The tab is chosen before the signals are connected, so changeOnglet does not run during the
    // load. That is why Affiche_Boutons is called directly below.
    SST_Onglet->setCurrentIndex(onglet::Liste);
    connecter();
    Affiche_Boutons(onglet::Liste);
    // Lit last: when an earlier step throws, the destructor of the unfinished window does not run,
    // and nothing would put the entry out again.
    shell::Allumer_Menu(QStringLiteral("CMD_M_LANC_ORFA"));
}

Bases_OF FORFA::bases() const
{
    return Bases_Vue(m_etat, m_stock);
}

void FORFA::chargeParametres()
{
    // The captions of the user fields are read again at each opening.
    techdata::ValeursParametres tpar;
    // An empty parameter table is accepted and leaves the captions blank. Any other engine error
    // goes up through the constructor, and the window does not open.
    try {
        tpar = techdata::Lire_Parametres(bases().plan);
    } catch (const db::Error &e) {
        if (e.number() != db::err::NoCurrentRecord) // an empty table gives no caption
            throw;
    }
    // Field names are looked up in upper case: TPAR_LibUser1 is searched as TPAR_LIBUSER1.
    const auto libelle = [&tpar](const QString &champ) { return tpar.value(champ.toUpper()).toString(); };
    for (int i = 0; i < 3; ++i)
        m_libellesUser[i] = libelle(QStringLiteral("TPAR_LibUser%1").arg(i + 1));
}

QWidget *FORFA::construireBarre()
{
    auto *barre = new QWidget(this);
    Cmd_ADD = forms::Bouton(barre, QStringLiteral("Cmd_ADD"), QStringLiteral("Nouveau"),
                            QStringLiteral("Saisir une nouvelle fiche"));
    Cmd_Delete = forms::Bouton(barre, QStringLiteral("Cmd_Delete"), QStringLiteral("Supprimer"),
                               QStringLiteral("Supprimer l'affaire"));
    CMD_REFRESH = forms::Bouton(barre, QStringLiteral("CMD_REFRESH"), QStringLiteral("Actualiser"),
                                QStringLiteral("Actualiser"));
    // Save and cancel share this container so that Affiche_Boutons shows or hides both with one
    // call.
    Pic_boutons_2 = new QWidget(barre);
    Pic_boutons_2->setObjectName(QStringLiteral("Pic_boutons_2"));
    Cmd_Update = forms::Bouton(Pic_boutons_2, QStringLiteral("Cmd_Update"), QStringLiteral("Enregistrer (F10)"),
                               QStringLiteral("Enregistrer"));
    Cmd_Annul = forms::Bouton(Pic_boutons_2, QStringLiteral("Cmd_Annul"), QStringLiteral("Annuler"),
                              QStringLiteral("Annuler"));
    auto *groupe = new QHBoxLayout(Pic_boutons_2);
    groupe->setContentsMargins(0, 0, 0, 0);
    groupe->addWidget(Cmd_Update);
    groupe->addWidget(Cmd_Annul);
    Cmd_SaiInstr = forms::Bouton(barre, QStringLiteral("Cmd_SaiInstr"), QStringLiteral("Instructions"),
                                 QStringLiteral("Instructions particulières"));
    Lbl_Instr = forms::Etiquette(barre, QStringLiteral("Lbl_Instr"), QStringLiteral(">>"));
    Lbl_Instr->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    Lbl_Instr->hide();
    Cmd_DetMDO = forms::Bouton(barre, QStringLiteral("Cmd_DetMDO"), QStringLiteral("Main d'oeuvre"),
                               QStringLiteral("Détail main d'oeuvre"));
    Cmd_Quitter = forms::Bouton(barre, QStringLiteral("Cmd_Quitter"), QStringLiteral("Quitter"));
    // Each tooltip is copied from the button's tag property, so it has to be set after the button
    // is made.
    for (QPushButton *b :
         {Cmd_ADD, Cmd_Delete, CMD_REFRESH, Cmd_Update, Cmd_Annul, Cmd_SaiInstr, Cmd_DetMDO, Cmd_Quitter})
        b->setToolTip(b->property(shell::Propriete_Tag).toString());
    // Two rows: the record tab's buttons side by side would not fit a 1024-pixel screen.
    auto *lignes = new QVBoxLayout(barre);
    lignes->setContentsMargins(0, 0, 0, 0);
    auto *ligne = new QHBoxLayout;
    ligne->addWidget(Cmd_ADD);
    ligne->addWidget(Cmd_Delete);
    ligne->addWidget(CMD_REFRESH);
    ligne->addWidget(Pic_boutons_2);
    ligne->addWidget(Cmd_SaiInstr);
    ligne->addWidget(Lbl_Instr);
    ligne->addWidget(Cmd_DetMDO);
    ligne->addStretch(1);
    ligne->addWidget(Cmd_Quitter);
    auto *seconde = new QHBoxLayout;
    seconde->addWidget(construireImpression(barre));
    for (QPushButton *b : construireBoutonsCloture(barre))
        seconde->addWidget(b);
    seconde->addStretch(1);
    lignes->addLayout(ligne);
    lignes->addLayout(seconde);
    return barre;
}

void FORFA::appliquerDroits()
{
    // The general rights come first because the lines below override them for some buttons. Run in
    // the other order, the field rights could enable a write button again or hide the way out.
    Niveau_Droits = Appliquer_Droits(bases().plan, QStringLiteral("M_LANC_ORFA"));
    if (!users::Ecriture_Permise(Niveau_Droits)) {
        // Whatever the field rights left them: they write.
        Cmd_ADD->setEnabled(false);
        Cmd_Update->setEnabled(false);
        Cmd_Delete->setEnabled(false);
    }
    // A read-only user browses, cancels and leaves.
    for (QPushButton *b : {Cmd_Quitter, Cmd_Annul, CMD_REFRESH}) {
        b->setVisible(true);
        b->setEnabled(true);
    }
    // The labour detail and the instructions only show the order: a reader opens them, the
    // instruction fields read-only like every field of the window and the save refused.
    for (QPushButton *b : {Cmd_SaiInstr, Cmd_DetMDO})
        b->setEnabled(true);
}

// The marks are added in a fixed order: a read-only level gives "Gestion des OF (Lecture seule)",
// a creation adds "(Création)" after it, and the folder comes last.
QString FORFA::legende(bool creation) const
{
    // The caption of the load, rebuilt whole: the read-only mark and the folder stay
    // after a save or a cancel.
    QString l = TRAD(Titre_Fenetre);
    if (Niveau_Droits == users::Niveau_Lecture)
        l += TRAD(QStringLiteral(" (Lecture seule)"));
    if (creation)
        l += TRAD(QStringLiteral(" (Création)"));
    return forms::Legende_Dossier(l, m_etat.Chemins.Nom_Dossier);
}

void FORFA::connecter()
{
    connect(Cmd_ADD, &QPushButton::clicked, this, [this] { Ajouter(); });
    connect(Cmd_Update, &QPushButton::clicked, this, [this] { Enregistrer(); });
    connect(Cmd_Annul, &QPushButton::clicked, this, [this] { Annuler(); });
    connect(CMD_REFRESH, &QPushButton::clicked, this, [this] { Actualiser(); });
    connect(Cmd_Quitter, &QPushButton::clicked, this, [this] { Quitter(); });
    connect(SST_Onglet, &QTabWidget::currentChanged, this, [this](int index) { changeOnglet(index); });
    // Binds a key to an action for the whole window, whichever of its controls has the focus. The
    // shortcut belongs to the window and is destroyed with it.
    const auto touche = [this](Qt::Key key, auto action) {
        auto *raccourci = new QShortcut(QKeySequence(key), this);
        raccourci->setContext(Qt::WindowShortcut);
        connect(raccourci, &QShortcut::activated, this, action);
    };
    touche(Qt::Key_F8, [this] { Touche_F8(); });
    touche(Qt::Key_F10, [this] { Touche_F10(); });
    touche(Qt::Key_F12, [this] { Bascule_Agrandi(); });
    connecterListe();
    connecterFiche();
    connecterSuppression();
    connecterCloture();
    connecterLots();
    connecterClotureMultiple();
}

void FORFA::Affiche_Boutons(short tab)
{
    // Lets pending events such as repaints through before the buttons change, but holds back keys
    // and clicks so that no user action runs halfway through a tab change.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool fiche = tab == onglet::Fiche;
    Pic_boutons_2->setVisible(fiche);
    Cmd_SaiInstr->setVisible(fiche);
    Cmd_DetMDO->setVisible(fiche);
    etatImpression();
    CMD_Cloturer->setVisible(fiche);
    CMD_Cloture_Mult->setVisible(!fiche);
    // The multiple closing frame belongs to the list tab. Coming back to the list does not show it
    // again.
    if (fiche)
        FRM_Cloture_Mult->hide();
    if (!fiche) {
        Lbl_Instr->hide();
        suppressionListe();
        DBG_Liste->setFocus();
    } else {
        // On the record tab the focus goes to the produced quantity while a closing is open,
        // otherwise to the order number.
        Affiche_Indic_Instr();
        (m_cloture ? CTX_QteCloture : CTX_OFA_NumOF)->setFocus();
    }
    // On the record tab the list can take the focus by a click but not by the Tab key. The test
    // reads the tab strip itself, not the argument.
    DBG_Liste->setFocusPolicy(SST_Onglet->currentIndex() == onglet::Liste ? Qt::StrongFocus : Qt::ClickFocus);
}

// Called once the strip has already moved: index is the tab reached, while m_onglet still holds
// the one left until it is updated below.
void FORFA::changeOnglet(int index)
{
    // Controle_Onglet may set the strip back, which emits the same signal again; that nested call
    // must do nothing.
    if (m_changeOnglet)
        return;
    short tab = short(index);
    // A closing does not survive leaving the record tab. It is cancelled before the entry check
    // below, so the check no longer meets its panel.
    if (m_onglet == onglet::Fiche && m_cloture) {
        ui::msg(TRAD(QStringLiteral("Votre clôture a été annulée.")));
        Annule_Cloture();
    }
    // Nor does the issue preparation follow the user to another order.
    if (m_onglet == onglet::Fiche && m_destockage)
        Annule_Destock();
    if (m_onglet == onglet::Fiche && tab == onglet::Liste) {
        m_changeOnglet = true;
        // The check can change tab. If it comes back as the record tab, the leave was refused:
        // only the buttons are set again, and the order is not read again, which would lose what
        // was typed.
        shell::Controle_Onglet(this, OF_En_Creation, tab);
        m_changeOnglet = false;
        if (tab == onglet::Fiche) {
            m_onglet = tab;
            Affiche_Boutons(tab);
            return;
        }
    }
    m_onglet = tab;
    if (tab == onglet::Fiche) {
        FRM1_ListeArti->hide();
        // An order being created has no stored row to show, so its fields are left as they are.
        if (!OF_En_Creation) {
            // Reported, not hidden: the record tab then shows what could be read.
            try {
                Affiche_OF();
            } catch (const db::Error &e) {
                ui::msg(e.userMessage());
            }
        }
    } else {
        Frm_Instr->hide();
        FRM1_ListeArti->hide();
    }
    Affiche_Boutons(tab);
}

void FORFA::Touche_F8()
{
    if (SST_Onglet->currentIndex() != onglet::Fiche)
        return;
    // Tested before the modified fields, so that a creation gets its own message and the focus on
    // the article code even when nothing has been typed yet.
    if (OF_En_Creation) {
        DBG_Liste->setFocusPolicy(Qt::ClickFocus);
        ui::prompts().beep();
        ui::msg(TRAD(QStringLiteral("Création en cours.")));
        CTX_OFA_CodArt->setFocus();
        return;
    }
    if (shell::Saisie_Modifiee(this)) {
        DBG_Liste->setFocusPolicy(Qt::ClickFocus);
        ui::prompts().beep();
        ui::msg(TRAD(QStringLiteral("Enregistrez ou Annulez d'abord vos modifications.")));
        return;
    }
    // The strip's signal takes this through changeOnglet, so an open closing or issue preparation
    // is cancelled there as for a click on the tab.
    SST_Onglet->setCurrentIndex(onglet::Liste);
    DBG_Liste->setFocusPolicy(Qt::StrongFocus);
    DBG_Liste->setFocus();
}

void FORFA::Touche_F10()
{
    if (SST_Onglet->currentIndex() == onglet::Fiche)
        Enregistrer();
}

void FORFA::Bascule_Agrandi()
{
    shell::Bascule_Agrandi(this);
}

// An order just started with nothing typed shows the use of the parameter: with false it passes,
// with true it is refused. Modified fields are refused in both cases.
bool FORFA::saisieEnAttente(bool creationComprise)
{
    if (!shell::Saisie_Modifiee(this) && !(creationComprise && OF_En_Creation))
        return false;
    ui::prompts().beep();
    Cmd_Annul->setFocus();
    ui::msg(TRAD(QStringLiteral("Enregistrez ou Annulez d'abord vos modifications.")));
    return true;
}

void FORFA::Quitter()
{
    // An order being created counts here even when untouched, so the window cannot be left in the
    // middle of a creation.
    if (saisieEnAttente(true))
        return;
    shell::Libere_Listes(this);
    // Comes last, since closing also gives the window up for deletion.
    close();
}

bool FORFA::eventFilter(QObject *objet, QEvent *event)
{
    // The filters are tried in this order and the first that returns true consumes the event: the
    // later ones and the base class do not see it. An event none of them takes goes on to the base
    // class.
    if (filtreListe(objet, event) || filtreFiche(objet, event) || filtreCloture(objet, event)
        || filtreLots(objet, event))
        return true;
    return Fenetre::eventFilter(objet, event);
}

void Enregistrer_Fenetres_OF(const Stock_OF &stock)
{
    // The lambda captures stock by value, so the factory does not depend on the caller's object
    // when the menu opens the window later.
    shell::Enregistrer_Fenetre(
        QStringLiteral("M_LANC_ORFA"),
        shell::Fabrique([stock](const shell::VueEtat &etat) -> QWidget * { return new FORFA(etat, stock); },
                        QStringLiteral("Load : ")));
}

} // namespace orders
