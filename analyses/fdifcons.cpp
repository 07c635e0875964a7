/*
 * Lets the user pick the orders to analyse, runs the profitability computation on them and shows
 * its reports. The constructor lays out the fields, fills the lists from the plan data base and,
 * when one is configured, the common one, then wires the signals that make one kind of selection
 * empty the others. m_vidage is shared by the clearing methods and the date handler, so that
 * fields emptied by the code start no further clearing. Imprimer gathers the fields, opens the
 * stock, computes once, then hands each report to imprimeModele.
 */
#include "analyses/fdifcons.h"
#include "forms/date_saisie.h"
#include "forms/champdate.h"

#include "analyses/selection_difcons.h"
#include "forms/controles.h"
#include "forms/f_calendar.h"
#include "orders/ordre.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "shell/envoi_touches.h"
#include "shell/traduction.h"
#include "stock/ouvre_stock.h"
#include "tools/choix_rpt.h"
#include "tools/f_rpt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace analyses {

using shell::TRAD;

namespace {

// Refills a list from a query whose columns follow the titles the list was built with. The cast is
// unchecked, so the combo must carry a QStandardItemModel.
void Remplit_Liste(QComboBox *combo, const db::Database &base, const QString &sql)
{
    auto *modele = static_cast<QStandardItemModel *>(combo->model());
    // Rows are removed rather than the model cleared, because clear() would drop the column titles
    // too.
    modele->removeRows(0, modele->rowCount());
    if (!base.isOpen())
        return;
    db::Query q = base.query(sql);
    while (q.next()) {
        QList<QStandardItem *> rangee;
        for (int c = 0; c < q.columnCount(); ++c) {
            const db::Value v = q.value(c);
            // Dates get the day-first form, 5 March 2024 becoming 05/03/2024; a value that is no
            // valid date goes in as its own text.
            const QDate jour = v.kind() == db::Value::Kind::Date ? v.toDate() : QDate();
            rangee << new QStandardItem(jour.isValid() ? jour.toString(QStringLiteral("dd/MM/yyyy")) : v.toString());
        }
        modele->appendRow(rangee);
    }
    // QComboBox makes the first row added to an empty list current, which would look like a choice
    // of the user; clearEditText also removes typed text that belongs to no row.
    combo->setCurrentIndex(-1);
    combo->clearEditText();
}

QString Texte(const QComboBox *combo)
{
    return combo->currentText().trimmed();
}

} // namespace

