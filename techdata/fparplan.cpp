/*
 * Builds a tabbed window that edits one set of general parameters, each bound to a text field or a
 * check box. The constructor creates the controls, and the helpers that make them record each one
 * under its upper-cased field name. The values read from the planning base then fill the controls
 * through those maps, and are kept as the reference for the save. Choices stored as one-letter
 * codes pass through hidden text fields, which the first display turns into option buttons and
 * ticks. Leaving through Quitter() collects the controls again and writes the values that changed,
 * if the user may write.
 */
#include "techdata/fparplan.h"

#include "forms/controles.h"
#include "platform/prompts.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "shell/procs_fenetres.h"
#include "users/droits.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace techdata {

namespace {

// Option 0 and option 1 of a group, which exclude each other.
void options(QGroupBox *g, QRadioButton *(&boutons)[2], const char *nom, const QString &legende0,
             const QString &legende1)
{
    // The group is owned by the box and exclusive by default, so checking one button releases the
    // other. The box must already have its layout, because the buttons are added through
    // g->layout(): callers create the QVBoxLayout first.
    auto *groupe = new QButtonGroup(g);
    for (int i = 0; i < 2; ++i) {
        boutons[i] = new QRadioButton(i == 0 ? legende0 : legende1, g);
        // The index ends the object name, so BXO_CapaDef gives BXO_CapaDef_0 and BXO_CapaDef_1.
        boutons[i]->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(nom)).arg(i));
        groupe->addButton(boutons[i], i);
        g->layout()->addWidget(boutons[i]);
    }
}

} // namespace

