/*
 * Prepares and shows the report of the time history, filtered by period, operator, section and
 * either one order or the orders of one job. The constructor fills the operator and section lists,
 * while the order and job lists are filled by choixPortee when their scope is chosen. Selection
 * turns the fields into criteria or refuses with a message; Imprimer makes the condition from
 * them, copies the matching history, completes it and opens the report window. The print buttons
 * stay disabled from the copy until that window closes, since the prints share one table.
 */
#include "analyses/fimphtps.h"
#include "forms/date_saisie.h"
#include "forms/champdate.h"

#include "forms/controles.h"
#include "forms/f_calendar.h"
#include "orders/listes_ordres.h"
#include "orders/ordre.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "shell/envoi_touches.h"
#include "shell/traduction.h"
#include "techdata/section.h"
#include "techdata/temps_section.h"
#include "tools/choix_rpt.h"
#include "tools/f_rpt.h"
#include "tools/macros.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace analyses {

using shell::TRAD;

namespace {

// An editable list whose text is the first column of the row chosen.
QComboBox *Combo_Htps(QWidget *parent, const QString &nom, const QStringList &titres)
{
    QComboBox *combo = nullptr;
    // Several titles go to the shared column list; a single one gets a plain combo, whose model is
    // a QStandardItemModel owned by it.
    if (titres.size() > 1) {
        combo = forms::Liste_Colonnes(parent, nom, titres, 420);
    } else {
        combo = new QComboBox(parent);
        combo->setObjectName(nom);
        combo->setEditable(true);
        // Text typed and validated with Enter is not added to the rows, so the list holds only
        // what was read from the data base.
        combo->setInsertPolicy(QComboBox::NoInsert);
        auto *modele = new QStandardItemModel(0, int(titres.size()), combo);
        modele->setHorizontalHeaderLabels(titres);
        combo->setModel(modele);
        // A line of one column opens on its start, however long it is.
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo,
                         [combo] { combo->lineEdit()->setCursorPosition(0); });
    }
    // The width comes from the layout, not from the rows: a long job line never squeezes
    // its neighbours, an empty list is as wide as a filled one.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(20);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return combo;
}

void Remplit_Combo_Htps(QComboBox *combo, const QList<QStringList> &lignes)
{
    forms::Remplit_Liste_Colonnes(combo, lignes);
    // The drop-down of a one-column list is as wide as its longest line: a job's line
    // (number, customer, label) is read whole, not cut in its middle.
    if (combo->model()->columnCount() == 1) {
        QAbstractItemView *vue = combo->view();
        // With a longest line of 300 pixels, a scroll bar of 17 and a frame of 1, the minimum is
        // 300 + 17 + 2 + 8 = 327. It is worked out again at each fill, so it shrinks with shorter
        // rows.
        vue->setMinimumWidth(vue->sizeHintForColumn(0) + vue->verticalScrollBar()->sizeHint().width()
                             + 2 * vue->frameWidth() + 8);
    }
}

// The columns keep the order of the query, and the first one must be the code, since
// Ligne_Du_Code_Htps compares the text of the row with it. A db::Error is left to the caller.
QList<QStringList> Lignes_Htps(const db::Database &base, const QString &sql)
{
    QList<QStringList> lignes;
    db::Query q = base.query(sql);
    while (q.next()) {
        QStringList l;
        for (int c = 0; c < q.columnCount(); ++c)
            l << q.value(c).toString();
        lignes << l;
    }
    return lignes;
}

// Puts each text in a row of its own, so 12 and 15 become two rows of one column, the shape
// Remplit_Combo_Htps takes.
QList<QStringList> Une_Colonne_Htps(const QStringList &textes)
{
    QList<QStringList> lignes;
    for (const QString &t : textes)
        lignes << QStringList{t};
    return lignes;
}

