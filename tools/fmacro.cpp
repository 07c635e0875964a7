/*
 * Edits the keyboard macros: a list of names, the fields of the current macro and a table of key
 * notations to insert. recharge reads the macros into m_macros, whose indexes match the list's
 * rows, and affiche puts one of them in the fields. What the user types sets m_modifie, and while
 * it is set the editor refuses to change row, start another macro or close until the user saves or
 * cancels. m_affichage marks the changes the program makes itself, so they do not count as edits.
 * m_ajout tells a new macro from the current one when saving.
 */
#include "tools/fmacro.h"

#include "forms/controles.h"
#include "platform/prompts.h"
#include "shell/envoi_touches.h"
#include "shell/traduction.h"
#include "users/droits.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace tools {

using shell::TRAD;

// Built on the first call and shared afterwards. The order matters: the help table shows entry i
// on row i, and Insere_Aide uses the row to find the notation again.
const QList<std::pair<QString, QString>> &Aide_Touches()
{
    static const QList<std::pair<QString, QString>> aide = [] {
        QList<std::pair<QString, QString>> a = {
            {"%", "Alt."},          {"^", "Ctrl."},        {"+", "Majuscule"},   {"{ENTER}", "Entrée"},
            {"{TAB}", "Tab."},      {"{DEL}", "Suppr."},   {"{BKSP}", "Retour"}, {"{HOME}", "Début"},
            {"{RIGHT}", "  ->"},    {"{LEFT}", "  <-"},    {"{UP}", "Fl. Haut"}, {"{DOWN}", "Fl. Bas"},
            {"{END}", "Fin"},       {"{ESC}", "Echap."},   {"{CAPSLOCK}", "Verr.Maju."}, {"{F2}", "  F2"},
        };
        // Adds {F4} to {F12}; {F2} is already in the table above.
        for (int f = 4; f <= 12; ++f)
            a.append({QStringLiteral("{F%1}").arg(f), QStringLiteral("  F%1").arg(f)});
        a.append({QStringLiteral("{PRTSC}"), QStringLiteral("Imp. Ecran")});
        a.append({Marque_ImpEcran, QStringLiteral("Imp. Form")});
        return a;
    }();
    return aide;
}

// The order counts: Traduire needs the controls built and runs before any macro text is loaded,
// and recharge writes to those controls under the m_affichage guard that the connected handlers
// test.
FMACRO::FMACRO(const shell::VueEtat &etat, QWidget *parent) : Fenetre(etat, parent), m_base(etat.Bases.Base_Plan)
{
    Niveau_Acces = 2; // full until the profile's rights are applied
    setObjectName(QStringLiteral("FMACRO"));
    setWindowTitle(QStringLiteral("Création de macros"));
    // The title bar has no close box, so Cmd_Quitter and Escape are the visible ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    construire();
    Traduire();
    connecter();
    recharge(0);
    Appliquer_Droits(m_base, QStringLiteral("M_MACROS"));
    Centrer_Ecran(QSize(720, 460));
}

