#include "techdata/fanagamm.h"

#include "forms/champarticle.h"
#include "forms/controles.h"
#include "platform/gridview.h"
#include "platform/keycodes.h"
#include "platform/prompts.h"
#include "platform/runerror.h"
#include "shell/filtres.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "shell/procs_fenetres.h"
#include "shell/registre_fenetres.h"
#include "stock/article.h"
#include "stock/ouvre_stock.h"
#include "techdata/codecompose.h"
#include "techdata/fcompart.h"
#include "techdata/feuilletravail.h"
#include "techdata/fgamm.h"
#include "techdata/listes.h"
#include "techdata/prixrevient.h"
#include "techdata/section.h"
#include "forms/f_calendar.h"
#include "forms/lignes_grille.h"
#include "users/droits.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace techdata {

namespace {

const QColor Bleu(0, 0, 255);
const QColor Rouge(255, 0, 0);
const QColor Cyan(0, 255, 255);
const QColor Blanc(255, 255, 255);

const QString Prefixe_Erreur = QStringLiteral("Proc. Affiche_Détail,  ");

grid::Column cache(grid::Column c)
{
    c.hidden = true;
    c.width = 0;
    return c;
}

// The eleven columns shared with the routing editor's grid; only the first five show.
// The hidden ones carry the rest of each operation (comment, cycle, subcontractor,
// article, index), so that F10 writes every operation back whole.
QList<grid::Column> colonnesGamme()
{
    return {grid::integerColumn(QStringLiteral("N° op."), {}, 2.87),
            grid::textColumn(QStringLiteral("Section"), {}, 3, 5.87),
            grid::textColumn(QStringLiteral("Libellé opération"), {}, 20, 12.87),
            grid::numberColumn(QStringLiteral("Temps prépa (en H/dmH)"), {}, 4, 10.37),
            grid::numberColumn(QStringLiteral("Temps unit (en H/dmH)"), {}, 4, 10),
            cache(grid::textColumn(QStringLiteral("Temps moyen relevés sur OF"), {}, 20)),
            cache(grid::numberColumn(QStringLiteral("Ecart %"), {}, 2)),
            cache(grid::textColumn(QStringLiteral("Détail OF"), {}, 5)),
            cache(grid::textColumn({}, {}, 12)),
            cache(grid::textColumn({}, {}, 20)),
            cache(grid::textColumn({}, {}, 2))};
}

QList<grid::Column> colonnesReleves()
{
    return {grid::textColumn(QStringLiteral("N° op."), {}, 1, 2.87),
            grid::textColumn(QStringLiteral("Section"), {}, 3, 5.87),
            grid::textColumn(QStringLiteral("Libellé opération"), {}, 20, 13.75),
            cache(grid::numberColumn(QStringLiteral("Temps prépa (en H/dmH)"), {}, 4)),
            cache(grid::numberColumn(QStringLiteral("Temps unit (en H/dmH)"), {}, 4)),
            grid::numberColumn(QStringLiteral("Temps moyen relevés sur OF"), {}, 4, 11.5),
            grid::numberColumn(QStringLiteral("Ecart %"), {}, 2, 6.12),
            grid::buttonColumn(QStringLiteral("Détail Temps"), QStringLiteral("..."), 5.87),
            cache(grid::textColumn({})),
            cache(grid::textColumn({})),
            cache(grid::textColumn({}))};
}

QList<grid::Column> colonnesDetail()
{
    // A little wider than the routing grids: the order numbers and dates show whole.
    grid::Column qte = grid::textColumn(QStringLiteral("Qté fabriquée"), {}, 0, 9);
    return {grid::textColumn(QStringLiteral("Aff/OF"), {}, 6, 8),
            grid::textColumn(QStringLiteral("Date"), {}, 10, 12),
            cache(grid::textColumn(QStringLiteral("Section"))),
            qte,
            grid::numberColumn(QStringLiteral("Temps relevés"), {}, 4, 10),
            grid::numberColumn(QStringLiteral("Temps unit."), {}, 4, 10)};
}

// Read-only by purpose: every cell locked, no permanent edit mode, no row written by the grid.
grid::GridView *grille(QWidget *parent, const char *nom, const QList<grid::Column> &colonnes)
{
    auto *g = new grid::GridView(parent);
    g->setObjectName(QLatin1String(nom));
    g->setColumns(colonnes);
    g->setAutoSave(false);
    g->setEditModePermanent(false);
    g->setProtect(true);
    g->setLock(-1, -1, true);
    g->setMaxRows(0);
    return g;
}

// A cell's number as the routing's other procedures read it: either decimal separator.
QString nombrePoint(const QString &texte)
{
    try {
        return QString::number(shell::Val_Num(texte), 'g', 15);
    } catch (const db::Error &) {
        return texte;
    }
}

void erreur(const db::Error &e)
{
    ui::msg(Prefixe_Erreur + QStringLiteral("Erreur %1 : %2").arg(e.number()).arg(e.userMessage()));
}

} // namespace

