/*
 * Builds and drives the entry window for an article's routing: a header with article code and
 * index, an editable grid of operations, and frames and pick lists laid over it. An event filter
 * on the fields steers the path: leaving the header or entering the grid makes Affiche_Detail load
 * the stored routing, and Enregistrer reads the grid back through Gamme_Grille and writes it as a
 * whole. m_articleCharge and m_indiceCharge remember which routing the grid holds; the header can
 * differ from them while the user types, so they are compared before editing and before saving.
 * Champ_Appelant remembers which article field a pick list was opened for.
 */
#include "techdata/gammewindow.h"

#include "platform/gridview.h"
#include "platform/prompts.h"
#include "shell/screenfit.h"
#include "shell/startstate.h"
#include "shell/translation.h"
#include "shell/windowprocs.h"
#include "shell/windowregistry.h"
#include "stock/ouvre_stock.h"
#include "techdata/codecompose.h"
#include "techdata/codecomposewindow.h"
#include "techdata/listechoix.h"
#include "tools/gridrows.h"
#include "users/accesscontrols.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <cmath>

namespace techdata {

using namespace grid;
using shell::TRAD;

namespace {

// The tag serves twice, as a property read elsewhere under shell::Propriete_Tag and as the
// tooltip. Without one, as for the "..." buttons and Quitter, neither is set.
QPushButton *bouton(QWidget *parent, const QString &nom, const QString &texte, const QString &tag = {})
{
    auto *b = new QPushButton(texte, parent);
    b->setObjectName(nom);
    b->setAutoDefault(false);
    if (!tag.isEmpty()) {
        b->setProperty(shell::Propriete_Tag, tag);
        b->setToolTip(tag);
    }
    return b;
}

// A length of 0 leaves Qt's own limit in place, which suits the read-only fields filled by the
// program; 20 and 2 bound the article codes and the indices typed by the user.
QLineEdit *champ(QWidget *parent, const QString &nom, int longueur)
{
    auto *c = new QLineEdit(parent);
    c->setObjectName(nom);
    if (longueur > 0)
        c->setMaxLength(longueur);
    return c;
}

// A focus lost to another window or a popup (a message box) is no move within the window.
bool departInterne(QEvent *event)
{
    // The cast holds only for focus events, so call this from a FocusIn or FocusOut case and
    // nowhere else.
    const Qt::FocusReason r = static_cast<QFocusEvent *>(event)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

} // namespace

// Override cursors are stacked, so the one set here must be taken off on both paths out. An
// exception from construire is passed on to the creator of the window once the cursor is back to
// normal.
FGAMM::FGAMM(QWidget *parent) : QWidget(parent)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        construire();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

// The order matters: the widgets come first, then the pick lists, then translation and access
// rights, which work on the finished tree, and last the event filters and connections. Filling
// fields earlier therefore triggers none of the window's own reactions.
void FGAMM::construire()
{
    setObjectName(QStringLiteral("FGAMM"));
    setWindowTitle(QStringLiteral("Gestion des processus opératoires (Gammes)"));
    // CustomizeWindowHint drops the default title bar buttons and no close button is asked for, so
    // the normal way out is Quitter, which first checks for unsaved entry.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint);
    // close() destroys the window, so no pointer to it may be used once Quitter has run.
    setAttribute(Qt::WA_DeleteOnClose);

    // Header
    auto *entete = new QFrame(this);
    entete->setObjectName(QStringLiteral("FRM1_ChoixPere"));
    CTX_CODART_PERE = champ(entete, QStringLiteral("CTX_CODART_PERE"), 20);
    Cmd_Lst_Codart = bouton(entete, QStringLiteral("Cmd_Lst_Codart"), QStringLiteral("..."));
    Cmd_Lst_Codart->setFixedWidth(24);
    CTX_LIBART = champ(entete, QStringLiteral("CTX_LIBART"), 0);
    CTX_LIBART->setReadOnly(true);
    // NoFocus keeps the label out of the tab order: Tab and Enter go from field to field without
    // stopping on it.
    CTX_LIBART->setFocusPolicy(Qt::NoFocus);
    CTX_TGAM_VarGam = champ(entete, QStringLiteral("CTX_TGAM_VarGam"), 2);
    CTX_TGAM_VarGam->setFixedWidth(40);
    auto *ligneEntete = new QHBoxLayout(entete);
    ligneEntete->addWidget(new QLabel(QStringLiteral("Code article "), entete));
    ligneEntete->addWidget(CTX_CODART_PERE);
    ligneEntete->addWidget(Cmd_Lst_Codart);
    ligneEntete->addWidget(CTX_LIBART, 1);
    ligneEntete->addWidget(new QLabel(QStringLiteral("Indice "), entete));
    ligneEntete->addWidget(CTX_TGAM_VarGam);

    // Entry grid
    DBG_SaisieGam = new GridView(this);
    DBG_SaisieGam->setObjectName(QStringLiteral("DBG_SaisieGam"));
    Column num = integerColumn(QStringLiteral("N° op."), QStringLiteral("TGAM_NumOpe"), 4);
    Column jours = textColumn(QStringLiteral("Jours de retour"), QStringLiteral("TGAM_JoursCycle"), 5, 5);
    jours.allowedChars = QStringLiteral("0123456789");
    Column art = textColumn({}, QStringLiteral("TGAM_CodArt"), 20);
    // Article and index are kept in each row but neither shown nor typed. remplirGrille fills them
    // from the loaded routing; the save ignores them and takes the header's values.
    art.hidden = art.locked = true;
    Column var = textColumn({}, QStringLiteral("TGAM_VarGam"), 2);
    var.hidden = var.locked = true;
    Column prep = numberColumn(QStringLiteral("Temps prépa (en H/dmH)"), QStringLiteral("TGAM_TmpPrep"), 4, 7.62);
    Column pie = numberColumn(QStringLiteral("Temps unit (en H/dmH)"), QStringLiteral("TGAM_TmpPie"), 4, 7.12);
    // One pair of bounds for both times; negative values are accepted by the columns.
    prep.min = pie.min = -99999999;
    prep.max = pie.max = 99999999;
    DBG_SaisieGam->setColumns({num, textColumn(QStringLiteral("Section (F4)"), QStringLiteral("TGAM_CodSec"), 3, 6.25),
                               textColumn(QStringLiteral("Libellé opération"), QStringLiteral("TGAM_LibOpe"), 20, 25.62),
                               prep, pie, textColumn(QStringLiteral("Commentaires"), QStringLiteral("TGAM_Note"), 20, 21.87),
                               numberColumn(QStringLiteral("Cycle en jours"), QStringLiteral("TGAM_DureeCycle"), 2, 4.75),
                               jours, textColumn(QStringLiteral("Sous traitant (F4)"), QStringLiteral("TGAM_CodFourn"), 12, 12),
                               art, var});
    DBG_SaisieGam->setAutoSave(false); // the routing is written as a whole by the save
    DBG_SaisieGam->grid()->setRowNumbers(false);
    // The grid starts with no row at all. The first one is added when the grid receives the focus
    // with an article in the header.
    DBG_SaisieGam->setMaxRows(0);

    // Calculation bar
    CTX_Pas = champ(this, QStringLiteral("CTX_Pas"), 6);
    CTX_Pas->setAlignment(Qt::AlignRight);
    CTX_Pas->setText(QStringLiteral("10"));
    CTX_Pas->setFixedWidth(50);
    Cmd_Renumeroter = bouton(this, QStringLiteral("Cmd_Renumeroter"), QStringLiteral("Renuméroter"),
                             QStringLiteral("Renumérotation des lignes"));
    Cmd_Calcul_PDR = bouton(this, QStringLiteral("Cmd_Calcul_PDR"), QStringLiteral("Coût MO"),
                            QStringLiteral("Calcul du coût de revient MO"));
    CTX_VALMO = champ(this, QStringLiteral("CTX_VALMO"), 0);
    CTX_VALMO->setReadOnly(true);
    CTX_VALMO->setFocusPolicy(Qt::NoFocus);
    CTX_VALMO->setAlignment(Qt::AlignRight);
    auto *calcul = new QHBoxLayout;
    calcul->addWidget(Cmd_Renumeroter);
    calcul->addWidget(new QLabel(QStringLiteral("par pas de"), this));
    calcul->addWidget(CTX_Pas);
    calcul->addStretch();
    calcul->addWidget(Cmd_Calcul_PDR);
    calcul->addWidget(CTX_VALMO);

    // Button bar
    Cmd_Inserer = bouton(this, QStringLiteral("Cmd_Inserer"), QStringLiteral("Insérer"), QStringLiteral("Insérer une gamme"));
    Cmd_Delete = bouton(this, QStringLiteral("Cmd_Delete"), QStringLiteral("Remise à blanc"),
                        QStringLiteral("Supprimer l'affaire"));
    Cmd_Update = bouton(this, QStringLiteral("Cmd_Update"), QStringLiteral("Enregistrer (F10)"), QStringLiteral("Enregistrer"));
    Cmd_Annul = bouton(this, QStringLiteral("Cmd_Annul"), QStringLiteral("Annuler"), QStringLiteral("Annuler"));
    Cmd_Imprimer = bouton(this, QStringLiteral("Cmd_Imprimer"), QStringLiteral("Imprimer"),
                          QStringLiteral("Impression fiche de travaux"));
    Cmd_Quitter = bouton(this, QStringLiteral("Cmd_Quitter"), QStringLiteral("Quitter"));
    auto *boutons = new QHBoxLayout;
    for (QPushButton *b : {Cmd_Inserer, Cmd_Delete, Cmd_Update, Cmd_Annul, Cmd_Imprimer})
        boutons->addWidget(b);
    boutons->addStretch();
    boutons->addWidget(Cmd_Quitter);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(entete);
    layout->addWidget(DBG_SaisieGam, 1);
    layout->addLayout(calcul);
    layout->addLayout(boutons);

    // Insertion frame, over the lower left part of the grid
    FRM_Inserer = new QFrame(this);
    FRM_Inserer->setObjectName(QStringLiteral("FRM_Inserer"));
    FRM_Inserer->setFrameShape(QFrame::Box);
    FRM_Inserer->setAutoFillBackground(true);
    CTX_CodartINS = champ(FRM_Inserer, QStringLiteral("CTX_CodartINS"), 20);
    Cmd_Lst_Gam = bouton(FRM_Inserer, QStringLiteral("Cmd_Lst_Gam"), QStringLiteral("..."));
    Cmd_Lst_Gam->setFixedWidth(24);
    CTX_LibartIns = champ(FRM_Inserer, QStringLiteral("CTX_LibartIns"), 0);
    CTX_LibartIns->setReadOnly(true);
    CTX_LibartIns->setFocusPolicy(Qt::NoFocus);
    CTX_VarGamIns = champ(FRM_Inserer, QStringLiteral("CTX_VarGamIns"), 2);
    Cmd_OKInserer = bouton(FRM_Inserer, QStringLiteral("Cmd_OKInserer"), QStringLiteral("OK"), QStringLiteral("Insérer une gamme"));
    Cmd_AnnulerInserer = bouton(FRM_Inserer, QStringLiteral("Cmd_AnnulerInserer"), QStringLiteral("Annuler"),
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

    resize(1000, 620);
    shell::Ajuste_Ecran(this, shell::Etat_Placement);
    // Comes before the article list is built on Base_Stock; keep this order.
    stock::Ouvre_Stock();
    // Pick lists over the grid, made before the window is translated so that they are too.
    FRM1_ListeArti = new ListeArticles(shell::Base_Stock, shell::Base_Plan, this);
    FRM1_ListeSec = new ListeSections(shell::Base_Plan, this);
    // Without a purchasing path there is no purchasing data base to hand over, and the supplier
    // list is built on an empty db::Database instead.
    Frm_Fou = new ListeFournisseurs(shell::Chemin_Achat.isEmpty() ? db::Database() : shell::Base_Achat, this);
    shell::Init_Form(this, shell::Chemin_Plan + shell::Fichier_Plan);

    tools::Grille_Decimales(this);
    // Level 2 is the one that edits. Below, the other levels take the grid out of permanent edit
    // mode and grey four buttons, and the grid's FocusIn handling turns the mode back on for level
    // 2 alone.
    Niveau_Acces = users::Init_Acces_Controles(shell::Base_Plan, this, QStringLiteral("M_TECHN_GAMM"));
    if (Niveau_Acces != 2)
        DBG_SaisieGam->setEditModePermanent(false);
    setWindowTitle(windowTitle() + QString(20, QLatin1Char(' ')) + shell::Nom_Dossier);

    // A filter sees the events before the widget does, which lets the window take Enter and F4 for
    // itself and react to focus changes without subclassing QLineEdit.
    for (QLineEdit *c : {CTX_CODART_PERE, CTX_TGAM_VarGam, CTX_CodartINS, CTX_VarGamIns, CTX_Pas})
        c->installEventFilter(this);
    Cmd_OKInserer->installEventFilter(this);
    DBG_SaisieGam->installEventFilter(this);

    // textChanged also fires for setText, so the labour cost shown is wiped however the article
    // changes: it belonged to the previous one.
    connect(CTX_CODART_PERE, &QLineEdit::textChanged, this, [this](const QString &t) {
        CTX_VALMO->clear();
        if (t.isEmpty())
            CTX_LIBART->clear();
    });
    // textEdited fires for the user's typing only, not for setText. The flag thus tells a code
    // typed in from one the program put back, and code that sets the text on the user's behalf
    // must raise it itself.
    connect(CTX_CODART_PERE, &QLineEdit::textEdited, this, [this] { m_articleModifie = true; });
    connect(Cmd_Lst_Codart, &QPushButton::clicked, this, [this] {
        if (CTX_CODART_PERE->isVisible() && !CTX_CODART_PERE->isReadOnly()) {
            // The focus goes to the field first, so that its FocusIn handling is over before the
            // list opens and takes its place.
            CTX_CODART_PERE->setFocus();
            ouvreListeArticles(QStringLiteral("CTX_CODART_PERE"));
        }
    });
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
    connect(f12, &QShortcut::activated, this, [this] { isMaximized() ? showNormal() : showMaximized(); });

    connecterGrille();
    connecterListes();
    connecterOutils();
    if (Niveau_Acces != 2)
        for (QPushButton *b : {Cmd_Update, Cmd_Delete, Cmd_Inserer, Cmd_Renumeroter})
            b->setEnabled(false);
}

// The handlers are tried in turn and the first to return true ends the event: neither the later
// handlers nor the widget itself see it.
bool FGAMM::eventFilter(QObject *objet, QEvent *event)
{
    if (filtreEntete(objet, event) || filtreInsertion(objet, event) || filtrePas(objet, event))
        return true;
    return QWidget::eventFilter(objet, event);
}

// Handles the article field, the index field and the grid's FocusIn. It returns true just for what
// it consumes: Enter, F4 on an editable article, and a focus refused by the grid for want of an
// article. Otherwise it returns false, even after acting, so that the widget still does its own
// work, such as drawing the cursor.
bool FGAMM::filtreEntete(QObject *objet, QEvent *event)
{
    if (objet == CTX_CODART_PERE) {
        switch (event->type()) {
        case QEvent::FocusIn:
            Champ_Appelant = QStringLiteral("CTX_CODART_PERE");
            // A code waiting in Code_Compose is moved into the field once and then cleared, or
            // each later return to the field would overwrite what was typed. setText emits no
            // textEdited, hence the flag raised by hand: without it, leaving the field would not
            // load the routing.
            if (!Code_Compose.isEmpty()) {
                CTX_CODART_PERE->setText(Code_Compose);
                m_articleModifie = true;
                Code_Compose.clear();
            }
            CTX_CODART_PERE->selectAll();
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Key_Return is the main key and Key_Enter the one on the numeric keypad; both must be
            // tested.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                entreeArticle(CTX_CODART_PERE, CTX_LIBART, CTX_TGAM_VarGam);
                return true;
            }
            if (key == Qt::Key_F4 && !CTX_CODART_PERE->isReadOnly()) {
                ouvreListeArticles(QStringLiteral("CTX_CODART_PERE"));
                return true;
            }
            break;
        }
        case QEvent::FocusOut:
            // Loads on leaving only if the code was changed and both key parts are filled in.
            // While the article list is open the text may be just the start of a code, and loading
            // it would show an empty routing for an article nobody chose.
            if (departInterne(event) && !FRM1_ListeArti->isVisible() && m_articleModifie &&
                !CTX_CODART_PERE->text().isEmpty() && !CTX_TGAM_VarGam->text().isEmpty())
                Affiche_Detail();
            break;
        default:
            break;
        }
    } else if (objet == CTX_TGAM_VarGam) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // "00" is the default index, offered as soon as there is an article, and selected so
            // that typing replaces it.
            if (!CTX_CODART_PERE->text().isEmpty() && CTX_TGAM_VarGam->text().trimmed().isEmpty())
                CTX_TGAM_VarGam->setText(QStringLiteral("00"));
            CTX_TGAM_VarGam->selectAll();
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // The move counts as a Tab, which departInterne accepts, so the FocusOut below
                // loads the routing just as if Tab had been pressed.
                focusNextChild();
                return true;
            }
            break;
        }
        case QEvent::FocusOut:
            if (departInterne(event))
                Affiche_Detail();
            break;
        default:
            break;
        }
    } else if (objet == DBG_SaisieGam && event->type() == QEvent::FocusIn) {
        // No routing can be entered without an article: the focus is sent back, and returning true
        // keeps the grid from acting on the event.
        if (CTX_CODART_PERE->text().isEmpty()) {
            CTX_LIBART->clear();
            CTX_CODART_PERE->setFocus();
            return true;
        }
        // Edits always start from the stored routing of the article and index shown.
        if (!DBG_SaisieGam->changeMade() &&
            (CTX_CODART_PERE->text().compare(m_articleCharge, Qt::CaseInsensitive) != 0 ||
             CTX_TGAM_VarGam->text().compare(m_indiceCharge, Qt::CaseInsensitive) != 0)) {
            if (CTX_TGAM_VarGam->text().trimmed().isEmpty())
                CTX_TGAM_VarGam->setText(QStringLiteral("00"));
            Affiche_Detail();
        }
        // An article with no stored routing leaves zero rows and nowhere to type, so one blank row
        // is opened. If it stays blank, Gamme_Grille leaves it out.
        if (DBG_SaisieGam->maxRows() == 0)
            DBG_SaisieGam->setMaxRows(1);
        if (DBG_SaisieGam->activeRow() < 1)
            DBG_SaisieGam->setActiveCell(col::NumOpe, 1);
        marqueur(DBG_SaisieGam->activeRow());
        if (Niveau_Acces == 2)
            DBG_SaisieGam->setEditModePermanent(true);
    }
    return false;
}