// Creates and places the controls without connecting anything, so filling the help table triggers
// no handler.
void FMACRO::construire()
{
    auto *grille = new QGridLayout(this);
    DBG_LSTMAC = new QTableWidget(0, 1, this);
    DBG_LSTMAC->setObjectName(QStringLiteral("DBG_LSTMAC"));
    DBG_LSTMAC->setHorizontalHeaderLabels({QStringLiteral("Macros")});
    DBG_LSTMAC->horizontalHeader()->setStretchLastSection(true);
    DBG_LSTMAC->verticalHeader()->hide();
    DBG_LSTMAC->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBG_LSTMAC->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG_LSTMAC->setSelectionMode(QAbstractItemView::SingleSelection);
    grille->addWidget(DBG_LSTMAC, 0, 0, 7, 1);

    grille->addWidget(forms::Etiquette(this, {}, QStringLiteral("Nom de la macro :")), 0, 1);
    CTX_NOMMACRO = forms::Champ(this, QStringLiteral("CTX_NOMMACRO"), 50);
    // A name of a few words shows whole beside its label.
    CTX_NOMMACRO->setMinimumWidth(CTX_NOMMACRO->fontMetrics().horizontalAdvance(QString(28, QLatin1Char('n'))));
    grille->addWidget(CTX_NOMMACRO, 0, 2);
    grille->addWidget(forms::Etiquette(this, {}, QStringLiteral("Limitée au formulaire :")), 1, 1);
    CTX_FORNAME = forms::Champ(this, QStringLiteral("CTX_FORNAME"), 20);
    grille->addWidget(CTX_FORNAME, 1, 2);
    CTL_CONSEIL = forms::Etiquette(this, QStringLiteral("CTL_CONSEIL"),
                                   QStringLiteral("Le signe * signifie que la macro est applicable à tous les formulaires"));
    CTL_CONSEIL->setWordWrap(true);
    grille->addWidget(CTL_CONSEIL, 2, 1, 1, 2);
    CTX_DETMACRO = new QPlainTextEdit(this);
    CTX_DETMACRO->setObjectName(QStringLiteral("CTX_DETMACRO"));
    grille->addWidget(CTX_DETMACRO, 3, 1, 1, 2);
    Label1 = forms::Etiquette(this, QStringLiteral("Label1"),
                              QStringLiteral("Choisissez [Imp. Form] si vous souhaitez imprimer la fenêtre active au "
                                             "moment de l'execution."));
    Label1->setWordWrap(true);
    grille->addWidget(Label1, 4, 1, 1, 2);

    const auto &aide = Aide_Touches();
    DBG_AIDE = new QTableWidget(int(aide.size()), 2, this);
    DBG_AIDE->setObjectName(QStringLiteral("DBG_AIDE"));
    DBG_AIDE->horizontalHeader()->hide();
    DBG_AIDE->verticalHeader()->hide();
    DBG_AIDE->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBG_AIDE->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int i = 0; i < aide.size(); ++i) {
        DBG_AIDE->setItem(i, 0, new QTableWidgetItem(aide.at(i).first));
        DBG_AIDE->setItem(i, 1, new QTableWidgetItem(aide.at(i).second));
    }
    grille->addWidget(DBG_AIDE, 0, 3, 7, 1);

    auto *boutons = new QHBoxLayout;
    Cmd_ADD = forms::Bouton(this, QStringLiteral("Cmd_ADD"), QStringLiteral("Nouveau"), QStringLiteral("Nouvelle affaire"));
    Cmd_Update = forms::Bouton(this, QStringLiteral("Cmd_Update"), QStringLiteral("Enregistrer"),
                               QStringLiteral("Enregistrer"));
    Cmd_Annul = forms::Bouton(this, QStringLiteral("Cmd_Annul"), QStringLiteral("Annuler"), QStringLiteral("Annuler"));
    Cmd_Quitter = forms::Bouton(this, QStringLiteral("Cmd_Quitter"), QStringLiteral("Quitter"));
    // Push buttons in a QDialog are automatic defaults; left so, Enter could click one of them.
    for (QPushButton *b : {Cmd_ADD, Cmd_Update, Cmd_Annul}) {
        b->setAutoDefault(false);
        boutons->addWidget(b);
    }
    Cmd_Quitter->setAutoDefault(false);
    boutons->addStretch();
    boutons->addWidget(Cmd_Quitter);
    grille->addLayout(boutons, 7, 0, 1, 4);
}

