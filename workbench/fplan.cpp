// The planning window's frame: its controls, its load (screen fit, sites, options,
// translation, rights), its activation checks, the toolbar state, the quit and unload.

#include "workbench/fplan.h"
#include "stock/liste_articles.h"
#include "workbench/vuegrilleplan.h"

#include "forms/controles.h"
#include "forms/lignes_grille.h"
#include "platform/gridview.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "scheduling/cache_boutons.h"
#include "scheduling/efface_planif.h"
#include "scheduling/plan_lignes.h"
#include "shell/ajuste_ecran.h"
#include "shell/barreraccourcis.h"
#include "shell/procs_fenetres.h"
#include "shell/traduction.h"
#include "stock/article.h"
#include "stock/ouvre_stock.h"
#include "stock/site.h"
#include "users/droits.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace workbench {

using scheduling::Commande_Plan;
using shell::TRAD;

namespace {

// The commands of the toolbar that this window runs so far; the others stay disabled
// whatever the plan's state, until their work is there.
const scheduling::Commandes_Plan Commandes_Branchees = Commande_Plan::Cmd_Import | Commande_Plan::Cmd_AnnulSimu | Commande_Plan::Cmd_Reaffich
                                                       | Commande_Plan::Cmd_Efface_Induits | Commande_Plan::Cmd_AddInduit
                                                       | Commande_Plan::CHK_REGR_AFS | Commande_Plan::CHK_REGR_PRIOR
                                                       // Shortages
                                                       | Commande_Plan::Cmd_Manque
                                                       // Overloads
                                                       | Commande_Plan::Cmd_Charges
                                                       // Launch
                                                       | Commande_Plan::Cmd_OF
                                                       // Scheduling run
                                                       | Commande_Plan::Cmd_Simu;

// The commands that only show the plan: the only ones a read-only user is offered.
const scheduling::Commandes_Plan Commandes_Lecture =
    Commande_Plan::Cmd_Reaffich | Commande_Plan::Cmd_Charges | Commande_Plan::Cmd_Manque;

// The design size of the window (pixels at the design screen), before the screen fit.
constexpr int Largeur_Conception = 1000;
constexpr int Hauteur_Conception = 640;

} // namespace

FPLAN::FPLAN(const shell::VueEtat &etat, const stock::Contexte &stock, QWidget *parent)
    : Fenetre(etat, parent), m_stock(stock)
{
    Niveau_Acces = 2; // full until the profile's rights are applied
    const ui::BusyPointer attente;
    construire();
}

FPLAN::~FPLAN()
{
    shell::Eteindre_Menu(QStringLiteral("CMD_M_PLANN"));
}

