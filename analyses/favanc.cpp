/*
 * Lets the user name an article, runs the progress computation on it and shows the result in a
 * grid or a report. The article list doubles as the lookup table: Enter moves it to the code
 * typed, and leaving the box searches it for the label. Both action buttons go through Calcul,
 * which hands an output step to Calcul_Avancement; that step runs once TMP_CAL has been dealt
 * with, and either reads its rows back or points the report at the work database. m_chargement
 * keeps state changes from placing the window again before its first activation.
 */
#include "analyses/favanc.h"

#include "analyses/calcul_avancement.h"
#include "analyses/lignes_avancement.h"
#include "forms/controles.h"
#include "forms/listechoix.h"
#include "platform/gridview.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "shell/ajuste_ecran.h"
#include "shell/barreraccourcis.h"
#include "shell/filtres.h"
#include "shell/procs_fenetres.h"
#include "shell/traduction.h"
#include "shell/twips.h"
#include "shell/valeurs.h"
#include "stock/article.h"
#include "stock/liste_articles.h"
#include "tools/choix_rpt.h"
#include "tools/f_rpt.h"
#include "tools/param_edition.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace analyses {

using shell::TRAD;

namespace {

// One key for both ends of the window's life: the constructor lights this menu entry and the
// destructor puts it out.
const QString Raccourci = QStringLiteral("CMD_M_LANC_AVANC");
const QColor Gris_Entete(0xEE, 0xEE, 0xEE);


} // namespace