void FMACRO::connecter()
{
    connect(Cmd_ADD, &QPushButton::clicked, this, &FMACRO::Ajouter);
    connect(Cmd_Update, &QPushButton::clicked, this, &FMACRO::Enregistrer);
    connect(Cmd_Annul, &QPushButton::clicked, this, &FMACRO::Annuler);
    connect(Cmd_Quitter, &QPushButton::clicked, this, &FMACRO::Quitter);
    connect(DBG_AIDE, &QTableWidget::cellDoubleClicked, this, [this](int ligne) { Insere_Aide(ligne); });
    // Follows the user to another row. The program's own moves, the row already shown and the
    // absence of a row (-1) are ignored.
    connect(DBG_LSTMAC, &QTableWidget::currentCellChanged, this, [this](int ligne) {
        if (m_affichage || ligne == m_courante || ligne < 0)
            return;
        // Also covers a macro being added, since Ajouter sets m_modifie. The list has already
        // moved, so it is sent back to m_courante, with m_affichage set to keep this handler from
        // answering its own move.
        if (m_modifie) {
            ui::prompts().beep();
            ui::msg(TRAD(QStringLiteral("Veuillez d'abord enregistrer ou annuler vos modifications")));
            m_affichage = true;
            DBG_LSTMAC->setCurrentCell(m_courante, 0);
            m_affichage = false;
            return;
        }
        affiche(ligne);
    });
    // The guard matters for CTX_DETMACRO: textChanged also fires on setPlainText, while textEdited
    // on the two line boxes comes from the user alone.
    const auto modifie = [this] {
        if (!m_affichage)
            m_modifie = true;
    };
    connect(CTX_NOMMACRO, &QLineEdit::textEdited, this, modifie);
    connect(CTX_FORNAME, &QLineEdit::textEdited, this, modifie);
    connect(CTX_DETMACRO, &QPlainTextEdit::textChanged, this, [this, modifie] {
        const QString texte = CTX_DETMACRO->toPlainText();
        if (texte.size() > Longueur_Macro) { // the key text holds 255 characters at most
            // The former value is restored, not false: when affiche loads a text that is too long,
            // m_affichage is already set and must stay so, or the modifie call below would mark an
            // untouched macro as edited.
            const bool avant = m_affichage;
            m_affichage = true;
            // Fires textChanged once more, this time with a text that fits: 300 characters become
            // 255 and the nested call cuts nothing.
            CTX_DETMACRO->setPlainText(texte.left(Longueur_Macro));
            CTX_DETMACRO->moveCursor(QTextCursor::End);
            m_affichage = avant;
        }
        modifie();
    });
    // CTX_DETMACRO is left out, so Enter makes a new line there. eventFilter treats what it
    // watches, other than the list, as a QLineEdit, so a control of another kind cannot simply be
    // added here.
    for (QWidget *w : {static_cast<QWidget *>(CTX_NOMMACRO), static_cast<QWidget *>(CTX_FORNAME),
                       static_cast<QWidget *>(DBG_LSTMAC)})
        w->installEventFilter(this);
}

// Reads the macros again and shows the one whose id is garder. With the ids 4, 9 and 12, a garder
// of 9 shows row 1; an id that is not found shows row 0, and an empty list gives -1.
void FMACRO::recharge(qint64 garder)
{
    m_macros = Lit_Macros(m_base);
    // Resizing the table can move its current cell, which must not pass for a choice by the user.
    m_affichage = true;
    DBG_LSTMAC->setRowCount(int(m_macros.size()));
    int ligne = m_macros.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_macros.size(); ++i) {
        DBG_LSTMAC->setItem(i, 0, new QTableWidgetItem(m_macros.at(i).nom));
        if (m_macros.at(i).id == garder)
            ligne = i;
    }
    m_affichage = false;
    affiche(ligne);
}

