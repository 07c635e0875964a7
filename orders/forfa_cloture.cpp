// The order window's closing panel: the date, the quantity and the type of the closing,
// the swap of the materials grid's stored columns for the proposal and the quantities
// noted, the lots grid opened to the lots of this closing, then the closing itself or its
// cancelling. The proposal and the closing are procedures (proposition_cloture.h,
// cloture_of.h); this panel moves their values between them and the controls.

#include "orders/forfa.h"
#include "forms/date_saisie.h"

#include "forms/controles.h"
#include "forms/f_calendar.h"
#include "orders/cloture_of.h"
#include "orders/proposition_cloture.h"
#include "platform/gridview.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "shell/filtres.h"
#include "shell/procs_fenetres.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "users/droits.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace orders {

using shell::TRAD;

namespace {

// Ten characters once filled in, the same as the length limit of the date field: 5 March 2024
// reads 05/03/2024.
const QString Format_Date = QStringLiteral("dd/MM/yyyy");

// The event type is tested before the cast, because a QEvent may be read as a QKeyEvent only when
// it is a key event.
bool Touche(QEvent *event, int key)
{
    return event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == key;
}

} // namespace

// Creates both closing buttons as children of the bar and hands them back. Their clicks are wired
// later, in connecterCloture and connecterClotureMultiple, so this has to run before those two.
QList<QPushButton *> FORFA::construireBoutonsCloture(QWidget *barre)
{
    CMD_Cloturer = forms::Bouton(barre, QStringLiteral("CMD_Cloturer"), QStringLiteral("Clôturer l'OF"),
                                 QStringLiteral("Clôture de l'OF"));
    CMD_Cloture_Mult = forms::Bouton(barre, QStringLiteral("CMD_Cloture_Mult"), QStringLiteral("Clôture multiple"),
                                     QStringLiteral("Clôture de plusieurs OF"));
    CMD_Cloturer->setEnabled(false); // by the display of an order that may be closed
    return {CMD_Cloturer, CMD_Cloture_Mult};
}

// Builds the panel and leaves it hidden until ouvrePanneau shows it. It must run before
// connecterCloture, which uses the controls created here without testing them.
QWidget *FORFA::construireCloture(QWidget *parent)
{
    FRM_Clot = new QFrame(parent);
    FRM_Clot->setObjectName(QStringLiteral("FRM_Clot"));
    FRM_Clot->setFrameShape(QFrame::Box);
    // A child widget does not paint its palette's window colour by itself; without this the pale
    // yellow set below would not show.
    FRM_Clot->setAutoFillBackground(true);
    QPalette p = FRM_Clot->palette();
    p.setColor(QPalette::Window, QColor(255, 255, 192));
    FRM_Clot->setPalette(p);

    auto *titre = forms::Etiquette(FRM_Clot, QStringLiteral("CTL_TitreCloture"), QStringLiteral("Clôture de l'OF"));
    titre->setStyleSheet(QStringLiteral("font-weight: bold"));
    CTX_DateCloture = forms::Champ_Date(FRM_Clot, QStringLiteral("CTX_DateCloture"), QStringLiteral("Date de clôture"));
    CTX_DateCloture->setMaxLength(10);
    CTX_DateCloture->setFixedWidth(90);
    Cmd_Cal_DatClot = forms::Bouton(FRM_Clot, QStringLiteral("Cmd_Cal_DatClot"), QStringLiteral("..."));
    Cmd_Cal_DatClot->setFixedWidth(24);
    // A click on the calendar button leaves the focus in the date field, so opening the picker
    // does not count as leaving the date.
    Cmd_Cal_DatClot->setFocusPolicy(Qt::NoFocus);
    CTX_QteCloture = forms::Champ(FRM_Clot, QStringLiteral("CTX_QteCloture"));
    CTX_QteCloture->setAlignment(Qt::AlignRight);
    CTX_QteCloture->setFixedWidth(90);
    forms::Champ_Nombre(CTX_QteCloture, true);
    CTL_UniteCloture = forms::Etiquette(FRM_Clot, QStringLiteral("CTL_UniteCloture"), QString());
    const QString types[] = {QStringLiteral("Totale"), QStringLiteral("Partielle")};
    // The index carries the meaning: 0 is the total closing, 1 the partial one, and Init_Cloture
    // and OK_Cloture rely on it. Sharing one parent makes the two buttons exclusive, so checking
    // one unchecks the other.
    for (int i = 0; i < 2; ++i) {
        BXO_TypeCloture[i] = new QRadioButton(types[i], FRM_Clot);
        BXO_TypeCloture[i]->setObjectName(QStringLiteral("BXO_TypeCloture_%1").arg(i));
    }
    CMD_OKCloture = forms::Bouton(FRM_Clot, QStringLiteral("CMD_OKCloture"), QStringLiteral("Valider"));
    Cmd_AnnulCloture = forms::Bouton(FRM_Clot, QStringLiteral("Cmd_AnnulCloture"), QStringLiteral("Annuler"));
    auto *rappel = forms::Etiquette(FRM_Clot, QStringLiteral("CTL_RappelCloture"),
                                    QStringLiteral("Avant de lancer la clôture, n'oubliez pas d'informer les "
                                                   "composants et lots de fabrication"));
    rappel->setWordWrap(true);

    auto *ligne = new QHBoxLayout;
    ligne->addWidget(titre);
    ligne->addSpacing(12);
    ligne->addWidget(new QLabel(QStringLiteral("Date de clôture"), FRM_Clot));
    ligne->addWidget(CTX_DateCloture);
    ligne->addWidget(Cmd_Cal_DatClot);
    ligne->addSpacing(12);
    ligne->addWidget(new QLabel(QStringLiteral("Qté fabriquée"), FRM_Clot));
    ligne->addWidget(CTX_QteCloture);
    ligne->addWidget(CTL_UniteCloture);
    ligne->addSpacing(12);
    ligne->addWidget(BXO_TypeCloture[0]);
    ligne->addWidget(BXO_TypeCloture[1]);
    ligne->addStretch(1);
    ligne->addWidget(CMD_OKCloture);
    ligne->addWidget(Cmd_AnnulCloture);
    auto *layout = new QVBoxLayout(FRM_Clot);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addLayout(ligne);
    layout->addWidget(rappel);
    // Hidden explicitly, otherwise the frame would appear along with its parent.
    FRM_Clot->hide();
    return FRM_Clot;
}

