#include "forms/fenetretable.h"

#include "forms/controles.h"
#include "platform/gridview.h"
#include "platform/keycodes.h"
#include "platform/prompts.h"
#include "shell/traduction.h"
#include "shell/twips.h"
#include "shell/procs_fenetres.h"
#include "shell/registre_fenetres.h"
#include "forms/lignes_grille.h"
#include "users/droits.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

namespace {

// What a number cell of these tables takes (two decimals, or a whole number), told when
// it refuses what was typed; a cell with rules of its own is told the window's plain word.
QString Message_Saisie_Nombre(const grid::Column &colonne)
{
    const bool entier = colonne.type == grid::CellType::Integer;
    const grid::Column usuelle = entier ? grid::integerColumn({}) : grid::Column();
    if (colonne.admits || colonne.min != usuelle.min || colonne.max != usuelle.max
        || colonne.decimals != usuelle.decimals)
        return shell::TRAD(QStringLiteral("Saisie incorrecte."));
    if (entier)
        return shell::TRAD(QStringLiteral("Saisie incorrecte : un nombre entier de -99 999 999 à 99 999 999 est attendu."));
    return shell::TRAD(QStringLiteral("Saisie incorrecte : un nombre de -99 999 999,99 à 99 999 999,99 avec deux "
                                      "décimales au plus est attendu."));
}

bool estNombre(const grid::Column &colonne)
{
    return colonne.type == grid::CellType::Integer || colonne.type == grid::CellType::Float
           || colonne.type == grid::CellType::Number;
}

} // namespace

