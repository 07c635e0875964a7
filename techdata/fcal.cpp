/*
 * Builds a window that edits a stored calendar of working days and the activity rate of each
 * weekday, and carries out its additions and deletions. The constructor creates the controls,
 * loads the seven rates and the grid, then applies the user's access level. The write procedures
 * check that level and ask for confirmation, hand the work to the calendar functions, show a
 * db::Error as a message, and rebind the grid after a successful write. The rate boxes are the
 * shared state: additions take their rates from the boxes as they stand, while the boxes
 * themselves are saved only by Quitter. Each box keeps its loaded text in the property "lu", which
 * shows later whether the user changed it.
 */
#include "techdata/fcal.h"

#include "forms/controles.h"
#include "forms/date_saisie.h"
#include "forms/f_calendar.h"
#include "platform/gridview.h"
#include "platform/keycodes.h"
#include "platform/prompts.h"
#include "shell/envoi_touches.h"
#include "shell/traduction.h"
#include "shell/twips.h"
#include "shell/valeurs.h"
#include "shell/procs_fenetres.h"
#include "techdata/parametres.h"
#include "forms/lignes_grille.h"
#include "users/droits.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace techdata {

namespace {

// A null rate gives an empty box, distinct from a stored 0. Other values follow the current
// locale, so 0.5 reads "0,5" under a French one.
QString texteTaux(const db::Value &v)
{
    return v.isNull() ? QString() : QLocale().toString(v.toDouble());
}

} // namespace