void FORFA::connecterCloture()
{
    connect(CMD_Cloturer, &QPushButton::clicked, this, [this] { Cloturer(); });
    // Tests m_cloture at the time of the call, so the answer follows the panel: the quantity field
    // while it is open, null once it is closed.
    Saisie_Cloture_Ouverte = [this]() -> QWidget * { return m_cloture ? CTX_QteCloture : nullptr; };
    connect(CMD_OKCloture, &QPushButton::clicked, this, [this] { OK_Cloture(); });
    connect(Cmd_AnnulCloture, &QPushButton::clicked, this, [this] { Annule_Cloture(); });
    forms::Bouton_Calendrier(Cmd_Cal_DatClot, CTX_DateCloture);
    for (int i = 0; i < 2; ++i) {
        // The signal is clicked, not toggled: the setChecked calls of ouvrePanneau and
        // Init_Cloture do not emit it, so only the user's own choice makes the noted quantities be
        // proposed again.
        connect(BXO_TypeCloture[i], &QRadioButton::clicked, this, [this, i] { Choix_Type(i); });
        BXO_TypeCloture[i]->installEventFilter(this);
    }
    for (QLineEdit *e : {CTX_DateCloture, CTX_QteCloture})
        e->installEventFilter(this);
}

// Handles the keys and focus changes of the panel's two fields and two type buttons. True means
// the event is consumed, false lets the control treat it as usual. Keys are examined first, and
// the focus events that follow concern the two fields of an open panel.
bool FORFA::filtreCloture(QObject *objet, QEvent *event)
{
    // The list hides the multiple closing frame whenever it gets the focus.
    if (objet == DBG_Liste && event->type() == QEvent::FocusIn)
        FRM_Cloture_Mult->hide();
    const bool champ = objet == CTX_DateCloture || objet == CTX_QteCloture;
    const bool type = objet == BXO_TypeCloture[0] || objet == BXO_TypeCloture[1];
    if (!champ && !type)
        return false;
    // Escape gives up the closing from any of the four controls. The key is consumed even when the
    // panel is closed, where Annule_Cloture does nothing.
    if (Touche(event, Qt::Key_Escape)) {
        Annule_Cloture();
        return true;
    }
    if (champ && shell::Est_Entree(event)) {
        // Enter validates the field as Tab does: the date goes on to the quantity, the
        // quantity on to the type, its proposal made on the way.
        if (objet == CTX_DateCloture)
            CTX_QteCloture->setFocus();
        else
            focusNextChild();
        return true;
    }
    // From the type, Enter goes to the noted quantity of the first material line; grid rows count
    // from 1. With no material line the focus stays where it is, and the key is still consumed.
    if (type && shell::Est_Entree(event)) {
        if (DBG_MATS->grid()->rowCount() > 0) {
            DBG_MATS->setFocus();
            DBG_MATS->setActiveCell(col_mat::Releve, 1);
        }
        return true;
    }
    if (!m_cloture || type)
        return false;
    if (event->type() == QEvent::FocusIn) {
        // Entering the quantity replaces its text with what remains to produce, worked out from
        // the ordered and produced quantities. This also covers the 0 written by ouvrePanneau or
        // by a refusal just before the focus is given.
        if (objet == CTX_QteCloture)
            CTX_QteCloture->setText(shell::Texte_Nombre(
                Reste_A_Produire(valeurChamp(CTX_OFA_Qte), valeurChamp(CTX_OFA_QteReel))));
        // Deferred until the current event is finished: on a mouse click, the press that follows
        // the focus change would otherwise place the cursor and drop the selection.
        QTimer::singleShot(0, static_cast<QLineEdit *>(objet), &QLineEdit::selectAll);
        return false;
    }
    // The checks run while the focus is already leaving. They do not hold the event back; a
    // refused value brings the focus back afterwards through a timer.
    if (event->type() == QEvent::FocusOut && forms::Depart_Interne(event)) {
        if (objet == CTX_DateCloture)
            dateClotureQuittee();
        else
            qteClotureQuittee();
    }
    return false;
}

