/*
 * Builds and drives the window that manages profiles, their passwords and their menu rights.
 * Selecting a profile fills m_mots and m_droits, and grid row n shows item n - 1 of its list;
 * password rows past the end of m_mots are not stored yet. Edits reach the database from the
 * grids' leave and change handlers, which set cancel to hold the user on a refused cell. The
 * Quitter button runs those handlers once more before closing, then the pending input of the field
 * rights. Niveau_Acces is set before the first load, and the add, delete and advanced commands
 * check it.
 */
#include "users/f_inimdp.h"

#include "platform/gridview.h"
#include "platform/keycodes.h"
#include "platform/prompts.h"
#include "shell/ajuste_ecran.h"
#include "shell/traduction.h"
#include "shell/twips.h"
#include "shell/procs_fenetres.h"
#include "shell/registre_fenetres.h"
#include "users/f_inimdp_avance.h"
#include "users/connexion.h"
#include "users/droits.h"
#include "users/init_acces_controles.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace users {

using shell::TRAD;

namespace {

constexpr double Largeur_Twips = 11880;
constexpr double Hauteur_Twips = 8520;

// Hidden columns keep a row's key values beside its visible text; they still count in the column
// numbers that text and setText use.
grid::Column colonneCachee(const QString &field)
{
    grid::Column c = grid::textColumn({}, field);
    c.hidden = true;
    return c;
}

} // namespace

