// The order window's record tab: its fields and their rules, the display of the current
// order, and the add, save, cancel and refresh of the button bar.

#include "orders/forfa.h"
#include "forms/champdate.h"

#include "forms/champarticle.h"
#include "forms/controles.h"
#include "forms/f_calendar.h"
#include "orders/affiche_of.h"
#include "orders/grille_matiere.h"
#include "orders/ligne_matiere.h"
#include "platform/gridview.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "shell/procs_fenetres.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "stock/article.h"
#include "stock/liste_articles.h"
#include "stock/site.h"
#include "techdata/codecompose.h"
#include "tools/outil_grille.h"
#include "users/droits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace orders {

using namespace grid;
using shell::TRAD;

namespace {

// Works on a copy of the field's palette and changes only the colour behind the text, so the other
// colours stay as they were.
void Fond(QLineEdit *champ, const QColor &couleur)
{
    QPalette p = champ->palette();
    p.setColor(QPalette::Base, couleur);
    champ->setPalette(p);
}

// Counterpart of Montre_Texte: what one writes to a widget the other reads back in the same form.
// A ticked box is "1" and an unticked one empty, a list gives the data of its entry rather than
// its label, and any other kind of widget gives an empty text.
QString Texte_Controle(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *t = qobject_cast<const QPlainTextEdit *>(w))
        return t->toPlainText();
    if (auto *c = qobject_cast<const QCheckBox *>(w))
        return c->isChecked() ? QStringLiteral("1") : QString();
    if (auto *l = qobject_cast<const QComboBox *>(w))
        return l->currentIndex() < 0 ? QString() : l->currentData().toString();
    return {};
}

// Any text that is not empty ticks a box, so the record must give an unset flag as empty. A value
// missing from a list clears its selection, because findData then returns -1.
void Montre_Texte(QWidget *w, const QString &texte)
{
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(texte);
    else if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        t->setPlainText(texte);
    else if (auto *c = qobject_cast<QCheckBox *>(w))
        c->setChecked(!texte.isEmpty());
    else if (auto *l = qobject_cast<QComboBox *>(w))
        l->setCurrentIndex(l->findData(texte));
}

} // namespace