// Text that Val_Num refuses with an exception counts as 0, so a caller cannot tell it from a real
// zero. OK_Cloture therefore reads the typed quantity through Qte_Cloture instead.
double FORFA::valeurChamp(const QLineEdit *champ) const
{
    try {
        return shell::Val_Num(champ->text());
    } catch (const std::exception &) {
        return 0; // a field the window filled: read as nothing
    }
}

// Returns true when the date is accepted, after rewriting it in the panel's format. It returns
// false when the date is refused or while the picker is open; in the second case the text and the
// focus are left alone.
bool FORFA::dateClotureQuittee()
{
    // While the picker is open, its own date will replace the text.
    if (forms::Calendrier_Est_Ouvert())
        return false;
    if (const std::optional<QDate> d = Date_Cloture(CTX_DateCloture->text(), QDate::currentDate())) {
        CTX_DateCloture->setText(d->toString(Format_Date));
        return true;
    }
    // The focus is still on its way to another control, so taking it back has to wait for the
    // event loop. Naming the field as context cancels the call if the field is destroyed first.
    QTimer::singleShot(0, CTX_DateCloture, [this] { CTX_DateCloture->setFocus(); });
    return false;
}

// A readable quantity leads to a new proposal, even if it has not changed since the last one. An
// unreadable one becomes 0, gets the focus back and leaves the grids as they were.
void FORFA::qteClotureQuittee()
{
    if (!Qte_Cloture(CTX_QteCloture->text())) {
        CTX_QteCloture->setText(QStringLiteral("0"));
        QTimer::singleShot(0, CTX_QteCloture, [this] { CTX_QteCloture->setFocus(); });
        return;
    }
    Init_Cloture();
}

// Checks in turn what could forbid a closing and opens the panel only when nothing does. The order
// data is not touched here.
void FORFA::Cloturer()
{
    // A second opening would empty m_eteintsCloture while the buttons are already off, and
    // fermePanneau would then have none to switch back on.
    if (m_cloture)
        return;
    if (SST_Onglet->currentIndex() == onglet::Liste) {
        Affiche_Boutons(onglet::Liste);
        return;
    }
    if (!users::Controle_Ecriture(Niveau_Droits) || !CMD_Cloturer->isEnabled())
        return;
    // A needed quantity refused as typed waits in its cell: the panel would lock it with
    // the text dropped.
    if (!composantsValides(DBG_MATS))
        return;
    // Unsaved changes have to be settled first: the panel hides the stored quantities, and
    // fermePanneau clears the change marks of the rows. The focus goes to the cancel button before
    // the message is shown.
    if (shell::Saisie_Modifiee(this) || OF_En_Creation) {
        ui::prompts().beep();
        ui::prompts().beep();
        Cmd_Annul->setFocus();
        ui::msg(TRAD(QStringLiteral("Enregistrez ou Annulez d'abord vos modifications.")));
        return;
    }
    if (!Ouverture_Cloture(CTX_OFA_EtatCloture->text().trimmed()))
        return;
    ouvrePanneau();
}

