/*
 * Collects the criteria for printing manufacturing orders in series and runs the print. The
 * constructor builds the controls and the hidden article list before it connects their signals.
 * eventFilter puts fields into shape when the focus leaves them and sends Enter in the article
 * field to Entree_Article, which checks the code against the list or has it composed from a
 * family. One article and a range of articles exclude each other. Imprimer checks the dates,
 * prepares the work tables, shows the print window and has the orders marked only after a real
 * print.
 */
#include "editions/fimpof.h"
#include "forms/champdate.h"

#include "editions/edition_serie.h"
#include "forms/controles.h"
#include "forms/f_calendar.h"
#include "forms/listechoix.h"
#include "orders/ordre.h"
#include "platform/gridview.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "shell/envoi_touches.h"
#include "shell/filtres.h"
#include "shell/procs_fenetres.h"
#include "shell/traduction.h"
#include "stock/article.h"
#include "stock/famille.h"
#include "stock/ouvre_stock.h"
#include "techdata/codecompose.h"
#include "techdata/fcompart.h"
#include "stock/liste_articles.h"
#include "tools/choix_rpt.h"
#include "tools/f_rpt.h"
#include "tools/param_edition.h"
#include "users/droits.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace editions {

using shell::TRAD;

namespace {

// CTX_CODART is made with forms::Champ instead, because eventFilter gives its Enter key a meaning
// of its own.
QLineEdit *Champ_Fimpof(QWidget *parent, const QString &nom, int longueur = 0)
{
    QLineEdit *champ = forms::Champ(parent, nom, longueur);
    forms::Champ_Entree_Tab(champ);
    return champ;
}

} // namespace

FIMPOF::FIMPOF(const shell::VueEtat &etat, const stock::Contexte &stock, QWidget *parent)
    : Fenetre(etat, parent), m_stock(stock)
{
    setObjectName(QStringLiteral("FIMPOF"));
    setWindowTitle(QStringLiteral("Edition des OF"));
    // Fixed border, no system menu, no minimise or maximise box: the quit button closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    // The controls must exist before connecter, which uses their pointers and those of the article
    // list.
    construire();
    FRM1_ListeArti = new stock::ListeArticles(
        bases().stock,
        stock::Forme_Articles_Code(stock::Requete_Articles_Fabriques, QStringLiteral("FRM1_ListeArti"),
                                   QStringLiteral("Cmd_Fermer")),
        this);
    // Stays hidden until ouvrirListe shows it for the article field.
    FRM1_ListeArti->hide();
    // Runs once all controls and the list exist; the title is read again after it for
    // Afficher_Dossier.
    Traduire();
    Afficher_Dossier(windowTitle());
    connecter();
    Centrer_Ecran(QSize(560, 400));
}