// The order of construction matters: the field table near the end stores pointers, so the panels
// that create some of those fields are built before it.
QWidget *FORFA::construireFiche()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("Page_Fiche"));
    // For the plain fields that need Champ_Entree_Tab. The article code, the quantities and the
    // display fields are made with forms::Champ directly and do not get it.
    const auto champ = [page](const char *nom, int longueur) {
        QLineEdit *e = forms::Champ(page, QString::fromLatin1(nom), longueur);
        forms::Champ_Entree_Tab(e);
        return e;
    };
    // Read-only state and background go together, so that the user sees which fields cannot be
    // typed in.
    const auto verrouille = [](QLineEdit *e) {
        e->setReadOnly(true);
        Fond(e, Fond_Verrouille);
    };
    CTX_OFA_NumOF = champ("CTX_OFA_NumOF", 0);
    verrouille(CTX_OFA_NumOF);
    CTX_OFA_Date = forms::Champ_Date(page, QStringLiteral("CTX_OFA_Date"), QStringLiteral("Date "));
    CTX_OFA_Date->setMaxLength(10);
    CTX_OFA_CodArt = forms::Champ(page, QStringLiteral("CTX_OFA_CodArt"), 20);
    // Shown only, never typed in: the article's description and unit look locked.
    CTX_LIBART = forms::Champ(page, QStringLiteral("CTX_LIBART"));
    verrouille(CTX_LIBART);
    // Keeps the Tab key from stopping on a field that is only there to be read.
    CTX_LIBART->setFocusPolicy(Qt::NoFocus);
    CTX_OFA_VarGam = champ("CTX_OFA_VarGam", 2);
    CTX_OFA_VARNOM = champ("CTX_OFA_VARNOM", 2);
    CTX_OFA_IMPUT = champ("CTX_OFA_IMPUT", 15);
    CTX_OFA_Qte = forms::Champ(page, QStringLiteral("CTX_OFA_Qte"));
    forms::Champ_Nombre(CTX_OFA_Qte, true);
    CTX_Unite = forms::Champ(page, QStringLiteral("CTX_Unite"));
    verrouille(CTX_Unite);
    CTX_Unite->setFocusPolicy(Qt::NoFocus);
    CTX_OFA_DatDispoMat = champ("CTX_OFA_DatDispoMat", 10);
    CTX_OFA_DebPrev = forms::Champ_Date(page, QStringLiteral("CTX_OFA_DebPrev"), QStringLiteral("Début de fabrication prévue le"));
    CTX_OFA_FinPrev = forms::Champ_Date(page, QStringLiteral("CTX_OFA_FinPrev"), QStringLiteral("Fin de fabrication prévue le"));
    for (QLineEdit *d : {CTX_OFA_DebPrev, CTX_OFA_FinPrev})
        d->setMaxLength(10);
    CTX_OFA_SEC_DESTIN = champ("CTX_OFA_SEC_DESTIN", 3);
    CTX_OFA_QteReel = forms::Champ(page, QStringLiteral("CTX_OFA_QteReel"));
    forms::Champ_Nombre(CTX_OFA_QteReel, true);
    verrouille(CTX_OFA_QteReel);
    CTX_OFA_Cloture = champ("CTX_OFA_Cloture", 10);
    verrouille(CTX_OFA_Cloture);
    CTX_OFA_EtatCloture = champ("CTX_OFA_EtatCloture", 1);
    // Hidden, yet still bound to its column through m_champs, so the state's code travels with the
    // record while CTL_EtatCloture shows it in words.
    CTX_OFA_EtatCloture->hide();
    CHK_OFA_Edite = new QCheckBox(QStringLiteral("Edition effectuée"), page);
    CHK_OFA_Edite->setObjectName(QStringLiteral("CHK_OFA_Edite"));
    CHK_OFA_PREDSTK = new QCheckBox(QStringLiteral("Pré déstockage effectué"), page);
    CHK_OFA_PREDSTK->setObjectName(QStringLiteral("CHK_OFA_PREDSTK"));
    // Shows a state without letting the user change it; the edition box beside it stays open.
    CHK_OFA_PREDSTK->setEnabled(false);
    CTL_EtatCloture = forms::Etiquette(page, QStringLiteral("CTL_EtatCloture"), QString());
    CTL_EtatCloture->setStyleSheet(QStringLiteral("font-weight: bold; color: rgb(128, 0, 0)"));
    CTL_Site = forms::Etiquette(page, QStringLiteral("CTL_Site"), QStringLiteral("Site"));
    DBC_SITE = new QComboBox(page);
    DBC_SITE->setObjectName(QStringLiteral("DBC_SITE"));
    DBC_SITE->setMinimumWidth(200);
    // Without focus of their own, these buttons can be clicked without the field losing the
    // cursor, so the checks made on leaving it do not run.
    const auto bouton = [page](const char *nom) {
        QPushButton *b = forms::Bouton(page, QString::fromLatin1(nom), QStringLiteral("..."));
        b->setFixedWidth(24);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    Cmd_Cal_DateOF = bouton("Cmd_Cal_DateOF");
    Cmd_Cal_DebFab = bouton("Cmd_Cal_DebFab");
    Cmd_Cal_FinFab = bouton("Cmd_Cal_FinFab");
    Cmd_Lst_Codart = bouton("Cmd_Lst_Codart");

    CTX_Unite->setFixedWidth(70);
    // Has to come before the calls to place, which reads each field's maximum width to decide how
    // it fills its cell.
    for (QLineEdit *court : {CTX_OFA_VarGam, CTX_OFA_VARNOM, CTX_OFA_SEC_DESTIN})
        court->setMaximumWidth(60);
    auto *champs = new QGridLayout;
    // Each entry takes two grid columns, the label in the one given and the field in the next: the
    // planned quantity placed at 3, 2 has its label in column 2 and its field, followed by the
    // unit, in column 3. A field capped at 60 pixels gets no stretch, and the space goes to its
    // right.
    const auto place = [page, champs](int ligne, int colonne, const QString &libelle, QWidget *w,
                                      QWidget *apres = nullptr) {
        champs->addWidget(new QLabel(libelle, page), ligne, colonne);
        auto *l = new QHBoxLayout;
        // A field of a few characters keeps its width, on the left of its cell.
        const bool court = w->maximumWidth() < QWIDGETSIZE_MAX;
        l->addWidget(w, court ? 0 : 1);
        if (apres)
            l->addWidget(apres);
        if (court)
            l->addStretch(1);
        champs->addLayout(l, ligne, colonne + 1);
    };
    place(0, 0, QStringLiteral("N° d'OF"), CTX_OFA_NumOF);
    place(0, 2, QStringLiteral("Date "), CTX_OFA_Date, Cmd_Cal_DateOF);
    place(1, 0, QStringLiteral("Code article"), CTX_OFA_CodArt, Cmd_Lst_Codart);
    // The description stands on the article's row and spans columns 2 and 3, where the other rows
    // have a label and a field.
    champs->addWidget(CTX_LIBART, 1, 2, 1, 2);
    place(2, 0, QStringLiteral("Indice gamme"), CTX_OFA_VarGam);
    place(2, 2, QStringLiteral("Indice nomenc"), CTX_OFA_VARNOM);
    place(3, 0, QStringLiteral("Imputation"), CTX_OFA_IMPUT);
    place(3, 2, QStringLiteral("Quantité fabriquée prévue"), CTX_OFA_Qte, CTX_Unite);
    place(4, 0, QStringLiteral("Matières disponibles le"), CTX_OFA_DatDispoMat);
    place(4, 2, QStringLiteral("Poste destinataire"), CTX_OFA_SEC_DESTIN);
    place(5, 0, QStringLiteral("Début de fabrication prévue le"), CTX_OFA_DebPrev, Cmd_Cal_DebFab);
    place(5, 2, QStringLiteral("Fin de fabrication prévue le"), CTX_OFA_FinPrev, Cmd_Cal_FinFab);
    champs->addWidget(CHK_OFA_Edite, 6, 1);
    champs->addWidget(CHK_OFA_PREDSTK, 6, 3);

    // What the closings made of the order: the quantity produced, the last closing's day
    // and the state in words.
    auto *FRM_EtatOF = new QGroupBox(QStringLiteral("Etat de l'OF"), page);
    FRM_EtatOF->setObjectName(QStringLiteral("FRM_EtatOF"));
    auto *cadreEtat = new QHBoxLayout(FRM_EtatOF);
    cadreEtat->addWidget(new QLabel(QStringLiteral("Quantité totale fabriquée"), FRM_EtatOF));
    cadreEtat->addWidget(CTX_OFA_QteReel);
    cadreEtat->addSpacing(12);
    cadreEtat->addWidget(new QLabel(QStringLiteral("Dernière date de clôture"), FRM_EtatOF));
    cadreEtat->addWidget(CTX_OFA_Cloture);
    cadreEtat->addSpacing(12);
    cadreEtat->addWidget(CTL_EtatCloture);
    cadreEtat->addWidget(CTX_OFA_EtatCloture);
    cadreEtat->addStretch(1);

    auto *etat = new QHBoxLayout;
    etat->addWidget(FRM_EtatOF, 1);
    etat->addWidget(CTL_Site);
    etat->addWidget(DBC_SITE);


    auto *layout = new QVBoxLayout(page);
    layout->addLayout(champs);
    layout->addLayout(etat);
    layout->addWidget(construireCloture(page));
    layout->addWidget(construireComposantsLots(page), 1);

    // Belongs to the page but to no layout: it is placed over the grid when it opens. Created
    // after the panels above, it is also stacked over them.
    FRM1_ListeArti = new stock::ListeArticles(
        bases().stock, stock::Forme_Articles_OF(m_etat.Parametres.Par_LabArt1, m_etat.Parametres.Par_LabArt2,
                                                   m_stock.contexte.Parametres.Par_NbrDec),
        page);
    // These two panels are outside the layout as well, at fixed places over the page.
    construireInstructions(page)->setGeometry(80, 60, 520, 300);
    construireVisuMO(page)->setGeometry(120, 80, 480, 260);

    // The code is kept as each entry's data, which is what the record stores and what Montre_Texte
    // looks for; the label is for the eye only.
    if (m_stock.contexte.Parametres.Multi_Site) {
        for (const stock::Site &s : stock::Sites_Actifs(bases().stock))
            DBC_SITE->addItem(s.code + QStringLiteral(" - ") + s.libelle, s.code);
    } else {
        CTL_Site->hide();
        DBC_SITE->hide();
    }

    // The one table that ties the record's columns to their widgets: montreFiche fills from it,
    // ficheSaisie reads back through it, and filtreFiche uses it to recognise the tab's fields.
    // The order's number is not in it, as it is not typed; montreFiche sets it apart.
    m_champs = {{QStringLiteral("TOFA_Date"), CTX_OFA_Date},
                {QStringLiteral("TOFA_CodArt"), CTX_OFA_CodArt},
                {QStringLiteral("TOFA_VarGam"), CTX_OFA_VarGam},
                {QStringLiteral("TOFA_Varnom"), CTX_OFA_VARNOM},
                {QStringLiteral("TOFA_IMPUT"), CTX_OFA_IMPUT},
                {QStringLiteral("TOFA_Qte"), CTX_OFA_Qte},
                {QStringLiteral("TOFA_DatDispoMat"), CTX_OFA_DatDispoMat},
                {QStringLiteral("TOFA_DebPrev"), CTX_OFA_DebPrev},
                {QStringLiteral("TOFA_FinPrev"), CTX_OFA_FinPrev},
                {QStringLiteral("TOFA_Sec_Destin"), CTX_OFA_SEC_DESTIN},
                {QStringLiteral("TOFA_Instr"), CTX_OFA_Instr},
                {QStringLiteral("TOFA_USER1"), CTX_OFA_USER1},
                {QStringLiteral("TOFA_USER2"), CTX_OFA_USER2},
                {QStringLiteral("TOFA_USER3"), CTX_OFA_USER3},
                {QStringLiteral("TOFA_Site"), DBC_SITE},
                {QStringLiteral("TOFA_EDITE"), CHK_OFA_Edite},
                {QStringLiteral("TOFA_PREDSTK"), CHK_OFA_PREDSTK},
                {QStringLiteral("TOFA_QteReel"), CTX_OFA_QteReel},
                {QStringLiteral("TOFA_Cloture"), CTX_OFA_Cloture},
                {QStringLiteral("TOFA_EtatCloture"), CTX_OFA_EtatCloture}};
    for (auto it = m_champs.cbegin(); it != m_champs.cend(); ++it)
        shell::Lier_Champ(it.value(), it.key());
    return page;
}

