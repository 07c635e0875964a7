// The planning window's options frame: the settings that its commands read when they run,
// set at the load from the general parameters and kept in the controls until the window
// closes.

#include "workbench/fplan.h"

#include "forms/controles.h"
#include "platform/dberror.h"
#include "techdata/parametres.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace workbench {

namespace {

// A pair of exclusive options in a group box, named nom_0 and nom_1.
QList<QRadioButton *> paire(QGroupBox *groupe, const QString &nom, const QString &texte0, const QString &texte1)
{
    // The group and both buttons are children of the box, so Qt destroys them with it; the
    // returned list only points at them.
    auto *boutons = new QButtonGroup(groupe);
    QList<QRadioButton *> paire;
    for (const QString &texte : {texte0, texte1}) {
        auto *b = new QRadioButton(texte, groupe);
        // The suffix is the size of the list before the button joins it: for BXO_capa the first
        // button is BXO_capa_0 and the second BXO_capa_1. The same number is the position at which
        // the commands read the choice, so swapping the two texts would swap what each choice
        // does.
        b->setObjectName(nom + QLatin1Char('_') + QString::number(paire.size()));
        b->setProperty(shell::Propriete_Tag, texte);
        boutons->addButton(b);
        // The box must already have its layout: none is created here.
        groupe->layout()->addWidget(b);
        paire << b;
    }
    return paire;
}

// Sets one option of a pair, or none (index -1).
void choisit(const QList<QRadioButton *> &paire, int index)
{
    // Both buttons of a pair share one group, so the first is enough to reach it. The list must
    // not be empty.
    QButtonGroup *groupe = paire.first()->group();
    // An exclusive group refuses to uncheck its checked button, so index -1 could not clear the
    // pair. Exclusivity is lifted for the loop and must come back after it, or the user could
    // check both options.
    groupe->setExclusive(false);
    for (int i = 0; i < paire.size(); ++i)
        paire.at(i)->setChecked(i == index);
    groupe->setExclusive(true);
}

} // namespace