// The row of the list whose code is the text, letter case aside; -1 when none is.
int Ligne_Du_Code_Htps(const QComboBox *combo, const QString &texte)
{
    // The first match wins should two codes differ by case alone; the caller then takes the
    // spelling of the row, not the one typed.
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).compare(texte, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A small button beside a field: the date picker's "..." or a list's "X".
QPushButton *Petit_Bouton_Htps(QWidget *parent, const QString &nom, const QString &texte)
{
    QPushButton *b = forms::Bouton(parent, nom, texte);
    b->setFixedWidth(28);
    return b;
}

// The data bases of the view; the common one counts when the family is configured with one.
Bases_Historique Bases_Htps(const shell::VueEtat &etat)
{
    const shell::EtatChemins &ch = etat.Chemins;
    const shell::EtatBases &b = etat.Bases;
    return {b.Base_Plan, b.Base_Locale,
            !ch.Chemin_Commune.isEmpty() && !ch.Fichier_Commune.isEmpty() && b.Base_Commune.isOpen()};
}

} // namespace

// m_bases is settled when the window is built and serves the lists and the print alike, so a
// common data base opened later is not taken into account.
FIMPHTPS::FIMPHTPS(const shell::VueEtat &etat, QWidget *parent) : Fenetre(etat, parent), m_bases(Bases_Htps(etat))
{
    setObjectName(QStringLiteral("FIMPHTPS"));
    setWindowTitle(QStringLiteral("Historique des temps sur OFs"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    // Closing destroys the window, so it must be created with new and no pointer to it may be used
    // after close().
    setAttribute(Qt::WA_DeleteOnClose);
    construire();
    const db::Database &plan = m_bases.plan;
    Remplit_Combo_Htps(DBC_OPE, Lignes_Htps(plan, techdata::Requete_Operateurs_Historique));
    Remplit_Combo_Htps(DBC_SEC, Lignes_Htps(plan, techdata::Requete_Liste_Sections));
    Traduire();
    Afficher_Dossier(windowTitle());
    connecter();
    // setChecked does not emit clicked, so choixPortee does not run here; the lines below set the
    // state it would give: both lists shut and the clear button hidden.
    BXO_AFFOF_3->setChecked(true);
    // Without a scope neither list adds a condition: both stay shut, not only the job list.
    DBC_AFF->setEnabled(false);
    DBC_OF->setEnabled(false);
    CMD_ClearAff->hide();
    Centrer_Ecran(QSize(560, 420));
}

void FIMPHTPS::construire()
{
    auto *grille = new QGridLayout(this);
    CTX_DATE = {forms::Champ_Date(this, QStringLiteral("CTX_DATE_0"), {}),
                forms::Champ_Date(this, QStringLiteral("CTX_DATE_1"), {})};
    Cmd_Cal_Date = Petit_Bouton_Htps(this, QStringLiteral("Cmd_Cal_Date"), QStringLiteral("..."));
    fpBtn1 = Petit_Bouton_Htps(this, QStringLiteral("fpBtn1"), QStringLiteral("..."));
    auto *periode = new QHBoxLayout;
    periode->addWidget(forms::Etiquette(this, {}, QStringLiteral("Période du")));
    periode->addWidget(CTX_DATE[0]);
    periode->addWidget(Cmd_Cal_Date);
    periode->addWidget(forms::Etiquette(this, {}, QStringLiteral("au")));
    periode->addWidget(CTX_DATE[1]);
    periode->addWidget(fpBtn1);
    periode->addStretch();
    grille->addLayout(periode, 0, 0, 1, 3);

    DBC_OPE = Combo_Htps(this, QStringLiteral("DBC_OPE"),
                         {QStringLiteral("Code"), QStringLiteral("NOM"), QStringLiteral("Prénom")});
    CMD_ClearOpe = Petit_Bouton_Htps(this, QStringLiteral("CMD_ClearOpe"), QStringLiteral("X"));
    grille->addWidget(forms::Etiquette(this, {}, QStringLiteral("Opérateur")), 1, 0);
    grille->addWidget(DBC_OPE, 1, 1);
    grille->addWidget(CMD_ClearOpe, 1, 2);
    DBC_SEC = Combo_Htps(this, QStringLiteral("DBC_SEC"), {QStringLiteral("Code"), QStringLiteral("Libellé")});
    CMD_ClearSec = Petit_Bouton_Htps(this, QStringLiteral("CMD_ClearSec"), QStringLiteral("X"));
    grille->addWidget(forms::Etiquette(this, {}, QStringLiteral("Section")), 2, 0);
    grille->addWidget(DBC_SEC, 2, 1);
    grille->addWidget(CMD_ClearSec, 2, 2);

    auto *cadre = forms::Cadre(this, QStringLiteral("Frm_Portee"), {});
    BXO_AFFOF_0 = new QRadioButton(QStringLiteral("OF individuel"), cadre);
    BXO_AFFOF_0->setObjectName(QStringLiteral("BXO_AFFOF_0"));
    BXO_AFFOF_1 = new QRadioButton(QStringLiteral("OFs d'une affaire &standard"), cadre);
    BXO_AFFOF_1->setObjectName(QStringLiteral("BXO_AFFOF_1"));
    BXO_AFFOF_3 = new QRadioButton(QStringLiteral("&Pas de sélection (tous les OFs)"), cadre);
    BXO_AFFOF_3->setObjectName(QStringLiteral("BXO_AFFOF_3"));
    DBC_OF = Combo_Htps(cadre, QStringLiteral("DBC_OF"), {QStringLiteral("OF")});
    DBC_AFF = Combo_Htps(cadre, QStringLiteral("DBC_AFF"), {QStringLiteral("Affaire")});
    CMD_ClearAff = Petit_Bouton_Htps(cadre, QStringLiteral("CMD_ClearAff"), QStringLiteral("X"));
    CMD_ClearAff->setToolTip(QStringLiteral("Effacer la sélection"));
    // The clear button keeps its room while hidden: the lists keep their width whichever
    // scope is chosen.
    QSizePolicy garde = CMD_ClearAff->sizePolicy();
    garde.setRetainSizeWhenHidden(true);
    CMD_ClearAff->setSizePolicy(garde);
    auto *portee = new QGridLayout;
    portee->addWidget(BXO_AFFOF_0, 0, 0);
    portee->addWidget(DBC_OF, 0, 1);
    portee->addWidget(BXO_AFFOF_1, 1, 0);
    portee->addWidget(DBC_AFF, 1, 1);
    portee->addWidget(CMD_ClearAff, 1, 2);
    portee->addWidget(BXO_AFFOF_3, 2, 0);
    portee->setColumnStretch(1, 1);
    // QWidget::setLayout refuses a second layout, so the one that came with the frame has to be
    // deleted first.
    delete cadre->layout();
    cadre->setLayout(portee);
    grille->addWidget(cadre, 3, 0, 1, 3);
    grille->setColumnStretch(1, 1);
    grille->setRowStretch(4, 1);

    auto *boutons = new QHBoxLayout;
    Cmd_Imprimer = Poser_Boutons_Imprimer(boutons);
    boutons->addStretch();
    forms::Boutons_Macro(this, Pic_Boutons_Macro, TLB_MACRO);
    Cmd_Quitter = forms::Bouton(this, QStringLiteral("Cmd_Quitter"), QStringLiteral("Quitter"));
    boutons->addWidget(Cmd_Quitter);
    grille->addLayout(boutons, 5, 0, 1, 3);
}

void FIMPHTPS::connecter()
{
    connect(Cmd_Quitter, &QPushButton::clicked, this, &QWidget::close);
    connect(TLB_MACRO, &QToolButton::clicked, this, [this] { tools::Lance_Macro(m_etat.Bases.Base_Plan, this); });
    // clicked comes once per user action, where toggled would also report the button being
    // released from its group. Clicking the scope already chosen emits it too, which reads the
    // list again and empties the choice.
    for (QRadioButton *b : {BXO_AFFOF_0, BXO_AFFOF_1, BXO_AFFOF_3})
        connect(b, &QRadioButton::clicked, this, [this] { choixPortee(); });
    connect(CMD_ClearOpe, &QPushButton::clicked, this, [this] {
        DBC_OPE->setCurrentIndex(-1);
        DBC_OPE->clearEditText();
        DBC_OPE->setFocus();
    });
    connect(CMD_ClearSec, &QPushButton::clicked, this, [this] {
        DBC_SEC->setCurrentIndex(-1);
        DBC_SEC->clearEditText();
        DBC_SEC->setFocus();
    });
    connect(CMD_ClearAff, &QPushButton::clicked, this, [this] {
        // One clear button serves two lists: choixPortee enables only the one of the chosen scope,
        // so the enabled one is the one to empty.
        QComboBox *liste = DBC_AFF->isEnabled() ? DBC_AFF : DBC_OF;
        liste->setCurrentIndex(-1);
        liste->clearEditText();
        liste->setFocus();
    });
    forms::Bouton_Calendrier(Cmd_Cal_Date, CTX_DATE[0], [] { shell::Envoi_Touches(QStringLiteral("{F4}")); });
    forms::Bouton_Calendrier(fpBtn1, CTX_DATE[1], [] { shell::Envoi_Touches(QStringLiteral("{F4}")); });
    for (QWidget *w : {static_cast<QWidget *>(CTX_DATE[0]), static_cast<QWidget *>(CTX_DATE[1]),
                       static_cast<QWidget *>(DBC_OPE), static_cast<QWidget *>(DBC_SEC),
                       static_cast<QWidget *>(DBC_AFF), static_cast<QWidget *>(DBC_OF)})
        w->installEventFilter(this);
}

// Fills and enables the list of the chosen scope only. Reading it at this point rather than at
// opening means that orders added meanwhile are offered.
void FIMPHTPS::choixPortee()
{
    const db::Database &plan = m_bases.plan;
    try {
        if (BXO_AFFOF_0->isChecked()) {
            Remplit_Combo_Htps(DBC_OF, Une_Colonne_Htps(orders::Idents_OF(plan)));
            DBC_AFF->setEnabled(false);
            DBC_OF->setEnabled(true);
        } else if (BXO_AFFOF_1->isChecked()) {
            Remplit_Combo_Htps(DBC_AFF, Une_Colonne_Htps(orders::Idents_Affaires(plan, m_bases.commune)));
            DBC_AFF->setEnabled(true);
            DBC_OF->setEnabled(false);
        } else {
            Remplit_Combo_Htps(DBC_OF, {});
            Remplit_Combo_Htps(DBC_AFF, {});
            DBC_AFF->setEnabled(false);
            DBC_OF->setEnabled(false);
        }
    } catch (const db::Error &e) {
        ui::msg(e.userMessage());
    }
    CMD_ClearAff->setVisible(!BXO_AFFOF_3->isChecked());
    // No row stays chosen after a change of scope, so under the order or job scope Selection
    // refuses to print until the user fills the list.
    for (QComboBox *liste : {DBC_AFF, DBC_OF}) {
        liste->setCurrentIndex(-1);
        liste->clearEditText();
    }
}

// Called when a date loses the focus and again by Selection, so a date still being typed at print
// time is checked too.
bool FIMPHTPS::dateLue(QLineEdit *champ)
{
    forms::Regle_Date regle{TRAD(QStringLiteral("Date incorrecte."))};
    regle.vider = true;
    regle.sousCalendrier = true;
    return forms::Date_Quittee(champ, regle);
}

bool FIMPHTPS::eventFilter(QObject *objet, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent *>(event)->key();
        // Enter acts as Tab in the lists; the date fields are left out and keep their own handling
        // of the key.
        if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) && !CTX_DATE.contains(objet)) {
            shell::Envoi_Touches(QStringLiteral("{TAB}"));
            return true;
        }
        // Delete empties the whole choice instead of one character, and returning true keeps the
        // key from reaching the text.
        if (touche == Qt::Key_Delete && (objet == DBC_OPE || objet == DBC_SEC)) {
            auto *liste = static_cast<QComboBox *>(objet);
            liste->setCurrentIndex(-1);
            liste->clearEditText();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && CTX_DATE.contains(objet) && forms::Depart_Interne(event)) {
        dateLue(static_cast<QLineEdit *>(objet));
    }
    return QDialog::eventFilter(objet, event);
}