void FPLAN::construire()
{
    setObjectName(QStringLiteral("FPLAN"));
    setWindowTitle(QStringLiteral("Planning prévisionnel / lancement"));
    // No close box: the quit button is the way out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    En_Chargement = true;
    // A stock data base the start-up could not open is opened here, before it is taken.
    stock::Stock_Pret(m_stock);
    const shell::EtatBases &b = m_etat.Bases;
    m_bases = {b.Base_Plan, b.Base_Stock, b.Base_Commune, b.Base_Achat, b.Base_Locale};

    SST_GRAPH = new QTabWidget(this);
    SST_GRAPH->setObjectName(QStringLiteral("SST_GRAPH"));
    SST_GRAPH->addTab(construireGrille(), QStringLiteral("Liste"));
    Pic_Graph = new QWidget;
    Pic_Graph->setObjectName(QStringLiteral("Pic_Graph"));
    construireGraphe(); // the load chart and its navigation (Frm_back_fwd)
    SST_GRAPH->addTab(Pic_Graph, QStringLiteral("Graphique de charge"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(SST_GRAPH, 1);
    layout->addWidget(construireBarre());
    forms::Boutons_Macro(this, Pic_Boutons_Macro, TLB_MACRO);

    Frm_Cdes = cadreCache(this, QStringLiteral("Frm_Cdes"), {});
    FRM1_ListeArti = new stock::ListeArticles(m_bases.stock, stock::Forme_Articles_Plan(m_stock.Parametres.Par_NbrDec), this);
    FRM1_ListeArti->hide();
    connecterGrille();
    FRM1_DET = cadreCache(this, QStringLiteral("FRM1_DET"), {});
    Frm_CREOF = new workbench::Frm_CREOF(this);
    // Line detail, open orders, job filter
    construireDetail();
    construireFiltre();
    Frm_Options = construireOptions(this);
    Frm_Select = construireSelection(this);

    resize(Largeur_Conception, Hauteur_Conception);
    Etat_Ecran = Placer_Sous_Menu(shell::Etat_Placement);
    Traduire();

    // The hidden frames: those that show over the grid lie behind it, the others in front.
    for (QFrame *f : {Frm_Cdes, Frm_pla, Frm_Options, Frm_Select})
        f->lower();
    for (QFrame *f : std::initializer_list<QFrame *>{FRM1_ListeArti, FRM1_DET})
        f->raise();
    SST_GRAPH->setCurrentIndex(onglet::Liste);

    // A step that fails is told and the load goes on: the window opens with what it could read.
    const auto etape = [](auto action) {
        try {
            action();
        } catch (const db::Error &e) {
            ui::msg(QStringLiteral("(Load): ") + e.userMessage());
        }
    };
    etape([this] { chargeSites(); });
    etape([this] { chargeOptions(); });
    forms::Grille_Decimales(this);

    Appliquer_Droits(m_bases.plan, QStringLiteral("M_PLANN_PREV"));
    Cmd_Quitter->setVisible(true);
    Cmd_Quitter->setEnabled(true);
    if (Niveau_Acces == users::Niveau_Lecture)
        rendSelectionLibre();
    Frm_back_fwd->raise();
    Afficher_Dossier(windowTitle());

    etape([this] { lieGrille(); });
    // Lit once the window is sure to open: its unload puts it out.
    shell::Allumer_Menu(QStringLiteral("CMD_M_PLANN"));
    connect(Cmd_Import, &QPushButton::clicked, this, [this] { Import(); });
    connect(Cmd_Vider, &QPushButton::clicked, this, [this] { Vider(); });
    connect(Cmd_AddInduit, &QPushButton::clicked, this, [this] { AddInduit(); });
    connect(Cmd_Efface_Induits, &QPushButton::clicked, this, [this] { Efface_Induits(); });
    connect(Cmd_AnnulSimu, &QPushButton::clicked, this, [this] { AnnulSimu(); });
    connect(Cmd_Select, &QPushButton::clicked, this, [this] { Montre_Selection(); });
    connect(Cmd_Options, &QPushButton::clicked, this, [this] { Montre_Options(); });
    connect(Cmd_Quitter, &QPushButton::clicked, this, [this] { Quitter(); });
    // Shortages
    connect(Cmd_Manque, &QPushButton::clicked, this, [this] { Manque(); });
    // Overloads
    connect(Cmd_Charges, &QPushButton::clicked, this, [this] { Charges(); });
    // Launch
    connect(Cmd_OF, &QPushButton::clicked, this, [this] { Lance_OF(); });
    // Scheduling run
    connect(Cmd_Simu, &QPushButton::clicked, this, [this] { Simu(); });
    connecterOptions();
    connecterSelection();
    // Until the first activation has weighed the plan, no command of the plan is offered.
    for (QPushButton *b : {Cmd_Import, Cmd_AddInduit, Cmd_Efface_Induits, Cmd_Simu, Cmd_AnnulSimu, Cmd_OF,
                           Cmd_Charges, Cmd_Manque})
        b->setEnabled(false);
}

QFrame *FPLAN::cadreCache(QWidget *parent, const QString &nom, const QString &legende)
{
    auto *cadre = new QFrame(parent);
    cadre->setObjectName(nom);
    cadre->setFrameShape(QFrame::StyledPanel);
    if (!legende.isEmpty())
        (new QVBoxLayout(cadre))->addWidget(forms::Etiquette(cadre, {}, legende));
    cadre->hide();
    return cadre;
}

QWidget *FPLAN::construireBarre()
{
    auto *barre = new QWidget(this);
    barre->setObjectName(QStringLiteral("Frm_Boutons"));
    const auto bouton = [barre](const char *nom, const QString &texte, const QString &tag) {
        return forms::Bouton(barre, QString::fromLatin1(nom), texte, tag);
    };
    Cmd_Import = bouton("Cmd_Import", QStringLiteral("Import"), QStringLiteral("Import des besoins directs (Affaires ou stock)"));
    Cmd_Vider = bouton("Cmd_Vider", QStringLiteral("Effacer"), QStringLiteral("Effacement complet (définitif)"));
    Cmd_AddInduit = bouton("Cmd_AddInduit", QStringLiteral("Sous-ens."), QStringLiteral("Calcul des besoins en sous ensembles"));
    Cmd_Efface_Induits = bouton("Cmd_Efface_Induits", QStringLiteral("Eff. s-ens."),
                                QStringLiteral("Effacement des besoins en sous ensembles"));
    Cmd_Simu = bouton("Cmd_Simu", QStringLiteral("Echelonner"), QStringLiteral("Echelonnement"));
    Cmd_AnnulSimu = bouton("Cmd_AnnulSimu", QStringLiteral("Eff. échel."), QStringLiteral("Effacer l'échelonnement"));
    CTL_Site = forms::Etiquette(barre, QStringLiteral("CTL_Site"), QStringLiteral("Site"));
    CTL_Site->setProperty(shell::Propriete_Tag, QStringLiteral("Site"));
    DBC_SITE = new QComboBox(barre);
    DBC_SITE->setObjectName(QStringLiteral("DBC_SITE"));
    DBC_SITE->setProperty(shell::Propriete_Tag, QStringLiteral("Site"));
    DBC_SITE->setToolTip(QStringLiteral("Site"));
    DBC_SITE->setMinimumWidth(120);
    Cmd_OF = bouton("Cmd_OF", QStringLiteral("Lancer"), QStringLiteral("Lancement en fabrication (création des OF)"));
    Cmd_Charges = bouton("Cmd_Charges", QStringLiteral("Surcharges"), QStringLiteral("Visualisation des surcharges"));
    Cmd_Manque = bouton("Cmd_Manque", QStringLiteral("Manquants"), QStringLiteral("Visualisation des matières manquantes"));
    Cmd_Select = bouton("Cmd_Select_0", QStringLiteral("Sélection"), QStringLiteral("Sélection de lignes de la liste"));
    Cmd_Options = bouton("Cmd_Options", QStringLiteral("Options"), QStringLiteral("Affichage des options"));
    Cmd_Quitter = bouton("Cmd_Quitter", QStringLiteral("Quitter"), {});

    auto *ligne = new QHBoxLayout(barre);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(3);
    const QList<QWidget *> ordre = {Cmd_Import, Cmd_Vider, Cmd_AddInduit, Cmd_Efface_Induits, Cmd_Simu, Cmd_AnnulSimu,
                                    CTL_Site,   DBC_SITE,  Cmd_OF,        Cmd_Charges,        Cmd_Manque, Cmd_Select,
                                    Cmd_Options};
    for (QWidget *w : ordre)
        ligne->addWidget(w);
    ligne->addStretch(1);
    ligne->addWidget(Cmd_Quitter);
    return barre;
}

void FPLAN::chargeSites()
{
    DBC_SITE->clear();
    if (!m_stock.Parametres.Multi_Site) {
        CTL_Site->hide();
        DBC_SITE->hide();
        return;
    }
    for (const stock::Site &s : stock::Sites_Actifs(m_bases.stock))
        DBC_SITE->addItem(s.code + QStringLiteral(" - ") + s.libelle, s.code);
    // No site is chosen until the planner picks one.
    DBC_SITE->setCurrentIndex(-1);
}

bool FPLAN::event(QEvent *event)
{
    const bool resultat = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        Activation();
    return resultat;
}

void FPLAN::closeEvent(QCloseEvent *event)
{
    if (!ecritSaisie()) {
        event->ignore();
        return;
    }
    // Only once the window closes: a row it keeps open on still uses its lists.
    shell::Libere_Listes(this);
    QWidget::closeEvent(event);
}

void FPLAN::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Maximised or back to normal: the controls follow the new size.
    if (event->type() == QEvent::WindowStateChange && !En_Chargement)
        Etat_Ecran = Placer_Sous_Menu(Etat_Ecran);
}

void FPLAN::Activation()
{
    if (m_fermeture || m_activationEnCours)
        return;
    m_activationEnCours = true;
    const auto fin = qScopeGuard([this] { m_activationEnCours = false; });
    // The article list is counted unfiltered: a filter of the list that keeps no article
    // does not empty the stock.
    qint64 articles = 0;
    try {
        articles = stock::Compte_Articles_Plan(m_bases.stock);
    } catch (const db::Error &) {
        ui::msg(TRAD(QStringLiteral("Table des articles inaccessible")));
        ferme();
        return;
    }
    if (articles == 0) {
        ui::msg(TRAD(QStringLiteral("Aucune plannification ne peut être faite : ")) + u'\r'
                + TRAD(QStringLiteral("le fichier articles ne contient aucun article de type F !!!")));
        ferme();
        return;
    }
    try {
        Cache_Boutons();
        // The selection flag follows the clause in force on the grid, which an activation
        // leaves as it is: a launch of the visible lines only keeps to them.
        Sans_Selection = m_clause.Sans_Selection();
        Init_TypeCapa();
        if (En_Chargement && SST_GRAPH->currentIndex() == onglet::Liste)
            DBG_PLA->setFocus();
        En_Chargement = false;
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("(activate) : ") + e.userMessage());
        ferme();
    }
}