// Makes the controls without giving them values or reactions: chargeOptions fills them and
// connecterOptions wires them, so both can run only after this.
QFrame *FPLAN::construireOptions(QWidget *parent)
{
    auto *cadre = new QFrame(parent);
    cadre->setObjectName(QStringLiteral("Frm_Options"));
    cadre->setFrameShape(QFrame::Panel);
    cadre->setFrameShadow(QFrame::Raised);
    // A child widget lets its parent's background show by default. This frame floats over the
    // tabs, so it has to paint its own.
    cadre->setAutoFillBackground(true);

    Frm_optsimu = forms::Cadre(cadre, QStringLiteral("Frm_optsimu"), QStringLiteral("Planification"));
    // In this pair and the next, position 0 must stay the earliest schedule and the finite
    // capacity: appliqueOrdo sets the buttons by position and Simu reads them the same way.
    BXO_typeplan = paire(Frm_optsimu, QStringLiteral("BXO_typeplan"), QStringLiteral("Echelonnement au plus tôt"),
                         QStringLiteral("Echelonnement au plus tard"));
    BXO_capa = paire(Frm_optsimu, QStringLiteral("BXO_capa"), QStringLiteral("Capacité finie"),
                     QStringLiteral("Capacité infinie"));

    Frm_optlance = forms::Cadre(cadre, QStringLiteral("Frm_optlance"), QStringLiteral("Lancement"));
    // Lance_OF tests button 0 alone: whenever it is not checked, the launch takes every line.
    BXO_LANCVIS = paire(Frm_optlance, QStringLiteral("BXO_LANCVIS"),
                        QStringLiteral("Ne lancer que les lignes visibles à l'écran"), QStringLiteral("Tout lancer"));
    CHK_SansGamme = forms::Case_A_Cocher(Frm_optlance, QStringLiteral("CHK_SansGamme"),
                                         QStringLiteral("Lancer les articles fabriqués sans gamme"));
    QLabel *note = forms::Etiquette(Frm_optlance, QStringLiteral("CTL_SansGamme"),
                                    QStringLiteral("Leurs composants seront rattachés au niveau supérieur"));
    note->setStyleSheet(QStringLiteral("color: red"));
    Frm_optlance->layout()->addWidget(note);

    Frm_optbes = forms::Cadre(cadre, QStringLiteral("Frm_optbes"), QStringLiteral("Calcul des besoins"));
    // Import tests button 0 alone, so the job lines must keep that position.
    BXO_IMPORT = paire(Frm_optbes, QStringLiteral("BXO_IMPORT"), QStringLiteral("Importer les lignes d'affaires "),
                       QStringLiteral("Importer les besoins du stock"));
    Frm_optbes->layout()->addWidget(forms::Etiquette(Frm_optbes, {}, QStringLiteral("Regroupement des articles")));
    CHK_REGR_AFS = forms::Case_A_Cocher(Frm_optbes, QStringLiteral("CHK_REGR_AFS"), QStringLiteral("par affaire"));
    CHK_REGR_PRIOR = forms::Case_A_Cocher(Frm_optbes, QStringLiteral("CHK_REGR_PRIOR"), QStringLiteral("par priorité"));

    Frm_optGraph = new QGroupBox(QStringLiteral("Présentation graphique"), cadre);
    Frm_optGraph->setObjectName(QStringLiteral("Frm_optGraph"));
    CTX_Graph_MaxJours = forms::Champ(Frm_optGraph, QStringLiteral("CTX_Graph_MaxJours"), 3, 40);
    CTX_Graph_NbrFrac = forms::Champ(Frm_optGraph, QStringLiteral("CTX_Graph_NbrFrac"), 2, 40);
    CTX_Graph_LargFrac = forms::Champ(Frm_optGraph, QStringLiteral("CTX_Graph_LargFrac"), 0, 60);
    auto *graph = new QGridLayout(Frm_optGraph);
    graph->addWidget(new QLabel(QStringLiteral("Nombre de jours représentés"), Frm_optGraph), 0, 0);
    graph->addWidget(CTX_Graph_MaxJours, 0, 1);
    graph->addWidget(new QLabel(QStringLiteral("Jours découpés en"), Frm_optGraph), 1, 0);
    graph->addWidget(CTX_Graph_NbrFrac, 1, 1);
    graph->addWidget(new QLabel(QStringLiteral("fractions"), Frm_optGraph), 1, 2);
    graph->addWidget(new QLabel(QStringLiteral("Largeur fraction (en TWIPS)"), Frm_optGraph), 2, 0);
    graph->addWidget(CTX_Graph_LargFrac, 2, 1);

    Cmd_FermerOptions = forms::Bouton(cadre, QStringLiteral("Cmd_FermerOptions"), QStringLiteral("Fermer la fenêtre"));
    auto *titre = new QLabel(QStringLiteral("Options"), cadre);
    titre->setStyleSheet(QStringLiteral("font-weight: bold"));
    auto *grille = new QGridLayout(cadre);
    grille->addWidget(titre, 0, 0, 1, 2);
    grille->addWidget(Frm_optsimu, 1, 0);
    grille->addWidget(Frm_optlance, 1, 1);
    grille->addWidget(Frm_optbes, 2, 0);
    grille->addWidget(Frm_optGraph, 2, 1);
    grille->addWidget(Cmd_FermerOptions, 3, 1, Qt::AlignRight);
    // A child hidden explicitly stays hidden when its window is shown; montreCadre brings it up on
    // demand.
    cadre->hide();
    return cadre;
}