// Enter in either article field, header or insertion frame. The code is tried first as a family,
// which leads to the composition window, then as a stock article, whose label is shown before the
// focus moves to the index. Failing both, it beeps and opens the list at the typed text. An empty
// field does nothing.
void FGAMM::entreeArticle(QLineEdit *champ, QLineEdit *libelle, QLineEdit *indice)
{
    // Recorded before any list or window opens, because champAppelant later relies on it to find
    // the field.
    Champ_Appelant = champ == CTX_CODART_PERE ? QStringLiteral("CTX_CODART_PERE") : QStringLiteral("CTX_CODARTINS");
    const QString texte = champ->text();
    if (texte.isEmpty())
        return;
    try {
        if (const std::optional<QString> famille = Code_Famille(shell::Base_Stock, texte)) {
            Code_Compose = *famille;
            Affiche_Composition(this);
            return;
        }
        // For the header, Cherche_Article fills in the label and opens the list itself. The focus
        // moves on only if it returns true; after false the list is open and must keep the focus.
        if (champ == CTX_CODART_PERE) {
            if (Cherche_Article())
                CTX_TGAM_VarGam->setFocus(Qt::TabFocusReason);
            return;
        }
        if (const std::optional<Article> a = Cherche_Article_Stock(shell::Base_Stock, texte)) {
            libelle->setText(a->libelle);
            indice->setText(QStringLiteral("00"));
            indice->setFocus(Qt::TabFocusReason);
            return;
        }
        ui::prompts().beep();
        libelle->clear();
        FRM1_ListeArti->positionner(texte);
        FRM1_ListeArti->ouvrir(champ);
    } catch (const db::Error &e) {
        ui::msg(e.description());
    }
}