// The order matters: construire creates the controls that Init_Acces_Controles goes through, and
// the level it returns must be known before the buttons are set. The profiles are loaded last,
// when the grids and their handlers are in place.
F_INIMDP::F_INIMDP(const shell::VueEtat &etat, const db::Database &base, const QString &suffixe, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_base(base), m_suffixe(suffixe)
{
    setObjectName(QStringLiteral("F_INIMDP"));
    setWindowTitle(QStringLiteral("Initialisation des mots de passe"));
    setFixedSize(shell::Twips_Vers_Pixels(Largeur_Twips), shell::Twips_Vers_Pixels(Hauteur_Twips));
    construire(etat);

    // Under the menu bar, centred on its width.
    const QWidget *menu = shell::Fenetre_Menu();
    // Without a menu window the screen's width serves instead, so the window still gets a centred
    // place.
    const double largeurMenu = menu ? shell::Pixels_Vers_Twips(menu->width()) : shell::Largeur_Ecran();
    move(shell::Twips_Vers_Pixels(shell::Left_Sous_Menu(largeurMenu, Largeur_Twips)),
         shell::Twips_Vers_Pixels(etat.Reglages.Top_Fenetres + 1));

    shell::Init_Form(this, etat.Chemins.Chemin_Plan + etat.Chemins.Fichier_Plan);
    // A read-only mark on its entry holds here as everywhere: the profiles are only shown.
    Niveau_Acces = Init_Acces_Controles(etat, m_base, this, QStringLiteral("M_SECUR"));
    // Set after Init_Acces_Controles so that the window's level has the last word on these two
    // buttons. Their handlers check the level again, since they are public and can be called
    // without a click.
    for (QPushButton *b : {Cmd_ADD, Cmd_avance})
        b->setEnabled(Ecriture_Permise(Niveau_Acces));
    const QString &profil = etat.Session.Profil_Courant;
    // The title names the active profile only when there is a real one: neither an empty name nor
    // "*" is shown.
    if (!profil.isEmpty() && profil != QLatin1String("*"))
        setWindowTitle(windowTitle() + QStringLiteral(" (Profil actif: ") + profil + QLatin1Char(')'));
    Charger_Profils();
}

// Creates the grids, frames and buttons, lays them out and connects them. It reads no data, but
// the column order set here is a contract: the rest of the class addresses cells by column number,
// counted from 1.
void F_INIMDP::construire(const shell::VueEtat &etat)
{
    using namespace grid;
    DBG_PRF = new GridView(this);
    DBG_PRF->setObjectName(QStringLiteral("DBG_PRF"));
    Column profil = textColumn(QStringLiteral("Profil"), QStringLiteral("TZPR_PROFIL"), 0, 12);
    profil.locked = true;
    DBG_PRF->setColumns({profil});
    DBG_PRF->setFixedWidth(shell::Twips_Vers_Pixels(2175));

    DBG_MDP = new GridView(this);
    DBG_MDP->setObjectName(QStringLiteral("DBG_MDP"));
    // Columns by number: 1 the password in clear, 2 the note, 3 its code, 4 the profile. Moving
    // one means changing the numbers in remplirMotsDePasse, ecrireMotDePasse and the mdp handlers.
    DBG_MDP->setColumns({textColumn(QStringLiteral("Mot de passe"), {}, 0, 14),
                         textColumn(QStringLiteral("Note"), QStringLiteral("TZPR_NOTE"), 50, 40),
                         colonneCachee(QStringLiteral("TZPR_MDP")), colonneCachee(QStringLiteral("TZPR_PROFIL"))});
    DBG_MDP->setEditModePermanent(true);
    // Narrowed when the field rights come in beside it: its columns shrink with it.
    DBG_MDP->setFitColumns(true);

    Frm_menus = new QGroupBox(QStringLiteral("Autorisations générales sur les menus"), this);
    Frm_menus->setObjectName(QStringLiteral("Frm_menus"));
    DBG_AUT = new GridView(Frm_menus);
    DBG_AUT->setObjectName(QStringLiteral("DBG_AUT"));
    Column entree = textColumn(QStringLiteral("Menu"), {}, 60, 48);
    entree.locked = true;
    // Columns by number: 1 the entry's label, 2 the access, 3 the entry's name, 4 the profile.
    // Only column 2 is meant for typing, which is why autChange and autLeaveCell ignore the
    // others.
    DBG_AUT->setColumns({entree, textColumn(QStringLiteral("Accès"), QStringLiteral("TZMN_ACCES"), 0, 6),
                         colonneCachee(QStringLiteral("TZMN_NOM")), colonneCachee(QStringLiteral("TZMN_PROFIL"))});
    auto *menus = new QVBoxLayout(Frm_menus);
    menus->addWidget(DBG_AUT);

    // Created before the layouts, because its two frames are placed in them: Frm_avance shares the
    // stack with the menu rights, FRM_ChoixChp stands at the right.
    m_avance = new DroitsChamps(etat, m_base, m_suffixe, this);
    m_cadres = new QStackedWidget(this);
    m_cadres->addWidget(Frm_menus);
    m_cadres->addWidget(m_avance->Frm_avance);

    Cmd_avance = new QPushButton(QStringLiteral("Avancé"), this);
    Cmd_avance->setObjectName(QStringLiteral("Cmd_avance"));
    Cmd_ADD = new QPushButton(QStringLiteral("Nouveau profil"), this);
    Cmd_ADD->setObjectName(QStringLiteral("Cmd_ADD"));
    Cmd_Quitter = new QPushButton(QStringLiteral("Quitter"), this);
    Cmd_Quitter->setObjectName(QStringLiteral("Cmd_Quitter"));

    auto *milieu = new QVBoxLayout;
    milieu->addWidget(DBG_MDP, 1);
    milieu->addWidget(m_cadres, 3);
    milieu->addWidget(Cmd_avance, 0, Qt::AlignLeft);
    auto *haut = new QHBoxLayout;
    haut->addWidget(DBG_PRF);
    haut->addLayout(milieu, 1);
    haut->addWidget(m_avance->FRM_ChoixChp);
    auto *barre = new QHBoxLayout;
    barre->addWidget(Cmd_ADD);
    barre->addStretch();
    barre->addWidget(Cmd_Quitter);
    auto *fenetre = new QVBoxLayout(this);
    fenetre->addLayout(haut, 1);
    fenetre->addLayout(barre);

    connect(Cmd_ADD, &QPushButton::clicked, this, &F_INIMDP::Cmd_ADD_Click);
    connect(Cmd_avance, &QPushButton::clicked, this, &F_INIMDP::Cmd_avance_Click);
    connect(Cmd_Quitter, &QPushButton::clicked, this, &F_INIMDP::Cmd_Quitter_Click);
    // The field rights object does not know the stack; it only signals that it opened or closed,
    // and the page is switched here.
    connect(m_avance, &DroitsChamps::ouvert, this, [this] { m_cadres->setCurrentWidget(m_avance->Frm_avance); });
    connect(m_avance, &DroitsChamps::ferme, this, [this] { m_cadres->setCurrentWidget(Frm_menus); });

    // Clicks on the headers (column or row 0) and below the last row select nothing.
    connect(DBG_PRF, &GridView::click, this, [this](int col, int row) {
        if (col >= 1 && row >= 1 && row <= DBG_PRF->maxRows())
            Selectionner_Profil(DBG_PRF->text(1, row));
    });
    // Moving with the arrow keys selects as well. A move inside the same row is ignored, so the
    // profile is not read again for nothing.
    connect(DBG_PRF, &GridView::leaveCell, this, [this](int, int row, int, int newRow, bool *) {
        if (newRow != row && newRow >= 1 && newRow <= DBG_PRF->maxRows())
            Selectionner_Profil(DBG_PRF->text(1, newRow));
    });
    connect(DBG_PRF, &GridView::keyDown, this, [this](int *keyCode, Qt::KeyboardModifiers) { profilKeyDown(keyCode); });

    connect(DBG_MDP, &GridView::leaveCell, this, &F_INIMDP::mdpLeaveCell);
    connect(DBG_MDP, &GridView::click, this, &F_INIMDP::mdpClick);
    connect(DBG_MDP, &GridView::keyDown, this, [this](int *keyCode, Qt::KeyboardModifiers) { mdpKeyDown(keyCode); });

    connect(DBG_AUT, &GridView::leaveCell, this, &F_INIMDP::autLeaveCell);
    connect(DBG_AUT, &GridView::change, this, &F_INIMDP::autChange);
}

// ---- Profiles ---------------------------------------------------------------------------------

void F_INIMDP::Charger_Profils()
{
    // If the read fails, the list stays empty after the message, and the code below clears the
    // window as it would for a base without profiles.
    QStringList profils;
    try {
        profils = Liste_Profils(m_base, m_suffixe);
    } catch (const db::Error &e) {
        ui::msg(e.userMessage(), ui::Icon::Critical);
    }
    DBG_PRF->setMaxRows(0);
    DBG_PRF->setMaxRows(int(profils.size()));
    for (int i = 0; i < profils.size(); ++i)
        DBG_PRF->setText(1, i + 1, profils.at(i));
    // Done before the test for an empty list, so that the passwords and rights of a deleted
    // profile do not stay on screen when no profile is left.
    viderProfil();
    if (profils.isEmpty())
        return;
    DBG_PRF->setActiveCell(1, 1);
    Selectionner_Profil(profils.first());
}

// Clears the lists together with their grids, as row numbers are used as indexes into them. The
// empty m_droits also makes remplirDroitsMenu build its rows anew for the next profile.
void F_INIMDP::viderProfil()
{
    m_profil.clear();
    m_mots.clear();
    m_droits.clear();
    DBG_MDP->setMaxRows(0);
    DBG_AUT->setMaxRows(0);
}

void F_INIMDP::Selectionner_Profil(const QString &profil)
{
    if (profil.trimmed().isEmpty())
        return;
    try {
        // Checked before anything is cleared: when the profile has gone, the one shown before
        // stays in place with its rows.
        if (!Profil_Existe(m_base, profil, m_suffixe)) {
            ui::msg(TRAD(msgprofil::Acces), ui::Icon::Warning);
            return;
        }
        viderProfil();
        // Set before the two fills, which read the rows of m_profil and copy it into their hidden
        // profile column.
        m_profil = profil;
        remplirMotsDePasse();
        remplirDroitsMenu();
    } catch (const db::Error &) {
        ui::msg(TRAD(msgprofil::Acces), ui::Icon::Warning);
    }
}

// Enter selects the profile of the active row and Delete asks to remove it; the key code is set to
// 0 once the key has been dealt with here. On an empty row both keys are left alone.
void F_INIMDP::profilKeyDown(int *keyCode)
{
    const int row = DBG_PRF->activeRow();
    if (row < 1 || DBG_PRF->text(1, row).trimmed().isEmpty())
        return;
    const QString profil = DBG_PRF->text(1, row);
    if (*keyCode == keys::Enter) {
        *keyCode = 0;
        Selectionner_Profil(profil);
    } else if (*keyCode == keys::Delete) {
        *keyCode = 0;
        // The level is tested first, so a read-only user never gets as far as the deletion
        // request. The list is read again only when the call returns true, and the first profile
        // is then selected.
        if (Controle_Ecriture(Niveau_Acces) && Demande_Suppression_Profil(m_base, profil, m_suffixe))
            Charger_Profils();
    }
}

void F_INIMDP::Cmd_ADD_Click()
{
    // An empty result from Nouveau_Profil leaves the list and the current selection untouched.
    if (Controle_Ecriture(Niveau_Acces) && !Nouveau_Profil(m_base, m_suffixe).isEmpty())
        Charger_Profils();
}

void F_INIMDP::Cmd_avance_Click()
{
    if (!Controle_Ecriture(Niveau_Acces))
        return;
    // Field rights belong to a profile, so without one selected the focus goes to the button that
    // creates one.
    if (DBG_PRF->maxRows() == 0 || m_profil.isEmpty()) {
        Cmd_ADD->setFocus();
        return;
    }
    m_avance->Avance(m_profil);
}

void F_INIMDP::Cmd_Quitter_Click()
{
    // What is being typed leaves with the window as it leaves its cell for another: a
    // password refused or not written, or an access level refused, keeps the window open
    // on it; a menu right the file refuses is told, and the grid shows the file again.
    if (!ecrireSaisies())
        return;
    shell::Libere_Listes(this);
    close();
}

// The cells typed and not yet written: their rules run and they are written. False, after
// the message, when one is refused; the focus is back in its grid.
bool F_INIMDP::ecrireSaisies()
{
    // At read-only there is nothing to write, and returning true lets the window close.
    if (!Ecriture_Permise(Niveau_Acces))
        return true;
    bool cancel = false;
    // The text still in the editor has to reach the cell first, because the handlers below read
    // the cells, not the editor.
    if (!DBG_MDP->commitEditor()) {
        cancel = true;
    } else {
        const int row = DBG_MDP->activeRow();
        // A new row is checked even when it is not marked changed. The -1 given as the new row
        // counts as a move upwards: with 2 stored passwords and a blank row 3, -1 > 3 is false, so
        // the blank row is dropped instead of holding the window open.
        if (DBG_MDP->grid()->rowChanged(row) || row > m_mots.size())
            mdpLeaveCell(DBG_MDP->activeCol(), row, -1, -1, &cancel);
    }
    if (cancel) {
        DBG_MDP->setFocus();
        return false;
    }
    // Reached only once the password grid has been accepted, so the user deals with one refusal at
    // a time and the focus goes to the grid concerned.
    if (!DBG_AUT->commitEditor()) {
        cancel = true;
    } else {
        const int row = DBG_AUT->activeRow();
        if (DBG_AUT->grid()->rowChanged(row))
            autLeaveCell(DBG_AUT->activeCol(), row, -1, -1, &cancel);
    }
    if (cancel) {
        DBG_AUT->setFocus();
        return false;
    }
    return m_avance->Ecrire_Saisie();
}

// ---- Passwords --------------------------------------------------------------------------------

void F_INIMDP::remplirMotsDePasse()
{
    // Read before the grid is emptied: if the read throws, the rows and m_mots still match each
    // other.
    m_mots = Lire_Mots_De_Passe(m_base, m_profil, m_suffixe);
    DBG_MDP->setMaxRows(0);
    DBG_MDP->setMaxRows(int(m_mots.size()));
    for (int i = 0; i < m_mots.size(); ++i) {
        DBG_MDP->setText(1, i + 1, m_mots.at(i).clair);
        DBG_MDP->setText(2, i + 1, m_mots.at(i).note);
        DBG_MDP->setText(3, i + 1, QString::number(m_mots.at(i).code));
        DBG_MDP->setText(4, i + 1, m_profil);
    }
}

// A row past the stored ones is a new password, not yet written.
bool F_INIMDP::ecrireMotDePasse(int row)
{
    const qint32 code = Code_Saisi(DBG_MDP->text(1, row));
    const QString note = DBG_MDP->text(2, row);
    const bool nouveau = row > m_mots.size();
    // The stored code tells which password is being replaced, and -1 stands for none. With 2
    // stored passwords, row 3 is new and gives -1, while row 2 gives the code of m_mots[1].
    const qint64 ancien = nouveau ? -1 : m_mots.at(row - 1).code;
    // Leaving a cell without having altered anything ends here, with no write. The mark is cleared
    // so that ecrireSaisies does not take the row for pending.
    if (!nouveau && ancien == code && m_mots.at(row - 1).note == note) {
        DBG_MDP->grid()->setRowChanged(row, false);
        return true;
    }
    try {
        Ecrire_Mot_De_Passe(m_base, m_profil, ancien, code, note, m_suffixe);
    } catch (const db::Error &e) {
        ui::msg(e.userMessage(), ui::Icon::Critical);
        return false;
    }
    // The list follows only after a successful write. From then on a new row counts as stored: the
    // next edit replaces its code instead of adding another password.
    const MotDePasse ecrit{DBG_MDP->text(1, row), code, note};
    if (nouveau)
        m_mots.append(ecrit);
    else
        m_mots[row - 1] = ecrit;
    DBG_MDP->setText(3, row, QString::number(code));
    if (DBG_MDP->text(4, row).isEmpty())
        DBG_MDP->setText(4, row, m_profil);
    DBG_MDP->grid()->setRowChanged(row, false);
    return true;
}

// Drops the last row only if it is both blank and not stored. With 3 stored passwords, a blank row
// 4 goes, but a row 3 whose text was erased stays.
void F_INIMDP::retirerDerniereVide()
{
    const int last = DBG_MDP->maxRows();
    if (last > m_mots.size() && DBG_MDP->text(1, last).trimmed().isEmpty())
        DBG_MDP->setMaxRows(last - 1);
}

// Runs as a cell is left, and also from ecrireSaisies. It settles blank rows first, then checks
// and writes the password; setting cancel keeps the user in the cell.
void F_INIMDP::mdpLeaveCell(int col, int row, int, int newRow, bool *cancel)
{
    if (row < 1 || row > DBG_MDP->maxRows())
        return;
    const bool vide = DBG_MDP->text(1, row).trimmed().isEmpty();
    if (newRow != row && vide) {
        // A new password row cannot be left empty downwards; upwards it is dropped.
        if (newRow > row)
            *cancel = true;
        else if (row == DBG_MDP->maxRows())
            retirerDerniereVide();
        return;
    }
    // Within the row a blank password is let through, so the user can move between password and
    // note before typing it.
    if (vide)
        return;
    if (col == 1) {
        // Put back in the cell before the check, so that the screen shows exactly what is coded:
        // "abcde" becomes "ABCD". A negative code means the text was refused.
        DBG_MDP->setText(1, row, DBG_MDP->text(1, row).toUpper().left(4));
        if (Code_Saisi(DBG_MDP->text(1, row)) < 0) {
            ui::msg(TRAD(msgprofil::QuatreLettres), ui::Icon::Warning);
            *cancel = true;
            return;
        }
    }
    if ((col == 1 || col == 2) && !ecrireMotDePasse(row))
        *cancel = true;
}

void F_INIMDP::mdpClick(int col, int row)
{
    // Clicking on another row abandons a new row still blank. The click then does nothing more, so
    // the editing mode stays as it was.
    if (row != DBG_MDP->maxRows() && DBG_MDP->maxRows() > m_mots.size()
        && DBG_MDP->text(1, DBG_MDP->maxRows()).trimmed().isEmpty()) {
        retirerDerniereVide();
        return;
    }
    // A row header selects the row for deletion; a cell goes back to typing.
    if (col == 0) {
        DBG_MDP->setEditModePermanent(false);
    } else {
        DBG_MDP->clearBlock();
        DBG_MDP->setEditModePermanent(true);
    }
}

void F_INIMDP::mdpKeyDown(int *keyCode)
{
    const int row = DBG_MDP->activeRow();
    // Enter in the note of the last row opens a row for another password. Moving there leaves the
    // current row and so runs its checks; if the move is refused, the added row is taken away
    // again.
    if (*keyCode == keys::Enter && row >= 1 && row == DBG_MDP->maxRows() && DBG_MDP->activeCol() == 2) {
        *keyCode = 0;
        DBG_MDP->setMaxRows(row + 1);
        if (!DBG_MDP->setActiveCell(1, row + 1))
            DBG_MDP->setMaxRows(row);
        return;
    }
    // Delete removes a password only when a row has been selected by its header; otherwise the key
    // is left to the grid for the text being edited.
    if (*keyCode != keys::Delete || !DBG_MDP->isBlockSelected())
        return;
    *keyCode = 0;
    if (!Controle_Ecriture(Niveau_Acces))
        return;
    // The selection is undone and typing restored before the outcome is known, so each path below,
    // refusals included, leaves the grid ready for input.
    DBG_MDP->clearBlock();
    DBG_MDP->setEditModePermanent(true);
    // A profile's only row is not deleted here; the user gets a message instead.
    if (DBG_MDP->maxRows() == 1) {
        ui::msg(TRAD(msgprofil::DernierMdp), ui::Icon::Warning);
        return;
    }
    if (row > m_mots.size()) {
        DBG_MDP->setMaxRows(DBG_MDP->maxRows() - 1); // a new row, never written
        return;
    }
    try {
        if (Supprimer_Mot_De_Passe(m_base, m_profil, m_mots.at(row - 1).code, m_suffixe))
            remplirMotsDePasse();
    } catch (const db::Error &e) {
        ui::msg(e.userMessage(), ui::Icon::Critical);
    }
}

// ---- Menu rights ------------------------------------------------------------------------------

void F_INIMDP::remplirDroitsMenu()
{
    const int avant = int(m_droits.size());
    // Assigned only if the read succeeds. When it throws, m_droits keeps the former values, on
    // which reprendreDroitsMenu relies.
    m_droits = Lire_Droits_Menu(m_base, m_profil, m_suffixe);
    // After a change the rows stay in place, so that the user's cell is not lost.
    if (avant != m_droits.size()) {
        DBG_AUT->setMaxRows(0);
        DBG_AUT->setMaxRows(int(m_droits.size()));
    }
    QFont gras = DBG_AUT->font();
    gras.setBold(true);
    QFont menu = gras;
    menu.setPointSize(10);
    const QColor grise = DBG_AUT->palette().color(QPalette::Button);
    grid::GridModel *m = DBG_AUT->grid();
    for (int i = 0; i < m_droits.size(); ++i) {
        const DroitMenu &d = m_droits.at(i);
        const int row = i + 1;
        DBG_AUT->setText(1, row, d.libelle);
        DBG_AUT->setText(2, row, QString::number(d.affiche));
        DBG_AUT->setText(3, row, d.nom);
        DBG_AUT->setText(4, row, m_profil);
        // The depth of an entry sets its look: 0 is bold 10 point in red, 1 is bold, and deeper
        // entries keep the plain font and colour.
        if (d.profondeur <= 1)
            m->setCellFont(1, row, d.profondeur == 0 ? menu : gras);
        m->setForeColor(1, row, d.profondeur == 0 ? QColor(Qt::red) : QColor());
        m->setBackColor(1, row, d.grise ? grise : QColor());
        m->setBackColor(2, row, d.grise ? grise : QColor());
        // A greyed entry has its access cell locked as well, so its right cannot be typed. Lock
        // and colours are set both ways, since the rows may be reused after a change.
        DBG_AUT->setLock(2, row, d.grise);
    }
}

// Writes an access level as soon as it is valid, without waiting for the cell to be left. It is
// also called by autLeaveCell, so it must do no harm when run twice for the same value.
void F_INIMDP::autChange(int col, int row)
{
    if (col != 2 || row < 1 || row > m_droits.size())
        return;
    const QString saisie = DBG_AUT->text(2, row).trimmed();
    if (!Acces_Valide(saisie))
        return; // refused as the cell is left
    // Compared with the value last read. If 2 is shown and 1 is typed, the right is written and
    // the list read again; as the cell is left, 1 equals affiche and nothing more is written.
    if (saisie.toInt() != m_droits.at(row - 1).affiche) {
        try {
            Changer_Droit_Menu(m_base, m_profil, m_droits.at(row - 1).nom, saisie.toInt(), m_suffixe);
            remplirDroitsMenu();
        } catch (const db::Error &e) {
            ui::msg(e.userMessage(), ui::Icon::Critical);
            reprendreDroitsMenu();
        }
    }
    DBG_AUT->grid()->setRowChanged(row, false);
}

// After a right that could not be written: the grid shows again what the file holds, so
// that leaving the cell neither writes nor reports it a second time.
void F_INIMDP::reprendreDroitsMenu()
{
    // If the file cannot be read again either, the access column is restored from m_droits, which
    // still holds the last values read.
    try {
        remplirDroitsMenu();
        return;
    } catch (const db::Error &) {
    }
    for (int i = 0; i < m_droits.size(); ++i)
        DBG_AUT->setText(2, i + 1, QString::number(m_droits.at(i).affiche));
}

void F_INIMDP::autLeaveCell(int col, int row, int, int, bool *cancel)
{
    if (col != 2 || row < 1 || row > m_droits.size())
        return;
    if (!Acces_Valide(DBG_AUT->text(2, row).trimmed())) {
        ui::prompts().beep();
        ui::msg(TRAD(msgprofil::Niveaux), ui::Icon::Warning);
        *cancel = true;
        return;
    }
    // Catches a valid value not written yet; one already written matches m_droits and passes
    // through without a second write.
    autChange(col, row);
}

// ---- Opening ----------------------------------------------------------------------------------

QWidget *Ouvrir_F_INIMDP(const shell::VueEtat &etat)
{
    // The window reads its profiles while it is being built, so the base has to be open
    // beforehand.
    if (!etat.Bases.Base_Plan.isOpen()) {
        ui::msg(QStringLiteral("X_mabd ouverte requise"), ui::Icon::Critical);
        return nullptr;
    }
    try {
        // Created without a parent. The constructor shows its own message when the profile list
        // cannot be read, and still yields a window; other database errors raised while building
        // end in the catch below and give nullptr.
        return new F_INIMDP(etat, etat.Bases.Base_Plan, Suffixe_Profils(etat.Chemins.Code_Appli));
    } catch (const db::Error &e) {
        ui::msg(e.userMessage(), ui::Icon::Critical);
        return nullptr;
    }
}

void Enregistrer_Fenetres()
{
    // Started at registration, because only windows shown after this call are recorded, and the
    // advanced part picks its target among them.
    Suivre_Fenetres_Chargees();
    shell::Enregistrer_Fenetre(QStringLiteral("M_SECUR"), &Ouvrir_F_INIMDP);
}

} // namespace users
