/*
 * Sets a profile's access rights on the single controls of another open window. An
 * application-wide event filter records windows in the order they are shown, and Avance takes the
 * latest suitable one as its target, then lists its tagged controls beside the rights already
 * stored. Adding a control or typing an access writes to the database at once, after which the
 * grid is filled again from it. m_profil and m_fenetre, set by Avance, decide which rows each
 * later read and write concerns. Suivre_Fenetres_Chargees must run before the windows to be
 * protected are shown.
 */
#include "users/f_inimdp_avance.h"

#include "platform/gridview.h"
#include "platform/keycodes.h"
#include "platform/prompts.h"
#include "shell/entrees_menu.h"
#include "shell/traduction.h"
#include "shell/twips.h"
#include "shell/registre_fenetres.h"
#include "users/profils.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace users {

using shell::TRAD;

namespace {

// Qt does not keep the order in which windows were created; the order of their first
// showing stands for it.
class Suivi : public QObject {
public:
    // Oldest showing first. The list does not own the windows: a QPointer turns null when its
    // window is deleted, so readers must skip null entries.
    QList<QPointer<QWidget>> fenetres;

    // Sees the events of the whole application, so it returns false to let each one go on to its
    // receiver. Only named top-level windows are kept; popups, tooltips and names starting with
    // "qt_" are left out.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))
                && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)) {
                // A window shown again moves to the end: A, B, then A once more gives B, A. Null
                // entries are cleared in the same pass, which keeps the list from growing.
                fenetres.removeIf([w](const QPointer<QWidget> &p) { return !p || p == w; });
                fenetres.append(w);
            }
        }
        return false;
    }
};

// Creates the filter on the first call made once the application object exists; before that it
// returns null. The application owns it, and the static QPointer turns null when it is deleted.
Suivi *suivi()
{
    static QPointer<Suivi> s;
    if (!s && qApp) {
        s = new Suivi;
        s->setParent(qApp);
        qApp->installEventFilter(s);
    }
    return s;
}

} // namespace

void Suivre_Fenetres_Chargees()
{
    suivi();
}

QList<QWidget *> Fenetres_Chargees()
{
    QList<QWidget *> fenetres;
    if (Suivi *s = suivi())
        for (const QPointer<QWidget> &w : s->fenetres)
            if (w)
                fenetres.append(w);
    return fenetres;
}

// Goes from the latest shown window backwards and takes the first visible one that is neither the
// administration window, the menu nor one of the names excluded below. Returns nullptr when none
// is left.
QWidget *Fenetre_A_Proteger(const QWidget *administration)
{
    const QList<QWidget *> fenetres = Fenetres_Chargees();
    for (qsizetype i = fenetres.size() - 1; i >= 0; --i) {
        QWidget *w = fenetres.at(i);
        // A window closed but kept for later (the log-in box) is no longer open.
        if (w != administration && w != shell::Fenetre_Menu() && w->isVisible()
            && w->objectName() != QLatin1String("F_INIMDP") && w->objectName() != QLatin1String("MENUPLA")
            && w->objectName() != QLatin1String("FAcceuil"))
            return w;
    }
    return nullptr;
}

QList<ChampProtegeable> Champs_Protegeables(const QWidget *fenetre)
{
    QList<ChampProtegeable> champs;
    // findChildren goes down through all levels, so controls inside frames are found too. A
    // control needs a tag, which is the text offered to the user, and an object name, under which
    // its right is stored.
    for (const QWidget *w : fenetre->findChildren<QWidget *>()) {
        const QString tag = w->property(shell::Propriete_Tag).toString();
        if (tag.isEmpty() || w->objectName().isEmpty())
            continue;
        const QString texte = qobject_cast<const QPushButton *>(w) ? QStringLiteral("<Btn> ") + tag : tag;
        // The limit of 30 characters includes the prefix: "<Btn> " takes 6, which leaves 24 for a
        // button's tag.
        champs.append({texte.left(30), w->objectName()});
    }
    return champs;
}