FCAL::FCAL(const shell::VueEtat &etat, QWidget *parent)
    : Fenetre(etat, parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_base(etat.Bases.Base_Plan)
{
    setObjectName(QStringLiteral("FCAL"));
    setWindowTitle(QStringLiteral("Gestion du calendrier"));

    DBG_CAL = new grid::GridView(this);
    DBG_CAL->setObjectName(QStringLiteral("DBG_CAL"));
    grid::Column taux = grid::floatColumn(QStringLiteral("Taux"), QStringLiteral("TCAL_TxACTIV"), 2, 8);
    taux.min = 0; // a rate outside 0 to 1 is refused by the cell
    taux.max = 1;
    taux.exactDecimals = true; // as are more decimals than it shows
    DBG_CAL->setColumns({grid::dateColumn(QStringLiteral("Date"), QStringLiteral("TCAL_DATE"), 13),
                         grid::textColumn(QStringLiteral("Jour"), QStringLiteral("TCAL_LIB"), 3, 6), taux});

    auto *jours = new QGroupBox(this);
    auto *lj = new QGridLayout(jours);
    lj->addWidget(new QLabel(QStringLiteral("Jour de la semaine"), jours), 0, 0);
    lj->addWidget(new QLabel(QStringLiteral("Taux d' activité (0 à 1)"), jours), 0, 1);
    // Monday first on the screen, as a working week reads.
    const int ordre[7] = {2, 3, 4, 5, 6, 7, 1};
    // i is the place on the screen and w the weekday number that indexes the arrays. For i = 0, w
    // is 2 and Monday goes on grid row 1; for i = 6, w is 1 and Sunday goes on row 7. Slot 0 of
    // both arrays stays null, so loops over them start at 1.
    for (int i = 0; i < 7; ++i) {
        const int w = ordre[i];
        Lbl_jour[w] = forms::Etiquette(jours, QStringLiteral("Lbl_jour_%1").arg(w), Noms_Jours()[w]);
        CTX_JOUR[w] = forms::Champ(jours, QStringLiteral("CTX_JOUR_%1").arg(w));
        forms::Champ_Nombre(CTX_JOUR[w], true);
        lj->addWidget(Lbl_jour[w], i + 1, 0);
        lj->addWidget(CTX_JOUR[w], i + 1, 1);
    }

    // The call fills CTX_DATFIN, Cmd_Cal_DatFin and Cmd_Ajouter, which are null until then. Both
    // of these rows must therefore be built before the connections below use their buttons and
    // fields.
    auto *periode =
        forms::Ligne_Ajout(this, QStringLiteral("Ajout d'une période"), QStringLiteral("jusqu'au"),
                           {CTX_DATFIN, "CTX_DATFIN", QStringLiteral("Nouvelle borne supérieure")},
                           {Cmd_Cal_DatFin, "Cmd_Cal_DatFin"},
                           {Cmd_Ajouter, "Cmd_Ajouter", QStringLiteral("Ajout d'une période en fin de calendrier")});
    auto *journee =
        forms::Ligne_Ajout(this, QStringLiteral("Ajout d'une journée"), QStringLiteral("journée du"),
                           {CTX_JOURNEE, "CTX_JOURNEE", QStringLiteral("Date à ajouter au calendrier")},
                           {Cmd_Cal_Journee, "Cmd_Cal_Journee"},
                           {Cmd_AjouterJour, "Cmd_AjouterJour", QStringLiteral("Ajout d'une journée au calendrier")});

    Cmd_DEL = forms::Bouton(this, "Cmd_DEL", QStringLiteral("Effacer le calendrier"),
                            QStringLiteral("Effacer tout le calendrier"));
    Cmd_Quitter = forms::Bouton(this, "Cmd_Quitter", QStringLiteral("Quitter"));

    auto *droite = new QVBoxLayout;
    droite->addWidget(jours);
    droite->addWidget(periode);
    droite->addWidget(journee);
    droite->addStretch();
    auto *barre = new QHBoxLayout;
    barre->addWidget(Cmd_DEL);
    barre->addStretch();
    barre->addWidget(Cmd_Quitter);
    droite->addLayout(barre);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(DBG_CAL, 1);
    layout->addLayout(droite);

    connect(Cmd_Ajouter, &QPushButton::clicked, this, &FCAL::Ajouter_Periode);
    connect(Cmd_AjouterJour, &QPushButton::clicked, this, &FCAL::Ajouter_Jour);
    connect(Cmd_DEL, &QPushButton::clicked, this, &FCAL::Effacer_Calendrier);
    connect(Cmd_Quitter, &QPushButton::clicked, this, &FCAL::Quitter);
    // The calendar buttons open nothing themselves: they send F4, as if the user had pressed it.
    for (auto [b, champ] : {std::pair{Cmd_Cal_DatFin, CTX_DATFIN}, std::pair{Cmd_Cal_Journee, CTX_JOURNEE}})
        forms::Bouton_Calendrier(b, champ, [] { shell::Envoi_Touches(QStringLiteral("{F4}")); });
    // Column 0 is the row header, since data columns count from 1. A click there leaves permanent
    // editing and selects the full row, which is what the Delete key needs; a click on a data cell
    // drops the selection.
    connect(DBG_CAL, &grid::GridView::click, this, [this](int col, int row) {
        if (col == 0) {
            DBG_CAL->setEditModePermanent(false);
            DBG_CAL->selectBlock(1, row, DBG_CAL->maxCols(), row);
        } else if (DBG_CAL->isBlockSelected()) {
            DBG_CAL->clearBlock();
        }
    });
    // A refused value is explained only in column 3, the rate; in the other columns it is passed
    // over without a message. Other error codes are shown with the grid's own text.
    connect(DBG_CAL, &grid::GridView::editError, this, [this](int col, int, int code) {
        if (code == grid::editerr::InvalidValue) {
            if (col == 3)
                ui::msg(Message_Taux_Grille());
            return;
        }
        ui::msg(QStringLiteral("(%1): ").arg(code) + DBG_CAL->lastErrorText(), ui::Icon::Warning);
    });
    // Delete is taken over only while rows are selected, so it keeps its usual effect when a
    // single cell is being edited. The key is set to 0 so that the grid does not act on it as
    // well.
    connect(DBG_CAL, &grid::GridView::keyDown, this, [this](int *key, Qt::KeyboardModifiers) {
        if (*key == keys::Delete && DBG_CAL->isBlockSelected()) {
            *key = 0;
            Supprimer_Selection();
        }
    });

    const ValeursParametres par = Lire_Parametres(m_base);
    for (int w = 1; w <= 7; ++w)
        CTX_JOUR[w]->setText(texteTaux(par.value(Champs_Taux_Jours()[w].toUpper())));
    DBG_CAL->bind(std::make_shared<grid::RecordSource>(m_base, Requete_TCAL));

    Traduire();
    forms::Grille_Decimales(this);
    // This must follow the creation of the controls and precede the test of ecriturePermise(),
    // which reads the access level.
    Appliquer_Droits(m_base, QStringLiteral("M_CAL"));
    if (!ecriturePermise()) {
        // Read-only: the days and the rates are shown, nothing can change them.
        DBG_CAL->setLock(-1, -1, true);
        for (int w = 1; w <= 7; ++w)
            CTX_JOUR[w]->setReadOnly(true);
    }
    // Set after the rights, so that whatever they hid or disabled, this button remains: the title
    // bar is created without a close button.
    Cmd_Quitter->setVisible(true);
    Cmd_Quitter->setEnabled(true);
    Afficher_Dossier(windowTitle());
    // Wide enough for every column of the days, whatever the font.
    DBG_CAL->setMinimumWidth(DBG_CAL->columnsWidth());
    DBG_CAL->setFitColumns(true);
    adjustSize();
    resize(width(), qMax(height(), shell::Twips_Vers_Pixels(6000)));
    Centrer_Sous_Menu();
    // The rates are written on quitting only when a box was changed.
    for (int w = 1; w <= 7; ++w)
        CTX_JOUR[w]->setProperty("lu", CTX_JOUR[w]->text());
}

bool FCAL::ecriturePermise() const
{
    return users::Ecriture_Permise(Niveau_Acces);
}

// The names come from the labels as displayed, so days added to the calendar carry the wording on
// the screen. Slot 0 stays empty.
LibellesJours FCAL::libelles() const
{
    LibellesJours noms;
    for (int w = 1; w <= 7; ++w)
        noms[w] = Lbl_jour[w]->text();
    return noms;
}

// Reading stops at the first box that Lire_Taux refuses, and the caller then gets no rates at all.
// Slot 0 stays 0.
TauxJours FCAL::tauxSaisis() const
{
    TauxJours taux{};
    for (int w = 1; w <= 7; ++w)
        taux[w] = tauxJour(w);
    return taux;
}

// The second argument tells Lire_Taux whether the text differs from the loaded one. A box loaded
// with 0.125 and left alone is accepted, while 0.125 typed over another rate falls under the
// two-decimal rule.
double FCAL::tauxJour(int w) const
{
    return Lire_Taux(CTX_JOUR[w]->text(), CTX_JOUR[w]->text() != CTX_JOUR[w]->property("lu").toString());
}

void FCAL::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Once the grid is laid out, so that the day asked for is scrolled into view.
    QTimer::singleShot(0, this, [this] { rafraichir(); });
}