FenetreTable::FenetreTable(const DescriptionTable &description, const shell::VueEtat &etat, const db::Database &base,
                           QWidget *parent)
    : Fenetre(etat, parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_desc(description),
      m_base(base)
{
    setObjectName(m_desc.fenetre);
    setWindowTitle(m_desc.legende);
    resize(shell::Twips_Vers_Pixels(m_desc.largeur), shell::Twips_Vers_Pixels(m_desc.hauteur));

    grille = new grid::GridView(this);
    grille->setObjectName(m_desc.grille);
    grille->setProperty(shell::Propriete_Tag, QStringLiteral("Grille de saisie"));
    grille->setColumns(m_desc.colonnes);
    grille->setFitColumns(true); // every column shows at the window's design size
    Cmd_Quitter = Bouton(this, QStringLiteral("Cmd_Quitter"), QStringLiteral("Quitter"));
    connect(Cmd_Quitter, &QPushButton::clicked, this, &FenetreTable::Quitter);
    auto *barre = new QHBoxLayout;
    barre->addStretch();
    barre->addWidget(Cmd_Quitter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grille);
    layout->addLayout(barre);

    // Under the menu bar, centred on its width.
    const QWidget *menu = shell::Fenetre_Menu();
    const double largeurMenu = menu ? shell::Pixels_Vers_Twips(menu->width()) : shell::Largeur_Ecran();
    move(shell::Twips_Vers_Pixels((largeurMenu - m_desc.largeur) / 2),
         shell::Twips_Vers_Pixels(etat.Reglages.Top_Fenetres + 300));

    Traduire();
    relierGrille();
    grille->bind(std::make_shared<grid::RecordSource>(m_base, m_desc.source));
    forms::Grille_Decimales(this);
    Appliquer_Droits(m_base, m_desc.cleDroits);
    if (droitsComplets()) {
        grille->setEditModePermanent(true);
    } else {
        grille->setEditModePermanent(false);
        grille->setLock(-1, -1, true);
    }
    Afficher_Dossier(windowTitle());
    grille->installEventFilter(this);
}

bool FenetreTable::droitsComplets() const
{
    return users::Ecriture_Permise(Niveau_Acces);
}

void FenetreTable::relierGrille()
{
    // A row read from the table with the protected code keeps that code.
    connect(grille, &grid::GridView::dataFill, this, [this](int row) {
        if (grille->text(1, row) == m_desc.codeProtege)
            grille->setLock(1, row, true);
    });
    connect(grille, &grid::GridView::click, this, [this](int col, int row) {
        if (droitsComplets())
            forms::Grille_SelectLigne(grille, row, col);
    });
    connect(grille, &grid::GridView::keyDown, this, [this](int *key, Qt::KeyboardModifiers) {
        if (droitsComplets())
            keyDownGrille(key);
    });
    connect(grille, &grid::GridView::leaveCell, this, [this](int col, int row, int newCol, int newRow, bool *cancel) {
        if (droitsComplets())
            leaveCellGrille(col, row, newCol, newRow, cancel);
    });
    connect(grille, &grid::GridView::editError, this, [this](int col, int row, int code) {
        if (code == grid::editerr::InvalidValue && droitsComplets())
            saisieRefusee(col, row);
        signalerErreur(row, code);
    });
}

void FenetreTable::keyDownGrille(int *key)
{
    switch (*key) {
    case keys::Delete:
        // The protected row is never removed: the key goes on to the grid, which only
        // clears a cell's text.
        if (grille->activeRow() > 0 && grille->text(1, grille->activeRow()) != m_desc.codeProtege) {
            forms::Grille_SupprLignes(grille);
            *key = 0;
        }
        break;
    case keys::Insert:
        forms::Grille_InsereLigne(grille);
        *key = 0;
        break;
    case keys::Down:
    case keys::Enter:
        forms::Grille_AjoutLigne(grille, *key);
        break;
    default:
        break;
    }
}

void FenetreTable::leaveCellGrille(int, int row, int, int newRow, bool *)
{
    if (newRow != row)
        forms::Grille_SupprLigneVide(grille);
}

void FenetreTable::saisieRefusee(int col, int)
{
    // The grid keeps its value and the cursor, for a correction; nothing is written.
    if (estNombre(grille->column(col)))
        ui::msg(Message_Saisie_Nombre(grille->column(col)));
}

void FenetreTable::Quitter()
{
    close();
}

bool FenetreTable::quitteGrille()
{
    // The row being typed is left with the window: its rules run and it is written, as
    // when the user leaves it for another row.
    if (!droitsComplets() || grille->activeRow() < 1)
        return true;
    if (!grille->commitEditorOrHold()) {
        // Back in the cell for the correction.
        grille->setEditMode(true);
        return false;
    }
    bool cancel = false;
    leaveCellGrille(grille->activeCol(), grille->activeRow(), -1, -1, &cancel);
    return !cancel && grille->writeChanges();
}

void FenetreTable::closeEvent(QCloseEvent *event)
{
    // Every way out (quit button, the frame's close box, a close asked by the program)
    // goes through here; a row the table refuses keeps the window open on it.
    if (!quitteGrille()) {
        event->ignore();
        return;
    }
    shell::Libere_Listes(this);
    Fenetre::closeEvent(event);
}

void FenetreTable::signalerErreur(int row, int code)
{
    if (code < m_desc.erreurMin)
        return;
    ui::prompts().beep();
    QString message = QStringLiteral("(%1): ").arg(code)
                      + shell::TRAD(QStringLiteral("Erreur de saisie, les données n'ont pas été enregistrées."));
    // A row another station deleted has left the grid, a window's check refused the
    // write: the user is told why.
    if (code == grid::editerr::RowDeleted || code == grid::editerr::DeleteRefused
        || code == grid::editerr::UpdateRefused)
        message += QLatin1Char('\r') + grille->lastErrorText();
    ui::prompts().message(message, ui::Buttons::Ok);
    grille->setActiveCell(1, qMin(row, grille->grid()->rowCount()));
}

bool FenetreTable::eventFilter(QObject *objet, QEvent *event)
{
    if (objet == grille && event->type() == QEvent::FocusIn) {
        if (grille->maxRows() == 0)
            grille->setMaxRows(1);
        if (grille->activeRow() < 1)
            grille->setActiveCell(1, 1);
    }
    return Fenetre::eventFilter(objet, event);
}

} // namespace forms