// Returns false only when the code is unknown and the list has been opened in its place; an empty
// code counts as true. Data base errors are not caught here but left to the caller, as
// entreeArticle does.
bool FGAMM::Cherche_Article()
{
    const QString texte = CTX_CODART_PERE->text();
    if (texte.isEmpty())
        return true;
    if (const std::optional<Article> a = Cherche_Article_Stock(shell::Base_Stock, texte)) {
        CTX_LIBART->setText(a->libelle);
        return true;
    }
    ui::prompts().beep();
    CTX_LIBART->clear();
    FRM1_ListeArti->positionner(texte);
    FRM1_ListeArti->ouvrir(CTX_CODART_PERE);
    return false;
}

void FGAMM::ouvreListeArticles(const QString &appelant)
{
    Champ_Appelant = appelant;
    // The geometry is in the window's coordinates, which grid and list share as children. A grid
    // at (10, 60) of 900 by 400 gives a list at (30, 80) of 580 by 360, leaving the right part of
    // the grid in view.
    FRM1_ListeArti->setGeometry(DBG_SaisieGam->geometry().adjusted(20, 20, -300, -20));
    FRM1_ListeArti->ouvrir();
}

QLineEdit *FGAMM::champAppelant() const
{
    // Any value other than the header's name means the insertion field, so the exact spelling of
    // the second name does not matter here.
    return Champ_Appelant == QLatin1String("CTX_CODART_PERE") ? CTX_CODART_PERE : CTX_CodartINS;
}

