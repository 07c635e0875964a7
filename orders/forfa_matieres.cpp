// The order window's materials grid: its columns and buttons, the checks when a cell is
// left (the component must exist, one line per component and position), the added line,
// the reserved quantity that follows the planned one, the column tools, the article list
// on F4, the re-evaluation when the order's planned quantity is left, and the save of the
// changed lines with their stock bookings.

#include "orders/forfa.h"
#include "forms/date_saisie.h"

#include "forms/controles.h"
#include "orders/enregistre_matiere.h"
#include "orders/grille_matiere.h"
#include "orders/ligne_matiere.h"
#include "orders/proposition_cloture.h"
#include "platform/gridformat.h"
#include "platform/gridview.h"
#include "platform/keycodes.h"
#include "platform/prompts.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "stock/liste_articles.h"
#include "users/droits.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orders {

using namespace grid;
using shell::TRAD;

namespace {

// Both arrays are read with the button's index, and connecterMatieres passes that same index to
// Op_Mat as the tool's mode: 0 selects, 1 searches, 2 sorts, 3 restores. Reordering one array
// without the other, or without the cases of Recherche_Mat, would put a label on the wrong tool.
const QString Aides_Op_Mat[] = {QStringLiteral("Sélection de lignes de la liste"),
                                QStringLiteral("Recherche dans la liste"),
                                QStringLiteral("Classement de la liste"),
                                QStringLiteral("Restauration de la liste initiale")};
const QString Icones_Op_Mat[] = {QStringLiteral("S"), QStringLiteral("R"), QStringLiteral("C"), QStringLiteral("I")};

} // namespace

// Creates and lays out the widgets only. The signals are joined later by connecterMatieres, which
// also needs the article list FRM1_ListeArti to exist.
QWidget *FORFA::construireMatieres(QWidget *parent)
{
    FRM_MAT = new QFrame(parent);
    FRM_MAT->setObjectName(QStringLiteral("FRM_MAT"));
    FRM_MAT->setFrameShape(QFrame::StyledPanel);
    FRM_MAT->setAutoFillBackground(true);

    auto *outils = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(FRM_MAT);
        b->setObjectName(QStringLiteral("Cmd_Op_Mat_%1").arg(i));
        b->setText(Icones_Op_Mat[i]);
        b->setToolTip(Aides_Op_Mat[i]);
        // A click on a tool must not take the focus out of the grid, since the tools act on its
        // active row and on the column last clicked.
        b->setFocusPolicy(Qt::NoFocus);
        Cmd_Op_Mat << b;
        outils->addWidget(b);
    }
    outils->addStretch(1);
    Cmd_Destocker = forms::Bouton(FRM_MAT, QStringLiteral("Cmd_Destocker"), QStringLiteral("Préparer le déstockage"));
    Cmd_OKDestock = forms::Bouton(FRM_MAT, QStringLiteral("Cmd_OKDestock"), QStringLiteral("Effectuer les sorties de stock"));
    Cmd_AnnuleDestock = forms::Bouton(FRM_MAT, QStringLiteral("Cmd_AnnuleDestock"), QStringLiteral("Annuler le déstockage"));
    for (QPushButton *b : {Cmd_Destocker, Cmd_OKDestock, Cmd_AnnuleDestock})
        outils->addWidget(b);
    Cmd_OKDestock->hide();
    Cmd_AnnuleDestock->hide();

    DBG_MATS = new GridView(FRM_MAT);
    DBG_MATS->setObjectName(QStringLiteral("DBG_MATS"));
    const short dec = m_stock.contexte.Parametres.Par_NbrDec;
    // Hidden but bound to its field: composantQuitte writes the order's number there when it
    // accepts the component of a line.
    Column numOF = textColumn({}, QStringLiteral("TOFA_MAT_NUMOF"), 6);
    numOF.hidden = true;
    // These two columns have no field, so a new reading of the lines does not fill them.
    // noteTravailLignes and rendTravailLignes carry their contents over, and Recherche_Mat refuses
    // to work on them.
    Column theo = numberColumn(QStringLiteral("Qté Théo."), {}, dec);
    Column releve = numberColumn({}, {}, dec);
    theo.hidden = releve.hidden = true;
    // A needed or noted quantity is kept and booked as typed: no more decimals typed than
    // shown, so that the line holds the quantity it shows.
    Column prevue = numberColumn(QStringLiteral("QtéThéo."), QStringLiteral("TOFA_MAT_QTE"), dec);
    prevue.exactDecimals = releve.exactDecimals = true;
    // The order of this list gives the columns their numbers, counted from 1, and the rest of the
    // code addresses them through the col_mat constants. A column added or moved here must be
    // matched there.
    DBG_MATS->setColumns({numOF, textColumn(QStringLiteral("Composants (F4)"), QStringLiteral("TOFA_MAT_CODART"), 20, 18),
                          prevue,
                          numberColumn(QStringLiteral("Réservé"), QStringLiteral("TOFA_MAT_QTERES"), dec),
                          numberColumn(QStringLiteral("Qté relevée"), QStringLiteral("TOFA_MAT_QTECONS"), dec),
                          numberColumn(QStringLiteral("Déstocké"), QStringLiteral("TOFA_MAT_QTEOUT"), dec), theo,
                          releve, textColumn(QStringLiteral("Poste"), QStringLiteral("TOFA_MAT_POSTE"), 13, 8)});
    // The lines are written by the order's save, with their stock bookings, never by the
    // grid itself.
    DBG_MATS->setAutoSave(false);
    DBG_MATS->setProtect(true);
    DBG_MATS->setEditModePermanent(true);
    lieMatieres({});
    verrouilleMatieres(false);

    CTL_LibartComp = forms::Etiquette(FRM_MAT, QStringLiteral("CTL_LibartComp"), QString());
    Cmd_AjoutComp = forms::Bouton(FRM_MAT, QStringLiteral("Cmd_AjoutComp"), QStringLiteral("Ajouter une ligne de composant"));
    Cmd_RAZReleve =
        forms::Bouton(FRM_MAT, QStringLiteral("Cmd_RAZReleve"), QStringLiteral("Remettre à 0 toutes les quantités relevées"));
    Cmd_RAZReleve->hide();
    // Enabled by the display of an order that may take them.
    for (QPushButton *b : {Cmd_AjoutComp, Cmd_Destocker})
        b->setEnabled(false);
    auto *bas = new QHBoxLayout;
    bas->addWidget(CTL_LibartComp, 1);
    bas->addWidget(Cmd_AjoutComp);
    bas->addWidget(Cmd_RAZReleve);

    auto *layout = new QVBoxLayout(FRM_MAT);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(outils);
    layout->addWidget(DBG_MATS, 1);
    layout->addLayout(bas);
    // Comes last because it resets the palette of the children present at that moment; a widget
    // added to the frame afterwards would take on the frame's colours.
    couleursCadreMatieres(QColor(192, 192, 192), QColor(0, 0, 128));
    return FRM_MAT;
}