// Escape is swallowed because QDialog would take it as a reject and dismiss the window; other keys
// keep their usual effect.
void FIMPHTPS::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Checks the scope first, then the dates, then the operator and section codes; the first failure
// shows its message and gives nullopt, so a value returned has passed all of them.
std::optional<Selection_Historique> FIMPHTPS::Selection()
{
    const auto refuse = [](QWidget *liste) -> std::optional<Selection_Historique> {
        ui::prompts().message(TRAD(QStringLiteral("Faites un choix dans la liste")), ui::Buttons::Ok);
        liste->setFocus();
        return std::nullopt;
    };
    Selection_Historique s;
    if (BXO_AFFOF_0->isChecked() && DBC_OF->currentText().isEmpty())
        return refuse(DBC_OF);
    if (BXO_AFFOF_1->isChecked() && DBC_AFF->currentText().isEmpty())
        return refuse(DBC_AFF);
    for (QLineEdit *date : CTX_DATE)
        if (!dateLue(date))
            return std::nullopt;
    s.debut = forms::Date_Saisie(CTX_DATE[0]->text()).value_or(QDate());
    s.fin = forms::Date_Saisie(CTX_DATE[1]->text()).value_or(QDate());
    // An empty operator means no filter. Otherwise the text must match a row: " dup1 " is trimmed,
    // found at a row DUP1 and passed on as DUP1.
    if (const QString ope = DBC_OPE->currentText().trimmed(); !ope.isEmpty()) {
        const int ligne = Ligne_Du_Code_Htps(DBC_OPE, ope);
        if (ligne < 0)
            return refuse(DBC_OPE);
        s.operateur = DBC_OPE->itemText(ligne);
        s.operateurTexte = s.operateur;
    }
    if (const QString sec = DBC_SEC->currentText(); !sec.isEmpty()) {
        const int ligne = Ligne_Du_Code_Htps(DBC_SEC, sec.trimmed());
        if (ligne < 0)
            return refuse(DBC_SEC);
        s.section = DBC_SEC->itemText(ligne);
        s.sectionTexte = s.section;
    }
    // With no scope, portee and ident keep their initial values. A job passes the whole line of
    // the list, not its number alone.
    if (BXO_AFFOF_0->isChecked()) {
        s.portee = Portee_Historique::OF;
        s.ident = DBC_OF->currentText();
    } else if (BXO_AFFOF_1->isChecked()) {
        s.portee = Portee_Historique::Affaire;
        s.ident = DBC_AFF->currentText();
    }
    return s;
}

