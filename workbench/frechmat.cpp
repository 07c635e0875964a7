/*
 * Asks for an article code and opens a report on the table TMP_RECHOF of the local base. The code
 * is either typed, and then checked by Cherche_Article against the article list, or picked in that
 * list, which hands back code and label together. The same list object serves both ways, so the
 * label shown comes from it alone. Imprimer takes the code and the check box as they stand, runs
 * Prepa_TMP on them, and only then chooses the report model and opens the report window.
 */
#include "workbench/frechmat.h"

#include "forms/controles.h"
#include "forms/listechoix.h"
#include "platform/gridview.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "requirements/recherche_matiere.h"
#include "shell/envoi_touches.h"
#include "shell/filtres.h"
#include "shell/traduction.h"
#include "stock/article.h"
#include "stock/ouvre_stock.h"
#include "stock/liste_articles.h"
#include "tools/choix_rpt.h"
#include "tools/f_rpt.h"
#include "tools/param_edition.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace workbench {

using shell::TRAD;

FRECHMAT::FRECHMAT(const shell::VueEtat &etat, const stock::Contexte &stock, QWidget *parent)
    : Fenetre(etat, parent), m_stock(stock)
{
    setObjectName(QStringLiteral("FRECHMAT"));
    setWindowTitle(QStringLiteral("Recherche matière sur OF"));
    // These hints leave a title bar without a close button, so Cmd_Quitter is the way out that the
    // dialog shows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    stock::Stock_Pret(m_stock);
    const shell::EtatBases &b = m_etat.Bases;
    // Must be filled before construire, which hands m_bases.stock to the article list.
    m_bases = {b.Base_Plan, b.Base_Stock, b.Base_Achat, b.Base_Locale};
    construire();
    // Comes after construire, since the texts to translate belong to the controls made there.
    Traduire();
    Afficher_Dossier(windowTitle());
    Centrer_Ecran(QSize(560, 300));
}

void FRECHMAT::construire()
{
    auto *grille = new QGridLayout(this);
    CTX_CODART = forms::Champ(this, QStringLiteral("CTX_CODART"), 20, 160);
    Cmd_Lst_Codart = forms::Bouton(this, QStringLiteral("Cmd_Lst_Codart"), QStringLiteral("..."));
    Cmd_Lst_Codart->setFixedWidth(28);
    CTX_LIBART = forms::Champ(this, QStringLiteral("CTX_LIBART"));
    CTX_LIBART->setReadOnly(true);
    auto *article = new QHBoxLayout;
    article->addWidget(forms::Etiquette(this, {}, QStringLiteral("Code article ")));
    article->addWidget(CTX_CODART);
    article->addWidget(Cmd_Lst_Codart);
    article->addWidget(CTX_LIBART, 1);
    grille->addLayout(article, 0, 0);
    BXK_CRITIQUES =
        forms::Case_A_Cocher(this, QStringLiteral("BXK_CRITIQUES"), QStringLiteral("Se limiter aux &matières manquantes"));
    grille->addWidget(BXK_CRITIQUES, 1, 0);
    // The empty row 2 takes the spare height and keeps the buttons at the bottom.
    grille->setRowStretch(2, 1);

    auto *boutons = new QHBoxLayout;
    Cmd_Imprimer = Poser_Boutons_Imprimer(boutons);
    boutons->addStretch();
    Cmd_Quitter = forms::Bouton(this, QStringLiteral("Cmd_Quitter"), QStringLiteral("Quitter"));
    boutons->addWidget(Cmd_Quitter);
    grille->addLayout(boutons, 3, 0);

    // A child of the dialog but in none of its layouts, so it floats over the controls. It stays
    // hidden until ouvrirListe, and is raised above the siblings made before it.
    FRM1_ListeArti = new stock::ListeArticles(
        m_bases.stock,
        stock::Forme_Articles_Code(stock::Requete_Articles_OF, QStringLiteral("FRM1_ListeArti"),
                                   QStringLiteral("Cmd_FermerArti")),
        this);
    FRM1_ListeArti->hide();
    FRM1_ListeArti->raise();

    connect(Cmd_Quitter, &QPushButton::clicked, this, &QDialog::reject);
    connect(Cmd_Lst_Codart, &QPushButton::clicked, this, [this] {
        CTX_CODART->setFocus();
        ouvrirListe();
    });
    // Code and label come from the same row, so no lookup is needed. The list is hidden before the
    // focus goes back to the field.
    connect(FRM1_ListeArti, &forms::ListeChoix::choisi, this, [this](const QString &code, const QString &libelle) {
        CTX_CODART->setText(code);
        CTX_LIBART->setText(libelle);
        FRM1_ListeArti->hide();
        CTX_CODART->setFocus();
    });
    // Closing without a choice leaves the code and the label as they were.
    connect(FRM1_ListeArti, &forms::ListeChoix::ferme, this, [this] { CTX_CODART->setFocus(); });
    CTX_CODART->installEventFilter(this);
}

