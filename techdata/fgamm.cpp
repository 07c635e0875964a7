// The routing editor's window: its controls, its load (screen fit, translation, rights),
// the keys it sees before its controls and its size.

#include "techdata/fgamm.h"

#include "forms/champarticle.h"
#include "forms/controles.h"
#include "platform/gridview.h"
#include "platform/prompts.h"
#include "shell/ajuste_ecran.h"
#include "shell/registre_fenetres.h"
#include "stock/ouvre_stock.h"
#include "techdata/listes.h"
#include "forms/lignes_grille.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace techdata {

using namespace grid;

FGAMM::~FGAMM()
{
    forms::Detache_Champs_Article(this);
}

FGAMM::FGAMM(const shell::VueEtat &etat, const BasesGamme &bases, const stock::Contexte &stock, QWidget *parent)
    : Fenetre(etat, parent), m_bases(bases), m_contexteStock(stock)
{
    Niveau_Acces = 2; // full until the profile's rights are applied
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        construire();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

void FGAMM::construire()
{
    setObjectName(QStringLiteral("FGAMM"));
    setWindowTitle(QStringLiteral("Gestion des processus opératoires (Gammes)"));
    // No system menu, no minimise button: the window is left by its quit button only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_DeleteOnClose);

    // The controls sit on a page that the window never lays out again: maximising the
    // window (F12) gives it more room around them, it neither moves nor stretches them.
    m_page = new QWidget(this);
    auto *layout = new QVBoxLayout(m_page);
    layout->addWidget(construireEntete());
    construireGrille();
    layout->addWidget(DBG_SaisieGam, 1);
    layout->addLayout(construireBarres());
    construireInsertion();
    forms::Boutons_Macro(m_page, Pic_Boutons_Macro, TLB_MACRO);

    resize(1000, 620);
    m_page->setGeometry(rect());
    Placer_Sous_Menu(shell::Etat_Placement);
    m_page->setGeometry(rect());
    m_tailleNormale = size();
    setFixedSize(m_tailleNormale);

    stock::Stock_Pret(m_contexteStock);
    // Pick lists over the grid, made before the window is translated so that they are too.
    FRM1_ListeArti = new ListeArticles(m_bases.stock, m_bases.plan, m_page);
    FRM1_ListeSec = new ListeSections(m_bases.plan, m_page);
    Frm_Fou = new ListeFournisseurs(m_bases.achat, m_page);
    Traduire();
    forms::Grille_Decimales(this);
    appliquerDroits();
    Afficher_Dossier(windowTitle());

    for (QLineEdit *c : {CTX_TGAM_VarGam, CTX_CodartINS, CTX_VarGamIns, CTX_Pas})
        c->installEventFilter(this);
    Cmd_OKInserer->installEventFilter(this);
    DBG_SaisieGam->installEventFilter(this);

    connect(Cmd_Update, &QPushButton::clicked, this, [this] { Enregistrer(); });
    connect(Cmd_Annul, &QPushButton::clicked, this, [this] { Annuler(); });
    connect(Cmd_Delete, &QPushButton::clicked, this, [this] { Remise_A_Blanc(); });
    connect(Cmd_Quitter, &QPushButton::clicked, this, [this] { Quitter(); });
    // Keys seen before the controls: F10 saves, F12 maximises and restores.
    auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setContext(Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, this, [this] { Enregistrer(); });
    auto *f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    f12->setContext(Qt::WindowShortcut);
    connect(f12, &QShortcut::activated, this, [this] { Bascule_Agrandi(); });

    connecterEntete();
    connecterGrille();
    connecterListes();
    connecterOutils();
}

QWidget *FGAMM::construireEntete()
{
    auto *entete = new QFrame(m_page);
    entete->setObjectName(QStringLiteral("FRM1_ChoixPere"));
    CTX_CODART_PERE = forms::Champ(entete, QStringLiteral("CTX_CODART_PERE"), 20);
    Cmd_Lst_Codart = forms::Bouton(entete, QStringLiteral("Cmd_Lst_Codart"), QStringLiteral("..."));
    Cmd_Lst_Codart->setFixedWidth(24);
    CTX_LIBART = forms::Champ(entete, QStringLiteral("CTX_LIBART"));
    CTX_LIBART->setReadOnly(true);
    CTX_LIBART->setFocusPolicy(Qt::NoFocus);
    CTX_TGAM_VarGam = forms::Champ(entete, QStringLiteral("CTX_TGAM_VarGam"), 2);
    CTX_TGAM_VarGam->setFixedWidth(40);
    CTX_TGAM_VarGam->setReadOnly(true); // opened by the load, after the rights
    auto *ligne = new QHBoxLayout(entete);
    ligne->addWidget(new QLabel(QStringLiteral("Code article "), entete));
    ligne->addWidget(CTX_CODART_PERE);
    ligne->addWidget(Cmd_Lst_Codart);
    ligne->addWidget(CTX_LIBART, 1);
    ligne->addWidget(new QLabel(QStringLiteral("Indice "), entete));
    ligne->addWidget(CTX_TGAM_VarGam);
    return entete;
}

void FGAMM::construireGrille()
{
    DBG_SaisieGam = new GridView(m_page);
    DBG_SaisieGam->setObjectName(QStringLiteral("DBG_SaisieGam"));
    Column num = integerColumn(QStringLiteral("N° op."), QStringLiteral("TGAM_NumOpe"), 4);
    Column jours = textColumn(QStringLiteral("Jours de retour"), QStringLiteral("TGAM_JoursCycle"), 5, 5);
    jours.allowedChars = QStringLiteral("0123456789");
    Column art = textColumn({}, QStringLiteral("TGAM_CodArt"), 20);
    art.hidden = art.locked = true;
    Column var = textColumn({}, QStringLiteral("TGAM_VarGam"), 2);
    var.hidden = var.locked = true;
    Column prep = numberColumn(QStringLiteral("Temps prépa (en H/dmH)"), QStringLiteral("TGAM_TmpPrep"), 4, 7.62);
    Column pie = numberColumn(QStringLiteral("Temps unit (en H/dmH)"), QStringLiteral("TGAM_TmpPie"), 4, 7.12);
    prep.min = pie.min = -99999999;
    prep.max = pie.max = 99999999;
    Column cycle = numberColumn(QStringLiteral("Cycle en jours"), QStringLiteral("TGAM_DureeCycle"), 2, 4.75);
    // No more decimals typed than shown: the times and the cycle the grid shows are those
    // the routing keeps and the costs and the schedule count.
    prep.exactDecimals = pie.exactDecimals = cycle.exactDecimals = true;
    DBG_SaisieGam->setColumns({num, textColumn(QStringLiteral("Section (F4)"), QStringLiteral("TGAM_CodSec"), 3, 6.25),
                               textColumn(QStringLiteral("Libellé opération"), QStringLiteral("TGAM_LibOpe"), 20, 25.62),
                               prep, pie, textColumn(QStringLiteral("Commentaires"), QStringLiteral("TGAM_Note"), 20, 21.87),
                               cycle, jours, textColumn(QStringLiteral("Sous traitant (F4)"), QStringLiteral("TGAM_CodFourn"), 12, 12),
                               art, var});
    DBG_SaisieGam->setAutoSave(false); // the routing is written as a whole by the save
    DBG_SaisieGam->grid()->setRowNumbers(false);
    DBG_SaisieGam->setMaxRows(0);
}

QLayout *FGAMM::construireBarres()
{
    // Calculation bar
    CTX_Pas = forms::Champ(m_page, QStringLiteral("CTX_Pas"), 6);
    CTX_Pas->setAlignment(Qt::AlignRight);
    CTX_Pas->setText(QStringLiteral("10"));
    CTX_Pas->setFixedWidth(50);
    Cmd_Renumeroter = forms::Bouton(m_page, QStringLiteral("Cmd_Renumeroter"), QStringLiteral("Renuméroter"),
                                    QStringLiteral("Renumérotation des lignes"));
    Cmd_Calcul_PDR = forms::Bouton(m_page, QStringLiteral("Cmd_Calcul_PDR"), QStringLiteral("Coût MO"),
                                   QStringLiteral("Calcul du coût de revient MO"));
    CTX_VALMO = forms::Champ(m_page, QStringLiteral("CTX_VALMO"));
    CTX_VALMO->setReadOnly(true);
    CTX_VALMO->setFocusPolicy(Qt::NoFocus);
    CTX_VALMO->setAlignment(Qt::AlignRight);
    auto *calcul = new QHBoxLayout;
    calcul->addWidget(Cmd_Renumeroter);
    calcul->addWidget(new QLabel(QStringLiteral("par pas de"), m_page));
    calcul->addWidget(CTX_Pas);
    calcul->addStretch();
    calcul->addWidget(Cmd_Calcul_PDR);
    calcul->addWidget(CTX_VALMO);

    // Button bar
    Cmd_Inserer = forms::Bouton(m_page, QStringLiteral("Cmd_Inserer"), QStringLiteral("Insérer"),
                                QStringLiteral("Insérer une gamme"));
    Cmd_Delete = forms::Bouton(m_page, QStringLiteral("Cmd_Delete"), QStringLiteral("Remise à blanc"),
                               QStringLiteral("Supprimer l'affaire"));
    Cmd_Update = forms::Bouton(m_page, QStringLiteral("Cmd_Update"), QStringLiteral("Enregistrer (F10)"),
                               QStringLiteral("Enregistrer"));
    Cmd_Annul = forms::Bouton(m_page, QStringLiteral("Cmd_Annul"), QStringLiteral("Annuler"),
                              QStringLiteral("Annuler"));
    Cmd_Imprimer = forms::Bouton(m_page, QStringLiteral("Cmd_Imprimer"), QStringLiteral("Imprimer"),
                                 QStringLiteral("Impression fiche de travaux"));
    Cmd_Quitter = forms::Bouton(m_page, QStringLiteral("Cmd_Quitter"), QStringLiteral("Quitter"));
    auto *boutons = new QHBoxLayout;
    for (QPushButton *b : {Cmd_Inserer, Cmd_Delete, Cmd_Update, Cmd_Annul, Cmd_Imprimer})
        boutons->addWidget(b);
    boutons->addStretch();
    boutons->addWidget(Cmd_Quitter);

    // The step comes before the renumbering it feeds (Enter in it moves on to the button),
    // then the bars in reading order; set here so that no later control slips in between.
    const QList<QWidget *> ordre{CTX_Pas, Cmd_Renumeroter, Cmd_Calcul_PDR, Cmd_Inserer, Cmd_Delete,
                                 Cmd_Update, Cmd_Annul, Cmd_Imprimer, Cmd_Quitter};
    for (qsizetype i = 1; i < ordre.size(); ++i)
        QWidget::setTabOrder(ordre[i - 1], ordre[i]);

    auto *barres = new QVBoxLayout;
    barres->addLayout(calcul);
    barres->addLayout(boutons);
    return barres;
}

void FGAMM::construireInsertion()
{
    // Over the lower left part of the grid, shown by Cmd_Inserer.
    FRM_Inserer = new QFrame(m_page);
    FRM_Inserer->setObjectName(QStringLiteral("FRM_Inserer"));
    FRM_Inserer->setFrameShape(QFrame::Box);
    FRM_Inserer->setAutoFillBackground(true);
    CTX_CodartINS = forms::Champ(FRM_Inserer, QStringLiteral("CTX_CodartINS"), 20);
    Cmd_Lst_Gam = forms::Bouton(FRM_Inserer, QStringLiteral("Cmd_Lst_Gam"), QStringLiteral("..."));
    Cmd_Lst_Gam->setFixedWidth(24);
    CTX_LibartIns = forms::Champ(FRM_Inserer, QStringLiteral("CTX_LibartIns"));
    CTX_LibartIns->setReadOnly(true);
    CTX_LibartIns->setFocusPolicy(Qt::NoFocus);
    CTX_VarGamIns = forms::Champ(FRM_Inserer, QStringLiteral("CTX_VarGamIns"), 2);
    Cmd_OKInserer = forms::Bouton(FRM_Inserer, QStringLiteral("Cmd_OKInserer"), QStringLiteral("OK"),
                                  QStringLiteral("Insérer une gamme"));
    Cmd_AnnulerInserer = forms::Bouton(FRM_Inserer, QStringLiteral("Cmd_AnnulerInserer"), QStringLiteral("Annuler"),
                                       QStringLiteral("Annuler"));
    auto *ins = new QGridLayout(FRM_Inserer);
    ins->addWidget(new QLabel(QStringLiteral("Insérer une gamme"), FRM_Inserer), 0, 0, 1, 4);
    ins->addWidget(new QLabel(QStringLiteral("Code article "), FRM_Inserer), 1, 0);
    ins->addWidget(CTX_CodartINS, 1, 1);
    ins->addWidget(Cmd_Lst_Gam, 1, 2);
    ins->addWidget(CTX_LibartIns, 2, 0, 1, 4);
    ins->addWidget(new QLabel(QStringLiteral("Indice "), FRM_Inserer), 3, 0);
    ins->addWidget(CTX_VarGamIns, 3, 1);
    ins->addWidget(Cmd_OKInserer, 4, 1);
    ins->addWidget(Cmd_AnnulerInserer, 4, 2);
    FRM_Inserer->hide();
}

void FGAMM::appliquerDroits()
{
    Appliquer_Droits(m_bases.plan, QStringLiteral("M_TECHN_GAMM"));
    if (Niveau_Acces != 2) {
        DBG_SaisieGam->setEditModePermanent(false);
        // A read-only level cannot save: the grid takes no edit that could only be lost.
        DBG_SaisieGam->setEditTriggers(QAbstractItemView::NoEditTriggers);
        DBG_SaisieGam->setProtect(true);
        DBG_SaisieGam->setLock(-1, -1, true);
        // Switched off whatever the field rights left them: they write.
        for (QPushButton *b : {Cmd_Update, Cmd_Delete, Cmd_Inserer, Cmd_Renumeroter})
            b->setEnabled(false);
    }
    // Every profile may look routings up, and leave or drop what the grid holds.
    CTX_CODART_PERE->setReadOnly(false);
    CTX_TGAM_VarGam->setReadOnly(false);
    for (QPushButton *b : {Cmd_Quitter, Cmd_Annul}) {
        b->setVisible(true);
        b->setEnabled(true);
    }
}

void FGAMM::Bascule_Agrandi()
{
    if (isMaximized()) {
        showNormal();
        setFixedSize(m_tailleNormale);
    } else {
        // A fixed size would keep the window from being maximised.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        showMaximized();
    }
}

bool FGAMM::eventFilter(QObject *objet, QEvent *event)
{
    if (filtreEntete(objet, event) || filtreInsertion(objet, event) || filtrePas(objet, event) ||
        filtreListes(objet, event))
        return true;
    return QWidget::eventFilter(objet, event);
}

void Enregistrer_Fenetres_Gamme(const stock::Contexte &stock)
{
    shell::Enregistrer_Fenetre(QStringLiteral("M_GAMME"),
                               shell::Fabrique([&stock](const shell::VueEtat &etat) -> QWidget * {
                                   return new FGAMM(etat, Bases_Courantes(etat), stock);
                               }));
}

} // namespace techdata