// Puts the window in closing mode; fermePanneau undoes it step by step, so a change here needs its
// counterpart there. The flag is set first because the event filter and Init_Cloture ignore a
// closed panel, and the last line gives the focus to the quantity, which makes the filter fill it.
void FORFA::ouvrePanneau()
{
    m_cloture = true;
    // What an earlier issue or closing noted is not this one's.
    m_travailLignes.clear();
    FRM_Clot->show();
    FRM_Clot->raise();
    CTX_DateCloture->setText(QDate::currentDate().toString(Format_Date));
    CTX_QteCloture->setText(QStringLiteral("0"));
    BXO_TypeCloture[0]->setChecked(true);
    // The lots are typed only when the closing enters the product into stock.
    FRM_LOTS->setEnabled(m_etat.Parametres.Par_StkIn);
    DBG_FINIS->setEnabled(m_etat.Parametres.Par_StkIn);
    // Only buttons found enabled are noted, so that closing the panel does not switch on one that
    // was already off for another reason.
    m_eteintsCloture.clear();
    // The print with the printer dialog stays: pressed, it sends back to the quantity.
    for (QPushButton *b : {Cmd_ADD, Cmd_Delete, Cmd_Update, CMD_REFRESH, Cmd_Imprimer[0], Cmd_Imprimer[1],
                           Cmd_Destocker, Cmd_AjoutComp, CMD_Cloturer})
        if (b->isEnabled()) {
            b->setEnabled(false);
            m_eteintsCloture << b;
        }

    // The stored quantities give way to the proposal and the quantities noted.
    grid::GridModel *g = DBG_MATS->grid();
    // The width of Qte is read before the column is hidden and given to the two columns that
    // replace it. fermePanneau does the reverse from QteTheo.
    const double largeur = DBG_MATS->colWidth(col_mat::Qte);
    // A column or row of -1 stands for all of them. The whole grid is locked first, then the noted
    // quantities alone are opened further down; in the other order they would end up locked too.
    DBG_MATS->setLock(-1, -1, true);
    for (int c : {col_mat::Qte, col_mat::QteRes, col_mat::QteCons, col_mat::QteOut})
        DBG_MATS->setColHidden(c, true);
    // Starts from zero so that no figure from an earlier use of these columns is taken for a
    // proposal.
    for (int r = 1; r <= g->rowCount(); ++r) {
        g->setCell(col_mat::QteTheo, r, 0.0);
        g->setCell(col_mat::Releve, r, 0.0);
    }
    for (int c : {col_mat::QteTheo, col_mat::Releve}) {
        DBG_MATS->setColWidth(c, largeur);
        DBG_MATS->setColHidden(c, false);
    }
    g->setHeaderText(col_mat::Releve, TRAD(QStringLiteral("Qté relevée")));
    DBG_MATS->setLock(col_mat::Releve, -1, false);

    Cmd_AjoutComp->hide();
    Cmd_RAZReleve->show();
    CTX_QteCloture->setFocus();
}

// Restores the window as it was before ouvrePanneau, without reading the order again: OK_Cloture
// and Annule_Cloture display it themselves afterwards.
void FORFA::fermePanneau()
{
    // Cleared before the frame is hidden, because hiding takes the focus out of a field. With the
    // flag still set, the filter could check that field and launch a new proposal.
    m_cloture = false;
    FRM_Clot->hide();
    grid::GridModel *g = DBG_MATS->grid();
    const double largeur = DBG_MATS->colWidth(col_mat::QteTheo);
    for (int c : {col_mat::QteTheo, col_mat::Releve})
        DBG_MATS->setColHidden(c, true);
    for (int r = 1; r <= g->rowCount(); ++r) {
        g->setCell(col_mat::QteTheo, r, 0.0);
        g->setCell(col_mat::Releve, r, 0.0);
        // Quantities noted for the closing are not edits of the order, so the rows must not stay
        // marked as changed.
        g->setRowChanged(r, false);
    }
    for (int c : {col_mat::Qte, col_mat::QteRes, col_mat::QteCons, col_mat::QteOut}) {
        DBG_MATS->setColWidth(c, largeur);
        DBG_MATS->setColHidden(c, false);
    }
    // Opening locked the whole materials grid, so its usual locks are set again from
    // m_prevueModifiable.
    verrouilleMatieres(m_prevueModifiable);
    DBG_FINIS->setChangeMade(false);
    FRM_LOTS->setEnabled(true);
    DBG_FINIS->setEnabled(true);
    for (QPushButton *b : std::as_const(m_eteintsCloture))
        b->setEnabled(true);
    m_eteintsCloture.clear();
    Cmd_AjoutComp->show();
    Cmd_RAZReleve->hide();
}