// Joins the signals once the widgets are built: it uses the article list, its button and the grid,
// and ends by connecting the grid itself.
void FORFA::connecterFiche()
{
    forms::RechercheArticle recherche;
    // A copy is captured by the function below, which is called long after this method has
    // returned.
    const db::Database stock = bases().stock;
    // The very code of a stock article, letter case included.
    recherche.libelle = [stock](const QString &code) { return Article_OF(stock, code); };
    // A code composed in another window is taken only by a field open to entry: the
    // article of an existing order never changes.
    recherche.codeCompose = [this]() -> std::optional<QString> {
        if (CTX_OFA_CodArt->isReadOnly())
            return std::nullopt;
        return techdata::Prend_Code_Compose();
    };
    m_champArticle = new forms::ChampArticle(CTX_OFA_CodArt, Cmd_Lst_Codart, CTX_LIBART, FRM1_ListeArti, recherche);
    // Gives the list the same place over the grid as ouvreListeComposants does, worked out at each
    // opening so that it follows the window's size.
    m_champArticle->setPlacementListe([this, page = FRM1_ListeArti->parentWidget()] {
        return QRect(DBG_MATS->mapTo(page, QPoint(0, 0)), DBG_MATS->size()).adjusted(10, 0, -10, 0);
    });
    connect(m_champArticle, &forms::ChampArticle::trouve, this, [this] { focusNextChild(); });
    connect(m_champArticle, &forms::ChampArticle::quitte, this, [this] { articleQuitte(); });
    // Notes that the list was asked for by the record's field; ouvreListeComposants notes "DBG"
    // when the grid asks.
    connect(Cmd_Lst_Codart, &QPushButton::clicked, this, [this] { Origine_ListeArti = QStringLiteral("CTX"); });
    forms::Bouton_Calendrier(Cmd_Cal_DateOF, CTX_OFA_Date);
    forms::Bouton_Calendrier(Cmd_Cal_DebFab, CTX_OFA_DebPrev);
    forms::Bouton_Calendrier(Cmd_Cal_FinFab, CTX_OFA_FinPrev);
    for (QLineEdit *d : {CTX_OFA_DatDispoMat, CTX_OFA_DebPrev, CTX_OFA_FinPrev})
        d->installEventFilter(this);
    // The three dates of the loop above are here too. Qt keeps a given filter once per object, so
    // their events still arrive a single time.
    for (QLineEdit *e : {CTX_OFA_NumOF, CTX_OFA_Date, CTX_OFA_CodArt, CTX_OFA_VarGam, CTX_OFA_VARNOM, CTX_OFA_IMPUT,
                         CTX_OFA_Qte, CTX_OFA_DatDispoMat, CTX_OFA_DebPrev, CTX_OFA_FinPrev, CTX_OFA_SEC_DESTIN,
                         CTX_OFA_USER1, CTX_OFA_USER2, CTX_OFA_USER3, CTX_OFA_QteReel})
        e->installEventFilter(this);
    connecterMatieres();
}

