/*
 * Runs the recalculation of issued component quantities from a modal dialog and tells the user how
 * it ended. The constructor lays out the explanation, two option boxes and two buttons, then
 * applies translation and rights. A click on OK goes to Executer, which checks the access level,
 * asks for confirmation, tries again a stock that is not open, and hands both data bases, the
 * options and a progress callback to Actualise_Consommations. The outcome it returns selects the
 * messages. Registration binds the window to its menu entry together with a copy of the run's
 * stock.
 */
#include "orders/factmat.h"

#include "forms/controles.h"
#include "orders/consommations.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "shell/registre_fenetres.h"
#include "shell/traduction.h"
#include "shell/twips.h"
#include "users/droits.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <optional>

namespace orders {

using shell::TRAD;

// The data base handles are taken from the view when the window opens. Nothing here tests whether
// m_stock is open: Executer does so at each run and may replace the handle.
FACTMAT::FACTMAT(const shell::VueEtat &etat, const Stock_OF &stock, QWidget *parent)
    : Fenetre(etat, parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_stockRun(stock), m_plan(etat.Bases.Base_Plan), m_stock(etat.Bases.Base_Stock)
{
    setObjectName(QStringLiteral("FACTMAT"));
    setWindowTitle(QStringLiteral("Actualisation des consommations"));
    setModal(true);

    CTX_TEXTE = new QPlainTextEdit(this);
    CTX_TEXTE->setObjectName(QStringLiteral("CTX_TEXTE"));
    CTX_TEXTE->setReadOnly(true);
    // The text is only there to be read, so it stays out of the focus chain and the keyboard
    // starts on the controls.
    CTX_TEXTE->setFocusPolicy(Qt::NoFocus);
    CTX_TEXTE->setLineWrapMode(QPlainTextEdit::NoWrap);
    CTX_TEXTE->setFixedSize(shell::Twips_Vers_Pixels(9600), shell::Twips_Vers_Pixels(2600));
    CHK_FORCER_ZERO = forms::Case_A_Cocher(
        this, QStringLiteral("CHK_FORCER_ZERO"),
        QStringLiteral("&Forcer à 0 les consommations sur les OF sans aucun mouvement de sortie dans BRUNELDA"));
    CHK_TOUSOF = forms::Case_A_Cocher(this, QStringLiteral("CHK_TOUSOF"),
                                      QStringLiteral("&Traiter également les OF clôturés"));
    Cmd_OK = forms::Bouton(this, QStringLiteral("Cmd_OK"), QStringLiteral("&OK"),
                           QStringLiteral("Exécuter le calcul"));
    Cmd_Quitter = forms::Bouton(this, QStringLiteral("Cmd_Quitter"), QStringLiteral("&Quitter"));

    auto *barre = new QHBoxLayout;
    barre->addStretch(1);
    barre->addWidget(Cmd_OK);
    barre->addWidget(Cmd_Quitter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(CTX_TEXTE);
    layout->addWidget(CHK_FORCER_ZERO);
    layout->addWidget(CHK_TOUSOF);
    layout->addLayout(barre);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Cmd_OK, &QPushButton::clicked, this, &FACTMAT::Executer);
    connect(Cmd_Quitter, &QPushButton::clicked, this, &FACTMAT::reject);

    // Translation and rights come once every control exists. Afficher_Dossier is given the caption
    // as it stands after Traduire, so reading windowTitle() earlier would pass on the untranslated
    // one.
    Traduire();
    Appliquer_Droits(m_plan, QStringLiteral("M_ACTMAT"));
    Afficher_Dossier(windowTitle());
    adjustSize();
    Centrer_Sous_Menu();
}

QString FACTMAT::Texte_Explication()
{
    static const char *const lignes[] = {
        "Cette fonction actualise les quantités effectivement déstockées de composants sur les OF",
        "en-cours.",
        " (ou tous les OF si la case correspondante est cochée)",
        "",
        "SI AUCUNE SORTIE N'A ETE FAITE DANS BRUNELDA (FICHE ARTICLE) CONCERNANT LES OF",
        "EN-COURS, FAITES ABANDONNER (CE TRAITEMENT EST INUTILE).",
        "",
        "La case  'Forcer à 0 les consommations ....' n'est pas cochée par défaut pour éviter de remettre à 0",
        "des consommations sur OF à tort suite à un archivage des mouvements.",
        "Si vous n'avez pas fait d'archivage dans BRUNELDA, cochez cette case, le résultat sera plus fiable.",
    };
    QStringList traduites;
    // Each literal is looked up on its own, so a changed line needs its own translation entry. The
    // literals hold accents, hence the decoding from UTF-8.
    for (const char *ligne : lignes)
        traduites << TRAD(QString::fromUtf8(ligne));
    return traduites.join(QStringLiteral("\r\n"));
}

void FACTMAT::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, as when a window is restored; the
    // text is set only when the program itself shows the dialog.
    if (!event->spontaneous())
        CTX_TEXTE->setPlainText(Texte_Explication());
}

void FACTMAT::Executer()
{
    if (!users::Controle_Ecriture(Niveau_Acces))
        return;
    if (!ui::askYesNo(TRAD(QStringLiteral("Confirmation"))))
        return;
    // A stock that failed to open at start is tried again; the window then reads it.
    if ((!m_stockRun.ouverture || m_stockRun.ouverture()) && !m_stock.isOpen())
        m_stock = m_etat.Bases.Base_Stock;
    // Declared outside the block below so that the result outlives the progress box and the busy
    // pointer: both are gone before a message box opens.
    Resultat_Consommations r;
    {
        // Shown once the orders are counted; it lasts no longer than the run.
        std::optional<ui::Progress> progres;
        // The first call creates the progress box, because the total is known only then. A run
        // that never calls back shows no box at all.
        const auto avancement = [&](qsizetype fait, qsizetype total) {
            if (!progres)
                progres.emplace(TRAD(QStringLiteral("Actualisation des consommations : OF %1 sur %2")), total, false,
                                this);
            progres->step(fait);
        };
        ui::BusyPointer sablier;
        // The options go by position: closed orders too, force to zero, then reservations made by
        // hand.
        r = Actualise_Consommations(
            m_plan, m_stock, {CHK_TOUSOF->isChecked(), CHK_FORCER_ZERO->isChecked(), m_etat.Parametres.Par_ReservManu},
            avancement);
    }
    switch (r.issue) {
    case Issue_Consommations::AucunOF:
        ui::prompts().beep();
        ui::msg(TRAD(QStringLiteral("Aucun OF en-cours")));
        return;
    case Issue_Consommations::Arretee:
        // The engine's failure first, untranslated label as every handler's; then what
        // was and was not updated, never the end-of-run message.
        ui::msg(QStringLiteral("Cmd_Ok : ") + r.erreur);
        // The focus moves before the boxes open, so that it is on the quit button, not on OK, once
        // they are closed.
        Cmd_Quitter->setFocus();
        // An empty ofArrete means the run stopped before any order was written. Otherwise it names
        // the order at which it stopped: those before it keep their update, and the message joins
        // the number between two translated halves.
        ui::msg(r.ofArrete.isEmpty()
                    ? TRAD(QStringLiteral("Actualisation interrompue : aucun OF n'a été mis à jour."))
                    : TRAD(QStringLiteral("Actualisation interrompue à l'OF ")) + r.ofArrete
                          + TRAD(QStringLiteral(" : les OF précédents sont à jour, celui-ci et les suivants "
                                                "n'ont pas été modifiés.")));
        return;
    case Issue_Consommations::Faite:
        break;
    }
    Cmd_Quitter->setFocus();
    ui::msg(TRAD(QStringLiteral("Traitement terminé.")));
}

void Enregistrer_Fenetre_Consommations(const Stock_OF &stock)
{
    // The factory holds its own copy of stock, since it is called when the menu entry is used,
    // long after the reference given here may have ended.
    shell::Enregistrer_Fenetre(
        QStringLiteral("M_ACTMAT"),
        shell::Fabrique([stock](const shell::VueEtat &etat) -> QWidget * { return new FACTMAT(etat, stock); }));
}

} // namespace orders
