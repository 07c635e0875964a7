/*
 * Searches one column of a list for a typed value and moves the list from match to match. The
 * list, field and cell type are taken from the shared tool block at construction, so the block
 * must be filled before. A launch with a non-empty box goes through controleValeur(), which may
 * rewrite the text, then builds a criterion and asks Cherche_Ligne() for a row. Progress is kept
 * in two places: the caption of Cmd_GoCherche and the list's active row.
 */
#include "tools/fcherche.h"

#include "forms/controles.h"
#include "platform/dberror.h"
#include "platform/gridformat.h"
#include "platform/gridview.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "tools/fenetre_outil.h"
#include "tools/outil_grille.h"
#include "tools/recherche.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace tools {

namespace {

// Only a caption equal to this one continues a search; any other, the initial "&Rechercher"
// included, starts from the first row.
const QString etatSuivant = QStringLiteral("Suivant");
const QString etatRechercher = QStringLiteral("Rechercher");


} // namespace

FCHERCHE::FCHERCHE(const shell::VueEtat &etat, QWidget *parent)
    : Fenetre(etat, parent), m_grille(Bloc_Outil().OG_Grille), m_champ(Bloc_Outil().OG_Champ),
      m_type(Bloc_Outil().OG_TypeCellule)
{
    setObjectName(QStringLiteral("FCHERCHE"));
    Prepare_Fenetre_Outil(this);
    FND_LabelRech = forms::Etiquette(this, QStringLiteral("FND_LabelRech"), QStringLiteral("Chaine recherchée:"));
    CTX3_CHERCHE = forms::Champ(this, QStringLiteral("CTX3_CHERCHE"), 0, 220);
    forms::Champ_Entree_Tab(CTX3_CHERCHE);
    // rechercher() casts the index of the checked option to ModeRecherche, so the order here must
    // follow that enumeration.
    const QStringList options = {QStringLiteral("Champ entier"), QStringLiteral("Début de champ"),
                                 QStringLiteral("N'importe où dans le champ")};
    auto *layout = new QGridLayout(this);
    layout->addWidget(FND_LabelRech, 0, 0);
    layout->addWidget(CTX3_CHERCHE, 0, 1, 1, 2);
    for (int i = 0; i < 3; ++i) {
        FND3_OPTRECH[i] = new QRadioButton(options[i], this);
        FND3_OPTRECH[i]->setObjectName(QStringLiteral("FND3_OPTRECH_%1").arg(i));
        Entree_Tab(FND3_OPTRECH[i]);
        layout->addWidget(FND3_OPTRECH[i], 1 + i, 1, 1, 2);
    }
    FND3_OPTRECH[2]->setChecked(true);
    Cmd_GoCherche = forms::Bouton(this, QStringLiteral("Cmd_GoCherche"), QStringLiteral("&Rechercher"));
    Cmd_FinCherche = Bouton_Fermer_Outil(this, "Cmd_FinCherche");
    layout->addWidget(Cmd_GoCherche, 4, 1);
    layout->addWidget(Cmd_FinCherche, 4, 2, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Cmd_GoCherche, &QPushButton::clicked, this, &FCHERCHE::rechercher);
    connect(Cmd_FinCherche, &QPushButton::clicked, this, &QDialog::accept);
    // A changed value is sought from the first row again.
    connect(CTX3_CHERCHE, &QLineEdit::textEdited, this, [this] {
        // textEdited is not emitted by setText(), so the rewriting done in controleValeur() and
        // rechercher() leaves "Suivant" in place.
        if (Cmd_GoCherche->text() != etatRechercher)
            Cmd_GoCherche->setText(etatRechercher);
    });
    CTX3_CHERCHE->installEventFilter(this);
    Cmd_FinCherche->installEventFilter(this);
    Gras_Hors_Focus(Cmd_GoCherche);

    adjustSize();
    Centrer_Sous_Menu();
    Traduire();
    const Bloc_Outil_Grille &og = Bloc_Outil();
    setWindowTitle(shell::TRAD(QStringLiteral("Recherche sur [")) + og.OG_Titre + QLatin1Char(']'));
    if (og.OG_X != 0 && og.OG_Y != 0)
        move(og.OG_X, og.OG_Y);
}