// Only watches: it returns false on every path, so the widgets still handle their own events.
bool FORFA::filtreFiche(QObject *objet, QEvent *event)
{
    if (objet == DBG_MATS) {
        // When the focus comes back to the grid, no cell has been left to set the label and the
        // quantity to start from, so both are taken here from the active line.
        if (event->type() == QEvent::FocusIn && DBG_MATS->activeRow() >= 1) {
            CTL_LibartComp->setText(Libelle_composant(bases().stock, lignesGrille(), DBG_MATS->activeRow()));
            Qte_Theo_Avant = DBG_MATS->grid()->cell(col_mat::Qte, DBG_MATS->activeRow()).toDouble();
        }
        return false;
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut)
        return false;
    // Only the record tab's fields are filtered here: the order number and the fields of TOFA.
    auto *champ = qobject_cast<QLineEdit *>(objet);
    // The lookup by widget gives an empty name for a field outside the table. The order's number
    // is tested by itself because the table does not hold it.
    if (!champ || (champ != CTX_OFA_NumOF && m_champs.key(champ).isEmpty()))
        return false;
    // Entering a field selects its contents so that typing replaces them. The article code is left
    // out.
    if (type == QEvent::FocusIn && champ != CTX_OFA_CodArt) {
        champ->selectAll();
        return false;
    }
    if (type == QEvent::FocusOut
        && (champ == CTX_OFA_DatDispoMat || champ == CTX_OFA_DebPrev || champ == CTX_OFA_FinPrev)
        && forms::Depart_Interne(event))
        dateQuittee(champ);
    // The result is not needed here, as quantiteQuittee gives the message and calls the focus back
    // by itself; Enregistrer is the one that uses it.
    if (type == QEvent::FocusOut && champ == CTX_OFA_Qte && forms::Depart_Interne(event))
        quantiteQuittee();
    return false;
}