// The signals are connected last, so that nothing done to the fields while building reaches the
// handlers.
Favanc::Favanc(const shell::VueEtat &etat, QWidget *parent)
    : Fenetre(etat, parent), m_bases{etat.Bases.Base_Plan, etat.Bases.Base_Locale}, m_stock(etat.Bases.Base_Stock)
{
    setObjectName(QStringLiteral("Favanc"));
    setWindowTitle(QStringLiteral("Etat d'avancement d'un produit"));
    // Fixed border, no minimise button, no control box: the quit button is the way out.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    // Closing the window destroys it, so it must be created with new and not be used after
    // close().
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette fond = palette();
    fond.setColor(QPalette::Window, QColor(0xE5, 0xE5, 0xE5));
    setPalette(fond);
    // Stays true until event() sees the first activation; changeEvent leaves the placement alone
    // until then.
    m_chargement = true;

    Label1 = forms::Etiquette(this, QStringLiteral("Label1"), QStringLiteral("Code article"));
    Pic_AFF_CODART = new QWidget(this);
    Pic_AFF_CODART->setObjectName(QStringLiteral("Pic_AFF_CODART"));
    CTX_CODART = forms::Champ(Pic_AFF_CODART, QStringLiteral("CTX_CODART"), 20, shell::Twips_Vers_Pixels(2400));
    QFont gras = CTX_CODART->font();
    gras.setBold(true);
    CTX_CODART->setFont(gras);
    CTX_CODART->setStyleSheet(QStringLiteral("background-color: #EEEEEE"));
    Cmd_Lst_Codart = forms::Bouton(Pic_AFF_CODART, QStringLiteral("Cmd_Lst_Codart"), QStringLiteral("..."));
    Cmd_Lst_Codart->setFixedWidth(28);
    auto *code = new QHBoxLayout(Pic_AFF_CODART);
    code->setContentsMargins(0, 0, 0, 0);
    code->setSpacing(2);
    code->addWidget(CTX_CODART);
    code->addWidget(Cmd_Lst_Codart);
    CTX_LIBART = forms::Champ(this, QStringLiteral("CTX_LIBART"));
    CTX_LIBART->setReadOnly(true);
    auto *entete = new QHBoxLayout;
    entete->addWidget(Label1);
    entete->addWidget(Pic_AFF_CODART);
    entete->addWidget(CTX_LIBART, 1);

    DBG_EnCours = new grid::GridView(this);
    DBG_EnCours->setObjectName(QStringLiteral("DBG_EnCours"));
    QList<grid::Column> colonnes;
    // Every column in view on the window's width: the heading's dates and order number
    // stand in the operation, fourth and section columns.
    const QList<QPair<QString, double>> titres = {{"Affaire", 7},   {"N° op.", 5},   {"Opération", 19},
                                                  {"", 14},         {"Section", 9}, {"Date", 10},
                                                  {"Opérateur", 8}, {"Durée", 6},   {"Qté", 6}};
    // The position in titres fixes the column number, which Affiche_Grille uses as the index into
    // a row's texts: Affaire is 1 and Qté is 9. A column inserted here shifts those after it.
    for (const auto &[titre, largeur] : titres) {
        grid::Column c = grid::textColumn(titre, {}, 0, largeur);
        c.locked = true;
        colonnes << c;
    }
    DBG_EnCours->setColumns(colonnes);
    DBG_EnCours->setMaxRows(0);
    DBG_EnCours->setMinimumHeight(shell::Twips_Vers_Pixels(6255));

    Frm_Boutons_Barre = new QWidget(this);
    Frm_Boutons_Barre->setObjectName(QStringLiteral("Frm_Boutons_Barre"));
    Cmd_Ok = forms::Bouton(Frm_Boutons_Barre, QStringLiteral("Cmd_Ok"), QStringLiteral("Calculer"),
                           QStringLiteral("Exécuter le calcul"));
    Cmd_Ok->setToolTip(QStringLiteral("Exécuter le calcul"));
    Cmd_Imprimer = forms::Bouton(Frm_Boutons_Barre, QStringLiteral("Cmd_Imprimer"), QStringLiteral("Imprimer"),
                                 QStringLiteral("Impression fiche de travaux"));
    Cmd_Imprimer->setToolTip(QStringLiteral("Impression fiche de travaux"));
    Cmd_Quitter = forms::Bouton(Frm_Boutons_Barre, QStringLiteral("Cmd_Quitter"), QStringLiteral("Quitter"));
    auto *barre = new QHBoxLayout(Frm_Boutons_Barre);
    barre->setContentsMargins(0, 0, 0, 0);
    barre->addWidget(Cmd_Ok);
    barre->addWidget(Cmd_Imprimer);
    barre->addStretch(1);
    barre->addWidget(Cmd_Quitter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(entete);
    layout->addWidget(DBG_EnCours, 1);
    layout->addWidget(Frm_Boutons_Barre);
    forms::Boutons_Macro(this, Pic_Boutons_Macro, TLB_MACRO);

    Frm_listearti = new stock::ListeArticles(
        m_stock,
        stock::Forme_Articles_Code(stock::Requete_Articles_Fabriques, QStringLiteral("Frm_listearti"),
                                   QStringLiteral("Cmd_FermerListeArti")),
        this);
    // Without this the list would appear together with the window, as Qt shows the children that
    // were not hidden explicitly.
    Frm_listearti->hide();

    // Drawn at the width of the other large windows (in the proportions of its design), so
    // that the stretch under the menu bar gives its texts the size of theirs.
    resize(1000, 718);
    // The state returned is kept and handed back to the placement at the next change of window
    // state.
    m_etatEcran = Placer_Sous_Menu(shell::Etat_Placement);
    shell::Allumer_Menu(Raccourci);
    Traduire();
    // The list is in no layout and overlaps the other widgets, so it must be above them when it
    // opens.
    Frm_listearti->raise();
    Afficher_Dossier(windowTitle());

    // The filter sees a key before the box does. As it consumes Enter, editingFinished comes from
    // leaving the box, and Enter goes to Entree_Code instead.
    CTX_CODART->installEventFilter(this);
    // The label names the code shown: another code typed or picked waits for Enter, or for
    // the box to be left.
    connect(CTX_CODART, &QLineEdit::textChanged, CTX_LIBART, &QLineEdit::clear);
    connect(CTX_CODART, &QLineEdit::editingFinished, this, [this] { afficheLibelle(); });
    connect(Cmd_Lst_Codart, &QPushButton::clicked, this, [this] {
        CTX_CODART->setFocus();
        ouvrirListe();
    });
    connect(Frm_listearti, &forms::ListeChoix::choisi, this, [this](const QString &code, const QString &) {
        // The label follows when the user presses Enter in the box, or leaves it.
        CTX_CODART->setText(code);
        Frm_listearti->hide();
        CTX_CODART->setFocus();
    });
    connect(Frm_listearti, &forms::ListeChoix::ferme, this, [this] { CTX_CODART->setFocus(); });
    // Mode 0 fills the grid and mode 1 opens the report; the computation before them is the same.
    connect(Cmd_Ok, &QPushButton::clicked, this, [this] { Calcul(0); });
    connect(Cmd_Imprimer, &QPushButton::clicked, this, [this] { Calcul(1); });
    connect(Cmd_Quitter, &QPushButton::clicked, this, &QWidget::close);
}

Favanc::~Favanc()
{
    // Reached on closing as well, through WA_DeleteOnClose, so the menu entry does not stay lit.
    shell::Eteindre_Menu(Raccourci);
}

bool Favanc::event(QEvent *event)
{
    const bool resultat = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate) {
        shell::Activation_Form(this, m_bases.plan.path());
        m_chargement = false;
    }
    return resultat;
}

void Favanc::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !m_chargement)
        m_etatEcran = Placer_Sous_Menu(m_etatEcran);
}

// Returning true stops the key here: the box receives neither Enter nor F4.
bool Favanc::eventFilter(QObject *objet, QEvent *event)
{
    if (objet == CTX_CODART && event->type() == QEvent::KeyPress) {
        if (shell::Est_Entree(event)) {
            Entree_Code();
            return true;
        }
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F4) {
            ouvrirListe();
            return true;
        }
    }
    return QWidget::eventFilter(objet, event);
}

void Favanc::ouvrirListe()
{
    Frm_listearti->setAppelant(CTX_CODART);
    Frm_listearti->ouvrir(CTX_CODART);
}

