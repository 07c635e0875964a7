/*
 * Turns an operator and a typed value into one more condition of the grid tool's query, then
 * reloads the list with it. A click on the button goes to lance, which catches data base errors
 * around selectionne; selectionne works out the condition and hands the assembled query to
 * recharge. The shared state is the block given by Bloc_Outil(): its column, cell type, query
 * parts and grid are read and its OG_Where is rewritten, so conditions add up from one launch to
 * the next. The block must be filled before the window is built, since the caption already reads
 * it.
 */
#include "tools/fselect.h"

#include "platform/dberror.h"
#include "platform/gridview.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "shell/traduction.h"
#include "tools/decoupe_sql.h"
#include "tools/fenetre_outil.h"
#include "tools/outil_grille.h"
#include "tools/selection.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace tools {

namespace {

// The error number of a value that does not read as a date or a number (type mismatch).
constexpr int ErreurType = 13;

} // namespace

FSELECT::FSELECT(const shell::VueEtat &etat, QWidget *parent)
    : Fenetre(etat, parent), DBC3_SELECTION(new QComboBox(this)), CTX3_SELECTION(new QLineEdit(this)),
      Cmd_GoSelection(new QPushButton(QStringLiteral("&Sélectionner"), this)),
      Cmd_FinSelection(Bouton_Fermer_Outil(this, "Cmd_FinSelection"))
{
    setObjectName(QStringLiteral("FSELECT"));
    setWindowTitle(QStringLiteral("Sélectionner"));
    Prepare_Fenetre_Outil(this);
    DBC3_SELECTION->setObjectName(QStringLiteral("DBC3_SELECTION"));
    CTX3_SELECTION->setObjectName(QStringLiteral("CTX3_SELECTION"));
    Cmd_GoSelection->setObjectName(QStringLiteral("Cmd_GoSelection"));
    // The position of each text is its operator number: selectionne passes currentIndex() as the
    // operator, and the initial choice below uses operateur::CommencantPar as an index. Reordering
    // the texts alone would change the conditions built.
    DBC3_SELECTION->addItems(Textes_Operateurs());
    DBC3_SELECTION->setEditable(false);
    Cmd_GoSelection->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(DBC3_SELECTION, 0, 0);
    layout->addWidget(CTX3_SELECTION, 0, 1);
    layout->addWidget(Cmd_GoSelection, 1, 0);
    layout->addWidget(Cmd_FinSelection, 1, 1, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Cmd_GoSelection, &QPushButton::clicked, this, &FSELECT::lance);
    connect(Cmd_FinSelection, &QPushButton::clicked, this, &QDialog::reject);
    CTX3_SELECTION->installEventFilter(this);
    Entree_Tab(DBC3_SELECTION);
    Gras_Hors_Focus(Cmd_GoSelection);

    // Load: operator 0, no value, placed under the menu bar, captioned with the column.
    DBC3_SELECTION->setCurrentIndex(operateur::CommencantPar);
    CTX3_SELECTION->clear();
    Traduire();
    setWindowTitle(shell::TRAD(QStringLiteral("Sélection sur [")) + Bloc_Outil().OG_Titre + u']');
    // The window is sized to its translated texts before it is placed, so that the placement works
    // on the final size.
    adjustSize();
    Centrer_Sous_Menu();
}

bool FSELECT::eventFilter(QObject *watched, QEvent *event)
{
    // The cast below holds for key events alone, so any other event leaves here.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool entree = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter in the value moves the focus to the launch button without launching. Returning true
    // consumes the key, so that the dialog does not act on it as well.
    if (watched == CTX3_SELECTION && entree) {
        Cmd_GoSelection->setFocus();
        return true;
    }
    if (watched == CTX3_SELECTION && key == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FSELECT::lance()
{
    // An error of the data layer or of a value procedure is told here, in French: none
    // leaves the button's slot. The launch then ends as after a reload.
    try {
        selectionne();
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("SELECTION (ERREUR %1): ").arg(e.number()) + e.userMessage());
        accept();
    }
}

void FSELECT::selectionne()
{
    const ui::BusyPointer sablier;
    Bloc_Outil_Grille &og = Bloc_Outil();
    if (CTX3_SELECTION->text().isEmpty()) {
        og.OG_Where = Condition_Restauree(Condition_Initiale(parentWidget()));
    } else {
        const PieceSelection p =
            Piece_Selection(og.OG_Champ, og.OG_TypeCellule, DBC3_SELECTION->currentIndex(), CTX3_SELECTION->text());
        // The value as Piece_Selection returns it goes back into the field before the outcome is
        // looked at, so a window that stays open shows that form of it.
        CTX3_SELECTION->setText(p.valeur);
        switch (p.issue) {
        case PieceSelection::Issue::ModeImpossible:
            ui::msg(shell::TRAD(QStringLiteral("Ce mode de sélection est impossible sur ce type colonne...")));
            accept();
            return;
        case PieceSelection::Issue::DateAttendue:
        case PieceSelection::Issue::NombreAttendu:
            ui::msg(QStringLiteral("SELECTION ERR. ") + QString::number(ErreurType) +
                    shell::TRAD(p.issue == PieceSelection::Issue::DateAttendue
                                    ? QStringLiteral(" Saisie d'une date attendue ")
                                    : QStringLiteral(" Saisie d'une valeur numérique attendue ")));
            // No accept() here, unlike the impossible mode above: the window stays open, with
            // OG_Where and the list untouched.
            return;
        case PieceSelection::Issue::Piece:
            og.OG_Where = Joint_Condition(og.OG_Where, p.piece);
            break;
        // With nothing to add, OG_Where stays as it is, but the list is still reloaded and the
        // window closed.
        case PieceSelection::Issue::Rien:
            break;
        }
    }
    recharge(Assemble_SQL(og.OG_Select, og.OG_Where, og.OG_OrderBy));
    accept();
}

void FSELECT::recharge(const QString &requete)
{
    const Bloc_Outil_Grille &og = Bloc_Outil();
    grid::GridView *grille = og.OG_Grille;
    grille->setRedraw(false);
    try {
        grille->setRecordSource(requete);
    } catch (const db::Error &e) {
        // The list keeps its previous query and rows.
        ui::msg(QStringLiteral("SELECTION (ERREUR %1): ").arg(e.number()) + e.userMessage());
    }
    // The rows counted are those now in the grid, which are the previous ones after a refused
    // query. Rows are numbered from 1, so the first one becomes active, in the tool's column.
    if (grille->grid()->rowCount() > 0)
        grille->setActiveCell(og.OG_Col, 1);
    else
        ui::msg(shell::TRAD(QStringLiteral("Sélection vide.")));
    grille->setRedraw(true);
}

} // namespace tools