// Matches proposal lines to grid rows by position: lignes.at(2) goes to row 3. The loop stops at
// the shorter of the two. Without theoriques the theoretical column is untouched, a line with
// releveGarde keeps the noted quantity in its cell, and the lock is set in all cases.
void FORFA::montreReleves(const QList<Proposition_Ligne> &lignes, bool theoriques)
{
    grid::GridModel *g = DBG_MATS->grid();
    for (int i = 0; i < lignes.size() && i < g->rowCount(); ++i) {
        const Proposition_Ligne &l = lignes.at(i);
        if (theoriques)
            g->setCell(col_mat::QteTheo, i + 1, l.theorique);
        if (!l.releveGarde)
            g->setCell(col_mat::Releve, i + 1, l.releve);
        g->setLock(col_mat::Releve, i + 1, l.verrouillee);
    }
}

// Makes the proposal for the typed quantity and spreads it over the type buttons, the materials
// grid and the lots grid. A database error is shown and leaves the panel open.
void FORFA::Init_Cloture()
{
    if (!m_cloture)
        return;
    try {
        const double n = valeurChamp(CTX_OFA_Qte);
        const double r = valeurChamp(CTX_OFA_QteReel);
        const double q = valeurChamp(CTX_QteCloture);
        const QList<Composant_Cloture> composants = Composants_Cloture(bases().stock, lignesMatiere());
        const Proposition_Cloture p =
            orders::Init_Cloture(n, r, q, composants, Lots_Finis_OF(bases().plan, CTX_OFA_NumOF->text()),
                                 m_stock.contexte.Parametres.Par_NbrDec);
        // Both columns return to zero, so that figures proposed for an earlier quantity do not
        // remain beside the refused one.
        if (p.refusee) {
            ui::prompts().beep();
            CTX_QteCloture->setText(QStringLiteral("0"));
            QTimer::singleShot(0, CTX_QteCloture, [this] { CTX_QteCloture->setFocus(); });
            grid::GridModel *g = DBG_MATS->grid();
            for (int row = 1; row <= g->rowCount(); ++row) {
                g->setCell(col_mat::QteTheo, row, 0.0);
                g->setCell(col_mat::Releve, row, 0.0);
            }
            ui::msg(p.message);
            return;
        }
        // The proposal decides the type and replaces the user's earlier choice.
        BXO_TypeCloture[p.type == Type_Cloture::Totale ? 0 : 1]->setChecked(true);
        montreReleves(p.lignes, true);
        montreLots(p.lots.lots, p.lots.colonneReprise);
        // An accepted proposal may carry a message too; it is shown once the grids are filled.
        if (!p.message.isEmpty())
            ui::msg(p.message);
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("Init cloture: ") + e.userMessage());
    }
}

// The type clicked is not used: the noted quantities are proposed again from the same three
// quantities, while the theoretical column and the lots stay as they are. OK_Cloture reads the
// type from the buttons.
void FORFA::Choix_Type(int)
{
    if (!m_cloture)
        return;
    try {
        montreReleves(Repropose_Releves(valeurChamp(CTX_OFA_Qte), valeurChamp(CTX_OFA_QteReel),
                                        valeurChamp(CTX_QteCloture),
                                        Composants_Cloture(bases().stock, lignesMatiere()),
                                        m_stock.contexte.Parametres.Par_NbrDec),
                      false);
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("Init cloture: ") + e.userMessage());
    }
}