// The frames are children of the administration window, which places them in its own layouts; they
// stay hidden until Avance succeeds. This object has that window as its parent and is deleted with
// it.
DroitsChamps::DroitsChamps(const shell::VueEtat &etat, const db::Database &base, const QString &suffixe,
                           QWidget *administration)
    : QObject(administration), m_etat(etat), m_base(base), m_suffixe(suffixe), m_administration(administration)
{
    using namespace grid;
    Frm_avance = new QGroupBox(QStringLiteral("Sécurités avancées (autorisations sur les champs)"), administration);
    Frm_avance->setObjectName(QStringLiteral("Frm_avance"));
    Frm_avance->setAutoFillBackground(true);
    QPalette cyan = Frm_avance->palette();
    cyan.setColor(QPalette::Window, QColor(224, 255, 255));
    Frm_avance->setPalette(cyan);
    DBG_CHP = new GridView(Frm_avance);
    DBG_CHP->setObjectName(QStringLiteral("DBG_CHP"));
    Column acces = textColumn(QStringLiteral("Accès"), QStringLiteral("TZCH_ACCES"), 1, 6);
    Column champ = textColumn(QStringLiteral("Champ"), QStringLiteral("TZCH_CHPTAG"), 30, 32);
    champ.locked = true;
    QList<Column> colonnes = {champ, acces, textColumn({}, QStringLiteral("TZCH_PROFIL")),
                              textColumn({}, QStringLiteral("TZCH_FRMNOM")), textColumn({}, QStringLiteral("TZCH_CHPNOM"))};
    // Indexes 2 to 4 of the list are grid columns 3 to 5: profile, window name and control name.
    // They are hidden but still read, as ecrireDroit finds the control's name in column 5.
    for (int c = 2; c < 5; ++c)
        colonnes[c].hidden = true;
    DBG_CHP->setColumns(colonnes);
    // The control's text takes what the access column leaves, so that the access shows
    // whole beside the list of controls.
    DBG_CHP->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    CMD_Voir_Avance = new QPushButton(QStringLiteral("Voir le résultat"), Frm_avance);
    CMD_Voir_Avance->setObjectName(QStringLiteral("CMD_Voir_Avance"));
    Cmd_close_avance = new QPushButton(QStringLiteral("Fermer"), Frm_avance);
    Cmd_close_avance->setObjectName(QStringLiteral("Cmd_close_avance"));
    auto *boutons = new QHBoxLayout;
    boutons->addWidget(CMD_Voir_Avance);
    boutons->addStretch();
    boutons->addWidget(Cmd_close_avance);
    auto *cadre = new QVBoxLayout(Frm_avance);
    cadre->addWidget(DBG_CHP);
    cadre->addLayout(boutons);

    FRM_ChoixChp = new QGroupBox(QStringLiteral("Choix des champs à protéger"), administration);
    FRM_ChoixChp->setObjectName(QStringLiteral("FRM_ChoixChp"));
    // Fixed, so that a long window caption in the title does not squeeze the other frames.
    FRM_ChoixChp->setFixedWidth(shell::Twips_Vers_Pixels(3900));
    DBG_ListeChp = new GridView(FRM_ChoixChp);
    DBG_ListeChp->setObjectName(QStringLiteral("DBG_ListeChp"));
    Column texte = textColumn(QStringLiteral("Champ"), {}, 30, 30);
    texte.locked = true;
    Column nom = textColumn(QStringLiteral("Nom"));
    nom.hidden = true;
    nom.locked = true;
    DBG_ListeChp->setColumns({texte, nom});
    DBG_ListeChp->setFitColumns(true); // the frame's width is fixed
    auto *liste = new QVBoxLayout(FRM_ChoixChp);
    liste->addWidget(DBG_ListeChp);
    Frm_avance->hide();
    FRM_ChoixChp->hide();

    connect(CMD_Voir_Avance, &QPushButton::clicked, this, &DroitsChamps::Voir_Resultat);
    connect(Cmd_close_avance, &QPushButton::clicked, this, &DroitsChamps::Fermer);
    // Model rows start at 0 and grid rows at 1, hence the + 1.
    connect(DBG_ListeChp, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { Ajouter_Champ(index.row() + 1); });
    connect(DBG_ListeChp, &GridView::keyDown, this, [this](int *keyCode, Qt::KeyboardModifiers) {
        if (*keyCode == keys::Enter && DBG_ListeChp->activeRow() > 0) {
            *keyCode = 0;
            Ajouter_Champ(DBG_ListeChp->activeRow());
        }
    });
    // Only the access column holds something to write. A refused value cancels the move and keeps
    // the user on it.
    connect(DBG_CHP, &GridView::leaveCell, this, [this](int col, int row, int, int, bool *cancel) {
        if (col == 2 && !ecrireDroit(row))
            *cancel = true;
    });
    // Enter writes the access typed, also in the last row where it leaves no cell.
    connect(DBG_CHP, &GridView::keyDown, this, [this](int *keyCode, Qt::KeyboardModifiers) {
        if (*keyCode != keys::Enter || DBG_CHP->activeCol() != 2)
            return;
        // The typed text must be in the cell before ecrireDroit reads it. Enter is swallowed only
        // on a refusal; otherwise the grid handles it as usual.
        DBG_CHP->commitEditor();
        if (!ecrireDroit(DBG_CHP->activeRow()))
            *keyCode = 0;
    });
}