void FIMPOF::construire()
{
    auto *racine = new QVBoxLayout(this);
    auto *selection = forms::Cadre(this, QStringLiteral("Frame1"), QStringLiteral("Sélection"));
    auto *grille = new QGridLayout;
    // The cast is not checked at run time: it relies on forms::Cadre giving the frame a box
    // layout.
    static_cast<QBoxLayout *>(selection->layout())->addLayout(grille);

    // In both pairs of bounds, here and in CTX_SelCodart, index 0 is the start and index 1 the
    // end; Criteres reads them that way.
    CTX_NumOF = {Champ_Fimpof(selection, QStringLiteral("CTX_NumOF_0")),
                 Champ_Fimpof(selection, QStringLiteral("CTX_NumOF_1"))};
    grille->addWidget(forms::Etiquette(selection, {}, QStringLiteral("OF du n°")), 0, 0);
    grille->addWidget(CTX_NumOF[0], 0, 1);
    grille->addWidget(forms::Etiquette(selection, {}, QStringLiteral("au n°")), 0, 2);
    grille->addWidget(CTX_NumOF[1], 0, 3);

    CTX_DateDeb = forms::Champ_Date(selection, QStringLiteral("CTX_DateDeb"), {});
    CTX_DateFin = forms::Champ_Date(selection, QStringLiteral("CTX_DateFin"), {});
    Cmd_Cal_DatDeb = forms::Bouton(selection, QStringLiteral("Cmd_Cal_DatDeb"), QStringLiteral("..."));
    Cmd_Cal_DatFin = forms::Bouton(selection, QStringLiteral("Cmd_Cal_DatFin"), QStringLiteral("..."));
    auto *debut = new QHBoxLayout;
    debut->addWidget(CTX_DateDeb);
    debut->addWidget(Cmd_Cal_DatDeb);
    auto *fin = new QHBoxLayout;
    fin->addWidget(CTX_DateFin);
    fin->addWidget(Cmd_Cal_DatFin);
    grille->addWidget(forms::Etiquette(selection, {}, QStringLiteral("Début de fabrication du")), 1, 0);
    grille->addLayout(debut, 1, 1);
    grille->addWidget(forms::Etiquette(selection, {}, QStringLiteral("au")), 1, 2);
    grille->addLayout(fin, 1, 3);

    CTL_Codart = forms::Etiquette(selection, QStringLiteral("CTL_Codart"), QStringLiteral("Article fabriqué"));
    CTX_CODART = forms::Champ(selection, QStringLiteral("CTX_CODART"), 20);
    Cmd_Lst_Codart = forms::Bouton(selection, QStringLiteral("Cmd_Lst_Codart"), QStringLiteral("..."));
    CTX_LIBART = forms::Champ(selection, QStringLiteral("CTX_LIBART"));
    // Shows the caption of the chosen article and takes no input: without focus, Tab passes over
    // it.
    CTX_LIBART->setReadOnly(true);
    CTX_LIBART->setFrame(false);
    CTX_LIBART->setFocusPolicy(Qt::NoFocus);
    auto *article = new QHBoxLayout;
    article->addWidget(CTX_CODART);
    article->addWidget(Cmd_Lst_Codart);
    grille->addWidget(CTL_Codart, 2, 0);
    grille->addLayout(article, 2, 1);
    grille->addWidget(CTX_LIBART, 2, 2, 1, 2);

    CTL_SelCodart = {forms::Etiquette(selection, QStringLiteral("CTL_SelCodart_0"), QStringLiteral("Articles fabriqués")),
                     forms::Etiquette(selection, QStringLiteral("CTL_SelCodart_1"), QStringLiteral("Code")),
                     forms::Etiquette(selection, QStringLiteral("CTL_SelCodart_2"), QStringLiteral("à"))};
    CTX_SelCodart = {Champ_Fimpof(selection, QStringLiteral("CTX_SelCodart_0"), 20),
                     Champ_Fimpof(selection, QStringLiteral("CTX_SelCodart_1"), 20)};
    auto *plage = new QHBoxLayout;
    plage->addWidget(CTL_SelCodart[1]);
    plage->addWidget(CTX_SelCodart[0]);
    grille->addWidget(CTL_SelCodart[0], 3, 0);
    grille->addLayout(plage, 3, 1);
    grille->addWidget(CTL_SelCodart[2], 3, 2);
    grille->addWidget(CTX_SelCodart[1], 3, 3);

    CTX_POSTE = Champ_Fimpof(selection, QStringLiteral("CTX_POSTE"));
    grille->addWidget(forms::Etiquette(selection, {}, QStringLiteral("Poste destinataire")), 4, 0);
    grille->addWidget(CTX_POSTE, 4, 1);
    racine->addWidget(selection);

    auto *classement = forms::Cadre(this, QStringLiteral("Frame2"), QStringLiteral("Classement par"));
    // The order of these captions is a contract: Criteres turns the index of the checked button
    // into an orders::Classement_Edition, so a caption moved here must move in that enumeration
    // too.
    const QStringList options = {QStringLiteral("&Numéro d'OF"), QStringLiteral("&Date de début de fab."),
                                 QStringLiteral("Article &fabriqué"), QStringLiteral("&Poste destinataire")};
    for (int i = 0; i < options.size(); ++i) {
        auto *option = new QRadioButton(options.at(i), classement);
        option->setObjectName(QStringLiteral("OPT_Classement_%1").arg(i));
        // Lets eventFilter make Enter on a sorting choice move on as Tab does.
        option->installEventFilter(this);
        classement->layout()->addWidget(option);
        OPT_Classement << option;
    }
    // One button is checked from the start, and buttons in one frame exclude each other, so
    // Criteres finds exactly one.
    OPT_Classement[0]->setChecked(true);
    racine->addWidget(classement);

    auto *boutons = new QHBoxLayout;
    Cmd_Imprimer = Poser_Boutons_Imprimer(boutons);
    // A print marks the orders printed: at read-only only the preview, which marks
    // nothing, is offered, as the order window offers no marking print either.
    Niveau_Acces = users::Niveau_Fenetre(m_etat.Session.Profil_Courant, QStringLiteral("M_LANC_EDIOF"));
    // The index of a button is its print mode. Starting at 1 leaves the preview, mode 0, open at
    // every access level.
    for (int mode = 1; mode < Cmd_Imprimer.size(); ++mode)
        Cmd_Imprimer[mode]->setEnabled(users::Ecriture_Permise(Niveau_Acces));
    boutons->addStretch();
    Cmd_Quitter = forms::Bouton(this, QStringLiteral("Cmd_Quitter"), QStringLiteral("Quitter"));
    boutons->addWidget(Cmd_Quitter);
    racine->addLayout(boutons);
}

