// The order window's list tab (the order list, its tool bar, right click, double click
// and Enter), the article list panel and the particular-instructions panel.

#include "orders/forfa.h"

#include "forms/listechoix.h"
#include "platform/gridview.h"
#include "platform/keycodes.h"
#include "platform/prompts.h"
#include "shell/filtres.h"
#include "stock/liste_articles.h"
#include "tools/outil_grille.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace orders {

using namespace grid;

namespace {

// Builds the order list and the instructions panel, and ties their events to the record tab. The
// grid's active row is the state most of this code shares: the order number, the delete button and
// the opening of a record are all read from it. A double click or Enter makes the row active, then
// switches tab, while a tool bar click hands the button's rank to the grid tools. After a change
// in the data, the list's query is read again and the order is looked for by its number. The
// widgets must be built before the connecting step, which uses them without testing that they
// exist.
const QColor Couleur_Cloture(255, 255, 192);
// Column numbers count from 1 in the order given to setColumns: the state is the tenth entry
// there, then the site and the two user fields. A column inserted before them shifts these
// numbers.
constexpr int Colonne_Etat = 10, Colonne_Site = 11, Colonne_User1 = 12, Colonne_User2 = 13;

} // namespace

QWidget *FORFA::construireListe()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("Page_Liste"));
    auto *barre = new QHBoxLayout;
    const QStringList textes = {QStringLiteral("Sélectionner"), QStringLiteral("Rechercher"), QStringLiteral("Classer"),
                                QStringLiteral("Imprimer"), QStringLiteral("Exporter")};
    const QStringList bulles = {QStringLiteral("Sélection de lignes de la liste"), QStringLiteral("Recherche dans la liste"),
                                QStringLiteral("Classement de la liste"), QStringLiteral("Impression de la liste"),
                                QStringLiteral("Export de la liste vers un tableur")};
    // The rank i is also the tool code that Outil passes on and compares with
    // tools::outil::Impression, so the order of the captions matters. The tool tips are read at
    // the same rank and need as many entries.
    for (short i = 0; i < textes.size(); ++i) {
        auto *bouton = new QToolButton(page);
        bouton->setObjectName(QStringLiteral("Cmd_ToolBar_%1").arg(i));
        bouton->setText(textes.at(i));
        bouton->setToolTip(bulles.at(i));
        connect(bouton, &QToolButton::clicked, this, [this, i] { Outil(i); });
        barre->addWidget(bouton);
        Cmd_ToolBar << bouton;
    }
    barre->addStretch(1);

    DBG_Liste = new GridView(page);
    DBG_Liste->setObjectName(QStringLiteral("DBG_Liste"));
    DBG_Liste->setToolTip(QStringLiteral("Liste des OF"));
    // An unused site or user column is hidden, not left out, so the column numbers stay the same
    // under every setting.
    Column site = textColumn(QStringLiteral("Site"), QStringLiteral("TOFA_Site"), 10, 6);
    site.hidden = !m_stock.contexte.Parametres.Multi_Site;
    Column user1 = textColumn(m_libellesUser[0], QStringLiteral("TOFA_USER1"), 15, 12);
    user1.hidden = m_libellesUser[0].trimmed().isEmpty();
    Column user2 = textColumn(m_libellesUser[1], QStringLiteral("TOFA_USER2"), 15, 12);
    user2.hidden = m_libellesUser[1].trimmed().isEmpty();
    Column qte =
        floatColumn(QStringLiteral("Qte"), QStringLiteral("TOFA_Qte"), m_stock.contexte.Parametres.Par_NbrDec, 9);
    DBG_Liste->setColumns({textColumn(QStringLiteral("N° d'OF"), QStringLiteral("TOFA_NumOF"), 6, 8),
                           dateColumn(QStringLiteral("Date"), QStringLiteral("TOFA_Date")),
                           textColumn(QStringLiteral("Code article"), QStringLiteral("TOFA_CodArt"), 20, 16),
                           textColumn(QStringLiteral("Var. GAM."), QStringLiteral("TOFA_VarGam"), 2, 6),
                           qte,
                           textColumn(QStringLiteral("Imputation"), QStringLiteral("TOFA_IMPUT"), 15, 12),
                           textColumn(QStringLiteral("Id. prod."), QStringLiteral("TOFA_IDPROD"), 20, 12),
                           checkColumn(QStringLiteral("Ed"), QStringLiteral("TOFA_EDITE")),
                           dateColumn(QStringLiteral("Dern clôture  "), QStringLiteral("TOFA_Cloture")),
                           textColumn(QStringLiteral("Etat  "), QStringLiteral("TOFA_EtatCloture"), 1, 5),
                           site, user1, user2});
    DBG_Liste->setColWidth(8, 3);
    DBG_Liste->setFitColumns(true); // every column in view, without scrolling sideways
    DBG_Liste->setProtect(true);
    DBG_Liste->setLock(-1, -1, true);
    DBG_Liste->setAutoSave(false);
    // A totally closed order stands out.
    DBG_Liste->grid()->setRowFill([this](int row) {
        // The state is trimmed before the test, so "T" with padding still colours the row.
        if (DBG_Liste->text(Colonne_Etat, row).trimmed() == QLatin1String("T"))
            DBG_Liste->grid()->setBackColor(-1, row, Couleur_Cloture);
    });
    DBG_Liste->bind(std::make_shared<RecordSource>(bases().plan, Requete_Liste));
    tools::Brancher_Outils(m_etat, DBG_Liste);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(barre);
    layout->addWidget(DBG_Liste, 1);
    layout->addWidget(construireClotureMultiple(page));
    return page;
}