// Opens the advanced part for a profile on the window last shown. Returns false, after a message,
// when there is no such window or its rights cannot be read; in both cases the frames are not
// shown by this call.
bool DroitsChamps::Avance(const QString &profil)
{
    QWidget *fenetre = Fenetre_A_Proteger(m_administration);
    if (!fenetre) {
        ui::msg(TRAD(QStringLiteral("Vous devez préalablement activer l'élément du menu que vous désirez paramétrer.")),
                ui::Icon::Information);
        return false;
    }
    m_profil = profil;
    // Set before remplirDroits, which selects the rows by profile and window name. The name is
    // kept rather than a pointer, so the window may be closed or rebuilt while its rights are
    // being edited.
    m_fenetre = fenetre->objectName();
    FRM_ChoixChp->setTitle(QStringLiteral("Protection de : ") + fenetre->windowTitle());
    try {
        remplirDroits();
    } catch (const db::Error &e) {
        ui::msg(e.userMessage(), ui::Icon::Critical);
        return false;
    }
    const QList<ChampProtegeable> champs = Champs_Protegeables(fenetre);
    DBG_ListeChp->setMaxRows(0);
    DBG_ListeChp->setMaxRows(int(champs.size()));
    for (int i = 0; i < champs.size(); ++i) {
        DBG_ListeChp->setText(1, i + 1, champs.at(i).texte);
        DBG_ListeChp->setText(2, i + 1, champs.at(i).nom);
    }
    Frm_avance->show();
    FRM_ChoixChp->show();
    emit ouvert();
    return true;
}

void DroitsChamps::remplirDroits()
{
    // Read before the grid is emptied, so a failed read leaves the rows on screen as they were.
    const QList<DroitChamp> droits = Lire_Droits_Champs_Fenetre(m_base, m_profil, m_fenetre, m_suffixe);
    DBG_CHP->setMaxRows(0);
    DBG_CHP->setMaxRows(int(droits.size()));
    for (int i = 0; i < droits.size(); ++i) {
        DBG_CHP->setText(1, i + 1, droits.at(i).tag);
        DBG_CHP->setText(2, i + 1, QString::number(droits.at(i).acces));
        DBG_CHP->setText(3, i + 1, m_profil);
        DBG_CHP->setText(4, i + 1, m_fenetre);
        DBG_CHP->setText(5, i + 1, droits.at(i).nom);
    }
}

void DroitsChamps::Ajouter_Champ(int row)
{
    if (row < 1 || row > DBG_ListeChp->maxRows() || m_fenetre.isEmpty())
        return;
    // A control is added with access 1, read-only, which can then be changed in the grid. Its
    // stored tag is the text of the list, already cut to 30 characters.
    const DroitChamp champ{DBG_ListeChp->text(1, row), 1, DBG_ListeChp->text(2, row)};
    try {
        if (Ajouter_Droit_Champ(m_base, m_profil, m_fenetre, champ, m_suffixe))
            remplirDroits();
    } catch (const db::Error &e) {
        ui::msg(e.userMessage(), ui::Icon::Critical);
    }
}