// Shows a routing as stored. It writes m_articleCharge and m_indiceCharge into the hidden columns,
// so both must be set before the call.
void FGAMM::remplirGrille(const Gamme &gamme)
{
    GridModel *g = DBG_SaisieGam->grid();
    DBG_SaisieGam->clearBlock();
    // Going through zero drops the old rows entirely, so none of their contents remain under a new
    // routing of the same length.
    DBG_SaisieGam->setMaxRows(0);
    DBG_SaisieGam->setMaxRows(int(gamme.size()));
    for (int r = 1; r <= gamme.size(); ++r) {
        // Grid rows count from 1 and the list from 0: row 1 shows gamme[0].
        const OperationGamme &o = gamme[r - 1];
        g->setCell(col::NumOpe, r, qlonglong(o.numOpe));
        g->setCell(col::CodSec, r, o.codSec);
        g->setCell(col::LibOpe, r, o.libOpe);
        g->setCell(col::TmpPrep, r, o.tmpPrep);
        g->setCell(col::TmpPie, r, o.tmpPie);
        g->setCell(col::Note, r, o.note);
        // A missing duration becomes an empty cell rather than 0, and Gamme_Grille turns it back
        // into a missing one, so that loading and saving keep the difference.
        g->setCell(col::DureeCycle, r, o.dureeCycle ? QVariant(*o.dureeCycle) : QVariant());
        g->setCell(col::JoursCycle, r, o.joursCycle);
        g->setCell(col::CodFourn, r, o.codFourn);
        g->setCell(col::CodArt, r, m_articleCharge);
        g->setCell(col::VarGam, r, m_indiceCharge);
        // A freshly loaded row is not an edit, so its mark is taken off once its cells are filled.
        g->setRowChanged(r, false);
    }
}