// A palette set on the frame spreads to its children, so each direct child but the component's
// label is given back the application's palette for its class. The label alone follows the frame's
// text colour.
void FORFA::couleursCadreMatieres(const QColor &fond, const QColor &texte)
{
    QPalette p = FRM_MAT->palette();
    p.setColor(QPalette::Window, fond);
    p.setColor(QPalette::WindowText, texte);
    FRM_MAT->setPalette(p);
    // The grid and the buttons keep their own colours.
    for (QWidget *w : FRM_MAT->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != CTL_LibartComp)
            w->setPalette(QApplication::palette(w));
}

void FORFA::connecterMatieres()
{
    // The column is remembered even when it is zero or less: Marque_Colonne_Mat then keeps the
    // present mark, and Recherche_Mat does nothing until a real column is clicked.
    connect(DBG_MATS, &GridView::click, this, [this](int col, int) {
        Marque_Colonne_Mat(col);
        Colonne_Mat = col;
    });
    connect(DBG_MATS, &GridView::leaveCell, this,
            [this](int col, int row, int newCol, int newRow, bool *cancel) { celluleQuittee(col, row, newCol, newRow, cancel); });
    connect(DBG_MATS, &GridView::change, this, [this](int col, int row) { celluleChangee(col, row); });
    // Handles only the two quantity columns and only an invalid value; the other refusals of the
    // grid's editor bring no message from here.
    connect(DBG_MATS, &GridView::editError, this, [this](int col, int, int code) {
        if ((col != col_mat::Qte && col != col_mat::Releve) || code != editerr::InvalidValue)
            return;
        // A quantity refused for its size alone is told its range, by its own name.
        const short dec = m_stock.contexte.Parametres.Par_NbrDec;
        // Text that is not beyond the column's range was refused for its form, so it gets the
        // general message. Otherwise the column chooses the range told, and for the noted quantity
        // the wording depends on whether an issue is being prepared.
        if (!beyondRange(DBG_MATS->column(col), DBG_MATS->editorText()))
            ui::msg(Refus_Saisie_Cloture(dec));
        else if (col == col_mat::Qte)
            ui::msg(Refus_Qte_Composant());
        else
            ui::msg(Refus_Limites_Cloture(m_destockage ? Qte_Saisie_Cloture::A_Destocker : Qte_Saisie_Cloture::Relevee,
                                          dec));
    });
    connect(DBG_MATS, &GridView::keyDown, this, [this](int *keyCode, Qt::KeyboardModifiers) {
        if (*keyCode != keys::F4 || DBG_MATS->activeCol() != col_mat::CodArt)
            return;
        *keyCode = 0;
        // The active row is passed so that the list opens on the code being typed in that cell.
        ouvreListeComposants(DBG_MATS->activeRow());
    });
    DBG_MATS->installEventFilter(this);
    // The article list is shared with the record's article field. Its caller, set when the list
    // opens, decides who receives the choice; without this test, a code picked for the order would
    // also land in the grid.
    connect(FRM1_ListeArti, &forms::ListeChoix::choisi, this, [this](const QString &code, const QString &) {
        if (FRM1_ListeArti->appelant() == DBG_MATS)
            composantChoisi(code);
    });
    connect(FRM1_ListeArti, &forms::ListeChoix::ferme, this, [this] {
        if (FRM1_ListeArti->appelant() == DBG_MATS)
            DBG_MATS->setFocus();
    });
    for (int i = 0; i < Cmd_Op_Mat.size(); ++i)
        connect(Cmd_Op_Mat[i], &QToolButton::clicked, this, [this, i] { Op_Mat(i); });
    connect(Cmd_AjoutComp, &QPushButton::clicked, this, [this] { Ajoute_Composant(); });
    connect(Cmd_RAZReleve, &QPushButton::clicked, this, [this] { RAZ_Releve(); });
    connect(Cmd_Destocker, &QPushButton::clicked, this, [this] { Destocker(); });
    connect(Cmd_OKDestock, &QPushButton::clicked, this, [this] { OK_Destock(); });
    connect(Cmd_AnnuleDestock, &QPushButton::clicked, this, [this] { Annule_Destock(); });
}

