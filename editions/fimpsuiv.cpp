/*
 * Lets the user narrow the route sheets to a range of start dates and to one job, then opens the
 * report "IMPSUIV" on the planning data base. No working table is filled: the choice travels as a
 * selection formula. The job picked in DBC_NUMAFF is copied to the hidden field CTX_NUMAFF, and
 * that field is what Imprimer() reads. Dates are checked when a field is left and once more before
 * printing. Escape and the close request are both blocked, which leaves Cmd_Quitter as the
 * window's own way out.
 */
#include "editions/fimpsuiv.h"
#include "forms/date_saisie.h"
#include "forms/champdate.h"

#include "editions/suiveuses.h"
#include "forms/controles.h"
#include "forms/f_calendar.h"
#include "orders/ordre.h"
#include "platform/prompts.h"
#include "requirements/lignes_affaire.h"
#include "shell/envoi_touches.h"
#include "shell/filtres.h"
#include "shell/procs_fenetres.h"
#include "shell/traduction.h"
#include "tools/choix_rpt.h"
#include "tools/f_rpt.h"
#include "tools/param_edition.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

namespace editions {

using shell::TRAD;

FIMPSUIV::FIMPSUIV(const shell::VueEtat &etat, QWidget *parent)
    : Fenetre(etat, parent), m_plan(etat.Bases.Base_Plan), m_commune(etat.Bases.Base_Commune)
{
    setObjectName(QStringLiteral("FIMPSUIV"));
    setWindowTitle(QStringLiteral("Edition des fiches suiveuses"));
    // Fixed border, no minimise or maximise button, no control box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    // Must precede remplirAffaires(), which fills the model created here.
    construire();
    remplirAffaires();
    Traduire();
    Afficher_Dossier(windowTitle());
    Centrer_Ecran(QSize(520, 200));
}

void FIMPSUIV::construire()
{
    auto *grille = new QGridLayout(this);
    CTX_DATDEB = forms::Champ_Date(this, QStringLiteral("CTX_DATDEB"), {});
    CTX_DATFIN = forms::Champ_Date(this, QStringLiteral("CTX_DATFIN"), {});
    Cmd_Cal_DatDeb = forms::Bouton(this, QStringLiteral("Cmd_Cal_DatDeb"), QStringLiteral("..."));
    Cmd_Cal_DatFin = forms::Bouton(this, QStringLiteral("Cmd_Cal_DatFin"), QStringLiteral("..."));
    auto *debut = new QHBoxLayout;
    debut->addWidget(CTX_DATDEB);
    debut->addWidget(Cmd_Cal_DatDeb);
    auto *fin = new QHBoxLayout;
    fin->addWidget(CTX_DATFIN);
    fin->addWidget(Cmd_Cal_DatFin);
    grille->addWidget(forms::Etiquette(this, {}, QStringLiteral("Pour les OF démarrant entre le")), 0, 0);
    grille->addLayout(debut, 0, 1);
    grille->addWidget(forms::Etiquette(this, {}, QStringLiteral("et le")), 0, 2);
    grille->addLayout(fin, 0, 3);

    DBC_NUMAFF = new QComboBox(this);
    DBC_NUMAFF->setObjectName(QStringLiteral("DBC_NUMAFF"));
    // Owned by the combo box and destroyed with it. remplirAffaires() casts the combo's model back
    // to this class without a check, so the two must change together.
    auto *modele = new QStandardItemModel(0, 3, DBC_NUMAFF);
    modele->setHorizontalHeaderLabels(
        {QStringLiteral("Affaire"), QStringLiteral("Client"), QStringLiteral("Date  de commande")});
    // A tree view as drop-down shows the three columns under their headers, which the default list
    // view cannot do. The rows have no children, hence no root decoration.
    auto *vue = new QTreeView(DBC_NUMAFF);
    vue->setRootIsDecorated(false);
    vue->setAllColumnsShowFocus(true);
    vue->header()->setStretchLastSection(true);
    vue->setMinimumWidth(420);
    DBC_NUMAFF->setModel(modele);
    DBC_NUMAFF->setView(vue);
    CTX_NUMAFF = forms::Champ(this, QStringLiteral("CTX_NUMAFF"));
    CTX_NUMAFF->hide();
    grille->addWidget(forms::Etiquette(this, {}, QStringLiteral("Pour l'affaire :")), 1, 0);
    grille->addWidget(DBC_NUMAFF, 1, 1, 1, 3);

    auto *boutons = new QHBoxLayout;
    Cmd_Imprimer = Poser_Boutons_Imprimer(boutons);
    boutons->addStretch();
    Cmd_Quitter = forms::Bouton(this, QStringLiteral("Cmd_Quitter"), QStringLiteral("Quitter"));
    // Calls done() directly, because reject() is overridden to do nothing and would leave the
    // window open.
    connect(Cmd_Quitter, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    boutons->addWidget(Cmd_Quitter);
    grille->addLayout(boutons, 2, 0, 1, 4);

    const QList<std::pair<QPushButton *, QLineEdit *>> calendriers = {{Cmd_Cal_DatDeb, CTX_DATDEB},
                                                                      {Cmd_Cal_DatFin, CTX_DATFIN}};
    for (const auto &[bouton, champ] : calendriers) {
        forms::Bouton_Calendrier(bouton, champ, [] { shell::Envoi_Touches(QStringLiteral("{F4}")); });
        champ->installEventFilter(this);
    }
    DBC_NUMAFF->installEventFilter(this);
    // activated fires when the user picks a row, not when code moves the index, so filling the
    // list leaves CTX_NUMAFF empty.
    connect(DBC_NUMAFF, &QComboBox::activated, this,
            [this] { CTX_NUMAFF->setText(Affaire_De_Ligne(DBC_NUMAFF->currentText())); });
}

void FIMPSUIV::remplirAffaires()
{
    auto *modele = static_cast<QStandardItemModel *>(DBC_NUMAFF->model());
    const shell::EtatChemins &ch = m_etat.Chemins;
    // Without a common data base there is no job to choose.
    const bool commune = !ch.Chemin_Commune.isEmpty() && m_commune.isOpen();
    DBC_NUMAFF->setEnabled(commune);
    if (!commune)
        return;
    // An error is shown and goes no further, so the window still opens and can print without a
    // job.
    try {
        for (const requirements::Affaire_Commande &a : requirements::Affaires_Par_Numero(m_commune)) {
            // A valid date gets a blank on either side, as in " 05/03/2024 "; an invalid one gives
            // an empty cell.
            const QString date =
                a.datCmde.isValid() ? u' ' + a.datCmde.toString(QStringLiteral("dd/MM/yyyy")) + u' ' : QString();
            modele->appendRow({new QStandardItem(a.numAff), new QStandardItem(a.client), new QStandardItem(date)});
        }
    } catch (const db::Error &e) {
        ui::msg(e.userMessage());
    }
    // A combo box selects its first row when an empty model receives one. Without this reset a job
    // would show as chosen while CTX_NUMAFF is empty, and the print would not be limited to it.
    DBC_NUMAFF->setCurrentIndex(-1);
}

// QDialog calls this on Escape; the empty body keeps the window open.
void FIMPSUIV::reject()
{
}

bool FIMPSUIV::event(QEvent *event)
{
    // Refused before QDialog sees it, so a close request from the system, such as Alt+F4, has no
    // effect.
    if (event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    // The base class handles the event first; its result is kept and returned whatever the
    // activation step does.
    const bool resultat = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        shell::Activation_Form(this, m_plan.path());
    return resultat;
}

bool FIMPSUIV::eventFilter(QObject *objet, QEvent *event)
{
    // Enter moves on from the job list like Tab; returning true keeps the key from the combo box
    // and the dialog.
    if (objet == DBC_NUMAFF && event->type() == QEvent::KeyPress && shell::Est_Entree(event)) {
        shell::Envoi_Touches(QStringLiteral("{TAB}"));
        return true;
    }
    // The event is not consumed, so the field still does its own focus-out work after the check.
    // The cast holds because objet has just been compared with the two date fields.
    if (event->type() == QEvent::FocusOut && (objet == CTX_DATDEB || objet == CTX_DATFIN)
        && forms::Depart_Interne(event))
        dateQuittee(static_cast<QLineEdit *>(objet));
    return QDialog::eventFilter(objet, event);
}

// Only sets the rule; forms::Date_Quittee applies it. The rule asks for blanks to be refused,
// whereas Imprimer() reads a blank field as no limit.
void FIMPSUIV::dateQuittee(QLineEdit *champ)
{
    forms::Regle_Date regle{TRAD(QStringLiteral("Date incorrecte."))};
    regle.bip = true;
    regle.focusAvant = true;
    regle.vider = true;
    regle.refuseBlancs = true;
    forms::Date_Quittee(champ, regle);
}

void FIMPSUIV::Imprimer(short mode)
{
    // A field that holds only blanks counts as empty; one that still holds a text that is
    // no date (the picker left with Escape) prints nothing.
    QDate bornes[2] = {Premier_Jour_Suiveuses, Dernier_Jour_Suiveuses};
    const QLineEdit *champs[2] = {CTX_DATDEB, CTX_DATFIN};
    // The bounds are independent, and an empty field keeps its default. With 01/03/2024 as start
    // and no end, the range runs from that day to Dernier_Jour_Suiveuses.
    for (int i = 0; i < 2; ++i) {
        const QString texte = champs[i]->text().trimmed();
        if (texte.isEmpty())
            continue;
        const std::optional<QDate> jour = forms::Date_Saisie(texte);
        if (!jour) {
            ui::prompts().message(TRAD(QStringLiteral("Date incorrecte.")), ui::Buttons::Ok);
            // The array holds pointers to const, but the fields themselves are not const, so the
            // cast is legal; setFocus() needs it.
            const_cast<QLineEdit *>(champs[i])->setFocus();
            return;
        }
        bornes[i] = *jour;
    }
    // A member, not a local: whatever is not set again below keeps its value from one print to the
    // next.
    tools::Bloc_Edition &edition = m_edition;
    // Path and file name are joined as they are, so the path must bring its own separator.
    edition.LocTable[1] = m_etat.Chemins.Chemin_Plan + m_etat.Chemins.Fichier_Plan;
    // The job comes from the hidden field, not from the text the combo box shows; it is empty
    // until the user picks a row.
    edition.Formule_Selection = Formule_Suiveuses(bornes[0], bornes[1], CTX_NUMAFF->text());
    edition.NomRpt = tools::Choix_Rpt(m_etat, tools::Dossier_Programme(), QStringLiteral("IMPSUIV"));
    edition.ModeImpression = mode;
    tools::F_RPT fenetre(m_etat, edition, this);
    fenetre.exec();
}

} // namespace editions