// The common way in for the button, for F4 and for a code that was not found.
void FRECHMAT::ouvrirListe()
{
    FRM1_ListeArti->setAppelant(CTX_CODART);
    FRM1_ListeArti->ouvrir(CTX_CODART);
}

bool FRECHMAT::eventFilter(QObject *objet, QEvent *event)
{
    if (objet == CTX_CODART && event->type() == QEvent::KeyPress) {
        // Enter is swallowed in all cases, or the dialog could take it as a click on its default
        // button. An empty field clears the label and keeps the focus, a code that is found sends
        // Tab to move on, and an unknown one leaves the list open.
        if (shell::Est_Entree(event)) {
            if (CTX_CODART->text().isEmpty())
                CTX_LIBART->clear();
            else if (Cherche_Article())
                shell::Envoi_Touches(QStringLiteral("{TAB}"));
            return true;
        }
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F4) {
            ouvrirListe();
            return true;
        }
    }
    return QDialog::eventFilter(objet, event);
}

// True means that the user may move on: the code is empty or in the list. An empty code returns
// before the label is touched, which is why eventFilter clears it itself.
bool FRECHMAT::Cherche_Article()
{
    const QString code = CTX_CODART->text();
    if (code.isEmpty())
        return true;
    // The list stands on the first code at or after the text; the code is taken only
    // when it is the one typed, letter case included. Compared here, never pasted into a
    // query.
    FRM1_ListeArti->positionner(code);
    // If "ab1" is typed and the list stands on "AB1", the two differ: the beep sounds, the label
    // is cleared and the list opens.
    if (FRM1_ListeArti->codeCourant() == code) {
        CTX_LIBART->setText(FRM1_ListeArti->libelleCourant());
        return true;
    }
    ui::prompts().beep();
    CTX_LIBART->clear();
    ouvrirListe();
    return false;
}

void FRECHMAT::Imprimer(short mode)
{
    {
        // The block ends the busy pointer before the report window opens and waits for the user.
        const ui::BusyPointer attente;
        const requirements::Resultat_Rechof resultat = requirements::Prepa_TMP(
            m_bases, CTX_CODART->text(), BXK_CRITIQUES->isChecked(), m_stock.Parametres.Par_NbrDec);
        if (!resultat.erreur.isEmpty())
            ui::msg(QStringLiteral("Prepa_TMP ") + resultat.erreur);
    }
    // An empty name means no model to print with: the command ends there, with Prepa_TMP already
    // run.
    const QString modele = tools::Choix_Rpt(m_etat, tools::Dossier_Programme(), QStringLiteral("IMPRECHM"));
    if (modele.isEmpty())
        return;
    tools::Bloc_Edition edition;
    edition.NomRpt = modele;
    // The path and the table name describe one source, so both must use the same index.
    edition.LocTable[1] = m_bases.locale.path();
    edition.NomTable[1] = QStringLiteral("TMP_RECHOF");
    // The report's third formula receives the number of decimals of quantities.
    edition.ValFormule[3] = QString::number(m_stock.Parametres.Par_NbrDec);
    edition.ModeImpression = mode;
    tools::F_RPT fenetre(m_etat, edition, this);
    // Blocks until the report window closes, so edition outlives the window that was given it.
    fenetre.exec();
}

} // namespace workbench