// Locks the whole grid, then opens the planned quantity column if allowed. It also drops the
// grid's change flag, so it belongs after a new reading of the lines and never between typing and
// saving. The marks of the single rows are not touched.
void FORFA::verrouilleMatieres(bool prevueModifiable)
{
    m_prevueModifiable = prevueModifiable;
    DBG_MATS->setLock(-1, -1, true);
    for (int c = 1; c <= DBG_MATS->maxCols(); ++c)
        DBG_MATS->setHeaderItalic(c, false);
    // The italic header shows the column open to entry. It is the same mark that
    // Marque_Colonne_Mat moves, so a column marked by a click has to be marked again after this
    // method.
    if (prevueModifiable) {
        DBG_MATS->setLock(col_mat::Qte, -1, false);
        DBG_MATS->setHeaderItalic(col_mat::Qte, true);
    }
    DBG_MATS->setChangeMade(false);
}

// Gives one entry per row, empty lines included, in the grid's order: entry i stands for row i +
// 1. quantiteQuittee relies on this to write the results back to the right rows.
QList<Ligne_Grille_Matiere> FORFA::lignesGrille() const
{
    QList<Ligne_Grille_Matiere> lignes;
    GridModel *g = DBG_MATS->grid();
    for (int r = 1; r <= g->rowCount(); ++r)
        lignes.append({g->text(col_mat::CodArt, r), g->cell(col_mat::Qte, r).toDouble(),
                       g->cell(col_mat::QteRes, r).toDouble(), g->rowChanged(r)});
    return lignes;
}

// Like lignesGrille, keeps one entry per row so that enregistreLignes can pair entry r - 1 with
// row r. The order's number comes from the window's field, not from the hidden column.
QList<Ligne_Matiere> FORFA::lignesMatiere() const
{
    QList<Ligne_Matiere> lignes;
    GridModel *g = DBG_MATS->grid();
    for (int r = 1; r <= g->rowCount(); ++r) {
        // Only a positive row id names a stored line; any other is passed on as 0.
        const qint64 id = g->rowId(r);
        lignes.append({id > 0 ? id : 0, CTX_OFA_NumOF->text(), g->text(col_mat::CodArt, r).trimmed(),
                       g->text(col_mat::Poste, r).trimmed(), g->cell(col_mat::Qte, r).toDouble(),
                       g->cell(col_mat::QteRes, r).toDouble(), g->cell(col_mat::QteOut, r).toDouble(),
                       g->cell(col_mat::QteCons, r).toDouble(), {}});
    }
    return lignes;
}