// Makes the grid follow the header. The loaded key is noted first because remplirGrille uses it;
// an empty article gives an empty grid without a query.
void FGAMM::Affiche_Detail()
{
    m_articleCharge = CTX_CODART_PERE->text();
    m_indiceCharge = CTX_TGAM_VarGam->text();
    Gamme gamme;
    if (!m_articleCharge.isEmpty()) {
        try {
            gamme = Charge_Gamme(shell::Base_Plan, m_articleCharge, m_indiceCharge);
        } catch (const db::Error &e) {
            ui::msg(QStringLiteral("Proc. Affiche_Détail,  Erreur ") + QString::number(e.number()) +
                    QStringLiteral(" : ") + e.description());
        }
    }
    remplirGrille(gamme);
    // Comes after the filling, so that the loaded rows do not pass for the user's entry and hold
    // up Quitter or the next reload.
    DBG_SaisieGam->setChangeMade(false);
}

double FGAMM::valeur(int column, int row) const
{
    // A row outside 1 to fetchedRows counts as 0, so callers need not check it themselves.
    if (row < 1 || row > DBG_SaisieGam->grid()->fetchedRows())
        return 0;
    return Valeur_Cellule(DBG_SaisieGam->grid()->value(column, row));
}

// The reverse of remplirGrille. Empty rows are skipped, so the result can be shorter than the
// grid. Section and supplier codes are trimmed because they serve as keys; label and comments are
// kept as typed.
Gamme FGAMM::Gamme_Grille() const
{
    Gamme gamme;
    GridModel *g = DBG_SaisieGam->grid();
    const int n = g->fetchedRows();
    for (int r = 1; r <= n; ++r) {
        if (g->rowIsEmpty(r))
            continue;
        OperationGamme o;
        // Bounded before the conversion, since a double beyond the range of int has no defined
        // result: 5000000000 becomes 1000000000, which fits. nearbyint rounds where a plain cast
        // would cut, so 12.6 gives 13 and not 12.
        o.numOpe = int(std::nearbyint(qBound(-1e9, valeur(col::NumOpe, r), 1e9)));
        o.codSec = g->text(col::CodSec, r).trimmed();
        o.libOpe = g->text(col::LibOpe, r);
        o.tmpPrep = valeur(col::TmpPrep, r);
        o.tmpPie = valeur(col::TmpPie, r);
        o.note = g->text(col::Note, r);
        if (g->cell(col::DureeCycle, r).isValid() && !g->cell(col::DureeCycle, r).isNull())
            o.dureeCycle = g->cell(col::DureeCycle, r).toDouble();
        o.joursCycle = g->text(col::JoursCycle, r);
        o.codFourn = g->text(col::CodFourn, r).trimmed();
        gamme.append(o);
    }
    return gamme;
}

