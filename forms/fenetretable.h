#pragma once
// The table window (the sections and operators windows are two): one grid bound to a
// table of the planning data base that writes each row as the user leaves it, under a
// button bar with the quit button, and the row rules of an entry grid (append, insert,
// select, delete after a question, empty rows dropped). One row is protected: its code
// cell is locked and the Delete key does not remove it. Below full rights the window
// only shows the table.

#include "forms/fenetre.h"
#include "platform/database.h"
#include "platform/gridtypes.h"

class QPushButton;

namespace grid {
class GridView;
}

namespace forms {

struct DescriptionTable {
    QString fenetre;   // FSEC, FOPE
    QString legende;   // the caption before its translation
    QString grille;    // DBG_TSEC ...
    QString source;    // the table, or the query of the record source
    QString cleDroits; // the menu entry that opens the window
    QString codeProtege;
    int erreurMin = 101;      // the first edit-error code reported
    double largeur = 0, hauteur = 0; // twips
    QList<grid::Column> colonnes;
};

class FenetreTable : public Fenetre<QWidget> {
    Q_OBJECT

public:
    grid::GridView *grille = nullptr;
    QPushButton *Cmd_Quitter = nullptr;

    const DescriptionTable &description() const { return m_desc; }

    // Closes the window, which writes the row being typed first; stays open when the row
    // is refused.
    void Quitter();

protected:
    // Builds the window and runs its load on the data base; throws db::Error when the
    // table or the field rights cannot be read.
    FenetreTable(const DescriptionTable &description, const shell::VueEtat &etat, const db::Database &base,
                 QWidget *parent);

    bool droitsComplets() const;
    // Key handling of the grid with full rights; a window may take a key first.
    virtual void keyDownGrille(int *key);
    virtual void leaveCellGrille(int col, int row, int newCol, int newRow, bool *cancel);
    // A typed text the cell refused (not a number, out of range ...), with full rights;
    // the cell kept its value and the cursor stays in it. A number cell tells what it
    // takes; the quit stops there too, for a correction.
    virtual void saisieRefusee(int col, int row);

    bool eventFilter(QObject *objet, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Writes the row being typed; false when the table refuses it.
    bool quitteGrille();
    void relierGrille();
    void signalerErreur(int row, int code);

    DescriptionTable m_desc;
    db::Database m_base;
};

} // namespace forms