FANAGAMM::~FANAGAMM()
{
    forms::Detache_Champs_Article(this);
}

FANAGAMM::FANAGAMM(const shell::VueEtat &etat, const BasesGamme &bases, const stock::Contexte &stock,
                   QWidget *parent)
    : Fenetre(etat, parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_plan(bases.plan),
      m_stock(bases.stock), m_achat(bases.achat), m_contexteStock(stock)
{
    Niveau_Acces = 2; // full until the profile's rights are applied
    setObjectName(QStringLiteral("FANAGAMM"));
    setWindowTitle(QStringLiteral("Analyse des processus opératoires (Gammes)"));
    setAttribute(Qt::WA_DeleteOnClose);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    construire();
    charger();
    QGuiApplication::restoreOverrideCursor();
}

void FANAGAMM::construire()
{
    CTX_CODART_PERE = forms::Champ(this, "CTX_CODART_PERE", 20, 160);
    // Out of the tab order: the Tab after a found article goes on to the period.
    Cmd_Lst_Codart = forms::Bouton(this, "Cmd_Lst_Codart", QStringLiteral("..."));
    Cmd_Lst_Codart->setFixedWidth(24);
    Cmd_Lst_Codart->setFocusPolicy(Qt::NoFocus);
    CTX_LIBART = forms::Champ(this, "CTX_LIBART", 0, 260);
    CTX_LIBART->setReadOnly(true);
    CTX_LIBART->setFocusPolicy(Qt::NoFocus);
    CTX_TGAM_VarGam = forms::Champ(this, "CTX_TGAM_VarGam", 0, 30);
    CTX_TGAM_VarGam->setText(Indice_Analyse);
    CTX_TGAM_VarGam->setVisible(false);
    for (int i = 0; i < 2; ++i) {
        CTX_DATE[i] = forms::Champ(this, i == 0 ? "CTX_DATE_0" : "CTX_DATE_1", 0, 90);
        forms::Calendrier_F4(CTX_DATE[i]);
        CTX_DATE[i]->installEventFilter(this);
        connect(CTX_DATE[i], &QLineEdit::textChanged, this, [this, i] { m_dateModifiee[i] = true; });
    }
    CTX_CODART_PERE->installEventFilter(this);

    auto *entete = new QHBoxLayout;
    entete->addWidget(new QLabel(QStringLiteral("Code article"), this));
    entete->addWidget(CTX_CODART_PERE);
    entete->addWidget(Cmd_Lst_Codart);
    entete->addWidget(CTX_LIBART);
    entete->addSpacing(20);
    entete->addWidget(new QLabel(QStringLiteral("OF Période du"), this));
    entete->addWidget(CTX_DATE[0]);
    entete->addWidget(new QLabel(QStringLiteral("au"), this));
    entete->addWidget(CTX_DATE[1]);
    entete->addStretch();

    DBG_SaisieGam = grille(this, "DBG_SaisieGam", colonnesGamme());
    DBG_TMPSOF = grille(this, "DBG_TMPSOF", colonnesReleves());
    for (grid::GridView *g : {DBG_SaisieGam, DBG_TMPSOF})
        g->setFitColumns(true);
    DBG_TMPSOF->setLock(8, -1, false); // the detail button is the one cell that answers a click
    DBG_TMPSOF->installEventFilter(this);
    connect(DBG_TMPSOF, &grid::GridView::buttonClicked, this, [this](int, int row) { DBG_TMPSOF_ButtonClicked(row); });
    // Moving in the routing leaves the detail of another section behind.
    connect(DBG_SaisieGam->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { FRM_DetailOF->hide(); });
    connect(DBG_SaisieGam, &grid::GridView::keyDown, this, [this](int *key, Qt::KeyboardModifiers) { toucheGrille(key); });

    auto *gauche = new QVBoxLayout;
    gauche->addWidget(new QLabel(QStringLiteral("Gamme théorique"), this));
    gauche->addWidget(DBG_SaisieGam);
    auto *droite = new QVBoxLayout;
    droite->addWidget(new QLabel(QStringLiteral("Temps relevés sur OF "), this));
    droite->addWidget(DBG_TMPSOF);
    auto *grilles = new QHBoxLayout;
    grilles->addLayout(gauche, 1);
    grilles->addLayout(droite, 1);

    Cmd_Calcul_PDR = forms::Bouton(this, "Cmd_Calcul_PDR", QStringLiteral("Prix de revient M.O."));
    CTX_VALMO = forms::Champ(this, "CTX_VALMO", 0, 120);
    CTX_VALMO->setReadOnly(true);
    CTX_VALMO->setAlignment(Qt::AlignRight);
    Cmd_Imprimer = forms::Bouton(this, "Cmd_Imprimer", QStringLiteral("Imprimer"));
    Cmd_Quitter = forms::Bouton(this, "Cmd_Quitter", QStringLiteral("Quitter"));
    connect(Cmd_Calcul_PDR, &QPushButton::clicked, this, &FANAGAMM::calculPDR);
    connect(Cmd_Imprimer, &QPushButton::clicked, this, &FANAGAMM::imprimer);
    connect(Cmd_Quitter, &QPushButton::clicked, this, &FANAGAMM::Quitter);
    auto *bas = new QHBoxLayout;
    bas->addWidget(Cmd_Calcul_PDR);
    bas->addWidget(CTX_VALMO);
    bas->addStretch();
    bas->addWidget(Cmd_Imprimer);
    bas->addWidget(Cmd_Quitter);

    auto *page = new QVBoxLayout(this);
    page->addLayout(entete);
    page->addLayout(grilles, 1);
    page->addLayout(bas);

    // The detail frame floats over the grids, outside the layout, so it can be dragged.
    FRM_DetailOF = new QGroupBox(QStringLiteral("Section"), this);
    FRM_DetailOF->setObjectName(QStringLiteral("FRM_DetailOF"));
    // Painted green up to its edge, the frame gives its caption a band of its own above
    // the grid and a margin from the border, so the caption does not read as cut off.
    FRM_DetailOF->setStyleSheet(QStringLiteral(
        "QGroupBox#FRM_DetailOF { background-color: rgb(0, 192, 0); border: 1px solid rgb(0, 96, 0);"
        " margin-top: 0px; padding-top: 1.6em; }"
        "QGroupBox#FRM_DetailOF::title { subcontrol-origin: padding; subcontrol-position: top left;"
        " left: 6px; top: 0.4em; }"));
    DBG_TMPSOF_SECTION = grille(FRM_DetailOF, "DBG_TMPSOF_SECTION", colonnesDetail());
    DBG_TMPSOF_SECTION->setFitColumns(true);
    CTL_TotQte = new QLabel(FRM_DetailOF);
    CTL_TotQte->setObjectName(QStringLiteral("CTL_TotQte"));
    CTL_TotNbrh = new QLabel(FRM_DetailOF);
    CTL_TotNbrh->setObjectName(QStringLiteral("CTL_TotNbrh"));
    auto *totaux = new QHBoxLayout;
    totaux->addWidget(CTL_TotQte);
    totaux->addStretch();
    totaux->addWidget(CTL_TotNbrh);
    auto *cadre = new QVBoxLayout(FRM_DetailOF);
    cadre->addWidget(DBG_TMPSOF_SECTION);
    cadre->addLayout(totaux);
    FRM_DetailOF->resize(520, 260);
    FRM_DetailOF->setMouseTracking(true);
    FRM_DetailOF->installEventFilter(this);
    FRM_DetailOF->hide();

    // The article list floats over the grids like the detail frame. Here only the code
    // cell of an article with a routing is blue, and the list stays where it opens.
    FRM1_ListeArti = new ListeArticles(m_stock, m_plan, this);
    FRM1_ListeArti->colorerCodeSeul();
    FRM1_ListeArti->installEventFilter(this);
    m_champArticle = new forms::ChampArticle(CTX_CODART_PERE, Cmd_Lst_Codart, CTX_LIBART, FRM1_ListeArti,
                                             Recherche_Article(m_etat, m_contexteStock, m_stock, this));
    // Found: on to the period, which leaves the field and shows the analysis.
    connect(m_champArticle, &forms::ChampArticle::trouve, this, [this] { CTX_DATE[0]->setFocus(Qt::TabFocusReason); });
    connect(m_champArticle, &forms::ChampArticle::quitte, this, [this] { articleQuitte(); });

    FRM1_ListeSec = new ListeSections(m_plan, this);
    FRM1_ListeSec->hide();
    FRM1_ListeSec->installEventFilter(this);
    connect(FRM1_ListeSec, &forms::ListeChoix::choisi, this, [this](const QString &code, const QString &) {
        const int r = DBG_SaisieGam->activeRow();
        FRM1_ListeSec->hide();
        if (r > 0)
            sectionChoisie(r, code);
    });
    connect(FRM1_ListeSec, &forms::ListeChoix::ferme, this, [this] {
        if (DBG_SaisieGam->activeRow() > 0)
            DBG_SaisieGam->setActiveCell(col::CodSec, DBG_SaisieGam->activeRow());
    });
}

void FANAGAMM::charger()
{
    // A code composed for another window is not this window's to take.
    Oublie_Code_Compose();
    Traduire();
    forms::Grille_Decimales(this);
    try {
        Appliquer_Droits(m_plan, QStringLiteral("M_TECHN_GAMM"));
    } catch (const db::Error &e) {
        ui::msg(e.userMessage());
    }
    // The header says what to analyse, it is not data being edited: a read-only profile
    // still types an article and a period, only F10 is refused.
    CTX_CODART_PERE->setReadOnly(false);
    CTX_TGAM_VarGam->setReadOnly(false);
    for (QLineEdit *date : CTX_DATE)
        date->setReadOnly(false);
    Cmd_Quitter->setVisible(true);
    Cmd_Quitter->setEnabled(true);
    Afficher_Dossier(windowTitle());
    // Not rescaled: centred at its design size, or at what the screen leaves of it under
    // the menu bar, the grids' columns fitted to their half.
    Centrer_Ecran(QSize(1100, 620));
    // The list stands on its first article from the start: opening it fills nothing in.
    if (FRM1_ListeArti->grille()->maxRows() > 0)
        FRM1_ListeArti->grille()->setActiveCell(1, 1);
    // Once loaded, wherever the article list's cursor goes the header follows with that
    // article and, while the list is hidden, shows its analysis.
    m_champArticle->suivreListe();
}

bool FANAGAMM::eventFilter(QObject *objet, QEvent *evenement)
{
    const QEvent::Type t = evenement->type();
    // Unlike the routing editor's, this window's article list is not dragged.
    if (objet == FRM1_ListeArti)
        return t == QEvent::MouseButtonPress || t == QEvent::MouseMove;
    // The section list hiding with the focus gives it back to the routing grid, not to the
    // article field next in the tab chain, whose leaving would show the routing again.
    if (objet == FRM1_ListeSec) {
        if (t == QEvent::Hide && FRM1_ListeSec->isAncestorOf(QApplication::focusWidget()))
            DBG_SaisieGam->setFocus();
        return false;
    }
    if (objet == FRM_DetailOF) {
        if (t == QEvent::MouseButtonPress) {
            const auto *souris = static_cast<QMouseEvent *>(evenement);
            shell::Cadre_MouseDown(FRM_DetailOF, souris->button(), souris->position().toPoint());
        } else if (t == QEvent::MouseMove) {
            const auto *souris = static_cast<QMouseEvent *>(evenement);
            shell::Cadre_MouseMove(FRM_DetailOF, souris->buttons(), souris->position().toPoint());
        } else if (t == QEvent::MouseButtonRelease) {
            FRM_DetailOF->unsetCursor();
        }
        return false;
    }
    if (t == QEvent::FocusIn && (objet == DBG_TMPSOF || objet == CTX_CODART_PERE || objet == CTX_DATE[0]
                                 || objet == CTX_DATE[1]))
        FRM_DetailOF->hide();
    for (int i = 0; i < 2; ++i) {
        if (objet != CTX_DATE[i])
            continue;
        // Reached from the keyboard (Enter, Tab, back from a message), the whole date is
        // selected so that the date typed replaces it; a click places the caret.
        if (t == QEvent::FocusIn && static_cast<QFocusEvent *>(evenement)->reason() != Qt::MouseFocusReason)
            shell::Selection_Texte();
        // Going to Quitter is leaving the window: nothing to compute, nor any message
        // box to swallow the click that closes it. Neither is a message box or another
        // window taking the focus: the field is left only within this window.
        if (t == QEvent::FocusOut && m_dateModifiee[i] && forms::Depart_Interne(evenement)
            && QApplication::focusWidget() != Cmd_Quitter)
            Affiche_Detail();
        if (t == QEvent::KeyPress) {
            auto *touche = static_cast<QKeyEvent *>(evenement);
            if (shell::Est_Entree(evenement)) {
                // After a wrong date the user stays on the start field to mend it.
                const bool lue = !m_dateModifiee[i] || Affiche_Detail();
                if (i == 0 && lue)
                    CTX_DATE[1]->setFocus(Qt::TabFocusReason);
                return true;
            }
            if (!touche->text().isEmpty()) {
                short code = short(touche->text().at(0).unicode());
                return shell::Filtre_Date(code) == 0;
            }
        }
    }
    return false;
}

void FANAGAMM::keyPressEvent(QKeyEvent *evenement)
{
    if (evenement->key() == Qt::Key_F12) {
        setWindowState(windowState() ^ Qt::WindowMaximized);
        return;
    }
    if (evenement->key() == Qt::Key_F10) {
        Enregistrer();
        return;
    }
    QWidget::keyPressEvent(evenement);
}

// The grid's shown cells are locked: of its key rules only F4 in the section column
// remains, with full rights as in the routing editor. Delete and Insert do nothing here.
void FANAGAMM::toucheGrille(int *keyCode)
{
    if (*keyCode != keys::F4 || Niveau_Acces != 2)
        return;
    *keyCode = 0;
    if (DBG_SaisieGam->activeCol() != col::CodSec || DBG_SaisieGam->activeRow() < 1)
        return;
    FRM1_ListeSec->setGeometry(QRect(DBG_SaisieGam->geometry().topLeft() + QPoint(40, 20), QSize(1, 1)));
    FRM1_ListeSec->ouvrir();
}

// The section rule of the routing editor's grid: the code as stored, the operation's
// label from the section when it has none, the row to be written. A section gone from
// TSEC meanwhile empties the cell and opens the list again.
void FANAGAMM::sectionChoisie(int row, const QString &code)
{
    CTX_VALMO->clear();
    grid::GridModel *g = DBG_SaisieGam->grid();
    std::optional<Section> s;
    try {
        s = Cherche_Section(m_plan, code);
    } catch (const db::Error &e) {
        ui::msg(e.userMessage());
    }
    g->setCell(col::CodSec, row, s ? s->code : QString());
    if (s && g->text(col::LibOpe, row).isEmpty())
        g->setCell(col::LibOpe, row, s->libelle);
    g->setRowChanged(row, true);
    DBG_SaisieGam->setChangeMade(true);
    if (!s) {
        FRM1_ListeSec->ouvrir();
        return;
    }
    DBG_SaisieGam->setFocus();
    DBG_SaisieGam->setActiveCell(col::CodSec, row);
}

bool FANAGAMM::Enregistrer()
{
    if (!users::Controle_Ecriture(Niveau_Acces))
        return false;
    const QString article = CTX_CODART_PERE->text();
    if (article.isEmpty()) {
        ui::msg(shell::TRAD(QStringLiteral("Saisir le code article")));
        CTX_CODART_PERE->setFocus();
        return false;
    }
    // The grid holds the routing of the article last shown; one typed since and not yet
    // shown is shown first, as leaving the field would do, and nothing is saved.
    if (article.compare(m_article, Qt::CaseInsensitive) != 0) {
        articleQuitte();
        return false;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const BasesGamme bases{m_plan, m_stock, m_achat};
    const bool ecrit = Enregistre_Grille(bases, *DBG_SaisieGam->grid(), article, Indice_Analyse, &m_analyse.lecture);
    // Written, or changed by another station and to be reloaded: the recorded hours too,
    // against the routing as stored.
    if (ecrit || m_analyse.lecture.recharger)
        Affiche_Detail();
    QGuiApplication::restoreOverrideCursor();
    DBG_SaisieGam->setFocus();
    return ecrit;
}

void FANAGAMM::Quitter()
{
    if (shell::Saisie_Modifiee(this)) {
        ui::msg(shell::TRAD(QStringLiteral("Annulez ou enregistrez d'abord votre saisie")));
        return;
    }
    shell::Libere_Listes(this);
    close();
}

bool FANAGAMM::Cherche_Article()
{
    return m_champArticle->Cherche_Article();
}

void FANAGAMM::articleQuitte()
{
    m_champArticle->setModifie(false);
    const QString code = CTX_CODART_PERE->text();
    QString libelle;
    if (m_stock.isOpen() && !code.isEmpty()) {
        try {
            if (const auto a = stock::Cherche_Article_Stock(m_stock, code))
                libelle = a->libelle;
        } catch (const db::Error &e) {
            erreur(e);
        }
    }
    CTX_LIBART->setText(libelle);
    Affiche_Detail();
}

std::optional<PeriodeAnalyse> FANAGAMM::lirePeriode(const QDate &debutParDefaut, bool arreterSurErreur)
{
    const LecturePeriode l =
        Lit_Periode(CTX_DATE[0]->text(), CTX_DATE[1]->text(), QDate::currentDate(), debutParDefaut);
    if (CTX_DATE[1]->text() != l.texteFin)
        CTX_DATE[1]->setText(l.texteFin);
    if (CTX_DATE[0]->text() != l.texteDebut)
        CTX_DATE[0]->setText(l.texteDebut);
    // The texts now shown are the ones read: leaving a field without a further change
    // computes nothing (and the message boxes below taking the focus compute nothing).
    m_dateModifiee[0] = m_dateModifiee[1] = false;
    if (!l.ok) {
        // Back to the start field once both boxes are closed, not between them: the window
        // is not handed the keyboard while the second box is opening.
        ui::msg(Prefixe_Erreur + QStringLiteral("Dates période incorrecte %1").arg(rt::err::TypeMismatch));
        ui::msg(Prefixe_Erreur + QStringLiteral("Erreur %1 : %2").arg(rt::err::TypeMismatch).arg(QStringLiteral("Type incompatible")));
        CTX_DATE[0]->setFocus(Qt::OtherFocusReason);
        if (arreterSurErreur)
            return std::nullopt;
    }
    return l.periode;
}

bool FANAGAMM::Affiche_Detail()
{
    const auto periode = lirePeriode(QDate(2000, 1, 1), true);
    if (!periode)
        return false;
    m_analyse = {};
    m_article.clear();
    DBG_SaisieGam->setMaxRows(0);
    DBG_SaisieGam->setChangeMade(false); // a section picked and not saved is dropped
    DBG_TMPSOF->setMaxRows(0);
    const QString article = CTX_CODART_PERE->text();
    if (article.isEmpty())
        return true;
    try {
        m_analyse = Analyse_Gamme(m_plan, article, *periode);
        m_article = article;
        m_periode = *periode;
    } catch (const db::Error &e) {
        erreur(e);
    }
    remplirGamme();
    remplirReleves();
    return true;
}

void FANAGAMM::remplirGamme()
{
    const Gamme &g = m_analyse.gamme;
    DBG_SaisieGam->setMaxRows(int(g.size()));
    for (int i = 0; i < g.size(); ++i) {
        const int row = i + 1;
        grid::GridModel *m = DBG_SaisieGam->grid();
        m->setCell(1, row, g.at(i).numOpe);
        m->setText(2, row, g.at(i).codSec);
        m->setText(3, row, g.at(i).libOpe);
        m->setCell(4, row, g.at(i).tmpPrep);
        m->setCell(5, row, g.at(i).tmpPie);
        m->setCell(col::Note, row, g.at(i).note);
        m->setCell(col::DureeCycle, row, g.at(i).dureeCycle ? QVariant(*g.at(i).dureeCycle) : QVariant());
        m->setCell(col::JoursCycle, row, g.at(i).joursCycle);
        m->setCell(col::CodFourn, row, g.at(i).codFourn);
        m->setCell(col::CodArt, row, m_article);
        m->setCell(col::VarGam, row, Indice_Analyse);
        m->setRowChanged(row, false);
    }
}

void FANAGAMM::remplirReleves()
{
    const QList<LigneReleve> &lignes = m_analyse.lignes;
    grid::GridModel *m = DBG_TMPSOF->grid();
    DBG_TMPSOF->setMaxRows(int(lignes.size()));
    for (int i = 0; i < lignes.size(); ++i) {
        const LigneReleve &l = lignes.at(i);
        if (l.codSec.isEmpty())
            continue; // a routing operation without recorded hours
        const int row = i + 1;
        m->setText(1, row, l.dansGamme ? QString() : QStringLiteral("+"));
        m->setText(2, row, l.codSec);
        m->setText(3, row, l.libelle);
        if (l.tempsMoyen)
            m->setCell(6, row, *l.tempsMoyen);
        if (l.ecart)
            m->setCell(7, row, *l.ecart);
        for (int col : {1, 2, 3, 6}) {
            if (col == 6 && !l.tempsMoyen)
                continue;
            m->setForeColor(col, row, l.dansGamme ? Bleu : Rouge);
            m->setBackColor(col, row, l.dansGamme ? Blanc : Cyan);
        }
    }
}

void FANAGAMM::DBG_TMPSOF_ButtonClicked(int row)
{
    const QString code = DBG_TMPSOF->text(2, row);
    if (code.isEmpty())
        return;
    QString libelle = QStringLiteral("Inconnu !!");
    try {
        if (const auto s = Cherche_Section(m_plan, code))
            libelle = s->libelle;
    } catch (const db::Error &e) {
        erreur(e);
    }
    FRM_DetailOF->setTitle(QStringLiteral("Section: ") + code + QStringLiteral(" - ") + libelle);
    if (!m_cadrePlace) {
        // First shown over the recorded-hours grid; afterwards where the user left it.
        const QPoint coin = DBG_TMPSOF->mapTo(this, QPoint(30, 60));
        FRM_DetailOF->move(qMin(coin.x(), width() - FRM_DetailOF->width() - 10), coin.y());
        m_cadrePlace = true;
    }
    FRM_DetailOF->raise();
    FRM_DetailOF->show();
    Affiche_Detail_Sec(code);
    DBG_TMPSOF_SECTION->setFocus();
}

void FANAGAMM::Affiche_Detail_Sec(const QString &codSec)
{
    // A wrong date is told and its default bound kept: the detail is still filled.
    const PeriodeAnalyse periode = *lirePeriode(QDate(1900, 1, 1), false);
    const QString article = CTX_CODART_PERE->text();
    if (article.isEmpty())
        return;
    // The hours of the last display serve while its article and period still stand.
    HeuresSection section{codSec, {}};
    try {
        const bool memes = article == m_article && periode.debut == m_periode.debut && periode.fin == m_periode.fin;
        const QList<HeuresSection> heures = memes ? m_analyse.heures : Heures_Relevees(m_plan, article, periode);
        for (const HeuresSection &s : heures)
            if (s.codSec == codSec)
                section = s;
    } catch (const db::Error &e) {
        erreur(e);
    }
    grid::GridModel *m = DBG_TMPSOF_SECTION->grid();
    DBG_TMPSOF_SECTION->setMaxRows(0);
    DBG_TMPSOF_SECTION->setMaxRows(int(section.ordres.size()));
    for (int i = 0; i < section.ordres.size(); ++i) {
        const HeuresOrdre &o = section.ordres.at(i);
        const int row = i + 1;
        m->setText(1, row, o.numOF);
        m->setText(2, row, Texte_Date(o.date));
        m->setText(4, row, shell::Texte_Nombre(o.qte));
        m->setCell(5, row, o.heures);
        // A zero quantity has no time per piece: the cell stays empty.
        if (const auto parPiece = Temps_Par_Piece(o.heures, o.qte))
            m->setCell(6, row, *parPiece);
    }
    const TotauxDetail t = Totaux_Detail(section);
    CTL_TotQte->setText(QStringLiteral("Qté: ") + shell::Texte_Nombre(t.qte));
    CTL_TotNbrh->setText(QStringLiteral("Temps: ") + shell::Texte_Nombre(t.heures));
}

void FANAGAMM::calculPDR()
{
    QList<LignePDR> lignes;
    for (int row = 1; row <= DBG_SaisieGam->maxRows(); ++row)
        lignes.append({DBG_SaisieGam->text(2, row), nombrePoint(DBG_SaisieGam->text(4, row)),
                       nombrePoint(DBG_SaisieGam->text(5, row))});
    const ResultatPDR r = Demande_PDR_MO(m_plan, lignes);
    if (r.texte)
        CTX_VALMO->setText(*r.texte);
    else if (r.vider)
        CTX_VALMO->clear();
}

void FANAGAMM::imprimer()
{
    m_dernierPdf.clear();
    if (CTX_CODART_PERE->text().isEmpty()) {
        CTX_CODART_PERE->setFocus();
        return;
    }
    if (shell::Saisie_Modifiee(this)) {
        DBG_SaisieGam->setFocus();
        ui::msg(shell::TRAD(QStringLiteral("Annulez ou enregistrez d'abord votre saisie")));
        return;
    }
    // The grid holds the stored routing of the article last shown, if it has one.
    if (m_analyse.gamme.isEmpty()) {
        CTX_CODART_PERE->setFocus();
        return;
    }
    // The comment and cycle columns are not in this grid: the sheet shows them empty.
    QList<LigneOperation> lignes;
    for (int row = 1; row <= DBG_SaisieGam->maxRows(); ++row)
        lignes.append({DBG_SaisieGam->text(1, row), DBG_SaisieGam->text(2, row), DBG_SaisieGam->text(3, row),
                       nombrePoint(DBG_SaisieGam->text(4, row)), nombrePoint(DBG_SaisieGam->text(5, row)),
                       QString(), QStringLiteral("0")});
    DBG_SaisieGam->setFocus();
    try {
        const std::optional<stock::Article> article = stock::Cherche_Article_Stock(m_stock, m_article);
        m_dernierPdf = Imprime_Feuille_Travail(Lignes_Feuille_Travail(m_plan, m_article, article ? article->libelle : QString(),
                                                                      Indice_Analyse, lignes, QDate::currentDate()),
                                               m_article);
        if (!m_dernierPdf.isEmpty())
            ui::msg(shell::TRAD(QStringLiteral("Aucune imprimante : la fiche de travaux est dans le fichier ")) + m_dernierPdf);
    } catch (const std::exception &e) {
        const auto *d = dynamic_cast<const db::Error *>(&e);
        ui::msg(d ? d->userMessage() : QString::fromUtf8(e.what()));
    }
}

void Enregistrer_Analyse_Gammes(const stock::Contexte &stock)
{
    shell::Enregistrer_Fenetre(QStringLiteral("M_ANAGAMMES"),
                               shell::Fabrique([&stock](const shell::VueEtat &etat) -> QWidget * {
                                   // Opened before the window takes the run's data bases.
                                   stock::Stock_Pret(stock);
                                   return new FANAGAMM(etat, Bases_Courantes(etat), stock);
                               }));
}

} // namespace techdata