void FIMPOF::connecter()
{
    connect(Cmd_Quitter, &QPushButton::clicked, this, &QDialog::reject);
    const QList<std::pair<QPushButton *, QLineEdit *>> calendriers = {{Cmd_Cal_DatDeb, CTX_DateDeb},
                                                                      {Cmd_Cal_DatFin, CTX_DateFin}};
    for (const auto &[bouton, champ] : calendriers)
        forms::Bouton_Calendrier(bouton, champ, [] { shell::Envoi_Touches(QStringLiteral("{F4}")); });
    connect(Cmd_Lst_Codart, &QPushButton::clicked, this, [this] {
        // The field takes the focus first, so that the list opens as it does on F4 in the field.
        CTX_CODART->setFocus();
        ouvrirListe();
    });
    // One article, or a range: typing in one empties the other.
    connect(CTX_CODART, &QLineEdit::textChanged, this, [this](const QString &texte) {
        // An emptied code takes its caption with it. Clearing a bound calls the handler below with
        // an empty text, which clears nothing in return, so the two handlers cannot chase each
        // other.
        if (texte.isEmpty())
            CTX_LIBART->clear();
        else
            for (QLineEdit *borne : std::as_const(CTX_SelCodart))
                borne->clear();
        etatArticle();
    });
    for (QLineEdit *borne : std::as_const(CTX_SelCodart))
        connect(borne, &QLineEdit::textChanged, this, [this](const QString &texte) {
            if (!texte.isEmpty())
                CTX_CODART->clear();
            etatArticle();
        });
    connect(FRM1_ListeArti, &forms::ListeChoix::choisi, this, [this](const QString &code, const QString &libelle) {
        // With a range typed, the code field is disabled, yet the list can still be opened by its
        // button. Setting the code here empties the range through textChanged, which enables the
        // field again before setFocus needs it.
        CTX_CODART->setText(code);
        CTX_LIBART->setText(libelle);
        FRM1_ListeArti->hide();
        CTX_CODART->setFocus();
    });
    connect(FRM1_ListeArti, &forms::ListeChoix::ferme, this, [this] { CTX_CODART->setFocus(); });
    // These fields need the filter for selecting their text on entry and for the checks on
    // leaving; CTX_LIBART never takes the focus and is left out.
    for (QWidget *champ : {static_cast<QWidget *>(CTX_NumOF[0]), static_cast<QWidget *>(CTX_NumOF[1]),
                           static_cast<QWidget *>(CTX_DateDeb), static_cast<QWidget *>(CTX_DateFin),
                           static_cast<QWidget *>(CTX_SelCodart[0]), static_cast<QWidget *>(CTX_SelCodart[1]),
                           static_cast<QWidget *>(CTX_POSTE), static_cast<QWidget *>(CTX_CODART)})
        champ->installEventFilter(this);
}

void FIMPOF::etatArticle()
{
    // The text alone decides what is enabled: a code disables both bounds, a single bound is
    // enough to disable the code, and with everything empty both ways stay open.
    const bool unArticle = !CTX_CODART->text().isEmpty();
    const bool plage = !CTX_SelCodart[0]->text().isEmpty() || !CTX_SelCodart[1]->text().isEmpty();
    for (QLabel *l : std::as_const(CTL_SelCodart))
        l->setEnabled(!unArticle);
    for (QLineEdit *borne : std::as_const(CTX_SelCodart))
        borne->setEnabled(!unArticle);
    CTX_CODART->setEnabled(!plage);
    CTL_Codart->setEnabled(!plage);
}

void FIMPOF::ouvrirListe()
{
    FRM1_ListeArti->setAppelant(CTX_CODART);
    FRM1_ListeArti->ouvrir(CTX_CODART);
}

bool FIMPOF::event(QEvent *event)
{
    // The dialog handles the event first, and its result is returned unchanged whatever
    // Activation_Form does.
    const bool resultat = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        shell::Activation_Form(this, bases().plan.path());
    return resultat;
}