// Rebinds the grid to the stored days, then moves to the target day. Callers use it after a write,
// because the grid does not follow changes made directly in the data base.
void FCAL::rafraichir(const QDate &jour)
{
    DBG_CAL->bind(std::make_shared<grid::RecordSource>(m_base, Requete_TCAL));
    // The lock is set again after each bind, so that a reload cannot leave the grid open to typing
    // for a read-only user.
    if (!ecriturePermise())
        DBG_CAL->setLock(-1, -1, true);
    // The grid opens on the day asked for, else on today or the next stored day.
    const QDate cible = jour.isValid() ? jour : QDate::currentDate();
    // The number of days before the target is also its 0-based position, provided the grid is in
    // date order. With 10 earlier days, the active cell is row 11 and the model index 10. When
    // every stored day is earlier, the count equals maxRows() and the grid is not moved.
    const int avant = Jours_Avant(m_base, cible);
    if (avant < DBG_CAL->maxRows()) {
        DBG_CAL->setActiveCell(1, avant + 1);
        DBG_CAL->scrollTo(DBG_CAL->model()->index(avant, 0), QAbstractItemView::PositionAtTop);
    }
}

// Returns 0 when the right is lacking, the end date is empty, the user declines or an error is
// caught. Except for the missing right, the grid is reloaded in each of these cases too.
int FCAL::Ajouter_Periode()
{
    if (!users::Controle_Ecriture(Niveau_Acces))
        return 0;
    int ecrits = 0;
    try {
        if (!CTX_DATFIN->text().isEmpty()
            && ui::askYesNo(shell::TRAD(QStringLiteral("Confirmez-vous l'ajout au calendrier")))) {
            // The first day of an empty calendar is asked before anything is written; a
            // calendar that another station fills meanwhile goes on after its last day.
            QDate debutSiVide;
            if (!Dernier_Jour(m_base).isValid()) {
                const auto reponse = ui::prompts().input(shell::TRAD(QStringLiteral("Date de début de calendrier")));
                // A cancelled prompt is treated like an empty answer.
                debutSiVide = Lire_Date(reponse.value_or(QString()));
            }
            const QDate fin = Lire_Date(CTX_DATFIN->text());
            // Every rate is read before the first day is written, so that a bad one
            // leaves no part of the period behind.
            const TauxJours taux = tauxSaisis();
            ecrits = Etend_Calendrier(m_base, fin, taux, debutSiVide, libelles());
        }
    } catch (const db::Error &e) {
        ui::prompts().message(e.userMessage(), ui::Buttons::Ok);
    }
    rafraichir();
    return ecrits;
}

