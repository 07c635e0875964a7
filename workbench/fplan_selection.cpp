// The planning window's selection frame: the fields from which the selection of the plan
// grid is made, their key rules and the check of the delivery date limit.

#include "workbench/fplan.h"
#include "forms/champdate.h"

#include "forms/controles.h"
#include "forms/f_calendar.h"
#include "orders/ordre.h"
#include "platform/prompts.h"
#include "shell/envoi_touches.h"
#include "shell/filtres.h"
#include "shell/traduction.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

namespace workbench {

using shell::TRAD;

// Runs once for a window: BXO_SEL is appended to and never emptied here. connecterSelection comes
// after it, since it needs the fields made here.
QFrame *FPLAN::construireSelection(QWidget *parent)
{
    auto *cadre = new QFrame(parent);
    cadre->setObjectName(QStringLiteral("Frm_Select"));
    cadre->setFrameShape(QFrame::Panel);
    cadre->setFrameShadow(QFrame::Raised);
    cadre->setAutoFillBackground(true);

    auto *boutons = new QButtonGroup(cadre);
    for (const QString &texte : {QStringLiteral("Ne voir que "), QStringLiteral("Cacher")}) {
        auto *b = new QRadioButton(texte, cadre);
        // The size of BXO_SEL numbers the buttons 0 and 1. Position 0 must stay the option that
        // keeps only the matching lines, because selectionSaisie turns positions into modes.
        b->setObjectName(QStringLiteral("BXO_SEL_%1").arg(BXO_SEL.size()));
        b->setProperty(shell::Propriete_Tag, texte);
        boutons->addButton(b);
        BXO_SEL << b;
    }
    BXO_SEL.first()->setChecked(true);
    CTX_SEL_DEBART = forms::Champ(cadre, QStringLiteral("CTX_SEL_DEBART"), 20);
    CTX_SEL_FINART = forms::Champ(cadre, QStringLiteral("CTX_SEL_FINART"), 20);
    CTX_SEL_NIVDEB = forms::Champ(cadre, QStringLiteral("CTX_SEL_NIVDEB"), 0, 50);
    CTX_SEL_NIVFIN = forms::Champ(cadre, QStringLiteral("CTX_SEL_NIVFIN"), 0, 50);
    CTX_SEL_NUMAFF = forms::Champ(cadre, QStringLiteral("CTX_SEL_NUMAFF"), 5, 70);
    auto *date = new QWidget(cadre); // the date with its picker's button right beside it
    CTX_SEL_DATLIVR = forms::Champ_Date(date, QStringLiteral("CTX_SEL_DATLIVR"), QStringLiteral("A livrer avant le"));
    CTX_SEL_DATLIVR->setFixedWidth(90);
    Cmd_Cal_DateRef = forms::Bouton(date, QStringLiteral("Cmd_Cal_DateRef"), QStringLiteral("..."));
    Cmd_Cal_DateRef->setFixedWidth(28);
    CHK_SEL_lignazero = new QCheckBox(QStringLiteral("Masquer les lignes en quantité 0"), cadre);
    CHK_SEL_lignazero->setObjectName(QStringLiteral("CHK_SEL_lignazero"));
    Cmd_Reaffich = forms::Bouton(cadre, QStringLiteral("Cmd_Reaffich"), QStringLiteral("Afficher avec la nouvelle sélection"));
    Cmd_AnnulSelect = forms::Bouton(cadre, QStringLiteral("Cmd_AnnulSelect"), QStringLiteral("Abandonner la sélection"));

    auto *titre = new QLabel(QStringLiteral("Options de sélection"), cadre);
    titre->setStyleSheet(QStringLiteral("font-weight: bold"));
    auto *g = new QGridLayout(cadre);
    // The next free row of the grid. The title takes row 0, the two buttons share row 1, which is
    // why only the second one advances the counter, and the first range lands on row 2.
    int ligne = 0;
    g->addWidget(titre, ligne++, 0, 1, 4);
    g->addWidget(BXO_SEL.at(0), ligne, 0);
    g->addWidget(BXO_SEL.at(1), ligne++, 1);
    // Lays one labelled row and moves the counter on by reference. With a null fin, columns 2 and
    // 3 stay empty and the text a is not used.
    const auto rangee = [&](const QString &de, QWidget *debut, const QString &a, QWidget *fin) {
        g->addWidget(new QLabel(de, cadre), ligne, 0);
        g->addWidget(debut, ligne, 1);
        if (fin) {
            g->addWidget(new QLabel(a, cadre), ligne, 2);
            g->addWidget(fin, ligne, 3);
        }
        ++ligne;
    };
    rangee(QStringLiteral("Codes articles de"), CTX_SEL_DEBART, QStringLiteral("à"), CTX_SEL_FINART);
    rangee(QStringLiteral("Niveaux "), CTX_SEL_NIVDEB, QStringLiteral("à"), CTX_SEL_NIVFIN);
    rangee(QStringLiteral("Affaire"), CTX_SEL_NUMAFF, {}, nullptr);
    auto *dateLigne = new QHBoxLayout(date);
    // The nested layout's own margins would push the date out of line with the fields above it.
    // The stretch added last takes the spare width, so the button stays against the field.
    dateLigne->setContentsMargins(0, 0, 0, 0);
    dateLigne->addWidget(CTX_SEL_DATLIVR);
    dateLigne->addWidget(Cmd_Cal_DateRef);
    dateLigne->addStretch(1);
    rangee(QStringLiteral("A livrer avant le"), date, {}, nullptr);
    g->addWidget(CHK_SEL_lignazero, ligne++, 0, 1, 4);
    auto *bas = new QHBoxLayout;
    bas->addWidget(Cmd_Reaffich);
    bas->addWidget(Cmd_AnnulSelect);
    // The button layout is created without a parent; adding it gives it to the grid, which then
    // owns it.
    g->addLayout(bas, ligne, 0, 1, 4);
    cadre->hide();
    return cadre;
}

// The level fields get the number rules, the codes and the job number the Enter-as-Tab rule. The
// date and the check box have this window as event filter, so their handling is in eventFilter.
void FPLAN::connecterSelection()
{
    for (QLineEdit *champ : {CTX_SEL_DEBART, CTX_SEL_FINART, CTX_SEL_NUMAFF})
        forms::Champ_Entree_Tab(champ);
    for (QLineEdit *champ : {CTX_SEL_NIVDEB, CTX_SEL_NIVFIN})
        forms::Champ_Nombre(champ, true);
    CTX_SEL_DATLIVR->installEventFilter(this);
    CHK_SEL_lignazero->installEventFilter(this);
    forms::Bouton_Calendrier(Cmd_Cal_DateRef, CTX_SEL_DATLIVR, [] { shell::Envoi_Touches(QStringLiteral("{F4}")); });
    // A refused entry keeps the grid as it is: showing the plan again would replace rows whose
    // typing has not been written.
    connect(Cmd_Reaffich, &QPushButton::clicked, this, [this] {
        if (ecritSaisie())
            Reaffich();
    });
    connect(Cmd_AnnulSelect, &QPushButton::clicked, this, [this] { Annule_Selection(); });
}

// Handles the date, the check box and the grid in one place. Only Enter on the check box is
// swallowed; every other event goes on to its widget, whatever was done here.
bool FPLAN::eventFilter(QObject *objet, QEvent *event)
{
    if (objet == CHK_SEL_lignazero && shell::Est_Entree(event)) {
        Cmd_Reaffich->setFocus();
        return true;
    }
    // FocusOut arrives once the focus has already gone, so the answer of dateQuittee could not
    // hold it back and is not used.
    if (objet == CTX_SEL_DATLIVR && event->type() == QEvent::FocusOut && forms::Depart_Interne(event))
        dateQuittee();
    if (objet == DBG_PLA && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // A message box or another window only borrows the focus: the grid keeps its blank
        // row and its active cell, so a row check's message leaves the planner on the
        // faulty cell. The cell editor is part of the grid: the focus going into it is no
        // departure, or the blank row would go as soon as the planner types into it.
        const bool pretee = !forms::Depart_Interne(event);
        // Qt records the new focus widget before it sends FocusOut, so focusWidget() already names
        // the cell editor here. It is null when the focus leaves the application, and isAncestorOf
        // then answers false.
        const bool versEditeur =
            event->type() == QEvent::FocusOut && DBG_PLA->isAncestorOf(QApplication::focusWidget());
        // The event type is tested first so that a FocusOut does not use up the flag. Focus_Pretee
        // works alike: a message box sets it on the way out, and the return clears it without
        // calling focusGrille. If the focus comes back by a move inside the window instead, the
        // flag is cleared too but focusGrille runs.
        const bool retourEditeur = event->type() == QEvent::FocusIn && std::exchange(m_focusEditeur, false);
        if (versEditeur)
            m_focusEditeur = true;
        else if (event->type() == QEvent::FocusOut && pretee)
            Focus_Pretee = true;
        else if (!retourEditeur
                 && !(event->type() == QEvent::FocusIn && std::exchange(Focus_Pretee, false) && pretee))
            focusGrille(event->type(), static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason);
    }
    // Mouse events of a scroll area go to its viewport, hence the comparison with the viewports of
    // the grid and of its row header. DBG_PLA is tested because a release can be filtered before
    // the grid exists. clicTermine runs before the grid handles the release itself.
    if (event->type() == QEvent::MouseButtonRelease && DBG_PLA
        && (objet == DBG_PLA->viewport() || objet == DBG_PLA->verticalHeader()->viewport()))
        clicTermine();
    return QWidget::eventFilter(objet, event);
}

bool FPLAN::dateQuittee()
{
    return forms::Date_Quittee(CTX_SEL_DATLIVR, {TRAD(QStringLiteral("Date incorrecte"))});
}

// Takes the fields as typed, whether the frame is shown or not. Levels and date stay text and
// empty fields stay empty strings, so whoever uses the result must parse them and allow for
// blanks.
scheduling::Selection_Plan FPLAN::selectionSaisie() const
{
    scheduling::Selection_Plan s;
    // The group is exclusive and starts with a button checked, so clicks alone do not lead to
    // Aucun; it covers a pair that code has cleared.
    s.mode = BXO_SEL.at(0)->isChecked()   ? scheduling::Mode_Selection::NeVoirQue
             : BXO_SEL.at(1)->isChecked() ? scheduling::Mode_Selection::Cacher
                                          : scheduling::Mode_Selection::Aucun;
    s.articleDe = CTX_SEL_DEBART->text();
    s.articleA = CTX_SEL_FINART->text();
    s.niveauDe = CTX_SEL_NIVDEB->text();
    s.niveauA = CTX_SEL_NIVFIN->text();
    s.affaire = CTX_SEL_NUMAFF->text();
    s.datLivr = CTX_SEL_DATLIVR->text();
    s.masquerQteZero = CHK_SEL_lignazero->isChecked();
    return s;
}

void FPLAN::Montre_Selection()
{
    montreCadre(Frm_Select);
}

void FPLAN::Annule_Selection()
{
    // The fields keep their values and the grid its rows.
    Frm_Select->lower();
    // A later call of selectionSaisie still reads the values left in the hidden fields.
    Frm_Select->hide();
}

} // namespace workbench