// The window flags leave a title bar without a close button, which steers the user to Quitter(),
// where the saving is done. The controls all have to exist before the values are read and filled
// in at the end, since remplir() walks the maps that texte() and caseACocher() feed. The option
// buttons are still unchosen when the constructor returns; activer() sets them at the first
// display.
FPARPLAN::FPARPLAN(const shell::VueEtat &etat, QWidget *parent)
    : Fenetre(etat, parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_base(etat.Bases.Base_Plan)
{
    setObjectName(QStringLiteral("FPARPLAN"));
    setWindowTitle(QStringLiteral("Gestion des paramètres généraux"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));

    auto *general = new QWidget(SSTab1);
    auto *fg = new QFormLayout(general);
    CTX_TITRESOC = texte(general, "CTX_TITRESOC", QStringLiteral("TPAR_TITRESOC"));
    CTX_LIBUSER1 = texte(general, "CTX_LIBUSER1", QStringLiteral("TPAR_LibUser1"));
    CTX_LIBUSER2 = texte(general, "CTX_LIBUSER2", QStringLiteral("TPAR_LibUser2"));
    CTX_LIBUSER3 = texte(general, "CTX_LIBUSER3", QStringLiteral("TPAR_LibUser3"));
    const QList<QPair<QLineEdit *, QString>> generaux = {
        {CTX_TITRESOC, QStringLiteral("Nom de la société")},
        {CTX_LIBUSER1, QStringLiteral("Titre du 1er champ libre de l'OF")},
        {CTX_LIBUSER2, QStringLiteral("Titre du 2ème champ libre de l'OF")},
        {CTX_LIBUSER3, QStringLiteral("Titre du 3ème champ libre de l'OF")}};
    for (const auto &[champ, legende] : generaux) {
        champ->setProperty(shell::Propriete_Tag, legende);
        forms::Champ_Entree_Tab(champ);
        fg->addRow(forms::Etiquette(general, {}, legende), champ);
    }

    auto *of = new QWidget(SSTab1);
    auto *lof = new QHBoxLayout(of);
    auto *champsOF = forms::Cadre(of, {}, QStringLiteral("Champs de l'OF à imprimer sur l'OF"));
    caseACocher(champsOF, "BXK_ImprUser1OF", QStringLiteral("TPAR_ImprUser1OF"), QStringLiteral("1er champ libre"));
    caseACocher(champsOF, "BXK_ImprUser2OF", QStringLiteral("TPAR_ImprUser2OF"), QStringLiteral("2ème champ libre"));
    caseACocher(champsOF, "BXK_ImprUser3OF", QStringLiteral("TPAR_ImprUser3OF"), QStringLiteral("3ème champ libre"));
    auto *instr = caseACocher(champsOF, "BXK_ImprInstrOF", QStringLiteral("TPAR_ImprInstrOF"), QStringLiteral("Instructions"));
    caseACocher(champsOF, "BXK_ImprPieces", QStringLiteral("TPAR_ImprPieces"), QStringLiteral("Liste des composants"));
    auto *champsArti = forms::Cadre(of, {}, QStringLiteral("Champs de l'article à imprimer sur l'OF"));
    caseACocher(champsArti, "BXK_ImprUser1Arti", QStringLiteral("TPAR_ImprUser1Arti"), QStringLiteral("1er champ libre"));
    caseACocher(champsArti, "BXK_ImprUser2Arti", QStringLiteral("TPAR_ImprUser2Arti"), QStringLiteral("2ème champ libre"));
    caseACocher(champsArti, "BXK_ImprUser3Arti", QStringLiteral("TPAR_ImprUser3Arti"), QStringLiteral("3ème champ libre"));
    caseACocher(champsArti, "BXK_ImprUser4Arti", QStringLiteral("TPAR_ImprUser4Arti"), QStringLiteral("4ème champ libre"));
    auto *descr = caseACocher(champsArti, "BXK_ImprDescrArti", QStringLiteral("TPAR_ImprDescrArti"), QStringLiteral("Descriptif"));
    auto *champsAfs = forms::Cadre(of, {}, QStringLiteral("Champs de l'affaire à imprimer sur l'OF"));
    caseACocher(champsAfs, "BXK_ImprLibopeAfs", QStringLiteral("TPAR_ImprLibopeAfs"), QStringLiteral("Résumé"));
    auto *detail = caseACocher(champsAfs, "BXK_ImprDetailopeAfs", QStringLiteral("TPAR_ImprDetailopeAfs"), QStringLiteral("Détail"));
    lof->addWidget(champsOF);
    lof->addWidget(champsArti);
    lof->addWidget(champsAfs);
    // The three long texts of the order sheet exclude each other.
    const QList<QCheckBox *> longs = {descr, detail, instr};
    // Reacts to clicked, which only a user action emits: unticking the others by setChecked does
    // not call this again, and neither does the filling by remplir(). Several boxes stored as
    // ticked therefore stay ticked until one of them is clicked on. The list is captured by value
    // because it is local to the constructor. Unticking a box leaves the others alone, so none of
    // the three may be chosen.
    for (QCheckBox *c : longs)
        connect(c, &QCheckBox::clicked, this, [c, longs](bool coche) {
            if (coche)
                for (QCheckBox *autre : longs)
                    if (autre != c)
                        autre->setChecked(false);
        });

    auto *stock = new QWidget(SSTab1);
    auto *ls = new QVBoxLayout(stock);
    caseACocher(stock, "BXK_STKIN", QStringLiteral("TPAR_STKIN"),
                QStringLiteral("Entrée automatique des produits finis en clôture d'OF"));
    caseACocher(stock, "BXK_EntreeAuPDR", QStringLiteral("TPAR_EntreeAuPDR"),
                QStringLiteral("Entrées automatiques au prix de revient réel (sinon PMP inchangé)"));
    caseACocher(stock, "BXK_ReservManu", QStringLiteral("TPAR_ReservManu"),
                QStringLiteral("Pas de réservations automatiques au lancement (ni de demandes d'achat automatiques)"));
    caseACocher(stock, "BXK_SortieManu", QStringLiteral("TPAR_SortieManu"),
                QStringLiteral("Pas de sorties automatiques en clôture d'OF"));
    ls->addStretch();

    auto *plan = new QWidget(SSTab1);
    auto *lp = new QHBoxLayout(plan);
    auto *importation = forms::Cadre(plan, {}, QStringLiteral("Options d'importation"));
    importation->layout()->addWidget(forms::Etiquette(importation, {}, QStringLiteral("Origine")));
    auto *origine = new QGroupBox(importation);
    new QVBoxLayout(origine);
    options(origine, BXO_ImportDef, "BXO_ImportDef", QStringLiteral("Affaires"), QStringLiteral("Besoins BRUNELDA"));
    importation->layout()->addWidget(origine);
    importation->layout()->addWidget(forms::Etiquette(importation, {}, QStringLiteral("Regroupement d'articles")));
    // These two boxes are created directly and not through caseACocher(), so they are not in
    // m_cases and are not saved themselves. What is saved is the code that regroupement() puts in
    // CTX_RegroupDef.
    BXK_RegroupAfs = new QCheckBox(QStringLiteral("Par affaire"), importation);
    BXK_RegroupAfs->setObjectName(QStringLiteral("BXK_RegroupAfs"));
    BXK_RegroupPrior = new QCheckBox(QStringLiteral("Par priorité"), importation);
    BXK_RegroupPrior->setObjectName(QStringLiteral("BXK_RegroupPrior"));
    importation->layout()->addWidget(BXK_RegroupAfs);
    importation->layout()->addWidget(BXK_RegroupPrior);
    connect(BXK_RegroupAfs, &QCheckBox::clicked, this, [this] { regroupement(true); });
    connect(BXK_RegroupPrior, &QCheckBox::clicked, this, [this] { regroupement(false); });
    auto *modes = forms::Cadre(plan, {}, QStringLiteral("Modes de planification"));
    modes->layout()->addWidget(forms::Etiquette(modes, {}, QStringLiteral("Type")));
    auto *type = new QGroupBox(modes);
    // Sets the layout of the box, which options() needs on the next line.
    new QVBoxLayout(type);
    options(type, BXO_TypePlanDef, "BXO_TypePlanDef", QStringLiteral("Au plus tôt"), QStringLiteral("Au plus tard"));
    modes->layout()->addWidget(type);
    modes->layout()->addWidget(forms::Etiquette(modes, {}, QStringLiteral("Capacité")));
    auto *capa = new QGroupBox(modes);
    new QVBoxLayout(capa);
    options(capa, BXO_CapaDef, "BXO_CapaDef", QStringLiteral("Finie"), QStringLiteral("Infinie"));
    modes->layout()->addWidget(capa);
    auto *optionsPlan = forms::Cadre(plan, {}, QStringLiteral("Options de planification"));
    caseACocher(optionsPlan, "CHK_SansGamDef", QStringLiteral("TPAR_SansGamDef"),
                QStringLiteral("Traiter les semis-finis sans gamme"));
    lp->addWidget(importation);
    lp->addWidget(modes);
    lp->addWidget(optionsPlan);
    // The codes behind the option groups and the grouping boxes: bound, never shown.
    CTX_ImportDef = texte(plan, "CTX_ImportDef", QStringLiteral("TPAR_ImportDef"));
    CTX_RegroupDef = texte(plan, "CTX_RegroupDef", QStringLiteral("TPAR_RegroupDef"));
    CTX_TypeplanDef = texte(plan, "CTX_TypeplanDef", QStringLiteral("TPAR_TypeplanDef"));
    CTX_CapaDef = texte(plan, "CTX_CapaDef", QStringLiteral("TPAR_CapaDef"));
    // Hidden or not, these fields are in m_textes, so remplir() loads them and valeurs() collects
    // them like the visible ones.
    for (QLineEdit *code : {CTX_ImportDef, CTX_RegroupDef, CTX_TypeplanDef, CTX_CapaDef})
        code->hide();
    // Listening to button 0 is enough, since it toggles both when it is chosen and when button 1
    // takes its place. If button 1 is the first one chosen, button 0 never toggles and no code is
    // written here, which is why activer() sets the code itself.
    connect(BXO_ImportDef[0], &QRadioButton::toggled, this,
            [this](bool on) { CTX_ImportDef->setText(on ? QStringLiteral("A") : QStringLiteral("S")); });
    // The letters belong to their own field: "A" is option 1 here, but option 0 for the import
    // origin.
    connect(BXO_TypePlanDef[0], &QRadioButton::toggled, this,
            [this](bool on) { CTX_TypeplanDef->setText(on ? QStringLiteral("O") : QStringLiteral("A")); });
    connect(BXO_CapaDef[0], &QRadioButton::toggled, this,
            [this](bool on) { CTX_CapaDef->setText(on ? QStringLiteral("F") : QStringLiteral("I")); });

    auto *graphe = new QWidget(SSTab1);
    auto *fgr = new QFormLayout(graphe);
    // The last argument marks the three fields of this tab as numbers, which valeurs() converts
    // instead of saving as text.
    CTX_Graph_Maxjours = texte(graphe, "CTX_Graph_Maxjours", QStringLiteral("TPAR_Graph_Maxjours"), true);
    CTX_Graph_Nbrfrac = texte(graphe, "CTX_Graph_Nbrfrac", QStringLiteral("TPAR_Graph_NbrFrac"), true);
    CTX_Graph_LargFrac = texte(graphe, "CTX_Graph_LargFrac", QStringLiteral("TPAR_Graph_LargFrac"), true);
    fgr->addRow(forms::Etiquette(graphe, {}, QStringLiteral("Nombre de jours à afficher")), CTX_Graph_Maxjours);
    fgr->addRow(forms::Etiquette(graphe, {}, QStringLiteral("Nombre de fractions par journée")), CTX_Graph_Nbrfrac);
    fgr->addRow(forms::Etiquette(graphe, {}, QStringLiteral("Largeur d'une colonne (en TWIPS)")), CTX_Graph_LargFrac);

    SSTab1->addTab(general, QStringLiteral("Général"));
    SSTab1->addTab(of, QStringLiteral("Composition des OF"));
    SSTab1->addTab(stock, QStringLiteral("Gestion des stocks"));
    SSTab1->addTab(plan, QStringLiteral("Planification / lancement"));
    SSTab1->addTab(graphe, QStringLiteral("Affichage graphique"));

    Cmd_Quitter = forms::Bouton(this, QStringLiteral("Cmd_Quitter"), QStringLiteral("Quitter"));
    connect(Cmd_Quitter, &QPushButton::clicked, this, &FPARPLAN::Quitter);
    auto *barre = new QHBoxLayout;
    barre->addStretch();
    barre->addWidget(Cmd_Quitter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    layout->addLayout(barre);

    // Kept unchanged as the reference: valeurs() looks up which fields were null in it, and
    // Quitter() compares the input with it.
    m_lus = Lire_Parametres(m_base);
    remplir();
    Traduire();
    Appliquer_Droits(m_base, QStringLiteral("M_PARAM"));
    SSTab1->setCurrentIndex(0);
    Afficher_Dossier(windowTitle());
    // Sized after the translation, so that the texts finally shown are measured, and before the
    // centring, which needs the final size.
    adjustSize();
    Centrer_Sous_Menu();
}

// Creates a text field bound to a parameter and records it for loading and saving. The key is
// upper-cased, so TPAR_Graph_NbrFrac is filed as TPAR_GRAPH_NBRFRAC, and m_lus is searched with
// that same key. Two controls given the same field would leave only the later one in the map.
QLineEdit *FPARPLAN::texte(QWidget *parent, const char *nom, const QString &champ, bool nombre)
{
    QLineEdit *e = forms::Champ(parent, QLatin1String(nom));
    shell::Lier_Champ(e, champ);
    m_textes.insert(champ.toUpper(), e);
    if (nombre) {
        forms::Champ_Nombre(e, false);
        m_nombres.append(e);
    }
    return e;
}

// Same registration as texte(), in m_cases. Callers may ignore the returned pointer, as the map is
// enough to load and save the box.
QCheckBox *FPARPLAN::caseACocher(QWidget *parent, const char *nom, const QString &champ, const QString &legende)
{
    QCheckBox *c = forms::Case_A_Cocher(parent, QLatin1String(nom), legende);
    shell::Lier_Champ(c, champ);
    m_cases.insert(champ.toUpper(), c);
    return c;
}

// A null text value is shown as an empty field; valeurs() relies on m_lus to tell the two apart
// again. Setting the hidden codes here does not move the option buttons, which wait for activer().
void FPARPLAN::remplir()
{
    for (auto it = m_textes.cbegin(); it != m_textes.cend(); ++it) {
        const db::Value v = m_lus.value(it.key());
        it.value()->setText(v.isNull() ? QString() : v.toString());
    }
    for (auto it = m_cases.cbegin(); it != m_cases.cend(); ++it)
        it.value()->setChecked(m_lus.value(it.key()).toBool());
}

void FPARPLAN::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first display sets the options. Showing the window again after it was hidden must
    // not run activer() a second time.
    if (!m_active) {
        m_active = true;
        activer();
    }
}

// Turns the stored codes into ticks and chosen options. For the grouping, "A" ticks the first box,
// "P" the second, and anything else neither. The ticks are set without a click, so regroupement()
// does not run and an unknown grouping code stays as stored until a box is clicked.
void FPARPLAN::activer()
{
    const QString regroupement = CTX_RegroupDef->text();
    BXK_RegroupAfs->setChecked(regroupement == QLatin1String("A"));
    BXK_RegroupPrior->setChecked(regroupement == QLatin1String("P"));
    // The option buttons start unchosen, so each code is rewritten from the chosen option:
    // an unknown stored code becomes the code of option 1.
    const auto choisir = [](QRadioButton *(&boutons)[2], bool zero, QLineEdit *code, const QString &code0,
                            const QString &code1) {
        boutons[zero ? 0 : 1]->setChecked(true);
        // Needed for option 1: checking it on a fresh group does not toggle button 0, so the
        // connected handler writes nothing. A stored capacity code "X" thus becomes "I", and then
        // differs from m_lus when the window is left.
        code->setText(zero ? code0 : code1);
    };
    choisir(BXO_ImportDef, Option_Zero(CTX_ImportDef->text(), QStringLiteral("A")), CTX_ImportDef,
            QStringLiteral("A"), QStringLiteral("S"));
    choisir(BXO_TypePlanDef, Option_Zero(CTX_TypeplanDef->text(), QStringLiteral("O")), CTX_TypeplanDef,
            QStringLiteral("O"), QStringLiteral("A"));
    choisir(BXO_CapaDef, Option_Zero(CTX_CapaDef->text(), QStringLiteral("F")), CTX_CapaDef, QStringLiteral("F"),
            QStringLiteral("I"));
}

// Runs after the click, so the clicked box already has its new state. With priority ticked, a
// click on the order box gives parAffaire true, unticks priority, and passes (true, true, false)
// to Code_Regroupement. Both boxes may end up unticked.
void FPARPLAN::regroupement(bool parAffaire)
{
    QCheckBox *clique = parAffaire ? BXK_RegroupAfs : BXK_RegroupPrior;
    QCheckBox *autre = parAffaire ? BXK_RegroupPrior : BXK_RegroupAfs;
    if (clique->isChecked())
        autre->setChecked(false);
    // Computed after the other box is released, so that the code never reflects two ticks at once.
    CTX_RegroupDef->setText(Code_Regroupement(parAffaire, clique->isChecked(), autre->isChecked()));
}

// Reads the controls back into a map with the same upper-case keys as m_lus, which makes the two
// comparable field by field.
ValeursParametres FPARPLAN::valeurs() const
{
    ValeursParametres v;
    for (auto it = m_textes.cbegin(); it != m_textes.cend(); ++it) {
        const QString t = it.value()->text();
        // A blank number field gives null, otherwise its converted value. An empty text gives null
        // only if null was read, so a field never filled in does not count as changed; a title
        // that was read as "Lot" and then cleared gives an empty string. Texts are not trimmed.
        if (m_nombres.contains(it.value()))
            v.insert(it.key(), t.trimmed().isEmpty() ? db::Value() : db::Value(shell::Val_Num(t)));
        else
            v.insert(it.key(), t.isEmpty() && m_lus.value(it.key()).isNull() ? db::Value() : db::Value(t));
    }
    // A box has only two states, so a field read as null is collected as true or false.
    for (auto it = m_cases.cbegin(); it != m_cases.cend(); ++it)
        v.insert(it.key(), it.value()->isChecked());
    return v;
}

// Saves, then closes. Returns false only when the write failed: the window then stays open with
// its input, and m_lus is untouched, so a new attempt compares with the same reference. Without
// the right to write, the window closes with neither save nor message.
bool FPARPLAN::Quitter()
{
    if (users::Ecriture_Permise(Niveau_Acces)) {
        try {
            const ValeursParametres changees = Valeurs_Changees(m_lus, valeurs());
            // With nothing changed the base is not written to, but the steps after the try block
            // still run, including the restart message.
            if (!changees.isEmpty())
                Ecrire_Parametres(m_base, changees);
        } catch (const db::Error &e) {
            ui::prompts().beep();
            ui::prompts().message(QStringLiteral("(%1): ").arg(e.number())
                                      + shell::TRAD(QStringLiteral("Erreur de saisie, les données n'ont pas été enregistrées."))
                                      + QLatin1Char('\r') + e.userMessage(),
                                  ui::Buttons::Ok);
            return false;
        }
        // Reached only when the write succeeded or was not needed, since the error branch has
        // already returned.
        shell::Saisie_Enregistree(this);
        ui::prompts().message(shell::TRAD(QStringLiteral("Si certains paramètres ont été modifiés, ")) + QLatin1Char('\r')
                                  + shell::TRAD(QStringLiteral("vous devez redémarrer le programme pour qu'ils soient pris en compte")),
                              ui::Buttons::Ok);
    }
    close();
    return true;
}

} // namespace techdata