// A closing field that holds no date gives a null date, and a site list without a selection gives
// an empty site. The version of the record read is not set here: enregistreLignes adds it.
Ordre_Affiche FORFA::ordreAffiche() const
{
    return {CTX_OFA_NumOF->text(), forms::Date_Saisie(CTX_OFA_Cloture->text()).value_or(QDate()), CTX_OFA_IMPUT->text(),
            DBC_SITE->currentIndex() < 0 ? QString() : DBC_SITE->currentData().toString()};
}

// Runs after a cell has taken its new value. It makes the reserved quantity follow the planned
// one, then marks the row, which is what enregistreLignes looks at to choose the lines to write.
void FORFA::celluleChangee(int col, int row)
{
    GridModel *g = DBG_MATS->grid();
    if (col == col_mat::Qte) {
        const double nouvelle = g->cell(col_mat::Qte, row).toDouble();
        // One the save would refuse is refused as typed: nothing follows it, the cell keeps
        // it until it is corrected (the leave of the cell is refused).
        if (!Qte_Composant_Admise(nouvelle)) {
            // Tells celluleQuittee that the message has just been shown, so that the same
            // keystroke, which changes the cell and then tries to leave it, does not show it
            // twice.
            Qte_Composant_Signalee = true;
            ui::msg(Refus_Qte_Composant());
            g->setRowChanged(row, true);
            DBG_MATS->setChangeMade(true);
            return;
        }
        // The adjustment needs the quantity before and after the change, but the cell already
        // holds the new one. The old one was kept in Qte_Theo_Avant when the cell was entered.
        g->setCell(col_mat::QteRes, row,
                   Ajuste_Reserve(m_etat.Parametres.Par_ReservManu, g->cell(col_mat::QteRes, row).toDouble(),
                                  Qte_Theo_Avant, nouvelle));
        // A further change in the same cell starts from here: with 10 changed to 12 and then to
        // 15, the second adjustment runs from 12 to 15, not from 10.
        Qte_Theo_Avant = nouvelle;
    }
    g->setRowChanged(row, true);
    DBG_MATS->setChangeMade(true);
}

// Setting *cancel keeps the cursor where it is. The planned quantity is checked first, then the
// component when its own cell is left, and last the duplicate, only when the row changes, so that
// code and position can both be typed before they are compared.
void FORFA::celluleQuittee(int col, int row, int newCol, int newRow, bool *cancel)
{
    // While the article list is open the user has not finished choosing, so the cell is not judged
    // yet.
    if (FRM1_ListeArti->isVisible())
        return;
    // A move that ends on the same cell is not a departure and is not checked.
    if (col == col_mat::Qte && row >= 1 && (newCol != col || newRow != row)
        && !Qte_Composant_Admise(DBG_MATS->grid()->cell(col_mat::Qte, row).toDouble())) {
        if (!Qte_Composant_Signalee)
            ui::msg(Refus_Qte_Composant());
        // The message is held back once only: a second try at leaving the cell with the quantity
        // still wrong shows it again.
        Qte_Composant_Signalee = false;
        *cancel = true;
        return;
    }
    // Entering a component cell allows the duplicate message again, since a new code may be typed
    // there.
    if (newCol == col_mat::CodArt)
        Doublon_Signale = false;
    CTL_LibartComp->setText(Libelle_composant(bases().stock, lignesGrille(), newRow));
    // The starting point of the next adjustment of the reserved quantity, taken on entry because
    // celluleChangee can no longer read it from the cell.
    if (newCol == col_mat::Qte && newRow >= 1)
        Qte_Theo_Avant = DBG_MATS->grid()->cell(col_mat::Qte, newRow).toDouble();
    if (col == col_mat::CodArt && row >= 1 && !composantQuitte(row)) {
        *cancel = true;
        return;
    }
    if (row >= 1 && newRow != row && !doublonQuitte(row))
        *cancel = true;
}