void FORFA::connecterListe()
{
    DBG_Liste->installEventFilter(this);
    connect(DBG_Liste, &GridView::click, this, [this](int col, int) {
        if (col > 0)
            tools::Marque_Colonne(DBG_Liste);
    });
    // The model index counts rows from 0 and the grid from 1: index row 0 opens row 1.
    connect(DBG_Liste, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { Ouvre_Fiche(index.row() + 1); });
    connect(DBG_Liste, &GridView::keyDown, this, [this](int *keyCode, Qt::KeyboardModifiers) {
        if (*keyCode == keys::Enter) {
            *keyCode = 0;
            Ouvre_Fiche(DBG_Liste->activeRow());
        }
    });
    // Qt makes a new selection model when a view is given another model, so this connection holds
    // only as long as the grid keeps its present one.
    connect(DBG_Liste->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { suppressionListe(); });

    connect(Cmd_SaiInstr, &QPushButton::clicked, this, [this] {
        Frm_Instr->show();
        Frm_Instr->raise();
        CTX_OFA_Instr->setFocus();
    });
    connect(Cmd_FermerInstr, &QPushButton::clicked, this, [this] {
        Frm_Instr->hide();
        Affiche_Indic_Instr();
    });
    for (QWidget *w : std::initializer_list<QWidget *>{CTX_OFA_USER1, CTX_OFA_USER2, CTX_OFA_USER3, CTX_OFA_Instr})
        w->installEventFilter(this);
}

// Returning true consumes the event, as for Escape in the instructions and Enter in a user field.
// Loss of focus only refreshes the marker and goes on to the widget, which still needs it.
bool FORFA::filtreListe(QObject *objet, QEvent *event)
{
    if (objet == CTX_OFA_Instr && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        Frm_Instr->hide();
        Affiche_Indic_Instr();
        return true;
    }
    if ((objet == CTX_OFA_USER1 || objet == CTX_OFA_USER2 || objet == CTX_OFA_USER3 || objet == CTX_OFA_Instr)
        && event->type() == QEvent::FocusOut)
        Affiche_Indic_Instr();
    if ((objet == CTX_OFA_USER1 || objet == CTX_OFA_USER2 || objet == CTX_OFA_USER3) && shell::Est_Entree(event)) {
        focusNextChild();
        return true;
    }
    return false;
}

// A database error is shown here and goes no further, and the list gets the focus back after a
// failure too.
void FORFA::Outil(short i)
{
    try {
        // A print needs rows; every row is read before it, and the list gets the focus back.
        const bool impression = i == tools::outil::Impression;
        if (impression && listeVide()) {
            DBG_Liste->setFocus();
            return;
        }
        tools::Outil_Grille(m_etat, i, DBG_Liste);
        // After a print the first row becomes the active one. The column is kept, but raised to 1
        // when none is active.
        if (impression)
            DBG_Liste->setActiveCell(qMax(1, DBG_Liste->activeCol()), 1);
    } catch (const db::Error &e) {
        ui::msg(e.userMessage());
    }
    DBG_Liste->setFocus();
}

void FORFA::Ouvre_Fiche(int row)
{
    if (row < 1 || listeVide())
        return;
    // The row is made active before the tab changes, so whatever reacts to the change and asks
    // numeroCourant gets the order chosen, not the previous one.
    DBG_Liste->setActiveCell(qMax(1, DBG_Liste->activeCol()), row);
    SST_Onglet->setCurrentIndex(onglet::Fiche);
    // With click focus, the Tab key no longer stops on the list; a click or setFocus still reaches
    // it.
    DBG_Liste->setFocusPolicy(Qt::ClickFocus);
    CTX_OFA_NumOF->setFocus();
}

void FORFA::suppressionListe()
{
    // On the list tab the deletion serves the list's current order: the button follows
    // that order's state as the display would set it, without the display's reads.
    const int row = DBG_Liste->activeRow();
    if (SST_Onglet->currentIndex() != onglet::Liste || row < 1 || listeVide())
        return;
    const Controles_OF c = Controles_Affiche_OF(true, db::Value(DBG_Liste->text(Colonne_Etat, row)), Niveau_Droits);
    // The rule may give no answer for this button, which then keeps its present state.
    if (c.supprimerActif)
        Cmd_Delete->setEnabled(*c.supprimerActif);
}

// Gives an empty string when no row is current, so callers must expect one.
QString FORFA::numeroCourant() const
{
    const int row = DBG_Liste->activeRow();
    if (row < 1 || listeVide())
        return {};
    return DBG_Liste->text(1, row);
}