bool FORFA::dateQuittee(QLineEdit *champ)
{
    return forms::Date_Quittee(champ, {TRAD(QStringLiteral("Date incorrecte."))});
}

// Checks the code when the field is left, and also when a new order is saved with a code that is
// not a stock article. A locked field is skipped, since the article of an existing order is not
// typed.
void FORFA::articleQuitte()
{
    m_champArticle->setModifie(false);
    if (CTX_OFA_CodArt->text().isEmpty() || CTX_OFA_CodArt->isReadOnly())
        return;
    try {
        // The same search is called in both cases: with a known code it shows the label, with an
        // unknown one it opens the list.
        if (Article_OF(bases().stock, CTX_OFA_CodArt->text())) {
            m_champArticle->Cherche_Article(); // shows its label
            return;
        }
        // No stock article carries that very code: the list opens on the nearest one,
        // and the user picks from it.
        Origine_ListeArti = QStringLiteral("CTX");
        // The field is emptied only after the search, which needs the typed code to place the list
        // on the nearest article.
        m_champArticle->Cherche_Article();
        CTX_OFA_CodArt->clear();
    } catch (const db::Error &e) {
        ui::msg(e.userMessage());
    }
}

// Ajouter opens the field for a new order and afficheOF closes it again for a stored one.
void FORFA::verrouilleArticle(bool verrou)
{
    CTX_OFA_CodArt->setReadOnly(verrou);
    Fond(CTX_OFA_CodArt, verrou ? Fond_Verrouille : Fond_Modifiable);
}

// Reads the lines of an order again with the original query, dropping any selection, sorting or
// unsaved entry. Locks are not set here, so callers follow it with verrouilleMatieres, directly or
// through appliqueControles. A database error goes up to the caller.
void FORFA::lieMatieres(const QString &numOF)
{
    DBG_MATS->bind(std::make_shared<RecordSource>(bases().plan, Requete_Lignes_OF, db::Values{numOF}));
    DBG_MATS->setChangeMade(false);
}

// A control without a value is left as it is, so the caller must have put it in a fitting state
// beforehand, as afficheOF does when there is no order. The grid's locks, in contrast, are set at
// each call.
void FORFA::appliqueControles(const Controles_OF &c)
{
    if (c.libelleEtat)
        CTL_EtatCloture->setText(*c.libelleEtat);
    if (c.qteModifiable)
        CTX_OFA_Qte->setReadOnly(!*c.qteModifiable);
    if (c.fondQte)
        Fond(CTX_OFA_Qte, *c.fondQte);
    if (c.saisieImpressionActifs)
        for (QPushButton *b : {Cmd_ADD, Cmd_Update, CMD_REFRESH})
            b->setEnabled(*c.saisieImpressionActifs);
    if (c.supprimerActif)
        Cmd_Delete->setEnabled(*c.supprimerActif);
    if (c.destockerAjoutActifs)
        for (QPushButton *b : {Cmd_Destocker, Cmd_AjoutComp})
            b->setEnabled(*c.destockerAjoutActifs);
    // Also clears the grid's change flag, so this method must run after the lines are bound and
    // not over an unsaved entry.
    verrouilleMatieres(c.colonnePrevueModifiable);
    etatImpression();
}