// Returns false to hold the cursor in the cell. An accepted code completes the line: order number,
// trimmed code, quantities at zero, change marks and the component's label.
bool FORFA::composantQuitte(int row)
{
    GridModel *g = DBG_MATS->grid();
    const QString texte = g->text(col_mat::CodArt, row).trimmed();
    // A locked code was not typed here, and an empty one is let through so that the user can leave
    // a line just added; doublonQuitte then removes that line if it is the last.
    if (g->isLocked(col_mat::CodArt, row) || texte.isEmpty())
        return true;
    std::optional<QString> libelle;
    try {
        libelle = Article_OF(bases().stock, texte);
    } catch (const db::Error &e) {
        // The code could be neither confirmed nor refused, so it stays in its cell and the cursor
        // with it.
        ui::msg(e.userMessage());
        return false;
    }
    if (!libelle) {
        // No stock article carries that very code: the user picks one from the list.
        g->setText(col_mat::CodArt, row, QString());
        ui::prompts().beep();
        // The cell has just been emptied, so the list is placed from the text kept aside, and -1
        // tells ouvreListeComposants not to read the cell.
        FRM1_ListeArti->positionner(texte);
        ouvreListeComposants(-1);
        return false;
    }
    g->setText(col_mat::NumOF, row, CTX_OFA_NumOF->text());
    g->setText(col_mat::CodArt, row, texte);
    // verrouilleMatieres locks the code cells and Ajoute_Composant opens that of the added line,
    // so these zeros start a new line and do not wipe a stored one.
    for (int c : {col_mat::Qte, col_mat::QteRes, col_mat::QteCons, col_mat::QteOut})
        g->setCell(c, row, 0.0);
    g->setRowChanged(row, true);
    DBG_MATS->setChangeMade(true);
    CTL_LibartComp->setText(*libelle);
    return true;
}

// Two lines clash when code and position are equal after trimming, whatever the letter case: "ab12
// " at position "P1" clashes with "AB12" at "p1", but not with "AB12" at "P2". Lines without a
// code are not compared. False means that the move must be cancelled.
bool FORFA::doublonQuitte(int row)
{
    GridModel *g = DBG_MATS->grid();
    const QString code = g->text(col_mat::CodArt, row).trimmed();
    const QString poste = g->text(col_mat::Poste, row).trimmed();
    int doublon = 0;
    // Once a duplicate has been told, the search is skipped until a component cell is entered
    // again, and the loop stops at the first match.
    if (!code.isEmpty() && !Doublon_Signale)
        for (int i = 1; i <= g->rowCount() && !doublon; ++i)
            if (i != row && !g->text(col_mat::CodArt, i).trimmed().isEmpty()
                && g->text(col_mat::CodArt, i).trimmed().compare(code, Qt::CaseInsensitive) == 0
                && g->text(col_mat::Poste, i).trimmed().compare(poste, Qt::CaseInsensitive) == 0)
                doublon = i;
    if (doublon) {
        ui::prompts().beep();
        Doublon_Signale = true;
        ui::msg(TRAD("Article ") + code + TRAD(" déjà existant pour ce poste") + QStringLiteral("!"));
        // Code and position are both emptied, so the clash is gone from the grid before the cursor
        // moves on.
        g->setText(col_mat::CodArt, row, QString());
        g->setText(col_mat::Poste, row, QString());
        // The cursor goes to the line that holds them once this move is over; leaving the
        // emptied line then removes it when it is the last.
        QTimer::singleShot(0, this, [this, doublon] {
            DBG_MATS->setFocus();
            DBG_MATS->setActiveCell(col_mat::Qte, doublon);
        });
        return false;
    }
    // An added line left without a component disappears, but only as the last row and only if it
    // is new: a stored line is not dropped this way.
    if (row == g->rowCount() && g->text(col_mat::CodArt, row).trimmed().isEmpty() && g->isNewRow(row))
        DBG_MATS->setMaxRows(row - 1);
    return true;
}