void FIMPHTPS::Imprimer(short mode)
{
    const std::optional<Selection_Historique> s = Selection();
    if (!s)
        return;
    const Condition_Historique condition = Condition_Historique_Temps(*s);
    // No second print while this one runs: it would empty the table under this one.
    for (QPushButton *b : Cmd_Imprimer)
        b->setEnabled(false);
    // Runs on each way out, the early return after an error as well as the end, so the buttons
    // cannot stay disabled. It also holds them disabled through exec().
    const auto reactive = qScopeGuard([this] {
        for (QPushButton *b : Cmd_Imprimer)
            b->setEnabled(true);
    });
    try {
        ui::Progress progression(TRAD(QStringLiteral("Historique des temps : %1 lignes sur %2")), 0, false, this);
        // Only the copy is given the condition; Maj_Temps_Gamme comes next, takes none and reports
        // its progress through the lambda, whose second argument is not used.
        Copie_Historique(m_bases, condition);
        Maj_Temps_Gamme(m_bases, [&](qint64 faites, qint64) { progression.step(faites); });
    } catch (const db::Error &e) {
        ui::msg(TRAD(QStringLiteral("L'historique des temps n'a pas pu être préparé : ")) + e.userMessage(),
                ui::Icon::Critical);
        return;
    }
    const shell::EtatChemins &ch = m_etat.Chemins;
    Edition_Historique e;
    e.nomRpt = tools::Choix_Rpt(m_etat, tools::Dossier_Programme(), QStringLiteral("IMPHTMPS"));
    e.baseLocale = m_bases.locale.path();
    e.basePlan = ch.Chemin_Plan + ch.Fichier_Plan;
    e.description = condition.description;
    e.titreSociete = m_etat.Parametres.Par_TitreSoc;
    // The period is printed as the fields show it, while the filter used the dates read in
    // Selection.
    e.debut = CTX_DATE[0]->text();
    e.fin = CTX_DATE[1]->text();
    e.mode = mode;
    tools::Bloc_Edition edition;
    Remplit_Edition_Historique(edition, e);
    tools::F_RPT fenetre(m_etat, edition, this);
    fenetre.exec();
}

} // namespace analyses