// The record is kept in m_fiche as read: ficheSaisie starts from it, and quantiteQuittee compares
// the typed quantity with it. An empty record clears the fields.
void FORFA::montreFiche(const FicheOF &fiche)
{
    m_fiche = fiche;
    CTX_OFA_NumOF->setText(fiche.numOF);
    for (auto it = m_champs.cbegin(); it != m_champs.cend(); ++it)
        Montre_Texte(it.value(), fiche.texte(it.key()));
    // Filling the fields from the record is not typing, so the marks of a pending entry are
    // settled once all of them are filled.
    m_champArticle->setModifie(false);
    shell::Saisie_Enregistree(this);
}

FicheOF FORFA::ficheSaisie() const
{
    // Starts from the record as read, so that what has no widget in the table, such as the order's
    // number and its version, goes along with the typed values.
    FicheOF f = m_fiche;
    for (auto it = m_champs.cbegin(); it != m_champs.cend(); ++it)
        f.textes.insert(it.key(), Texte_Controle(it.value()));
    return f;
}

// Shows the order that the list is on; afficheOF can be given another, as the save does.
void FORFA::Affiche_OF()
{
    afficheOF(numeroCourant());
}

// Shows an order from its reading to its locks. The stored lines are brought in step before the
// grid reads them, and the controls come after the grid is bound because they set its locks. An
// empty or unknown number gives an empty window. Errors not caught here go up to the caller.
void FORFA::afficheOF(const QString &numOF)
{
    Frm_Instr->hide();
    std::optional<FicheOF> fiche;
    if (!numOF.isEmpty())
        fiche = Lit_OF(bases().plan, numOF);
    montreFiche(fiche.value_or(FicheOF{}));
    const db::Value etat(m_fiche.texte(QStringLiteral("TOFA_EtatCloture")));
    // The lines as the stock's exits say; a failure has been shown and leaves them as stored.
    if (fiche)
        Resync_Matiere_OF(bases(), m_fiche.numOF, etat);
    lieMatieres(m_fiche.numOF);
    // The column clicked for the previous order no longer counts: the tools wait for a new click.
    Colonne_Mat = 0;
    CTL_LibartComp->clear();
    try {
        // The quantity that the lines now correspond to, from which quantiteQuittee re-evaluates
        // them when a new one is typed.
        Qte_Reference = shell::Val_Num(m_fiche.texte(QStringLiteral("TOFA_Qte")));
    } catch (const db::Error &) {
        Qte_Reference = 0; // an order without planned quantity
    }
    CTX_LIBART->clear();
    CTX_Unite->clear();
    if (fiche) {
        // An article no longer found in stock leaves the label and the unit empty, as cleared just
        // above, and the order is still shown.
        if (const std::optional<stock::Article> a =
                stock::Cherche_Article_Stock(bases().stock, m_fiche.texte(QStringLiteral("TOFA_CodArt")))) {
            CTX_LIBART->setText(a->libelle);
            CTX_Unite->setText(a->unite);
        }
    } else {
        CTL_EtatCloture->clear(); // no order, no state
        // No lines to add to or issue.
        for (QPushButton *b : {Cmd_Destocker, Cmd_AjoutComp})
            b->setEnabled(false);
    }
    appliqueControles(Controles_Affiche_OF(fiche.has_value(), etat, Niveau_Droits));
    verrouilleArticle(true);
    afficheCloture(fiche.has_value());
    Affiche_Indic_Instr();
}