bool FORFA::listeVide() const
{
    // The row count may cover only the rows read so far, which is enough to tell an empty list
    // from a filled one.
    return DBG_Liste->grid()->rowCount() == 0;
}

// Database errors are left to the caller, as Imprimer does with its own catch.
void FORFA::repositionne(const QString &numOF)
{
    // The list's query as the tools left it, read again, on the order shown; the column
    // stays the one the tools work on, the one whose caption is marked.
    const int colonne = qMax(1, DBG_Liste->activeCol());
    // Setting the source to itself forces the new read. The column is noted before it, as the
    // active cell may move.
    DBG_Liste->setRecordSource(DBG_Liste->recordSource());
    RecordSource *source = DBG_Liste->grid()->source();
    const int champ = source->fieldIndex(QStringLiteral("TOFA_NumOF"));
    int rang = 0, lu = 0;
    if (!numOF.isEmpty() && champ >= 0)
        source->scanField(0, champ, [&](const db::Value &v) {
            // The scan counts records until the number matches. For an order in third place, lu
            // goes 1, 2, 3, the first two calls return true to go on, and the third sets rang to 3
            // and stops.
            ++lu;
            if (v.toString() != numOF)
                return true;
            rang = lu;
            return false;
        });
    // An order past the first screen read: the list is counted, so that its row exists.
    if (rang > DBG_Liste->grid()->rowCount())
        DBG_Liste->grid()->countRows();
    // A rank of 0 means that the number was empty, the field missing or the order no longer in the
    // list: the first row is taken instead, if there is one.
    if (rang > 0)
        DBG_Liste->setActiveCell(colonne, rang);
    else if (!listeVide())
        DBG_Liste->setActiveCell(colonne, 1);
}

// The test uses isHidden, which tells whether the field itself was hidden. With isVisible, a
// filled user field would stop counting as soon as the panel around it is closed.
void FORFA::Affiche_Indic_Instr()
{
    bool marque = !CTX_OFA_Instr->toPlainText().trimmed().isEmpty();
    // A hidden user field never lights the marker.
    for (QLineEdit *u : {CTX_OFA_USER1, CTX_OFA_USER2, CTX_OFA_USER3})
        if (!u->isHidden() && !u->text().trimmed().isEmpty())
            marque = true;
    Lbl_Instr->setVisible(marque && SST_Onglet->currentIndex() == onglet::Fiche);
}

QWidget *FORFA::construireInstructions(QWidget *parent)
{
    Frm_Instr = new QFrame(parent);
    Frm_Instr->setObjectName(QStringLiteral("Frm_Instr"));
    Frm_Instr->setFrameShape(QFrame::Box);
    Frm_Instr->setAutoFillBackground(true);
    auto *grille = new QGridLayout(Frm_Instr);
    grille->addWidget(new QLabel(QStringLiteral("Instructions particulières"), Frm_Instr), 0, 0, 1, 2);
    const QString libelles[] = {m_libellesUser[0], m_libellesUser[1], m_libellesUser[2]};
    // These arrays hold the addresses of the member pointers, so the loop below fills the members
    // themselves: at i = 0, *champs[i] is CTX_OFA_USER1.
    QLabel **etiquettes[] = {&CTL_LIBUSER1, &CTL_LIBUSER2, &CTL_LIBUSER3};
    QLineEdit **champs[] = {&CTX_OFA_USER1, &CTX_OFA_USER2, &CTX_OFA_USER3};
    for (int i = 0; i < 3; ++i) {
        *etiquettes[i] = new QLabel(libelles[i], Frm_Instr);
        (*etiquettes[i])->setObjectName(QStringLiteral("CTL_LIBUSER%1").arg(i + 1));
        *champs[i] = new QLineEdit(Frm_Instr);
        (*champs[i])->setObjectName(QStringLiteral("CTX_OFA_USER%1").arg(i + 1));
        (*champs[i])->setMaxLength(15);
        // A user field without caption is not shown.
        const bool cache = libelles[i].trimmed().isEmpty();
        (*etiquettes[i])->setHidden(cache);
        (*champs[i])->setHidden(cache);
        // Row 0 holds the title, so the user fields take rows 1 to 3, the instructions row 4 and
        // the button row 5. A fourth user field would need the last two moved down.
        grille->addWidget(*etiquettes[i], 1 + i, 0);
        grille->addWidget(*champs[i], 1 + i, 1);
    }
    CTX_OFA_Instr = new QPlainTextEdit(Frm_Instr);
    CTX_OFA_Instr->setObjectName(QStringLiteral("CTX_OFA_Instr"));
    grille->addWidget(CTX_OFA_Instr, 4, 0, 1, 2);
    Cmd_FermerInstr = new QPushButton(QStringLiteral("Fermer la fenêtre"), Frm_Instr);
    Cmd_FermerInstr->setObjectName(QStringLiteral("Cmd_FermerInstr"));
    // In a dialog, an auto-default button can be pressed by Enter typed in a neighbouring field,
    // which would close the panel during entry.
    Cmd_FermerInstr->setAutoDefault(false);
    grille->addWidget(Cmd_FermerInstr, 5, 1, Qt::AlignRight);
    return Frm_Instr;
}

} // namespace orders