int FCHERCHE::mode() const
{
    for (int i = 0; i < 3; ++i)
        if (FND3_OPTRECH[i]->isChecked())
            return i;
    return 0;
}

bool FCHERCHE::eventFilter(QObject *objet, QEvent *event)
{
    // Once the window is hidden the value is no longer checked, so a close brings no message about
    // it.
    if (objet == CTX3_CHERCHE && event->type() == QEvent::FocusOut && forms::Depart_Interne(event)
        && !isHidden()) {
        if (!controleValeur())
            CTX3_CHERCHE->setFocus();
    } else if (objet == Cmd_FinCherche && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The close button shows light cyan while it has the focus.
        Cmd_FinCherche->setStyleSheet(event->type() == QEvent::FocusIn
                                          ? QStringLiteral("background-color: rgb(192, 255, 255);")
                                          : QString());
    }
    return QDialog::eventFilter(objet, event);
}

// A valid date is rewritten in full, 5 March 2024 as "05/03/2024", and an empty one passes. A
// blank number becomes "0"; otherwise Val_Num() is called just for the error it throws, its value
// being dropped. Other cell types accept whatever was typed.
bool FCHERCHE::controleValeur()
{
    const QString texte = CTX3_CHERCHE->text();
    if (m_type == int(grid::CellType::Date)) {
        if (texte.isEmpty())
            return true;
        const QDate d = grid::parseDate(texte.trimmed());
        if (!d.isValid()) {
            ui::msg(shell::TRAD(QStringLiteral("Saisie d'une date attendue.")));
            return false;
        }
        CTX3_CHERCHE->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
    } else if (m_type == int(grid::CellType::Float) || m_type == int(grid::CellType::Integer)) {
        if (texte.trimmed().isEmpty()) {
            CTX3_CHERCHE->setText(QStringLiteral("0"));
            return true;
        }
        try {
            shell::Val_Num(texte);
        } catch (const db::Error &) {
            ui::msg(shell::TRAD(QStringLiteral("Saisie d'une valeur numérique attendue.")));
            return false;
        }
    }
    return true;
}

void FCHERCHE::rechercher()
{
    // This test must come before controleValeur(), which would turn an empty number box into "0"
    // and so start a search for zero.
    if (CTX3_CHERCHE->text().isEmpty()) {
        CTX3_CHERCHE->setFocus();
        return;
    }
    // A launch by its shortcut leaves the box without losing the focus: read it here too.
    if (!controleValeur()) {
        CTX3_CHERCHE->setFocus();
        return;
    }
    const ui::BusyPointer sablier;
    if (m_type == int(grid::CellType::CheckBox))
        CTX3_CHERCHE->setText(CTX3_CHERCHE->text().toUpper());
    try {
        const auto critere = Critere_Recherche(m_type, ModeRecherche(mode()), CTX3_CHERCHE->text());
        const grid::RecordSource *source = m_grille->grid()->source();
        if (!critere || !source)
            return;
        // After a match on row 12 the search resumes after 12. Without an active row a negative
        // value is raised to 0, which means from the first row.
        const qint64 apres = Cmd_GoCherche->text() == etatSuivant ? qMax(m_grille->activeRow(), 0) : 0;
        const qint64 ligne = Cherche_Ligne(*source, m_champ, *critere, apres);
        QApplication::processEvents();
        // Rows count from 1, so 0 is free to mean no match. Resetting the caption makes the next
        // launch start again from the top.
        if (ligne == 0) {
            ui::msg(shell::TRAD(QStringLiteral("Elément non trouvé. Fin de la recherche.")));
            Cmd_GoCherche->setText(etatRechercher);
            Cmd_FinCherche->setFocus();
            return;
        }
        // The active column is kept, but not below 1. The row shown must become the active one,
        // because the next "Suivant" launch reads its starting point from activeRow().
        Montre_Ligne(m_grille, qMax(m_grille->activeCol(), 1), ligne);
        Cmd_GoCherche->setText(etatSuivant);
    } catch (const db::Error &e) {
        // The caption is left as it was, so a new launch after an error repeats the search from
        // the same starting rule.
        ui::msg(QStringLiteral("Recherche (ERR. %1): ").arg(e.number()) + e.userMessage());
    }
}

} // namespace tools