bool FIMPOF::eventFilter(QObject *objet, QEvent *event)
{
    // Null for the sorting buttons. FocusIn tests it, and the FocusOut branches use it only after
    // matching the object to one of the line edits.
    auto *champ = qobject_cast<QLineEdit *>(objet);
    switch (event->type()) {
    case QEvent::KeyPress:
        if (objet == CTX_CODART) {
            // Returning true keeps Enter from reaching the dialog, where it could press a default
            // button.
            if (shell::Est_Entree(event)) {
                Entree_Article();
                return true;
            }
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F4) {
                ouvrirListe();
                return true;
            }
        } else if (OPT_Classement.contains(objet) && shell::Est_Entree(event)) {
            shell::Envoi_Touches(QStringLiteral("{TAB}"));
            return true;
        }
        break;
    case QEvent::FocusIn:
        // A composed code waiting to be collected goes into the field before selectAll below, so
        // that the new text is the one selected.
        if (objet == CTX_CODART) {
            if (const std::optional<QString> compose = techdata::Prend_Code_Compose())
                CTX_CODART->setText(*compose);
        }
        if (champ)
            champ->selectAll();
        break;
    case QEvent::FocusOut:
        // A departure that Depart_Interne does not accept leaves the text as typed, without
        // correction or message.
        if (!forms::Depart_Interne(event))
            break;
        // Order numbers and dates are handled field by field, but the two article bounds together,
        // since the end depends on the start.
        if (objet == CTX_NumOF[0] || objet == CTX_NumOF[1])
            champ->setText(orders::Numero_OF_Saisi(champ->text()));
        else if (objet == CTX_DateDeb || objet == CTX_DateFin)
            dateQuittee(champ);
        else if (objet == CTX_SelCodart[0] || objet == CTX_SelCodart[1])
            plageQuittee();
        break;
    default:
        break;
    }
    // Focus events reach this line after the work above, so the field still handles them itself.
    return QDialog::eventFilter(objet, event);
}

// Serves both the departure from a date field, where the result is ignored, and Imprimer, where
// false stops the print. Sharing one rule keeps the two checks from disagreeing.
bool FIMPOF::dateQuittee(QLineEdit *champ)
{
    forms::Regle_Date regle{TRAD(QStringLiteral("Date incorrecte"))};
    regle.bip = true;
    regle.refuseBlancs = true;
    return forms::Date_Quittee(champ, regle);
}

// Whichever bound is left, both are trimmed and the end is worked out again from the two texts.
// Leaving the start as " A10 " writes "A10" back and hands that to Fin_Plage_Articles with the
// current end.
void FIMPOF::plageQuittee()
{
    const QString debut = CTX_SelCodart[0]->text().trimmed();
    const QString fin = CTX_SelCodart[1]->text().trimmed();
    CTX_SelCodart[0]->setText(debut);
    CTX_SelCodart[1]->setText(orders::Fin_Plage_Articles(debut, fin));
}

// Enter has three outcomes: an empty field moves on, a family code opens the composition window,
// and other text moves on only if Verifie_Article finds it in the list.
void FIMPOF::Entree_Article()
{
    const QString texte = CTX_CODART->text();
    if (texte.isEmpty()) {
        shell::Envoi_Touches(QStringLiteral("{TAB}"));
        return;
    }
    // Stays without a value when the text is no family. A failed read is told, and the focus stays
    // in the field.
    std::optional<QString> famille;
    try {
        famille = stock::Code_Famille(bases().stock, texte);
    } catch (const db::Error &e) {
        ui::msg(e.userMessage());
        return;
    }
    if (famille) {
        // The family is handed over before FCOMPART is built, and the composed code is collected
        // through the matching call once the window has closed.
        techdata::Depose_Code_Compose(*famille);
        {
            // The inner block destroys the composition window before the focus goes back to the
            // field.
            techdata::FCOMPART composition(m_etat, m_stock, this);
            composition.exec();
        }
        CTX_CODART->setFocus();
        // setFocus may already have made eventFilter collect the code; this call covers a focus
        // event that has not come yet.
        if (const std::optional<QString> compose = techdata::Prend_Code_Compose())
            CTX_CODART->setText(*compose);
        CTX_CODART->selectAll();
        // The composed code is not checked at this point: it is left selected, and the next Enter
        // deals with it.
        return;
    }
    if (Verifie_Article())
        shell::Envoi_Touches(QStringLiteral("{TAB}"));
}