// Prepares an empty record for entry. Nothing is written before Enregistrer, and Annuler drops the
// whole.
void FORFA::Ajouter()
{
    try {
        if (!users::Controle_Ecriture(Niveau_Droits))
            return;
        // A new order is already being typed: its entry is kept and only the buttons are set
        // again.
        if (OF_En_Creation) {
            Affiche_Boutons(short(SST_Onglet->currentIndex()));
            return;
        }
        // Refused while something typed waits to be saved or cancelled, because filling the new
        // record would overwrite it.
        if (saisieEnAttente())
            return;
        Frm_Instr->hide();
        montreFiche(Nouvelle_Fiche_OF(QDate::currentDate()));
        CTX_LIBART->clear();
        CTX_Unite->clear();
        verrouilleArticle(false);
        // The order shown before may have locked the quantity through appliqueControles, and a new
        // one must be able to take it.
        CTX_OFA_Qte->setReadOnly(false);
        Fond(CTX_OFA_Qte, Fond_Modifiable);
        // No site is proposed: Texte_Controle reads an empty one until the user picks an entry.
        if (m_stock.contexte.Parametres.Multi_Site)
            DBC_SITE->setCurrentIndex(-1);
        setWindowTitle(legende(true));
        // From here on quantiteQuittee leaves the lines alone, Actualiser refuses, and Enregistrer
        // applies the checks of a new order.
        OF_En_Creation = true;
        lieMatieres({});
        // With no lines yet, no column is open to entry; this comes after the binding, like every
        // locking of the grid.
        verrouilleMatieres(false);
        afficheCloture(false);
        // The lines of a new order come from its bill of materials, once it is saved.
        for (QPushButton *b : {Cmd_Destocker, Cmd_AjoutComp})
            b->setEnabled(false);
        CTL_EtatCloture->setText(QStringLiteral("NON CLOTURE"));
        // Only the list tab has to be left for the entry; a user already on another tab stays
        // there.
        if (SST_Onglet->currentIndex() == onglet::Liste)
            SST_Onglet->setCurrentIndex(onglet::Fiche);
        Affiche_Boutons(short(SST_Onglet->currentIndex()));
        CTX_OFA_CodArt->setFocus();
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("Cmd_Add (Err. %1): ").arg(e.number()) + e.userMessage());
    }
}

// Places the cursor on the field that Controle_OF refused. Aucun leaves the focus where it is, and
// with no default case a compiler can point out a value added later and not handled.
void FORFA::focusRefus(ChampRefuse champ)
{
    switch (champ) {
    case ChampRefuse::Site:
        DBC_SITE->setFocus();
        break;
    case ChampRefuse::Ajout:
        Cmd_ADD->setFocus();
        break;
    case ChampRefuse::Date:
        CTX_OFA_Date->setFocus();
        break;
    case ChampRefuse::CodArt:
        CTX_OFA_CodArt->setFocus();
        break;
    case ChampRefuse::Qte:
        CTX_OFA_Qte->setFocus();
        break;
    case ChampRefuse::DatDispoMat:
        CTX_OFA_DatDispoMat->setFocus();
        break;
    case ChampRefuse::DebPrev:
        CTX_OFA_DebPrev->setFocus();
        break;
    case ChampRefuse::FinPrev:
        CTX_OFA_FinPrev->setFocus();
        break;
    case ChampRefuse::Aucun:
        break;
    }
}

bool FORFA::creationComplete(const FicheOF &fiche)
{
    // The components of a new order are computed right after its first write, from its
    // bill-of-materials index and its planned start: without them it would stay without lines.
    const QList<std::pair<QString, std::pair<QLineEdit *, QString>>> requis = {
        {QStringLiteral("TOFA_Varnom"), {CTX_OFA_VARNOM, QStringLiteral("Indice de nomenclature obligatoire")}},
        {QStringLiteral("TOFA_DebPrev"), {CTX_OFA_DebPrev, QStringLiteral("Date de début prévue obligatoire")}}};
    // A text made only of spaces counts as missing. The bill-of-materials index is asked for
    // first, then the planned start, one message at a time.
    for (const auto &[nom, champ] : requis) {
        if (!fiche.texte(nom).trimmed().isEmpty())
            continue;
        champ.first->setFocus();
        ui::msg(TRAD(champ.second));
        return false;
    }
    return true;
}