// With a row, the open editor is committed first, as the grid would otherwise return the cell's
// text from before the typing. A row below 1 means that the caller has already placed the list.
void FORFA::ouvreListeComposants(int row)
{
    if (row >= 1) {
        DBG_MATS->commitEditor();
        const QString texte = DBG_MATS->text(col_mat::CodArt, row);
        if (!texte.isEmpty())
            FRM1_ListeArti->positionner(texte);
    }
    Origine_ListeArti = QStringLiteral("DBG");
    // Set before the list opens, because the handlers of its choice and of its closing compare
    // this caller to know whether they are concerned.
    FRM1_ListeArti->setAppelant(DBG_MATS);
    QWidget *page = FRM1_ListeArti->parentWidget();
    // The list covers the grid less 10 pixels on each side: over a grid 600 wide starting at x =
    // 4, it is 580 wide and starts at 14. The grid's corner is converted because the list belongs
    // to the page, not to the grid's frame.
    FRM1_ListeArti->setGeometry(QRect(DBG_MATS->mapTo(page, QPoint(0, 0)), DBG_MATS->size()).adjusted(10, 0, -10, 0));
    FRM1_ListeArti->ouvrir();
}

// Puts the chosen code in the active line. The checks are not made here: they come when the cell
// is left, through composantQuitte and doublonQuitte.
void FORFA::composantChoisi(const QString &code)
{
    FRM1_ListeArti->fermer();
    const int row = DBG_MATS->activeRow();
    DBG_MATS->setFocus();
    if (row < 1 || DBG_MATS->grid()->isLocked(col_mat::CodArt, row)) {
        ui::prompts().beep();
        return;
    }
    DBG_MATS->setText(col_mat::CodArt, row, code);
    DBG_MATS->grid()->setRowChanged(row, true);
    DBG_MATS->setChangeMade(true);
}

// Opens one line for entry at the end of the grid and puts the cursor in its component cell. Only
// the cells opened here can be typed in, as verrouilleMatieres has locked the others.
void FORFA::Ajoute_Composant()
{
    GridModel *g = DBG_MATS->grid();
    const int lignes = g->rowCount();
    if (lignes == 0) {
        // The only line of an empty grid keeps an empty position.
        DBG_MATS->setMaxRows(1);
    } else {
        const int active = DBG_MATS->activeRow() >= 1 ? DBG_MATS->activeRow() : lignes;
        // An active line still without a component is used instead of adding another, so that
        // repeated clicks do not pile up empty lines.
        if (g->text(col_mat::CodArt, active).trimmed().isEmpty()) {
            DBG_MATS->setFocus();
            DBG_MATS->setActiveCell(col_mat::CodArt, active);
            return;
        }
        DBG_MATS->setMaxRows(lignes + 1);
        DBG_MATS->setLock(col_mat::Poste, lignes + 1, false);
    }
    // Read again after the addition: 1 for a grid that was empty, 5 for one that had 4 lines.
    const int derniere = g->rowCount();
    DBG_MATS->setLock(col_mat::Qte, derniere, false);
    DBG_MATS->setLock(col_mat::CodArt, derniere, false);
    DBG_MATS->setFocus();
    DBG_MATS->setActiveCell(col_mat::CodArt, derniere);
}

// Writes the working column without marking the rows as changed: the noted quantities are not part
// of what enregistreLignes saves.
void FORFA::RAZ_Releve()
{
    for (int r = 1; r <= DBG_MATS->grid()->rowCount(); ++r)
        DBG_MATS->grid()->setCell(col_mat::Releve, r, 0.0);
    DBG_MATS->setFocus();
}

// Keeps one italic header at a time: it clears the first one found and stops, then marks the new
// column. A column of zero or less leaves the present mark alone.
void FORFA::Marque_Colonne_Mat(int colonne)
{
    if (colonne <= 0)
        return;
    for (int c = 1; c <= DBG_MATS->maxCols(); ++c)
        if (DBG_MATS->headerItalic(c)) {
            DBG_MATS->setHeaderItalic(c, false);
            break;
        }
    DBG_MATS->setHeaderItalic(colonne, true);
}

void FORFA::Op_Mat(int i)
{
    DBG_MATS->setFocus();
    Recherche_Mat(i);
    // Read after the tool has run, since a search moves the active row: the row found is kept and
    // only the column changes. Without an active row the cursor goes to the first.
    const int row = DBG_MATS->activeRow() >= 1 ? DBG_MATS->activeRow() : 1;
    if (DBG_MATS->grid()->rowCount() > 0)
        // The issued column is hidden while issuing: the cursor goes to what is typed then.
        DBG_MATS->setActiveCell(m_destockage ? col_mat::Releve : col_mat::Qte, row);
    DBG_MATS->setFocus();
}