bool FIMPOF::Verifie_Article()
{
    const QString code = CTX_CODART->text();
    // No article is a valid criterion, so an empty field passes.
    if (code.isEmpty())
        return true;
    // The first code of the list, as its filter leaves it, at or after the text, compared
    // here rather than pasted into a query.
    grid::GridView *liste = FRM1_ListeArti->grille();
    const int lignes = liste->maxRows();
    // Grid rows count from 1, which leaves 0 to mean that no code lies at or after the text.
    int ligne = 0;
    // Relies on the list being sorted by code. With A10, B20 and C30, both B20 and B15 stop at row
    // 2, while D40 leaves ligne at 0.
    for (int r = 1; r <= lignes && ligne == 0; ++r)
        if (db::Database::compareText(liste->text(1, r), code) >= 0)
            ligne = r;
    // This comparison is exact, case included, whatever compareText takes as equal. In the example
    // above B20 passes, but B15 only finds its neighbour.
    if (ligne > 0 && liste->text(1, ligne) == code) {
        CTX_LIBART->setText(liste->text(2, ligne));
        return true;
    }
    // The text stays as typed; only the caption goes, since it would belong to another article.
    ui::prompts().beep();
    CTX_LIBART->clear();
    ouvrirListe();
    // Places the list on the nearest following code, B20 for B15. After the last code there is
    // none, and the list opens without being moved.
    if (ligne > 0) {
        liste->setActiveCell(1, ligne);
        // The model counts rows from 0 and the grid from 1, so row 2 is index 1.
        liste->scrollTo(liste->model()->index(ligne - 1, 0));
    }
    // False makes Entree_Article send no Tab.
    return false;
}

orders::Criteres_Edition_OF FIMPOF::Criteres() const
{
    // The texts are passed on as they stand in the fields, empty ones included;
    // Selection_Edition_OF turns them into the query.
    orders::Criteres_Edition_OF c;
    c.ofDebut = CTX_NumOF[0]->text();
    c.ofFin = CTX_NumOF[1]->text();
    c.codArt = CTX_CODART->text();
    c.artDebut = CTX_SelCodart[0]->text();
    c.artFin = CTX_SelCodart[1]->text();
    c.poste = CTX_POSTE->text();
    c.dateDebut = CTX_DateDeb->text();
    c.dateFin = CTX_DateFin->text();
    for (int i = 0; i < OPT_Classement.size(); ++i)
        if (OPT_Classement.at(i)->isChecked())
            c.classement = orders::Classement_Edition(i);
    return c;
}

void FIMPOF::Imprimer(short mode)
{
    // Holds even if a marking print is asked for by another way than its button, which is disabled
    // at read-only.
    if (mode != 0 && !users::Controle_Ecriture(Niveau_Acces))
        return;
    // A date never left (its text never checked) is checked now: nothing prints on it.
    for (QLineEdit *date : {CTX_DateDeb, CTX_DateFin})
        if (!dateQuittee(date))
            return;
    {
        // The block ends the busy pointer before the template choice and the print window need the
        // user.
        const ui::BusyPointer attente;
        // Comes before the preparation, which reads each order's article in the stock data base.
        if (!stock::Stock_Pret(m_stock))
            return;
        // An empty selection or a failure has already been told by Prepare_Serie_OF, so the return
        // is silent.
        if (Prepare_Serie_OF(bases(), m_etat.Parametres, orders::Selection_Edition_OF(Criteres()), mode)
            != Fin_Serie::Preparee)
            return;
    }
    tools::Bloc_Edition edition;
    // Each table goes with the data base that holds it, under the same index: the prepared orders
    // in the work data base, TSEC in the planning one.
    edition.LocTable[1] = bases().locale.path();
    edition.NomTable[1] = QStringLiteral("TMP_IMPOFT");
    edition.LocTable[2] = m_etat.Chemins.Chemin_Plan + m_etat.Chemins.Fichier_Plan;
    edition.NomTable[2] = QStringLiteral("TSEC");
    // An empty name ends the print here: the work tables stay filled, but no order is marked.
    const QString modele = tools::Choix_Rpt(m_etat, tools::Dossier_Programme(), QStringLiteral("IMPOF"));
    if (modele.isEmpty())
        return;
    edition.NomRpt = modele;
    edition.ModeImpression = mode;
    // Copied out of the print window before the block destroys it, because the marking comes
    // after.
    bool imprime = false;
    {
        tools::F_RPT fenetre(m_etat, edition, this);
        fenetre.exec();
        imprime = fenetre.impressionFaite();
    }
    // Marked only once the sheets really went to the printer or to a PDF file.
    if (mode != 0 && imprime)
        Marque_Serie_OF(bases());
}

} // namespace editions
