/*
 * Gathers the user's choice of orders and component filters into a request, hands it to
 * Prepare_Liste_Servir, then opens the report window on the local data base. The constructor
 * builds the fields first, then reads the open orders twice and fills the two lists from them. The
 * radio buttons drive choix(), which swaps the fields on show, and Imprimer() reads the same
 * buttons again to decide what goes into the request. The rows of DBC_ARTICLE and the entries of
 * m_parArticle must stay in the same order, because Imprimer() uses the row number to find the
 * order.
 */
#include "editions/fimpserv.h"
#include "forms/date_saisie.h"

#include "forms/controles.h"
#include "forms/f_calendar.h"
#include "orders/ordre.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "shell/envoi_touches.h"
#include "shell/traduction.h"
#include "tools/choix_rpt.h"
#include "tools/f_rpt.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace editions {

using shell::TRAD;

namespace {

// The empty reference date: no limit.
const QDate Date_Sans_Limite(2100, 12, 31);

// Created hidden: choix() shows the list when its radio button is clicked.
QComboBox *Combo_Servir(QWidget *parent, const QString &nom, const QStringList &titres)
{
    QComboBox *combo = forms::Liste_Colonnes(parent, nom, titres, 480);
    combo->hide();
    return combo;
}

// 5 March 2024 gives "05/03/2024"; an invalid date gives an empty cell.
QString Jour_Servir(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The row of the list whose first column is the text; -1 when none is.
int Ligne_Servir(const QComboBox *combo, const QString &texte)
{
    // The first match wins. Case is ignored, and blanks are trimmed from the text searched for but
    // not from the list's own text.
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).compare(texte.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

FIMPServ::FIMPServ(const shell::VueEtat &etat, QWidget *parent)
    : Fenetre(etat, parent), m_bases{etat.Bases.Base_Plan, etat.Bases.Base_Locale}
{
    setObjectName(QStringLiteral("FIMPServ"));
    setWindowTitle(QStringLiteral("Edition des listes à servir"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    construire();
    // Read once, when the window is built: an order opened later does not show until the window is
    // built again.
    m_parNumero = orders::Ordres_Ouverts(m_bases.plan, false);
    m_parArticle = orders::Ordres_Ouverts(m_bases.plan, true);
    QList<QStringList> articles, numeros;
    // One row per entry, in the order of m_parArticle. Sorting or filtering the rows alone would
    // make Imprimer() pair an article with another row's order.
    for (const orders::Ordre_Ouvert &o : std::as_const(m_parArticle))
        articles << QStringList{o.codArt, o.imput, o.numOF, Jour_Servir(o.date), QString::number(o.niv)};
    for (const orders::Ordre_Ouvert &o : std::as_const(m_parNumero))
        numeros << QStringList{o.numOF, Jour_Servir(o.date), Jour_Servir(o.debPrev), o.codArt};
    forms::Remplit_Liste_Colonnes(DBC_ARTICLE, articles);
    forms::Remplit_Liste_Colonnes(DBC_OF, numeros);
    Afficher_Dossier(windowTitle());
    Traduire();
    resize(620, 330);
    Centrer_Sous_Menu(4);
}

void FIMPServ::construire()
{
    auto *grille = new QGridLayout(this);
    const QStringList options = {QStringLiteral("Produit fini"), QStringLiteral("OF"), QStringLiteral("Poste à servir")};
    // The position in BXO_CHOIX is the meaning of the button: choix() and Imprimer() test 0, 1 and
    // 2. None is checked here, so the window opens without the fields that depend on the choice.
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(options.at(i), this);
        b->setObjectName(QStringLiteral("BXO_CHOIX_%1").arg(i));
        // clicked comes from the user's action on the button chosen; toggled would also fire for
        // the button that loses its check. A setChecked() in code does not run choix().
        connect(b, &QRadioButton::clicked, this, [this] { choix(); });
        BXO_CHOIX << b;
        grille->addWidget(b, i, 0);
    }
    DBC_ARTICLE = Combo_Servir(this, QStringLiteral("DBC_ARTICLE"),
                               {QStringLiteral("Article"), QStringLiteral("Affaire"), QStringLiteral("OF"),
                                QStringLiteral("Date"), QStringLiteral("Niv.")});
    grille->addWidget(DBC_ARTICLE, 0, 1, 1, 3);
    DBC_OF = Combo_Servir(this, QStringLiteral("DBC_OF"),
                          {QStringLiteral("OF"), QStringLiteral("Date"), QStringLiteral("Déb.Fab."),
                           QStringLiteral("Produit")});
    grille->addWidget(DBC_OF, 1, 1, 1, 3);
    CTX_POSTE = forms::Champ(this, QStringLiteral("CTX_POSTE"), 3, 60);
    CTX_POSTE->hide();
    grille->addWidget(CTX_POSTE, 2, 1);
    CTL_DATEREF = forms::Etiquette(this, QStringLiteral("CTL_DATEREF"), QStringLiteral("Début des travaux avant le"));
    CTX_DateRef = forms::Champ(this, QStringLiteral("CTX_DateRef"), 10, 100);
    forms::Calendrier_F4(CTX_DateRef);
    Cmd_Cal_DateRef = forms::Bouton(this, QStringLiteral("Cmd_Cal_DateRef"), QStringLiteral("..."));
    // The casts give the braces a single element type, which the loop needs since the widgets are
    // of different classes.
    for (QWidget *w : {static_cast<QWidget *>(CTL_DATEREF), static_cast<QWidget *>(CTX_DateRef),
                       static_cast<QWidget *>(Cmd_Cal_DateRef)})
        w->hide();
    grille->addWidget(CTL_DATEREF, 3, 0);
    grille->addWidget(CTX_DateRef, 3, 1);
    grille->addWidget(Cmd_Cal_DateRef, 3, 2);

    CTX_AlleeSel = forms::Champ(this, QStringLiteral("CTX_AlleeSel"), 10, 100);
    CTX_AlleeExcl = forms::Champ(this, QStringLiteral("CTX_AlleeExcl"), 10, 100);
    CTX_CodartSel = forms::Champ(this, QStringLiteral("CTX_CodartSel"), 10, 100);
    grille->addWidget(forms::Etiquette(this, {}, QStringLiteral("Allée commençant par")), 4, 0);
    grille->addWidget(CTX_AlleeSel, 4, 1);
    grille->addWidget(forms::Etiquette(this, {}, QStringLiteral("Allée différente de")), 5, 0);
    grille->addWidget(CTX_AlleeExcl, 5, 1);
    grille->addWidget(forms::Etiquette(this, {}, QStringLiteral("Articles commençant par")), 6, 0);
    grille->addWidget(CTX_CodartSel, 6, 1);

    auto *boutons = new QHBoxLayout;
    Cmd_Imprimer = Poser_Boutons_Imprimer(boutons);
    boutons->addStretch();
    Cmd_Quitter = forms::Bouton(this, QStringLiteral("Cmd_Quitter"), QStringLiteral("Quitter"));
    // Push buttons in a QDialog are auto-default, so without this Enter could press Quitter.
    Cmd_Quitter->setAutoDefault(false);
    connect(Cmd_Quitter, &QPushButton::clicked, this, &QDialog::reject);
    boutons->addWidget(Cmd_Quitter);
    grille->addLayout(boutons, 7, 0, 1, 4);

    forms::Bouton_Calendrier(Cmd_Cal_DateRef, CTX_DateRef, [] { shell::Envoi_Touches(QStringLiteral("{F4}")); });
    // These two fields alone pass through eventFilter(), which turns Enter into Tab and checks the
    // date.
    CTX_POSTE->installEventFilter(this);
    CTX_DateRef->installEventFilter(this);
}

// Hiding a field does not empty it: what was typed under one choice is still there when the user
// comes back to it.
void FIMPServ::choix()
{
    DBC_ARTICLE->setVisible(BXO_CHOIX[0]->isChecked());
    DBC_OF->setVisible(BXO_CHOIX[1]->isChecked());
    const bool poste = BXO_CHOIX[2]->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(CTX_POSTE), static_cast<QWidget *>(CTL_DATEREF),
                       static_cast<QWidget *>(CTX_DateRef), static_cast<QWidget *>(Cmd_Cal_DateRef)})
        w->setVisible(poste);
    if (BXO_CHOIX[0]->isChecked())
        DBC_ARTICLE->setFocus();
    else if (BXO_CHOIX[1]->isChecked())
        DBC_OF->setFocus();
    else if (poste)
        CTX_POSTE->setFocus();
}

// Enter becomes a Tab and is swallowed, so the dialog does not take it as a press of its default
// button. The focus events are looked at but still passed on, because the line edit needs them for
// its own handling.
bool FIMPServ::eventFilter(QObject *objet, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent *>(event)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            shell::Envoi_Touches(QStringLiteral("{TAB}"));
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && objet == CTX_DateRef) {
        CTX_DateRef->selectAll();
    } else if (event->type() == QEvent::FocusOut && objet == CTX_DateRef && forms::Depart_Interne(event)) {
        // An empty date is accepted, and a valid one is rewritten as dd/MM/yyyy. Other text brings
        // a warning and the focus back, except while the calendar is open, when the user may still
        // be choosing the day.
        const QString texte = CTX_DateRef->text().trimmed();
        if (!texte.isEmpty()) {
            if (const std::optional<QDate> jour = forms::Date_Saisie(texte)) {
                CTX_DateRef->setText(Jour_Servir(*jour));
            } else if (!forms::Calendrier_Est_Ouvert()) {
                ui::msg(TRAD(QStringLiteral("Saisie d'une date attendue !")), ui::Icon::Warning);
                CTX_DateRef->setFocus();
            }
        }
    }
    return QDialog::eventFilter(objet, event);
}

void FIMPServ::Imprimer(short mode)
{
    const QString texteDate = CTX_DateRef->text().trimmed();
    // The limit day just gets an empty field past the test below. It does not reach the request,
    // as d.avant is set from a typed date alone.
    const std::optional<QDate> jour = texteDate.isEmpty() ? std::optional(Date_Sans_Limite)
                                                          : forms::Date_Saisie(texteDate);
    if (!jour) {
        ui::msg(TRAD(QStringLiteral("Date erronée")));
        CTX_DateRef->setFocus();
        return;
    }
    Demande_Servir d;
    d.filtres = {CTX_AlleeSel->text(), CTX_AlleeExcl->text(), CTX_CodartSel->text()};
    QString article;
    if (BXO_CHOIX[0]->isChecked()) {
        d.choix = Choix_Servir::Produit_Fini;
        // The line chosen: the text is its article, the current row its order and level.
        const int ligne = DBC_ARTICLE->currentIndex();
        // The row counts only if the text still names its article. One article can stand on
        // several rows: with A on rows 2 and 3, choosing row 3 gives the order and level of row 3,
        // where a search by text would stop at row 2. If the text differs, no order number or
        // level is set.
        if (ligne >= 0 && ligne < m_parArticle.size()
            && DBC_ARTICLE->currentText().trimmed().compare(m_parArticle.at(ligne).codArt, Qt::CaseInsensitive) == 0) {
            d.numOF = m_parArticle.at(ligne).numOF;
            d.niveau = m_parArticle.at(ligne).niv;
            // The title gets the article only when this order and level find at least one order in
            // the list.
            if (!Ordres_Produit_Fini(m_parNumero, d.numOF, d.niveau).isEmpty())
                article = m_parArticle.at(ligne).codArt;
        }
    } else if (BXO_CHOIX[1]->isChecked()) {
        d.choix = Choix_Servir::OF;
        // A match takes the list's own spelling: "of12 " typed for "OF12" sends "OF12". A number
        // that is not in the list is sent as typed, without outer blanks.
        const int ligne = Ligne_Servir(DBC_OF, DBC_OF->currentText());
        d.numOF = ligne >= 0 ? DBC_OF->itemText(ligne) : DBC_OF->currentText().trimmed();
    } else if (BXO_CHOIX[2]->isChecked()) {
        d.choix = Choix_Servir::Poste;
        d.poste = CTX_POSTE->text();
        if (!texteDate.isEmpty())
            d.avant = *jour;
    }
    // The busy pointer lives inside the try block, so it is destroyed before the error message or
    // the report window comes up. After an error nothing is printed.
    try {
        const ui::BusyPointer attente;
        Prepare_Liste_Servir(m_bases, d);
    } catch (const db::Error &e) {
        ui::msg(QStringLiteral("Procédure Cmd_Imprimer : Erreur ") + QString::number(e.number())
                + QStringLiteral("   ") + e.userMessage());
        return;
    }
    // Declared before the window that receives it, so it outlives that window.
    tools::Bloc_Edition edition;
    Remplit_Edition_Servir(edition, tools::Choix_Rpt(m_etat, tools::Dossier_Programme(), QStringLiteral("IMPSERV")),
                           m_bases.locale.path(), Titre_Servir(d, article, texteDate), mode);
    tools::F_RPT fenetre(m_etat, edition, this);
    fenetre.exec();
}

} // namespace editions