void FPLAN::Cache_Boutons()
{
    scheduling::Etat_Lignes etat;
    try {
        etat = scheduling::Lit_Etat_Lignes(m_bases.plan, m_clause, m_ordre);
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("Proc. Cache boutons : ") + e.userMessage());
        return;
    }
    scheduling::Commandes_Plan actives =
        scheduling::Cache_boutons(etat.lignesVues > 0, etat.premiereLignePlanifiee, etat.ligneInduite, Niveau_Acces)
        | (scheduling::Import_Actif(etat.lignesDuPlan) ? Commande_Plan::Cmd_Import : Commande_Plan{});
    actives.setFlag(Commande_Plan::Cmd_Reaffich, scheduling::Reaffich_Actif(etat.lignesDuPlan));
    const QList<QPair<Commande_Plan, QWidget *>> controles = {
        {Commande_Plan::Cmd_Import, Cmd_Import},         {Commande_Plan::Cmd_Simu, Cmd_Simu},
        {Commande_Plan::Cmd_AnnulSimu, Cmd_AnnulSimu},   {Commande_Plan::Cmd_Charges, Cmd_Charges},
        {Commande_Plan::Cmd_Manque, Cmd_Manque},         {Commande_Plan::Cmd_OF, Cmd_OF},
        {Commande_Plan::Cmd_Reaffich, Cmd_Reaffich},     {Commande_Plan::Cmd_Efface_Induits, Cmd_Efface_Induits},
        {Commande_Plan::Cmd_AddInduit, Cmd_AddInduit},   {Commande_Plan::CHK_REGR_AFS, CHK_REGR_AFS},
        {Commande_Plan::CHK_REGR_PRIOR, CHK_REGR_PRIOR},
    };
    // A read-only user changes nothing of the plan.
    const bool ecriture = users::Ecriture_Permise(Niveau_Acces);
    for (const auto &[commande, controle] : controles)
        controle->setEnabled(actives.testFlag(commande) && Commandes_Branchees.testFlag(commande)
                             && (ecriture || Commandes_Lecture.testFlag(commande)));
    Cmd_Vider->setEnabled(ecriture && scheduling::Vider_Actif(etat.lignesDuPlan));
}

void FPLAN::rendSelectionLibre()
{
    // Choosing what the grid shows writes nothing: a reader selects, and sees the options.
    for (QPushButton *b : {Cmd_Select, Cmd_Options})
        b->setEnabled(true);
    for (QLineEdit *e : Frm_Select->findChildren<QLineEdit *>())
        e->setReadOnly(false);
    for (QAbstractButton *b : Frm_Select->findChildren<QAbstractButton *>())
        b->setEnabled(true);
}

void FPLAN::Quitter()
{
    close();
}

void FPLAN::ferme()
{
    // Closed once the handler that decided it has returned: the window is then not
    // deleted under its own feet.
    m_fermeture = true;
    QMetaObject::invokeMethod(this, [this] { Quitter(); }, Qt::QueuedConnection);
}

} // namespace workbench