// The access typed is written on Enter, as the cell is left and before the result is shown:
// 2 removes the right, which needs no row.
bool DroitsChamps::ecrireDroit(int row)
{
    // No row means nothing to write, which is not a refusal: the callers take false as a reason to
    // hold the user back.
    if (row < 1 || row > DBG_CHP->maxRows())
        return true;
    const QString nom = DBG_CHP->text(5, row);
    try {
        // Compared with what the base holds now rather than with an earlier copy, so a value
        // already written, for instance by Enter just before the cell is left, is not written
        // again. Control names are matched without regard to case.
        const QList<DroitChamp> droits = Lire_Droits_Champs_Fenetre(m_base, m_profil, m_fenetre, m_suffixe);
        const auto stocke = std::find_if(droits.begin(), droits.end(),
                                         [&nom](const DroitChamp &d) { return d.nom.compare(nom, Qt::CaseInsensitive) == 0; });
        const QString saisie = DBG_CHP->text(2, row).trimmed();
        if (stocke != droits.end() && saisie == QString::number(stocke->acces)) {
            DBG_CHP->grid()->setRowChanged(row, false);
            return true;
        }
        // False means the value was not accepted. The row keeps its changed mark, so Ecrire_Saisie
        // tries it again.
        if (!Changer_Droit_Champ(m_base, m_profil, m_fenetre, nom, saisie, m_suffixe))
            return false;
    } catch (const db::Error &e) {
        ui::msg(e.userMessage(), ui::Icon::Critical);
        return false;
    }
    DBG_CHP->grid()->setRowChanged(row, false);
    // Rebuilt once the move is over: the row of a removed right leaves the grid.
    QMetaObject::invokeMethod(this, [this] { remplirDroits(); }, Qt::QueuedConnection);
    return true;
}

// Closes the protected window and opens it again from its menu entry. Nothing happens when that
// window is no longer loaded or when no non-modal entry holds it.
void DroitsChamps::Voir_Resultat()
{
    // What is being typed counts: the window shows the rights as they stand on screen.
    if (!Ecrire_Saisie())
        return;
    QWidget *ouverte = nullptr;
    // The loop runs to the end on purpose: if several windows bear the name, the one shown last is
    // kept.
    for (QWidget *w : Fenetres_Chargees())
        if (w->objectName() == m_fenetre)
            ouverte = w;
    if (!ouverte)
        return;
    // Reloading a window means building it again from its menu entry, so that its load
    // applies the rights once more. The rights are those of the profile logged in.
    for (const shell::EntreeMenu &entree : shell::Entrees_Menu()) {
        // Several entries can open a window of the same name, so the entry must also be the one
        // whose current instance is this very window.
        if (entree.fenetre != m_fenetre || entree.ouverture != shell::Ouverture::NonModale
            || shell::Instance_Fenetre(entree.nom) != ouverte)
            continue;
        if (!ouverte->close())
            return; // it kept itself open (unsaved input)
        delete ouverte; // at once: the menu would otherwise bring the closing window forward
        shell::Ouvrir_Fenetre(m_etat, entree.nom);
        return;
    }
}

// Writes a pending access and returns false when it is refused. The tests run from left to right:
// outside column 2, or on an unchanged row, the result is true without any call to ecrireDroit.
// The administration window calls this as well before it closes.
bool DroitsChamps::Ecrire_Saisie()
{
    if (!DBG_CHP->commitEditorOrHold())
        return false;
    const int row = DBG_CHP->activeRow();
    return DBG_CHP->activeCol() != 2 || !DBG_CHP->grid()->rowChanged(row) || ecrireDroit(row);
}

void DroitsChamps::Fermer()
{
    // A refused access keeps the advanced part open, so the user can correct it before the menu
    // rights come back.
    if (!Ecrire_Saisie())
        return;
    Frm_avance->hide();
    FRM_ChoixChp->hide();
    emit ferme();
}

} // namespace users