void FORFA::Recherche_Mat(int mode)
{
    // Before any click, and on a working column (no field), the tools do nothing.
    if (Colonne_Mat <= 0 || Colonne_Mat > DBG_MATS->maxCols())
        return;
    const QString champ = DBG_MATS->column(Colonne_Mat).field;
    const QString entete = DBG_MATS->column(Colonne_Mat).header;
    if (champ.isEmpty())
        return;
    // Selection and sorting are built on the query now in the grid, not on the original one, so
    // they add up until mode 3 goes back to Requete_Lignes_OF.
    const QString requete = DBG_MATS->recordSource();
    // Must come before the lines are read again, which loses the working columns. A search reads
    // nothing again and needs no note.
    if (mode != 1)
        noteTravailLignes();
    try {
        switch (mode) {
        case 0: {
            // The answer is bound with its length: "vis" gives 3, "vis" and the order's number. A
            // cancelled prompt counts as an empty answer, with length 0.
            const QString t =
                ui::prompts().input(QStringLiteral("Critère de sélection (") + entete + QStringLiteral(") : ")).value_or(QString()).trimmed();
            DBG_MATS->bind(std::make_shared<RecordSource>(bases().plan,
                                                          Requete_Selection_Lignes(requete, champ),
                                                          db::Values{t.size(), t, CTX_OFA_NumOF->text()}));
            break;
        }
        case 1: {
            const std::optional<QString> t =
                ui::prompts().input(QStringLiteral("Expression à rechercher (") + entete + QStringLiteral(") : "));
            if (!t || t->isEmpty())
                return;
            GridModel *g = DBG_MATS->grid();
            // Searches the clicked column from the first row each time, in any letter case, and
            // stops at the first match; with no match the cursor stays where it was.
            for (int r = 1; r <= g->rowCount(); ++r)
                if (g->text(Colonne_Mat, r).contains(*t, Qt::CaseInsensitive)) {
                    DBG_MATS->setActiveCell(Colonne_Mat, r);
                    break;
                }
            return;
        }
        case 2:
            DBG_MATS->setRecordSource(Requete_Classement_Lignes(requete, champ));
            break;
        case 3:
            // The lines shown already come from the original query, so there is nothing to
            // restore.
            if (requete == Requete_Lignes_OF)
                return;
            lieMatieres(CTX_OFA_NumOF->text());
            break;
        default:
            return;
        }
    } catch (const db::Error &e) {
        ui::msg(e.userMessage());
        return;
    }
    // Lines read again: the stored lines' cells open as the order allows.
    verrouilleMatieres(m_prevueModifiable);
    // Must follow verrouilleMatieres, which locks the entire grid: the noted quantities are then
    // opened again line by line. The column's mark comes last for the same reason, the locking
    // having cleared it.
    rendTravailLignes();
    Marque_Colonne_Mat(Colonne_Mat);
}

// While the issue preparation or the closing panel is open, the lines read again by a tool
// come back with what their working columns held, in whatever order or selection they
// come: the quantities to issue or noted are what the confirmation books.
void FORFA::noteTravailLignes()
{
    if (!m_destockage && !m_cloture)
        return;
    // Only stored lines have an id to be found by. Each line shown replaces its earlier note, and
    // a line left out by a selection keeps its own, so its quantities come back when the full list
    // is restored.
    GridModel *g = DBG_MATS->grid();
    for (int r = 1; r <= g->rowCount(); ++r)
        if (const qint64 id = g->rowId(r); id > 0)
            m_travailLignes.insert(id, {g->cell(col_mat::QteTheo, r), g->cell(col_mat::Releve, r),
                                        g->lock(col_mat::Releve, r)});
}

void FORFA::rendTravailLignes()
{
    if (!m_destockage && !m_cloture)
        return;
    GridModel *g = DBG_MATS->grid();
    // Closes the planned quantity that verrouilleMatieres may just have opened: it is not to be
    // changed while an issue or a closing is under way.
    DBG_MATS->setLock(col_mat::Qte, -1, true);
    for (int r = 1; r <= g->rowCount(); ++r) {
        // A line not shown since the work began has no proposal: nothing is noted for it.
        const Travail_Ligne t = m_travailLignes.value(g->rowId(r), {m_destockage ? g->cell(col_mat::Qte, r) : 0.0, 0.0, true});
        g->setCell(col_mat::QteTheo, r, t.theorique);
        g->setCell(col_mat::Releve, r, t.releve);
        // Putting working quantities back is not a change to save, so the row's mark is cleared,
        // and the grid's own after the loop.
        g->setRowChanged(r, false);
        DBG_MATS->setLock(col_mat::Releve, r, t.verrouillee);
    }
    DBG_MATS->setChangeMade(false);
}