// Returns true only if the routing was written. Both key parts must be filled in, and the header
// must still name the routing the grid was loaded for.
bool FGAMM::Enregistrer()
{
    // Must come first: the text of a cell still being edited is not yet in the grid, and would be
    // missed by both the change test and the save.
    DBG_SaisieGam->commitEditor();
    const QString article = CTX_CODART_PERE->text();
    const QString indice = CTX_TGAM_VarGam->text();
    if (article.isEmpty()) {
        ui::msg(TRAD(QStringLiteral("Saisir le code article")));
        CTX_CODART_PERE->setFocus();
        return false;
    }
    if (indice.isEmpty()) {
        ui::msg(TRAD(QStringLiteral("Saisir l'indice variante")));
        CTX_TGAM_VarGam->setFocus();
        return false;
    }
    // The grid holds the routing of the article and index it was loaded for: saving it
    // under another header would take it away from its own article.
    if (article.compare(m_articleCharge, Qt::CaseInsensitive) != 0 ||
        indice.compare(m_indiceCharge, Qt::CaseInsensitive) != 0) {
        // With nothing edited there is nothing to lose: the routing the header now names is simply
        // shown. False is returned because nothing was written.
        if (!DBG_SaisieGam->changeMade()) {
            Affiche_Detail();
            return false;
        }
        ui::msg(TRAD(QStringLiteral("La gamme affichée est celle de l'article ")) + m_articleCharge +
                TRAD(QStringLiteral(", indice ")) + m_indiceCharge +
                TRAD(QStringLiteral(" : enregistrez-la ou annulez votre saisie avant de changer d'article.")));
        const bool modifie = m_articleModifie;
        // The header goes back to the routing on screen, so that the next save writes the entry
        // under its own key. The label is then looked up again, since setText on the code does not
        // refresh it.
        CTX_CODART_PERE->setText(m_articleCharge);
        CTX_TGAM_VarGam->setText(m_indiceCharge);
        m_articleModifie = modifie;
        const std::optional<Article> a = Cherche_Article_Stock(shell::Base_Stock, m_articleCharge);
        CTX_LIBART->setText(a ? a->libelle : QString());
        DBG_SaisieGam->setFocus();
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int n = DBG_SaisieGam->grid()->fetchedRows();
    // A last row without an operation number is taken as one opened and never completed, and is
    // dropped: with three rows and no number on the third, two remain. Only the last row is
    // tested.
    if (n > 0 && std::nearbyint(valeur(col::NumOpe, n)) == 0)
        DBG_SaisieGam->setMaxRows(n - 1);
    const bool ecrit = Enregistre_Gamme(Bases_Courantes(), article, indice, Gamme_Grille());
    // Once written, the routing is read again so that the grid shows what is stored. After a
    // failure the grid and its change mark stay as they are, and the user can correct and save
    // again.
    if (ecrit) {
        DBG_SaisieGam->setChangeMade(false);
        Affiche_Detail();
    }
    QApplication::restoreOverrideCursor();
    DBG_SaisieGam->setFocus();
    return ecrit;
}

// Undoes the entry by reading the stored routing again, for the article and index the header shows
// at that moment.
void FGAMM::Annuler()
{
    Affiche_Detail();
    DBG_SaisieGam->setChangeMade(false);
    DBG_SaisieGam->setFocus();
}

// Deletes the stored routing at once, after a confirmation, without waiting for a save. The grid
// is emptied only when the deletion has succeeded; a data base error leaves it as it was.
void FGAMM::Remise_A_Blanc()
{
    if (CTX_CODART_PERE->text().isEmpty()) {
        CTX_CODART_PERE->setFocus();
        return;
    }
    if (!ui::askYesNo(TRAD(QStringLiteral("Confirmez la remise à blanc de la gamme"))))
        return;
    try {
        Efface_Gamme(shell::Base_Plan, CTX_CODART_PERE->text(), CTX_TGAM_VarGam->text());
    } catch (const db::Error &e) {
        ui::msg(e.description());
        return;
    }
    // The empty grid now stands for the header's article and index, so a new routing can be typed
    // and saved without being taken for another article's.
    m_articleCharge = CTX_CODART_PERE->text();
    m_indiceCharge = CTX_TGAM_VarGam->text();
    DBG_SaisieGam->setMaxRows(0);
}

// Entry under way blocks the exit until it is saved or cancelled. close() comes last because it
// leads to the window's destruction.
void FGAMM::Quitter()
{
    if (shell::Saisie_Modifiee(this)) {
        ui::msg(TRAD(QStringLiteral("Annulez ou enregistrez d'abord votre saisie")));
        return;
    }
    shell::Libere_Listes(this);
    close();
}

void Enregistrer_Fenetres_Gamme()
{
    // Registers how to make the window, not a window: each call of the function builds a new one.
    // The constructor opens and reads data bases, so a db::Error is shown here and answered with a
    // null pointer, which stands for no window.
    shell::Enregistrer_Fenetre(QStringLiteral("M_GAMME"), []() -> QWidget * {
        try {
            return new FGAMM;
        } catch (const db::Error &e) {
            ui::msg(e.description());
            return nullptr;
        }
    });
}

} // namespace techdata