// Gathers the panel and both grids into one Saisie_Cloture, passes it to the procedure, then
// follows the outcome: a refusal keeps the panel open, the others close it and display the order
// again.
void FORFA::OK_Cloture()
{
    if (!m_cloture)
        return;
    // A quantity a grid refused as typed waits in its cell to be corrected or given up:
    // the closing would book the one the cell held before.
    for (grid::GridView *g : {DBG_MATS, DBG_FINIS})
        if (!composantsValides(g))
            return;
    // Read again here rather than through valeurChamp, so that unreadable text stops the closing
    // instead of passing for 0.
    const std::optional<double> q = Qte_Cloture(CTX_QteCloture->text());
    if (!q) {
        CTX_QteCloture->setText(QStringLiteral("0"));
        CTX_QteCloture->setFocus();
        return;
    }
    Saisie_Cloture s;
    s.numOF = CTX_OFA_NumOF->text();
    s.lu = Ordre_Lu_Fiche(m_fiche);
    // Kept apart from the date, because an empty text and an unreadable one both give a null
    // QDate.
    s.dateVide = CTX_DateCloture->text().trimmed().isEmpty();
    s.date = forms::Date_Saisie(CTX_DateCloture->text()).value_or(QDate());
    s.q = *q;
    s.type = BXO_TypeCloture[1]->isChecked() ? Type_Cloture::Partielle : Type_Cloture::Totale;
    s.lignes = lignesMatiere();
    // The stored columns, locked while the panel is open, show the lines as read.
    for (Ligne_Matiere &l : s.lignes)
        if (l.id != 0)
            l.lu = {l.qte, l.qteRes, l.qteOut, l.qteCons};
    grid::GridModel *g = DBG_MATS->grid();
    // The three lists run parallel to s.lignes: the entry at index r - 1 comes from grid row r.
    for (int r = 1; r <= s.lignes.size(); ++r) {
        s.theoriques << g->cell(col_mat::QteTheo, r).toDouble();
        s.releves << g->cell(col_mat::Releve, r).toDouble();
        s.verrouillees << g->lock(col_mat::Releve, r);
    }
    s.lots = lotsGrille();
    s.site = ordreAffiche().site;
    // The lambda limits the busy pointer to the procedure call, so it is gone before the result is
    // handled.
    const Resultat_Cloture r = [&] {
        const ui::BusyPointer attente;
        return orders::CMD_OKCloture(bases(), s);
    }();
    switch (r.issue) {
    case Issue_Cloture::Refusee:
        if (r.champ == Champ_Cloture::Quantite) {
            CTX_QteCloture->setText(QStringLiteral("0"));
            CTX_QteCloture->setFocus();
        } else if (r.champ == Champ_Cloture::Date) {
            // Only an empty date is replaced by today's; a refused date stays as typed for the
            // user to correct.
            if (s.dateVide)
                CTX_DateCloture->setText(QDate::currentDate().toString(Format_Date));
            CTX_DateCloture->setFocus();
        }
        return;
    case Issue_Cloture::Annulee:
    case Issue_Cloture::Echec: // nothing was written: the order as the data base holds it
        Annule_Cloture();
        return;
    case Issue_Cloture::Faite:
        break;
    }
    fermePanneau();
    // The closing is already done here, so an error while displaying it again is reported and
    // changes nothing in the outcome.
    try {
        repositionne(s.numOF);
        afficheOF(s.numOF);
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("Cmd_OkCloture : ") + e.userMessage());
    }
    CTX_OFA_NumOF->setFocus();
}

// Serves the cancel button, Escape and a closing that was cancelled or failed. fermePanneau merely
// resets the controls, so the order is then displayed again.
void FORFA::Annule_Cloture()
{
    if (!m_cloture)
        return;
    fermePanneau();
    CTX_OFA_NumOF->setFocus();
    try {
        afficheOF(CTX_OFA_NumOF->text());
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("CMD_AnnulCloture: ") + e.userMessage());
    }
}

// Brings the closing controls in line with the order displayed. An open panel is closed first:
// fermePanneau may switch CMD_Cloturer back on, and the last line must have the final say on that
// button.
void FORFA::afficheCloture(bool ordrePresent)
{
    if (m_cloture)
        fermePanneau();
    // Without an order the lots are loaded for an empty number.
    chargeLots(ordrePresent ? m_fiche.numOF : QString());
    CTL_UniteCloture->setText(CTX_Unite->text());
    CMD_Cloturer->setEnabled(ordrePresent && users::Ecriture_Permise(Niveau_Droits) && !m_destockage);
}

} // namespace orders