// Returns true once the order is written, even if showing it again then fails. On any refusal the
// fields keep what was typed, so that the user can correct it and save again.
bool FORFA::Enregistrer()
{
    // F10 reaches here whatever the save button's state: a read-only window refuses.
    if (!users::Controle_Ecriture(Niveau_Droits))
        return false;
    // During an issue or a closing the grid holds working quantities that their own confirmation
    // books, so the ordinary save stays out until that is finished or cancelled.
    if (m_destockage || m_cloture) {
        ui::prompts().beep();
        return false;
    }
    // Saved with the cursor still in the planned quantity (F10 does not move it): the lines
    // follow the quantity as when the field is left, or the order and its lines would disagree.
    if (focusWidget() == CTX_OFA_Qte && !quantiteQuittee())
        return false; // its message is shown, the field keeps it for a correction
    // Read only after the planned quantity has been dealt with, because quantiteQuittee may
    // rewrite that field's text.
    FicheOF fiche = ficheSaisie();
    if (const std::optional<Refus> refus =
            Controle_OF(fiche, {m_stock.contexte.Parametres.Multi_Site, listeVide(), OF_En_Creation})) {
        // A refusal without text is signalled by the beep alone; in both cases the cursor is put
        // on the field before the message opens.
        if (refus->message.isEmpty())
            ui::prompts().beep();
        focusRefus(refus->champ);
        if (!refus->message.isEmpty())
            ui::msg(refus->message);
        return false;
    }
    if (OF_En_Creation && !creationComplete(fiche))
        return false;
    if (OF_En_Creation) {
        // A code typed and saved at once (F10 in the field) gets the check of its leaving.
        if (!Article_OF(bases().stock, fiche.texte(QStringLiteral("TOFA_CodArt")))) {
            // Opens the list on the nearest article and empties the field, just as leaving it
            // would; the user picks a code and saves again.
            articleQuitte();
            return false;
        }
    }
    // The lines first: refused, nothing of the order is written and all stays to save again.
    if (!OF_En_Creation && DBG_MATS->changeMade() && !enregistreLignes())
        return false;
    // The small function limits the life of the busy pointer: it is gone before a message can open
    // below, so the user does not answer under a wait cursor.
    const ResultatEnregistrement r = [&] {
        const ui::BusyPointer attente;
        return Enregistre_OF(bases(), fiche);
    }();
    if (!r.ecrit) {
        ui::msg(r.message); // what was typed stays for another try
        return false;
    }
    // The order is written all the same: this message informs and does not stop the rest.
    if (!r.message.isEmpty())
        ui::msg(r.message);
    // The order now exists, so the window leaves creation mode before it is shown again, and the
    // next save treats it as a stored one.
    OF_En_Creation = false;
    setWindowTitle(legende(false));
    // The write is already done here, so an error in the list or in the display is told without
    // reporting the save as failed.
    try {
        repositionne(fiche.numOF);
        // The order saved stays shown, also a new one that the list's selection leaves out.
        afficheOF(fiche.numOF);
    } catch (const db::Error &e) {
        ui::msg(e.userMessage());
    }
    return true;
}

// Gives up the entry under way by showing again the order that the list is on, read from the
// database.
void FORFA::Annuler()
{
    // Nothing is typed on the list tab, so only the buttons are set again.
    if (SST_Onglet->currentIndex() == onglet::Liste) {
        Affiche_Boutons(onglet::Liste);
        return;
    }
    try {
        FRM1_ListeArti->hide();
        // Ends an issue preparation before the lines are read again, so that the grid comes back
        // in its ordinary state.
        Annule_Destock();
        // The pending new order goes, also the very first one of an empty list.
        OF_En_Creation = false;
        setWindowTitle(legende(false));
        Affiche_OF();
        // Without any order there is no record to return to, so the cursor goes to the add button.
        if (listeVide())
            Cmd_ADD->setFocus();
        else
            CTX_OFA_NumOF->setFocus();
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("Cmd_Annul : ") + e.userMessage());
    }
}

// Reads the list again, and the order too when its tab is in front, then sets the buttons and the
// list's column mark.
void FORFA::Actualiser()
{
    // A new order has nothing stored to read again; the beep tells that it must first be saved or
    // cancelled.
    if (OF_En_Creation) {
        ui::prompts().beep();
        Affiche_Boutons(short(SST_Onglet->currentIndex()));
        return;
    }
    // The refresh reads the order again over what was typed: refused, as the add is, while
    // an entry waits to be saved or cancelled.
    if (saisieEnAttente())
        return;
    try {
        const bool fiche = SST_Onglet->currentIndex() == onglet::Fiche;
        // On the record tab the list is placed on the order shown, which after a save may differ
        // from the list's own line; on the other tabs the list's current order is kept. Affiche_OF
        // then reads the order that the list stands on.
        repositionne(fiche ? CTX_OFA_NumOF->text() : numeroCourant());
        if (fiche)
            Affiche_OF();
        Affiche_Boutons(short(SST_Onglet->currentIndex()));
        tools::Marque_Colonne(DBG_Liste);
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("Refresh (Err. %1): ").arg(e.number()) + e.userMessage());
    }
}

} // namespace orders