// m_stock is kept by reference, so the context must outlive the dialog; m_commune is taken once
// here, whereas bases() reads the view again at each use.
FDIFCONS::FDIFCONS(const shell::VueEtat &etat, const stock::Contexte &stock, QWidget *parent)
    : Fenetre(etat, parent), m_stock(stock), m_commune(etat.Bases.Base_Commune)
{
    setObjectName(QStringLiteral("FDIFCONS"));
    setWindowTitle(QStringLiteral("Bilan de production"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setStyleSheet(QStringLiteral("QDialog#FDIFCONS { background-color: #E5E5E5; }"));
    construire();
    // A folder without a file name, or the reverse, counts as no common data base: the job list is
    // then hidden and left unfilled.
    const bool commune = !m_etat.Chemins.Chemin_Commune.isEmpty() && !m_etat.Chemins.Fichier_Commune.isEmpty();
    CTL_NUMAFS->setVisible(commune);
    DBC_NumAFS->setVisible(commune);
    Traduire();
    Afficher_Dossier(windowTitle());
    Remplit_Liste(DBC_NumOF[0], bases().plan, Requete_OF_Clotures);
    Remplit_Liste(DBC_NumOF[1], bases().plan, Requete_OF_Clotures);
    if (commune)
        Remplit_Liste(DBC_NumAFS, m_commune, Requete_Affaires);
    connecter();
    Centrer_Ecran(QSize(620, 420));
}

// Index 0 is the start and index 1 the end in DBC_NumOF and CTX_DATE; the other methods rely on
// that order. This must run before connecter, which uses the widgets created here.
void FDIFCONS::construire()
{
    auto *grille = new QGridLayout(this);
    const QStringList colonnesOF = {QStringLiteral("Numéro"), QStringLiteral("Date"), QStringLiteral("Affaire"),
                                    QStringLiteral("Cloturé le"), QStringLiteral("Type Cloture")};
    DBC_NumOF = {forms::Liste_Colonnes(this, QStringLiteral("DBC_NumOF_0"), colonnesOF, 520),
                 forms::Liste_Colonnes(this, QStringLiteral("DBC_NumOF_1"), colonnesOF, 520)};
    grille->addWidget(forms::Etiquette(this, {}, QStringLiteral("OF du numéro")), 0, 0);
    grille->addWidget(DBC_NumOF[0], 0, 1);
    grille->addWidget(forms::Etiquette(this, {}, QStringLiteral("au numéro")), 0, 2);
    grille->addWidget(DBC_NumOF[1], 0, 3);

    CTX_DATE = {forms::Champ_Date(this, QStringLiteral("CTX_DATE_0"), {}),
                forms::Champ_Date(this, QStringLiteral("CTX_DATE_1"), {})};
    Cmd_Cal_DatDeb = forms::Bouton(this, QStringLiteral("Cmd_Cal_DatDeb"), QStringLiteral("..."));
    Cmd_Cal_DatFin = forms::Bouton(this, QStringLiteral("Cmd_Cal_DatFin"), QStringLiteral("..."));
    auto *debut = new QHBoxLayout;
    debut->addWidget(CTX_DATE[0]);
    debut->addWidget(Cmd_Cal_DatDeb);
    auto *fin = new QHBoxLayout;
    fin->addWidget(CTX_DATE[1]);
    fin->addWidget(Cmd_Cal_DatFin);
    grille->addWidget(forms::Etiquette(this, {}, QStringLiteral("Tous les OF cloturés entre le")), 1, 0);
    grille->addLayout(debut, 1, 1);
    grille->addWidget(forms::Etiquette(this, {}, QStringLiteral("et le")), 1, 2);
    grille->addLayout(fin, 1, 3);

    CTL_NUMAFS = forms::Etiquette(this, QStringLiteral("CTL_NUMAFS"), QStringLiteral("Sur l'affaire"));
    DBC_NumAFS = forms::Liste_Colonnes(this, QStringLiteral("DBC_NumAFS"),
                                       {QStringLiteral("Affaire"), QStringLiteral("Client"), QStringLiteral("Opération")},
                                       520);
    grille->addWidget(CTL_NUMAFS, 2, 0);
    grille->addWidget(DBC_NumAFS, 2, 1);

    grille->addWidget(forms::Etiquette(this, QStringLiteral("Label3"), QStringLiteral("Type de comparaison")), 3, 0, 1, 4);
    auto *frame1 = forms::Cadre(this, QStringLiteral("Frame1"), QStringLiteral("Matière prévue :"));
    // Radio buttons with the same parent exclude each other, so giving each pair its own frame
    // keeps the three choices independent.
    BXO_MAT = {new QRadioButton(QStringLiteral("Théorique (&Nomenclature)"), frame1),
               new QRadioButton(QStringLiteral("Prévisionnel OF"), frame1)};
    auto *frame2 = forms::Cadre(this, QStringLiteral("Frame2"), QStringLiteral("Temps prévu :"));
    BXO_MO = {new QRadioButton(QStringLiteral("Théorique (&Gamme)"), frame2),
              new QRadioButton(QStringLiteral("&Planifié"), frame2)};
    FRM_DETAIL = forms::Cadre(this, QStringLiteral("FRM_DETAIL"), {});
    BXO_DETAIL = {new QRadioButton(QStringLiteral("&Détaillé"), FRM_DETAIL),
                  new QRadioButton(QStringLiteral("&Synthétique"), FRM_DETAIL)};
    const QList<std::pair<QGroupBox *, QList<QRadioButton *> *>> groupes = {
        {frame1, &BXO_MAT}, {frame2, &BXO_MO}, {FRM_DETAIL, &BXO_DETAIL}};
    for (const auto &[cadre, boutons] : groupes) {
        for (int i = 1; i >= 0; --i) { // the chosen one first, as the frames show them
            boutons->at(i)->setObjectName(QStringLiteral("%1_%2").arg(cadre == frame1   ? "BXO_MAT"
                                                                      : cadre == frame2 ? "BXO_MO"
                                                                                        : "BXO_DETAIL")
                                              .arg(i));
            cadre->layout()->addWidget(boutons->at(i));
        }
        // Button 1 is the default in each pair: order lines, planned hours and the synthetic
        // report.
        boutons->at(1)->setChecked(true);
    }
    FRM_DETAIL->hide();
    grille->addWidget(frame1, 4, 0, 1, 2);
    grille->addWidget(frame2, 4, 2, 1, 2);

    BXK_VALOR = forms::Case_A_Cocher(this, QStringLiteral("BXK_VALOR"), QStringLiteral("&Valorisé"));
    CHK_OFNonCloture = forms::Case_A_Cocher(this, QStringLiteral("CHK_OFNonCloture"), QStringLiteral("OF non cloturés"));
    CHK_ImpSec = forms::Case_A_Cocher(this, QStringLiteral("CHK_ImpSec"), QStringLiteral("Editer une synthèse par section"));
    CHK_IgnoreDatClot =
        forms::Case_A_Cocher(this, QStringLiteral("CHK_IgnoreDatClot"), QStringLiteral("Ignorer la date de clôture"));
    grille->addWidget(BXK_VALOR, 5, 0);
    grille->addWidget(FRM_DETAIL, 5, 1);
    grille->addWidget(CHK_OFNonCloture, 6, 0, 1, 2);
    grille->addWidget(CHK_ImpSec, 6, 2, 1, 2);
    grille->addWidget(CHK_IgnoreDatClot, 7, 0, 1, 2);

    auto *boutons = new QHBoxLayout;
    Cmd_Imprimer = Poser_Boutons_Imprimer(boutons);
    boutons->addStretch();
    Cmd_Quitter = forms::Bouton(this, QStringLiteral("Cmd_Quitter"), QStringLiteral("Quitter"));
    boutons->addWidget(Cmd_Quitter);
    grille->addLayout(boutons, 8, 0, 1, 4);
}

void FDIFCONS::connecter()
{
    connect(Cmd_Quitter, &QPushButton::clicked, this, &QDialog::reject);
    connect(BXK_VALOR, &QCheckBox::toggled, FRM_DETAIL, &QWidget::setVisible);
    connect(CHK_OFNonCloture, &QCheckBox::toggled, this, [this] { rechargeOrdres(); });
    // The three kinds of selection exclude each other; the ends of one range go together.
    for (QComboBox *liste : DBC_NumOF) {
        // activated comes only from the user's own choice, not from setCurrentIndex, so the lists
        // cleared here do not call each other back.
        connect(liste, &QComboBox::activated, this, [this] {
            videDates();
            // videDates has lowered the flag again on its way out, hence a second raise for the
            // job list.
            m_vidage = true;
            DBC_NumAFS->setCurrentIndex(-1);
            DBC_NumAFS->clearEditText();
            m_vidage = false;
        });
        liste->installEventFilter(this);
    }
    connect(DBC_NumAFS, &QComboBox::activated, this, [this] {
        videOrdres();
        videDates();
    });
    DBC_NumAFS->installEventFilter(this);
    for (QLineEdit *date : CTX_DATE) {
        // textChanged fires for changes made by the code as well, hence the test of m_vidage; the
        // other date is left alone since both form one range.
        connect(date, &QLineEdit::textChanged, this, [this] {
            if (m_vidage)
                return;
            videOrdres();
            m_vidage = true;
            DBC_NumAFS->setCurrentIndex(-1);
            DBC_NumAFS->clearEditText();
            m_vidage = false;
        });
        date->installEventFilter(this);
    }
    forms::Bouton_Calendrier(Cmd_Cal_DatDeb, CTX_DATE[0], [] { shell::Envoi_Touches(QStringLiteral("{F4}")); });
    forms::Bouton_Calendrier(Cmd_Cal_DatFin, CTX_DATE[1], [] { shell::Envoi_Touches(QStringLiteral("{F4}")); });
}

// The flag is a plain boolean, not a counter: it is false on return, so a caller that goes on
// clearing fields must raise it again.
void FDIFCONS::videOrdres()
{
    m_vidage = true;
    for (QComboBox *liste : DBC_NumOF) {
        liste->setCurrentIndex(-1);
        liste->clearEditText();
    }
    m_vidage = false;
}

// Without the flag, clear() on a filled date would run the textChanged handler, which calls
// videOrdres and would wipe the order just chosen.
void FDIFCONS::videDates()
{
    m_vidage = true;
    for (QLineEdit *date : CTX_DATE)
        date->clear();
    m_vidage = false;
}

// After a data base error the message is shown and the clearing still takes place; the dates keep
// their values.
void FDIFCONS::rechargeOrdres()
{
    const QString &sql = CHK_OFNonCloture->isChecked() ? Requete_OF_Non_Clotures : Requete_OF_Clotures;
    try {
        for (QComboBox *liste : DBC_NumOF)
            Remplit_Liste(liste, bases().plan, sql);
    } catch (const db::Error &e) {
        ui::msg(e.userMessage());
    }
    videOrdres();
    DBC_NumAFS->setCurrentIndex(-1);
    DBC_NumAFS->clearEditText();
}

bool FDIFCONS::dateLue(QLineEdit *champ)
{
    forms::Regle_Date regle{TRAD(QStringLiteral("Format de date incorrect !"))};
    regle.sousCalendrier = true;
    m_vidage = true; // the date written back in its display form excludes nothing
    const bool lue = forms::Date_Quittee(champ, regle);
    m_vidage = false;
    return lue;
}

bool FDIFCONS::eventFilter(QObject *objet, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *touche = static_cast<QKeyEvent *>(event);
        const bool liste = qobject_cast<QComboBox *>(objet) != nullptr;
        if (liste && (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter)) {
            // Enter moves on to the next field as Tab does; returning true keeps the dialog from
            // also taking the key, which could press its default button.
            shell::Envoi_Touches(QStringLiteral("{TAB}"));
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && CTX_DATE.contains(objet)) {
        static_cast<QLineEdit *>(objet)->selectAll();
    } else if (event->type() == QEvent::FocusOut && forms::Depart_Interne(event)) {
        if (CTX_DATE.contains(objet))
            dateLue(static_cast<QLineEdit *>(objet));
        else if (objet == DBC_NumOF[1]) {
            const QString f = Texte(DBC_NumOF[0]), t = Texte(DBC_NumOF[1]);
            // Numbers are compared, not texts: 99 to 100 passes, though "99" sorts after "100";
            // 120 to 45 gives the message and returns to the first list. An empty end skips the
            // test.
            if (!f.isEmpty() && !t.isEmpty() && f.toDouble() > t.toDouble()) {
                ui::prompts().message(TRAD(QStringLiteral("Sélection incorrecte !")), ui::Buttons::Ok);
                DBC_NumOF[0]->setFocus();
            }
        }
    }
    return QDialog::eventFilter(objet, event);
}

// The steps run in a fixed order: read the dates, build the selection, open the stock, compute,
// then show the reports. A failed step ends the print.
void FDIFCONS::Imprimer(short mode)
{
    // The dates are checked again here because printing may start while one still has the focus.
    for (QLineEdit *date : CTX_DATE)
        if (!dateLue(date))
            return;
    Criteres_DifCons c;
    c.ofDebut = Texte(DBC_NumOF[0]);
    c.ofFin = Texte(DBC_NumOF[1]);
    c.dateDebut = forms::Date_Saisie(CTX_DATE[0]->text()).value_or(QDate());
    c.dateFin = forms::Date_Saisie(CTX_DATE[1]->text()).value_or(QDate());
    // isHidden tells whether the constructor hid the list itself, whatever the state of its
    // parent; without a common data base no job is passed.
    c.affaire = DBC_NumAFS->isHidden() ? QString() : Texte(DBC_NumAFS);
    c.nonClotures = CHK_OFNonCloture->isChecked();
    const Selection_OF selection = Selection_DifCons(c);
    // This has to come before bases() and Par_NbrDec are read below, as both take what the stock
    // holds once it is open.
    if (!stock::Stock_Pret(m_stock))
        return;

    Options_DifCons o;
    o.matiere = BXO_MAT[0]->isChecked() ? Mode_Matiere::Nomenclature : Mode_Matiere::LignesOF;
    o.heures = BXO_MO[0]->isChecked() ? Mode_Heures::Gamme : Mode_Heures::Planifie;
    o.nonClotures = c.nonClotures;
    o.ignoreDateCloture = CHK_IgnoreDatClot->isChecked();
    o.nbrDec = m_stock.Parametres.Par_NbrDec;
    int ordres = 0;
    try {
        const ui::BusyPointer attente;
        ordres = Calcul_DifCons(bases(), selection, o);
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("Calcul_DifCons : ") + e.userMessage());
        return;
    }
    if (ordres == 0) {
        ui::prompts().message(TRAD(QStringLiteral("Aucun OF partiellement ou totalement cloturé pour la sélection : "))
                                  + u'\n' + QStringLiteral("       ") + selection.description + QStringLiteral(" !"),
                              ui::Buttons::Ok);
        return;
    }
    imprimeModele(Prefixe_DifCons(BXK_VALOR->isChecked(), BXO_DETAIL[0]->isChecked()), selection.description, mode);
    // Both reports come from the one computation above; the synthesis opens once the first window
    // is closed, as exec() blocks.
    if (CHK_ImpSec->isChecked())
        imprimeModele(Prefixe_Sections, selection.description, mode);
}

void FDIFCONS::imprimeModele(const QString &prefixe, const QString &description, short mode)
{
    const shell::EtatChemins &ch = m_etat.Chemins;
    Edition_DifCons e;
    e.nomRpt = tools::Choix_Rpt(m_etat, tools::Dossier_Programme(), prefixe);
    e.description = description;
    // These choices are read from the buttons again and must be mapped as in Imprimer, or the
    // report would announce another basis than that of its figures.
    e.valorise = BXK_VALOR->isChecked();
    e.matiere = BXO_MAT[0]->isChecked() ? Mode_Matiere::Nomenclature : Mode_Matiere::LignesOF;
    e.heures = BXO_MO[0]->isChecked() ? Mode_Heures::Gamme : Mode_Heures::Planifie;
    e.mode = mode;
    e.baseLocale = bases().locale.path();
    // Same test as in the constructor. Folder and file name are joined with no separator added, so
    // the folder must end with one.
    e.baseCommune = ch.Chemin_Commune.isEmpty() || ch.Fichier_Commune.isEmpty() ? QString()
                                                                                : ch.Chemin_Commune + ch.Fichier_Commune;
    e.basePlan = ch.Chemin_Plan + ch.Fichier_Plan;
    tools::Bloc_Edition edition;
    Remplit_Edition_DifCons(edition, e);
    tools::F_RPT fenetre(m_etat, edition, this);
    fenetre.exec();
}

} // namespace analyses
