/*
 * Carries out the row commands of an entry grid on state the grid itself holds: its active row,
 * its selected block and its row count. A header click selects a row through Grille_SelectLigne,
 * and the insert and delete commands do nothing until a block is selected. Appending a row and
 * dropping a blank one both go by the last visible row, so hidden rows at the end do not count as
 * the end.
 */
#include "forms/lignes_grille.h"

#include "platform/gridview.h"
#include "platform/keycodes.h"
#include "platform/keystrokes.h"
#include "platform/prompts.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"

namespace forms {

namespace {
} // namespace

// Searches upwards from the end: with 5 rows of which only 4 and 5 are hidden, and from = 2, the
// result is 3. A from below 1 is taken as 1, since row 0 is the header.
int Derniere_Ligne_Visible(grid::GridView *grille, int from)
{
    for (int r = grille->maxRows(); r >= qMax(from, 1); --r)
        if (!grille->rowHidden(r))
            return r;
    return 0;
}

void Grille_AjoutLigne(grid::GridView *grille, int &keyCode, int derniereColonne)
{
    const int active = grille->activeRow();
    if (active < 1)
        return;
    const int derniere = Derniere_Ligne_Visible(grille, active);
    const int lastCol = derniereColonne > 0 ? derniereColonne : grille->maxCols();
    const bool agir = active == derniere
        && (keyCode == keys::Down || (keyCode == keys::Enter && grille->activeCol() == lastCol));
    // A row whose first column is blank gets no successor, so repeated Down keys cannot pile up
    // empty rows.
    if (!agir || grille->text(1, active).isEmpty())
        return;
    const int col = keyCode == keys::Down ? 1 : 0;
    grille->setMaxRows(grille->maxRows() + 1);
    keyCode = 0;
    grille->setActiveCell(col, grille->maxRows());
}

void Grille_SupprLigneVide(grid::GridView *grille, int colonneCle)
{
    if (grille->maxRows() == 0 || grille->activeRow() == -1)
        return;
    const int active = grille->activeRow();
    if (!grille->text(colonneCle, active).isEmpty())
        return;
    if (active != Derniere_Ligne_Visible(grille, active)) {
        // A blank row with visible rows after it is taken out by a real delete; with autoSave on,
        // the row count is lowered separately.
        grille->deleteRow(active);
        if (grille->autoSave())
            grille->setMaxRows(grille->maxRows() - 1);
    } else {
        grille->setMaxRows(grille->maxRows() - 1); // the blank last row goes without a delete
    }
}

void Grille_InsereLigne(grid::GridView *grille)
{
    if (!grille->isBlockSelected())
        return;
    grille->setMaxRows(grille->maxRows() + 1);
    grille->insertRow(grille->activeRow());
    // The block must be released before the Delete key is sent: Grille_SupprLignes, which a window
    // may call on that key, returns at once without a block, but with one it would ask to delete a
    // row.
    grille->clearBlock();
    keys::sendKeys(QStringLiteral("{DEL}"));
}

void Grille_SelectLigne(grid::GridView *grille, int row, int col)
{
    if (col == 0) {
        grille->setEditModePermanent(false);
        grille->selectBlock(0, row, grille->maxCols(), row);
        // Permanent editing ends up on whatever it was before, so a header click should get here
        // only when the user may write in the grid.
        grille->setEditModePermanent(true);
    } else {
        grille->clearBlock();
    }
}

bool Grille_SupprLignes(grid::GridView *grille)
{
    if (!grille->isBlockSelected())
        return false;
    bool supprime = false;
    try {
        int courante = grille->activeRow();
        if (ui::prompts().message(shell::TRAD(QStringLiteral("Confirmez-vous la suppression?")), ui::Buttons::YesNo,
                                  ui::Icon::Question)
            == ui::Answer::Yes) {
            const int place = courante;
            grille->deleteRow(place);
            if (grille->autoSave())
                grille->setMaxRows(grille->maxRows() - 1);
            const int n = grille->maxRows();
            // Looks for the next active row from the deleted place downwards, then above it. With
            // place = 3 and n = 4, rows 3 and 4 are tried first, then 2 and 1; hidden rows are
            // passed over.
            courante = 0;
            for (int r = place; r <= n && courante == 0; ++r)
                if (!grille->rowHidden(r))
                    courante = r;
            for (int r = qMin(place - 1, n); r >= 1 && courante == 0; --r)
                if (!grille->rowHidden(r))
                    courante = r;
            // No visible row is left, so a blank one is added to give the cursor a place.
            if (courante == 0) {
                grille->setMaxRows(n + 1);
                courante = n + 1;
            }
            grille->setChangeMade(true);
            // A delete that throws never gets here: the handlers show the message and the result
            // stays false.
            supprime = true;
        }
        // Also runs after a No: the selection is released and editing resumes in the first
        // unlocked cell of the row, or in the last column when every cell is locked.
        if (grille->isBlockSelected())
            grille->clearBlock();
        grille->setRedraw(true);
        int col = grille->maxCols();
        for (int c = 1; c <= grille->maxCols(); ++c)
            if (!grille->grid()->lock(c, courante)) {
                col = c;
                break;
            }
        grille->setActiveCell(col, courante);
        grille->setEditModePermanent(true);
        grille->setEditMode(true);
    } catch (const db::Error &e) {
        // The window's own reason, found inside the delete's transaction, or what the data
        // base could not do (a full disk, a file kept read-only), in French; a refusal by
        // a rule of the data base has no reason of its own to tell.
        QString texte = shell::TRAD(QStringLiteral("Cette fiche ne peut pas être supprimée"));
        if (dynamic_cast<const grid::DeleteRefused *>(&e))
            texte += QLatin1Char('\r') + e.description();
        else if (e.number() != db::err::General)
            texte += QLatin1Char('\r') + e.userMessage();
        ui::prompts().message(texte, ui::Buttons::Ok);
    } catch (const std::exception &) {
        ui::prompts().message(shell::TRAD(QStringLiteral("Cette fiche ne peut pas être supprimée")), ui::Buttons::Ok);
    }
    return supprime;
}

// Changes the columns in place, so the grids must already have theirs when this is called.
void Grille_Decimales(QWidget *fenetre)
{
    const QChar separateur = shell::Virgule_Decimale() ? QLatin1Char(',') : QLatin1Char('.');
    for (grid::GridView *grille : fenetre->findChildren<grid::GridView *>()) {
        for (int c = 1; c <= grille->maxCols(); ++c) {
            grid::Column &colonne = grille->grid()->columnRef(c);
            if (colonne.type == grid::CellType::Float || colonne.type == grid::CellType::Number)
                colonne.decimalChar = separateur;
        }
        grille->viewport()->update();
    }
}

} // namespace forms