// Reads the parameters before touching any control, so a database error that goes up to the caller
// leaves the frame as it was.
void FPLAN::chargeOptions()
{
    techdata::ValeursParametres tpar;
    try {
        tpar = techdata::Lire_Parametres(m_bases.plan);
    } catch (const db::Error &e) {
        if (e.number() != db::err::NoCurrentRecord) // no row: the states of empty parameters
            throw;
    }
    const scheduling::Options_Plan o =
        scheduling::Options_Initiales(tpar, !m_etat.Chemins.Chemin_Commune.isEmpty());
    Typeplan_Def = o.typeplanDef;
    Capa_Def = o.capaDef;
    appliqueOrdo(o.ordo);
    // Any value other than LignesVisibles falls to the second button, which launches everything.
    choisit(BXO_LANCVIS, o.lancement == scheduling::Lancement::LignesVisibles ? 0 : 1);
    CHK_SansGamme->setChecked(o.sansGamme);
    // The one pair set here that may end with no choice: a value that is neither Affaires nor
    // Stock gives -1, and choisit unchecks both buttons.
    choisit(BXO_IMPORT, o.import == scheduling::Import_Plan::Affaires ? 0
                        : o.import == scheduling::Import_Plan::Stock  ? 1
                                                                      : -1);
    CHK_REGR_AFS->setChecked(o.regrAffaire);
    CHK_REGR_PRIOR->setChecked(o.regrPriorite);
    CTX_Graph_MaxJours->setText(o.graphMaxJours);
    CTX_Graph_NbrFrac->setText(o.graphNbrFrac);
    CTX_Graph_LargFrac->setText(o.graphLargFrac);
}

// Sets the two scheduling pairs and no other option. A value other than AuPlusTot or Finie selects
// the second button, so neither pair is left empty.
void FPLAN::appliqueOrdo(const scheduling::Ordo_Plan &ordo)
{
    choisit(BXO_typeplan, ordo.typePlan == scheduling::Type_Plan::AuPlusTot ? 0 : 1);
    choisit(BXO_capa, ordo.capa == scheduling::Capacite::Finie ? 0 : 1);
}

void FPLAN::connecterOptions()
{
    connect(Cmd_FermerOptions, &QPushButton::clicked, this, [this] { Ferme_Options(); });
    // The signal is clicked and not toggled: regroupementClique sets both boxes itself, and
    // setChecked emits toggled but never clicked, so the handler cannot set itself off again.
    connect(CHK_REGR_AFS, &QCheckBox::clicked, this, [this] { regroupementClique(true); });
    connect(CHK_REGR_PRIOR, &QCheckBox::clicked, this, [this] { regroupementClique(false); });
    for (QLineEdit *champ : {CTX_Graph_MaxJours, CTX_Graph_NbrFrac, CTX_Graph_LargFrac})
        forms::Champ_Nombre(champ, false);
}

// Qt changes the box before it emits clicked, so the states read here already include the click.
// parAffaire says which box was clicked, which the two states alone would not tell
// Clic_Regroupement.
void FPLAN::regroupementClique(bool parAffaire)
{
    // A scratch set of options: only the two grouping fields are filled and read back, the others
    // play no part.
    scheduling::Options_Plan o;
    o.regrAffaire = CHK_REGR_AFS->isChecked();
    o.regrPriorite = CHK_REGR_PRIOR->isChecked();
    scheduling::Clic_Regroupement(o, parAffaire);
    CHK_REGR_AFS->setChecked(o.regrAffaire);
    CHK_REGR_PRIOR->setChecked(o.regrPriorite);
}

void FPLAN::montreCadre(QFrame *cadre)
{
    // Over the tabs, centred on them.
    cadre->adjustSize();
    // The geometry is in the coordinates of the parent of the tabs, while move works in those of
    // the frame's parent: the centring holds as long as both have the same parent.
    const QRect zone = SST_GRAPH->geometry();
    // With tabs 800 wide at left 10, a frame 500 wide goes to 10 + 150 = 160. One 900 wide would
    // give a negative offset, which qMax turns into 0: it starts at 10 and overflows on the right,
    // keeping its left edge in view.
    cadre->move(zone.left() + qMax(0, (zone.width() - cadre->width()) / 2),
                zone.top() + qMax(0, (zone.height() - cadre->height()) / 2));
    cadre->show();
    // Siblings overlap in stacking order, and Ferme_Options and Annule_Selection lower their
    // frame, so it must be raised again at each showing.
    cadre->raise();
}

void FPLAN::Montre_Options()
{
    montreCadre(Frm_Options);
}

// Nothing is validated or restored: the commands read the hidden controls, so a choice counts as
// soon as it is made.
void FPLAN::Ferme_Options()
{
    Frm_Options->lower();
    Frm_Options->hide();
}

} // namespace workbench