// Shows a row of m_macros, or blank fields for -1, and drops unsaved entries: both m_modifie and
// m_ajout end up false.
void FMACRO::affiche(int ligne)
{
    m_affichage = true;
    m_courante = ligne;
    const Macro m = ligne >= 0 ? m_macros.at(ligne) : Macro{};
    // Shown from their start: a name longer than its box keeps its first words in view.
    for (auto [champ, texte] : {std::pair{CTX_NOMMACRO, m.nom}, std::pair{CTX_FORNAME, m.form}}) {
        champ->setText(texte);
        champ->setCursorPosition(0);
    }
    CTX_DETMACRO->setPlainText(m.detail);
    // Needed when the call comes from recharge or Annuler; after a click the list is already
    // there.
    if (ligne >= 0)
        DBG_LSTMAC->setCurrentCell(ligne, 0);
    m_affichage = false;
    m_modifie = false;
    m_ajout = false;
    // Depends on the list being empty, not on the row: with no macro there is nothing to edit
    // until Ajouter unlocks the fields.
    verrouille(m_macros.isEmpty());
}

// Disables the fields and the help table and gives them the colour of a button as background, so
// that they look locked; unlocking brings back white.
void FMACRO::verrouille(bool verrou)
{
    for (QWidget *w : {static_cast<QWidget *>(CTX_NOMMACRO), static_cast<QWidget *>(CTX_FORNAME),
                       static_cast<QWidget *>(CTX_DETMACRO), static_cast<QWidget *>(DBG_AIDE)}) {
        w->setEnabled(!verrou);
        QPalette p = w->palette();
        p.setColor(QPalette::Base, verrou ? palette().color(QPalette::Button) : QColor(Qt::white));
        w->setPalette(p);
    }
}

// The macro as typed. The id is 0 for a new one, otherwise that of the current row, so m_ajout
// must still be set when this is called.
Macro FMACRO::saisie() const
{
    return {m_ajout ? 0 : (m_courante >= 0 ? m_macros.at(m_courante).id : 0), CTX_NOMMACRO->text(),
            CTX_FORNAME->text(), CTX_DETMACRO->toPlainText()};
}

// Starts a blank macro without writing anything to the data base. A second click is refused,
// because the first has already set m_modifie.
void FMACRO::Ajouter()
{
    if (!users::Controle_Ecriture(Niveau_Acces))
        return;
    if (m_modifie) {
        ui::prompts().beep();
        ui::msg(TRAD(QStringLiteral("Veuillez d'abord enregistrer ou annuler vos modifications")));
        return;
    }
    verrouille(false);
    m_affichage = true;
    CTX_NOMMACRO->clear();
    CTX_FORNAME->clear();
    CTX_DETMACRO->clear();
    // m_courante keeps its value, which lets Annuler return to the macro shown before.
    DBG_LSTMAC->clearSelection();
    m_affichage = false;
    m_ajout = true;
    // Set before anything is typed, so a blank new macro must also be saved or cancelled.
    m_modifie = true;
    CTX_NOMMACRO->setFocus();
}

// Saves the new macro or the current one, without asking whether it was modified. After a refusal
// or an error the fields and flags stay as they are, and the user can correct and try again.
void FMACRO::Enregistrer()
{
    if (!users::Controle_Ecriture(Niveau_Acces) || (!m_ajout && m_courante < 0))
        return;
    const Macro m = saisie();
    qint64 id = 0;
    try {
        // Asked before the write; an empty answer means the macro is accepted.
        const QString refus = Refus_Macro(m_base, m);
        if (!refus.isEmpty()) {
            ui::msg(refus, ui::Icon::Warning);
            CTX_NOMMACRO->setFocus();
            return;
        }
        id = Enregistre_Macro(m_base, m);
    } catch (const db::Error &e) {
        ui::msg(TRAD(QStringLiteral("La macro n'a pas été enregistrée : ")) + e.userMessage(), ui::Icon::Critical);
        return;
    }
    // Rereads the list, since a new or renamed macro changes its rows, and finds the saved one by
    // its id.
    recharge(id);
}

// Takes the values back from m_macros without reading the data base; after Ajouter this shows the
// former macro, or locks the fields again when there is none.
void FMACRO::Annuler()
{
    affiche(m_courante >= 0 && m_courante < m_macros.size() ? m_courante : (m_macros.isEmpty() ? -1 : 0));
}