int FCAL::Ajouter_Jour()
{
    if (!users::Controle_Ecriture(Niveau_Acces) || CTX_JOURNEE->text().isEmpty())
        return 0;
    try {
        // The date is rewritten in the standard form before the question, so the user confirms the
        // day as it was understood. A day already stored empties the field for a new entry; a
        // declined question leaves it filled.
        const QDate jour = Lire_Date(CTX_JOURNEE->text());
        CTX_JOURNEE->setText(forms::Ecrire_Date(jour));
        if (Jour_Existe(m_base, jour)) {
            ui::prompts().message(shell::TRAD(QStringLiteral("Cette journée existe déjà dans le calendrier.")),
                                  ui::Buttons::Ok);
            CTX_JOURNEE->clear();
            CTX_JOURNEE->setFocus();
            return 0;
        }
        if (!ui::askYesNo(shell::TRAD(QStringLiteral("Confirmez-vous l'ajout au calendrier"))))
            return 0;
        // The day is written whatever its weekday's rate, 0 included.
        const short w = shell::Jour_Semaine(jour);
        // Only this weekday's box is read, so a bad rate in another box does not block the
        // addition. The label is cut to three letters: "Lundi" is stored as "Lun".
        const int ecrits =
            Ajoute_Jours(m_base, {{jour, Lbl_jour[w]->text().left(3), tauxJour(w)}});
        rafraichir(jour);
        return ecrits;
    } catch (const db::Error &e) {
        ui::prompts().message(e.userMessage(), ui::Buttons::Ok);
    }
    return 0;
}

int FCAL::Effacer_Calendrier()
{
    if (!users::Controle_Ecriture(Niveau_Acces))
        return 0;
    int effaces = 0;
    try {
        if (ui::askYesNo(shell::TRAD(QStringLiteral("Confirmez-vous la destruction du calendrier"))))
            effaces = Efface_Calendrier(m_base);
    } catch (const db::Error &e) {
        ui::prompts().message(e.userMessage(), ui::Buttons::Ok);
        effaces = 0;
    }
    rafraichir();
    return effaces;
}

int FCAL::Supprimer_Selection()
{
    if (!users::Controle_Ecriture(Niveau_Acces) || !DBG_CAL->isBlockSelected())
        return 0;
    if (ui::prompts().message(shell::TRAD(QStringLiteral("Confirmez la suppression")), ui::Buttons::OkCancel)
        != ui::Answer::Ok)
        return 0;
    // The dates are collected before anything is deleted, because the reload changes what the rows
    // hold. Rows without a valid date are skipped.
    QList<QDate> jours;
    for (int r = DBG_CAL->blockRow(); r <= DBG_CAL->blockRow2(); ++r)
        if (const QDate d = DBG_CAL->grid()->cell(1, r).toDate(); d.isValid())
            jours.append(d);
    try {
        Supprime_Jours(m_base, jours);
    } catch (const db::Error &e) {
        ui::prompts().message(e.userMessage(), ui::Buttons::Ok);
        return 0;
    }
    // Reached only after a successful deletion; on an error the selection stays, ready for another
    // try. The grid then returns to the first deleted date, which shows the next day still stored:
    // after deleting 3 to 5 March, that is 6 March if it exists.
    DBG_CAL->clearBlock();
    rafraichir(jours.isEmpty() ? QDate() : jours.first());
    return int(jours.size());
}

// One changed box is enough for all seven rates to be written, so each must be readable, even
// those left alone. With no change, or without the write right, the window closes without touching
// the data base.
bool FCAL::Quitter()
{
    if (ecriturePermise()) {
        bool change = false;
        for (int w = 1; w <= 7; ++w)
            change = change || CTX_JOUR[w]->text() != CTX_JOUR[w]->property("lu").toString();
        if (change) {
            try {
                Ecrire_Taux_Jours(m_base, tauxSaisis());
            } catch (const db::Error &e) {
                ui::prompts().message(e.userMessage(), ui::Buttons::Ok);
                return false;
            }
        }
    }
    shell::Libere_Listes(this);
    close();
    return true;
}

} // namespace techdata
