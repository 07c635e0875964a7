/*
 * Asks for a period and an optional section, runs the load computation, then opens the report
 * window on the local data base. The constructor builds the controls and fills the section list;
 * from there the event filter checks a date as its field is left, and Imprimer checks both again
 * before it computes. The computation works on the planning and local data bases held in m_bases,
 * and m_edition carries the print settings to the report.
 */
#include "workbench/fchar.h"
#include "forms/date_saisie.h"
#include "forms/champdate.h"

#include "forms/controles.h"
#include "forms/f_calendar.h"
#include "orders/ordre.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "scheduling/analyse_charges.h"
#include "shell/envoi_touches.h"
#include "shell/traduction.h"
#include "techdata/section.h"
#include "tools/choix_rpt.h"
#include "tools/f_rpt.h"
#include "tools/param_edition.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

namespace workbench {

using shell::TRAD;

FCHAR::FCHAR(const shell::VueEtat &etat, QWidget *parent)
    : Fenetre(etat, parent), m_bases{etat.Bases.Base_Plan, etat.Bases.Base_Locale}
{
    setObjectName(QStringLiteral("FCHAR"));
    setWindowTitle(QStringLiteral("Analyse de charges"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    construire();
    Traduire();
    Afficher_Dossier(windowTitle());
    // The list needs the model that construire() sets. A data base error is shown and the window
    // still opens, as a section can also be typed.
    try {
        chargeSections();
    } catch (const db::Error &e) {
        ui::msg(e.userMessage());
    }
    Centrer_Ecran(QSize(440, 170));
}

void FCHAR::construire()
{
    auto *grille = new QGridLayout(this);
    CTX_DATE = {forms::Champ_Date(this, QStringLiteral("CTX_DATE_0"), {}),
                forms::Champ_Date(this, QStringLiteral("CTX_DATE_1"), {})};
    Cmd_Cal_DatDeb = forms::Bouton(this, QStringLiteral("Cmd_Cal_DatDeb"), QStringLiteral("..."));
    Cmd_Cal_DatFin = forms::Bouton(this, QStringLiteral("Cmd_Cal_DatFin"), QStringLiteral("..."));
    grille->addWidget(forms::Etiquette(this, {}, QStringLiteral("Période du")), 0, 0);
    grille->addWidget(CTX_DATE[0], 0, 1);
    grille->addWidget(Cmd_Cal_DatDeb, 0, 2);
    grille->addWidget(forms::Etiquette(this, {}, QStringLiteral("au")), 0, 3);
    grille->addWidget(CTX_DATE[1], 0, 4);
    grille->addWidget(Cmd_Cal_DatFin, 0, 5);

    DBC_SEC = new QComboBox(this);
    DBC_SEC->setObjectName(QStringLiteral("DBC_SEC"));
    DBC_SEC->setEditable(true);
    // Typed text is accepted but not added to the list. Of the two columns, the combo puts the
    // first one, the code, in its box, so picking and typing give Imprimer the same thing.
    DBC_SEC->setInsertPolicy(QComboBox::NoInsert);
    auto *modele = new QStandardItemModel(0, 2, DBC_SEC);
    modele->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Libellé")});
    auto *vue = new QTreeView(DBC_SEC);
    vue->setRootIsDecorated(false);
    vue->setAllColumnsShowFocus(true);
    vue->header()->setStretchLastSection(true);
    DBC_SEC->setModel(modele);
    DBC_SEC->setView(vue);
    vue->setMinimumWidth(320);
    grille->addWidget(forms::Etiquette(this, {}, QStringLiteral("Section")), 1, 0);
    grille->addWidget(DBC_SEC, 1, 1, 1, 4);

    auto *boutons = new QHBoxLayout;
    Cmd_Imprimer = Poser_Boutons_Imprimer(boutons);
    boutons->addStretch();
    Cmd_Quitter = forms::Bouton(this, QStringLiteral("Cmd_Quitter"), QStringLiteral("Quitter"));
    boutons->addWidget(Cmd_Quitter);
    grille->addLayout(boutons, 2, 0, 1, 6);

    connect(Cmd_Quitter, &QPushButton::clicked, this, &QDialog::reject);
    forms::Bouton_Calendrier(Cmd_Cal_DatDeb, CTX_DATE[0], [] { shell::Envoi_Touches(QStringLiteral("{F4}")); });
    forms::Bouton_Calendrier(Cmd_Cal_DatFin, CTX_DATE[1], [] { shell::Envoi_Touches(QStringLiteral("{F4}")); });
    for (QLineEdit *date : CTX_DATE)
        date->installEventFilter(this);
    DBC_SEC->installEventFilter(this);
}

void FCHAR::chargeSections()
{
    auto *modele = static_cast<QStandardItemModel *>(DBC_SEC->model());
    db::Query q = m_bases.plan.query(techdata::Requete_Liste_Sections);
    while (q.next())
        modele->appendRow({new QStandardItem(q.value(0).toString()), new QStandardItem(q.value(1).toString())});
    // Filling an empty combo selects its first row, so the selection is taken off again: an empty
    // box stands for every section.
    DBC_SEC->setCurrentIndex(-1);
    DBC_SEC->clearEditText();
}

// Activation also follows the closing of a message or of the report window, so a section chosen
// for one print does not carry over to the next.
bool FCHAR::event(QEvent *event)
{
    // Every section is the default whenever the window comes back.
    if (event->type() == QEvent::WindowActivate)
        DBC_SEC->clearEditText();
    return QDialog::event(event);
}

bool FCHAR::dateLue(QLineEdit *champ)
{
    forms::Regle_Date regle{TRAD(QStringLiteral("Date incorrecte."))};
    regle.vider = true;
    regle.sousCalendrier = true;
    return forms::Date_Quittee(champ, regle);
}

bool FCHAR::eventFilter(QObject *objet, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && objet == DBC_SEC) {
        const int touche = static_cast<QKeyEvent *>(event)->key();
        // Return moves on like Tab. The key is swallowed, since a dialog would take it as a press
        // on its default button.
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            shell::Envoi_Touches(QStringLiteral("{TAB}"));
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && forms::Depart_Interne(event)) {
        if (auto *champ = qobject_cast<QLineEdit *>(objet); champ && CTX_DATE.contains(champ))
            dateLue(champ);
    }
    return QDialog::eventFilter(objet, event);
}

// Each date is checked for being empty, then by dateLue, the first field before the second; the
// first failure ends the print with nothing computed.
void FCHAR::Imprimer(short mode)
{
    for (QLineEdit *champ : CTX_DATE) {
        if (champ->text().trimmed().isEmpty()) {
            ui::prompts().beep();
            champ->setFocus();
            return;
        }
        if (!dateLue(champ))
            return;
    }
    const QDate debut = forms::Date_Saisie(CTX_DATE[0]->text()).value_or(QDate());
    const QDate fin = forms::Date_Saisie(CTX_DATE[1]->text()).value_or(QDate());
    // Keeps what stands before the first colon: "S10 : Tours" gives S10, and a text without a
    // colon is kept whole. Read before a message or the report can bring the window back and clear
    // the box.
    const QString section = DBC_SEC->currentText().section(u':', 0, 0).trimmed();

    scheduling::Resultat_Charges resultat;
    try {
        const ui::BusyPointer attente;
        resultat = scheduling::Analyse_Charges(m_bases, section, debut, fin);
    } catch (const db::Error &e) {
        ui::msg(e.userMessage());
        return;
    }
    if (resultat.sectionInconnue) {
        ui::prompts().beep();
        DBC_SEC->setFocus();
        return;
    }
    // These messages do not stop the print, unlike an unknown section or a data base error.
    for (const QString &erreur : std::as_const(resultat.erreurs))
        ui::msg(erreur);

    const QString modele = tools::Choix_Rpt(m_etat, tools::Dossier_Programme(), QStringLiteral("IMPCHARG"));
    if (modele.isEmpty())
        return;
    // Emptied before it is filled, or settings of an earlier print could stay in the record, which
    // serves each print of this window.
    tools::Vide_Edition(m_edition);
    m_edition.NomRpt = modele;
    m_edition.LocTable[1] = m_bases.locale.path();
    m_edition.ModeImpression = mode;
    tools::F_RPT fenetre(m_etat, m_edition, this);
    fenetre.exec();
}

} // namespace workbench