// Returns false when nothing was written and the entry must stay as it is; Enregistrer then stops
// before writing the order itself.
bool FORFA::enregistreLignes()
{
    if (!DBG_MATS->commitEditor())
        return false; // the cell's refusal is told; it keeps its text to correct
    // A needed quantity refused as typed keeps the cursor in its cell: saved with F10
    // there, it is refused again, and nothing is written.
    if (const int r = DBG_MATS->activeRow(); DBG_MATS->activeCol() == col_mat::Qte && r >= 1
                                             && !Qte_Composant_Admise(DBG_MATS->grid()->cell(col_mat::Qte, r).toDouble())) {
        ui::msg(Refus_Qte_Composant());
        return false;
    }
    QList<Ligne_Matiere> lignes;
    const QList<Ligne_Matiere> toutes = lignesMatiere();
    // Rows are counted from 1 and list entries from 0. A changed line without a component is left
    // out, and the reading that follows drops it from the grid.
    for (int r = 1; r <= toutes.size(); ++r)
        if (DBG_MATS->grid()->rowChanged(r) && !toutes.at(r - 1).codArt.isEmpty())
            lignes.append(toutes.at(r - 1));
    if (!lignes.isEmpty()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Ordre_Affiche ordre = ordreAffiche();
        // Goes with the lines as the version of the order that this window read, which
        // ordreAffiche does not fill in.
        ordre.ordreLu = m_fiche.version;
        const Enregistrement e = Enregistre_Lignes_Matiere(bases(), ordre, lignes);
        QApplication::restoreOverrideCursor();
        // Failed as a whole: every line stays as typed and marked, for another save.
        if (!e.fait)
            return false;
    }
    // The lines are already written at this point, so a failed reading is told but does not turn
    // the save into a failure.
    try {
        lieMatieres(CTX_OFA_NumOF->text());
    } catch (const db::Error &err) {
        ui::msg(err.userMessage());
    }
    verrouilleMatieres(m_prevueModifiable);
    return true;
}

// Returns false only for a quantity judged incorrect, which also stops a save started from the
// field. The work is done on copies of the lines, and the grid is touched only when the
// re-evaluation was carried out.
bool FORFA::quantiteQuittee()
{
    // Nothing to re-evaluate: a new order has no lines yet, a locked quantity cannot have changed,
    // and an issue under way or a user without the right to write must not alter the lines.
    if (OF_En_Creation || CTX_OFA_Qte->isReadOnly() || m_destockage || !users::Ecriture_Permise(Niveau_Droits))
        return true;
    QList<Ligne_Grille_Matiere> lignes = lignesGrille();
    bool grilleModifiee = DBG_MATS->changeMade();
    // Whether the quantity changed is judged on its text against the stored text, so "10" and
    // "10,0" count as different here.
    const Reevaluation r =
        Reevalue_Quantites(m_stock.contexte.Parametres.Par_NbrDec, m_etat.Parametres.Par_ReservManu,
                           {CTX_OFA_Qte->text(), CTX_OFA_Qte->text() != m_fiche.texte(QStringLiteral("TOFA_Qte")),
                            CTX_OFA_QteReel->text()},
                           Qte_Reference, lignes, grilleModifiee);
    CTX_OFA_Qte->setText(r.texteChamp);
    if (r.issue == Issue_Reevaluation::Faite) {
        GridModel *g = DBG_MATS->grid();
        for (int i = 0; i < lignes.size(); ++i) {
            // Only the lines flagged as changed are written back, entry i to row i + 1; the others
            // keep their cells and marks.
            if (!lignes.at(i).modifiee)
                continue;
            g->setCell(col_mat::Qte, i + 1, lignes.at(i).qte);
            g->setCell(col_mat::QteRes, i + 1, lignes.at(i).qteRes);
            g->setRowChanged(i + 1, true);
        }
        DBG_MATS->setChangeMade(grilleModifiee);
    }
    // The focus is still on its way out of the field when this runs, so it is called back once the
    // current event is finished.
    if (r.focusChamp)
        QTimer::singleShot(0, CTX_OFA_Qte, [this] { CTX_OFA_Qte->setFocus(); });
    return r.issue != Issue_Reevaluation::Incorrecte;
}

} // namespace orders