void FMACRO::Quitter()
{
    if (m_modifie) {
        ui::prompts().beep();
        ui::msg(TRAD(QStringLiteral("Veuillez d'abord enregistrer ou annuler vos modifications")));
        return;
    }
    // Calls the base class directly: reject() is overridden to come back to Quitter and would call
    // it without end.
    QDialog::reject();
}

// Escape and the closing of the window arrive here and so get the same check for unsaved entries.
void FMACRO::reject()
{
    Quitter();
}

// Runs from the Delete key in the list. It is refused during an addition, when m_courante still
// designates the former macro, which would be deleted in place of the new one.
void FMACRO::Supprimer()
{
    if (!users::Controle_Ecriture(Niveau_Acces) || m_courante < 0 || m_ajout)
        return;
    if (ui::prompts().message(TRAD(QStringLiteral("Etes-vous sur de vouloir supprimer cette macro ?")),
                              ui::Buttons::YesNo, ui::Icon::Question)
        != ui::Answer::Yes)
        return;
    try {
        Supprime_Macro(m_base, m_macros.at(m_courante).id);
    } catch (const db::Error &e) {
        ui::msg(TRAD(QStringLiteral("La macro n'a pas été supprimée : ")) + e.userMessage(), ui::Icon::Critical);
        return;
    }
    recharge(0);
}

// Puts a key notation at the cursor. The table may be double-clicked while the text is locked,
// hence the tests on CTX_DETMACRO.
void FMACRO::Insere_Aide(int ligne)
{
    if (ligne < 0 || ligne >= Aide_Touches().size() || !CTX_DETMACRO->isEnabled() || CTX_DETMACRO->isReadOnly())
        return;
    QTextCursor curseur = CTX_DETMACRO->textCursor();
    // Gives the new text and the cursor position after the insertion, or no value when the text
    // would become too long.
    const auto insere = Insere_Notation(CTX_DETMACRO->toPlainText(), curseur.position(), Aide_Touches().at(ligne).first);
    if (!insere) {
        ui::msg(TRAD(QStringLiteral("Les touches d'une macro tiennent en 255 caractères.")), ui::Icon::Warning);
        return;
    }
    // m_affichage is not set here, so textChanged marks the macro as modified. The call also
    // resets the cursor, which is why it is fetched again and placed.
    CTX_DETMACRO->setPlainText(insere->first);
    curseur = CTX_DETMACRO->textCursor();
    curseur.setPosition(insere->second);
    CTX_DETMACRO->setTextCursor(curseur);
    CTX_DETMACRO->setFocus();
}

// Catches F10 from the controls that have no filter, such as the macro text.
void FMACRO::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10) {
        Enregistrer();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool FMACRO::eventFilter(QObject *objet, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent *>(event)->key();
        if (touche == Qt::Key_F10) {
            Enregistrer();
            // Consumed here, otherwise the key would go on to keyPressEvent and save a second
            // time.
            return true;
        }
        if (objet == DBG_LSTMAC && touche == Qt::Key_Delete) {
            Supprimer();
            return true;
        }
        // In the two line boxes Enter moves to the next control.
        if (objet != DBG_LSTMAC && (touche == Qt::Key_Return || touche == Qt::Key_Enter)) {
            shell::Envoi_Touches(QStringLiteral("{TAB}"));
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && objet != DBG_LSTMAC) {
        // The cast holds because the watched objects other than the list are line boxes.
        static_cast<QLineEdit *>(objet)->selectAll();
    } else if (event->type() == QEvent::FocusOut && objet == CTX_FORNAME && CTX_FORNAME->text().isEmpty()
               && CTX_FORNAME->isEnabled()) {
        // An empty form name becomes "*", the sign for every form. setText does not emit
        // textEdited, so m_modifie is set by hand. The test on isEnabled keeps a box that loses
        // the focus by being locked from counting as edited.
        CTX_FORNAME->setText(QStringLiteral("*"));
        m_modifie = true;
    }
    return QDialog::eventFilter(objet, event);
}

} // namespace tools