// Looks for an exact match and does nothing more: unlike Entree_Code, it selects no row and opens
// no list. An unknown code leaves the label as the textChanged handler left it, empty. The list
// holds the code in column 1 and the label in column 2, with rows counted from 1.
void Favanc::afficheLibelle()
{
    grid::GridView *liste = Frm_listearti->grille();
    const QString code = CTX_CODART->text();
    if (code.trimmed().isEmpty())
        return;
    for (int r = 1; r <= liste->maxRows(); ++r)
        if (db::Database::compareText(liste->text(1, r), code) == 0) {
            CTX_LIBART->setText(liste->text(2, r));
            return;
        }
}

void Favanc::Entree_Code()
{
    grid::GridView *liste = Frm_listearti->grille();
    const QString code = CTX_CODART->text();
    const int lignes = liste->maxRows();
    // With nothing typed or nothing to search, the box is emptied, and any label goes with the
    // text through textChanged.
    if (code.isEmpty() || lignes == 0) {
        CTX_CODART->clear();
        return;
    }
    // The first code whose beginning, as long as the code typed without its blanks,
    // comes at or after it; the last one when none does. Compared here, not pasted into
    // a query: a code with an apostrophe is a code like another.
    const qsizetype longueur = code.trimmed().size();
    int ligne = lignes;
    // Relies on the rows being sorted by code. With A10, B20 and C30, typing B stops at row 2,
    // since A comes before B and the beginning of B20 equals it; typing D stops nowhere and keeps
    // row 3.
    for (int r = 1; r <= lignes; ++r) {
        if (db::Database::compareText(liste->text(1, r).left(longueur), code) >= 0) {
            ligne = r;
            break;
        }
    }
    liste->setActiveCell(1, ligne);
    // The grid counts its rows from 1 and its model from 0, hence the subtraction.
    liste->scrollTo(liste->model()->index(ligne - 1, 0));
    // A matching beginning is not enough: B stopped on B20, so the list opens there for the user
    // to choose. A code typed in full goes straight to its label and to the Calculer button.
    if (db::Database::compareText(liste->text(1, ligne), code) != 0) {
        ouvrirListe();
        return;
    }
    CTX_LIBART->setText(liste->text(2, ligne));
    Cmd_Ok->setFocus();
}

void Favanc::Calcul(int mode)
{
    // Declared outside the block because it is read after the busy pointer has ended.
    Fin_Avancement fin;
    {
        const ui::BusyPointer attente;
        // Runs inside the try block of Calcul_Avancement: a db::Error thrown while the grid is
        // filled or the report prepared is caught and told there, and comes back as Erreur.
        fin = Calcul_Avancement(m_bases, CTX_CODART->text(), mode, [this](int m) {
            if (m == 0)
                Affiche_Grille();
            else
                Imprime();
        });
    }
    if (fin == Fin_Avancement::Sans_Article || fin == Fin_Avancement::Non_Confirme || fin == Fin_Avancement::Sans_Gamme
        || fin == Fin_Avancement::Sortie)
        CTX_CODART->setFocus();
}

void Favanc::Affiche_Grille()
{
    // Read back from the work table rather than received from the computation, so grid and report
    // draw on the same rows.
    const QList<LigneAvancement> lignes = Lignes_Avancement(Lit_TMP_CAL(m_bases.locale));
    if (lignes.isEmpty()) {
        ui::msg(TRAD(QStringLiteral("Aucun OF lancé n'a été commencé pour cet article")));
        return;
    }
    DBG_EnCours->setRedraw(false);
    // Down to no rows first, because the loop below skips empty texts: an old text left in such a
    // cell would show through the new row.
    DBG_EnCours->setMaxRows(0);
    DBG_EnCours->setMaxRows(int(lignes.size()));
    for (int r = 1; r <= lignes.size(); ++r) {
        const LigneAvancement &l = lignes[r - 1];
        // Grid column 1 takes colonnes[1]; index 0 is not displayed.
        for (int c = 1; c <= Colonnes_Avancement; ++c)
            if (!l.colonnes[c].isEmpty())
                DBG_EnCours->setText(c, r, l.colonnes[c]);
        if (l.entete)
            DBG_EnCours->grid()->setBackColor(-1, r, Gris_Entete);
    }
    DBG_EnCours->setRedraw(true);
    // Row 1 exists here, since the empty case has returned above.
    DBG_EnCours->setActiveCell(1, 1);
}

void Favanc::Imprime()
{
    tools::Bloc_Edition edition;
    edition.NomRpt = tools::Choix_Rpt(m_etat, tools::Dossier_Programme(), QStringLiteral("IMPAVANC"));
    // Points the report at the work database, where the computation has just written TMP_CAL.
    edition.LocTable[1] = m_bases.locale.path();
    // A string literal of the report's formula language, its apostrophes doubled.
    edition.ValFormule[3] = u'\'' + shell::Quote_SQL(CTX_CODART->text()) + u'\'';
    edition.ModeImpression = 1;
    tools::F_RPT fenetre(m_etat, edition, this);
    // Blocks until the report window closes, so the local edition and fenetre live as long as they
    // are needed.
    fenetre.exec();
}

} // namespace analyses
