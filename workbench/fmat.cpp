/*
 * Shows the shortages found in the local data base and, on demand, the open purchase orders for
 * the articles concerned, and turns the shortages into purchase requests. The constructor builds
 * the controls, settles the access level, reads the orders once and ends with the shortages;
 * Critiques reads the shortages again with its filter switched. Cmd_DA's enabled state is shared:
 * the constructor sets it from the rights and the purchasing data base, and Creation_DA tests it
 * and turns it off once requests are made.
 */
#include "workbench/fmat.h"

#include "forms/controles.h"
#include "platform/gridview.h"
#include "platform/keycodes.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "purchase/commandes_achat.h"
#include "requirements/calc_manq.h"
#include "requirements/vue_manques.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "stock/article.h"
#include "tools/outil_grille.h"
#include "tools/outil_grille_sortie.h"
#include "users/droits.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace workbench {

using shell::TRAD;

namespace {

// The shortage grid's columns.
namespace col_manq {
// These numbers follow the order of the headings given to DBG_MANQ in construire(), counted from
// 1: a column moved there must be moved here too.
constexpr int Article = 1, Libelle = 2, Besoin = 3, Quantite = 4, Affaire = 5, DateCde = 6, Fournisseur = 7;
}

QString Jour(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Builds an empty text grid whose columns are all locked, so its cells are for reading only. The
// pairs give heading and width, and their order gives the column numbers that the two loading
// methods write to.
grid::GridView *Grille(QWidget *parent, const QString &nom, const QString &titre,
                       const QList<QPair<QString, double>> &colonnes)
{
    auto *g = new grid::GridView(parent);
    g->setObjectName(nom);
    // The name of the PDF a print proposes.
    g->setToolTip(titre);
    QList<grid::Column> c;
    for (const auto &[entete, largeur] : colonnes) {
        grid::Column colonne = grid::textColumn(entete, {}, 0, largeur);
        colonne.locked = true;
        c << colonne;
    }
    g->setColumns(c);
    g->setMaxRows(0);
    return g;
}

} // namespace

FMAT::FMAT(const shell::VueEtat &etat, const requirements::Bases_DA &bases, const stock::Contexte &stock,
           QWidget *parent)
    : Fenetre(etat, parent), m_bases(bases), m_stock(stock)
{
    setObjectName(QStringLiteral("FMAT"));
    setWindowTitle(QStringLiteral("Matières manquantes"));
    // No control box: the close button is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    construire();
    // Must be set before chargeManques(), which decides from it which rows to hide.
    Limite_Critiques = false;
    // The planning window's rights: a reader who sees the shortages requests nothing.
    Niveau_Acces = users::Niveau_Fenetre(etat.Session.Profil_Courant, QStringLiteral("M_PLANN_PREV"));
    // Without purchasing no request can be made, nor any open line shown.
    Cmd_DA->setEnabled(m_bases.achat.isOpen() && users::Ecriture_Permise(Niveau_Acces));
    chargeCommandes();
    Traduire();
    Afficher_Dossier(windowTitle());
    Centrer_Ecran(QSize(900, 560));
    chargeManques();
}

void FMAT::construire()
{
    FRM_MANQ = new QFrame(this);
    FRM_MANQ->setObjectName(QStringLiteral("FRM_MANQ"));
    Ctl_Titre1 = forms::Etiquette(FRM_MANQ, QStringLiteral("Ctl_Titre1"),
                                  QStringLiteral("Articles à commander pour satisfaire les besoins"));
    DBG_MANQ = Grille(FRM_MANQ, QStringLiteral("DBG_MANQ"), QStringLiteral("Matières manquantes"),
                      {{"Article", 14}, {" ", 28}, {"Besoin au", 10}, {"Quantité", 10}, {"Affaire", 8},
                       {"Date Cde", 10}, {"Fournisseur", 12}});
    auto *manq = new QVBoxLayout(FRM_MANQ);
    manq->setContentsMargins(0, 0, 0, 0);
    manq->addWidget(Ctl_Titre1);
    manq->addWidget(DBG_MANQ, 1);

    FRM_CdeUtil = new QFrame(this);
    FRM_CdeUtil->setObjectName(QStringLiteral("FRM_CdeUtil"));
    FRM_CdeUtil->setFrameShape(QFrame::StyledPanel);
    Ctl_Titre2 = forms::Etiquette(FRM_CdeUtil, QStringLiteral("Ctl_Titre2"),
                                  QStringLiteral("Commandes en cours concernant les articles dont le disponible est insuffisant"));
    DBG_CdeUtil = Grille(FRM_CdeUtil, QStringLiteral("DBG_CdeUtil"), QStringLiteral("Commandes en cours"),
                         {{"Code article", 14}, {"Désignation", 26}, {"Fourn.", 10}, {"N° cde", 12}, {"du", 10},
                          {"Commandé", 9}, {"Livré", 9}, {"Prévu le", 10}});
    auto *cde = new QVBoxLayout(FRM_CdeUtil);
    cde->setContentsMargins(2, 2, 2, 2);
    cde->addWidget(Ctl_Titre2);
    cde->addWidget(DBG_CdeUtil, 1);
    FRM_CdeUtil->hide();

    auto *barre = new QHBoxLayout;
    Cmd_crit = forms::Bouton(this, QStringLiteral("Cmd_crit"), QStringLiteral("&Limiter aux critiques"));
    Cmd_Imprimer = forms::Bouton(this, QStringLiteral("Cmd_Imprimer"), QStringLiteral("&Imprimer"),
                                 QStringLiteral("Imprimer la liste"));
    Cmd_DA = forms::Bouton(this, QStringLiteral("Cmd_DA"), QStringLiteral("&Créer DA"),
                           QStringLiteral("Création des demandes d'achat"));
    Cmd_CdeUtil = forms::Bouton(this, QStringLiteral("Cmd_CdeUtil"), QStringLiteral("Cdes &en cours"),
                                QStringLiteral("Commandes en cours sur les indisponibles"));
    Cmd_Quitter = forms::Bouton(this, QStringLiteral("Cmd_Quitter"), QStringLiteral("&Fermer"),
                                QStringLiteral("Fermer la fenêtre"));
    for (QPushButton *b : {Cmd_crit, Cmd_Imprimer, Cmd_DA, Cmd_CdeUtil}) {
        b->setToolTip(b->property(shell::Propriete_Tag).toString());
        barre->addWidget(b);
    }
    barre->addStretch(1);
    barre->addWidget(Cmd_Quitter);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FRM_MANQ, 2);
    layout->addWidget(FRM_CdeUtil, 1);
    layout->addLayout(barre);

    connect(Cmd_crit, &QPushButton::clicked, this, [this] { Critiques(); });
    connect(Cmd_Imprimer, &QPushButton::clicked, this, [this] { Imprimer(); });
    connect(Cmd_DA, &QPushButton::clicked, this, [this] { Creation_DA(); });
    connect(Cmd_CdeUtil, &QPushButton::clicked, this, [this] { Cdes_En_Cours(); });
    connect(Cmd_Quitter, &QPushButton::clicked, this, &QDialog::accept);
    connect(DBG_MANQ, &grid::GridView::click, this, [this](int, int) { tools::Marque_Colonne(DBG_MANQ); });
    connect(DBG_CdeUtil, &grid::GridView::keyDown, this, [this](int *touche, Qt::KeyboardModifiers) {
        // The key comes from the orders grid, so the panel is on screen and the toggle hides it.
        // It is zeroed through the pointer to mark it as used; Escape would otherwise close a
        // dialog.
        if (*touche == keys::Escape) {
            *touche = 0;
            Cdes_En_Cours();
        }
    });
}

// Fills the grid from the start at each call. If the groups cannot be read, the message is shown
// and the grid is left empty, as the list has no elements.
void FMAT::chargeManques()
{
    QList<requirements::Manque_Groupe> groupes;
    try {
        groupes = requirements::Manques_Groupes(m_bases.locale);
    } catch (const db::Error &e) {
        ui::msg(e.userMessage());
    }
    // Taken once, so that rows are judged against the same day even if the fill runs past
    // midnight.
    const QDate aujourdhui = QDate::currentDate();
    DBG_MANQ->setRedraw(false);
    DBG_MANQ->setMaxRows(0);
    DBG_MANQ->setMaxRows(int(groupes.size()));
    for (int r = 1; r <= groupes.size(); ++r) {
        const requirements::Manque_Groupe &g = groupes.at(r - 1);
        std::optional<stock::Article_Manque> article;
        try {
            // A failed look-up leaves article without a value; the loop goes on, so one bad read
            // does not cost the other rows.
            article = stock::Cherche_Article_Manque(m_bases.stock, g.codArt);
        } catch (const db::Error &e) {
            ui::msg(e.userMessage());
        }
        const requirements::Rangee_Manque l =
            requirements::Rangee_De_Manque(g.codArt, g.datLivr, g.numAff, g.qteTot, article, aujourdhui);
        if (l.inconnu)
            ui::msg(TRAD(QStringLiteral("Attention, votre nomenclature utilise l'article ")) + l.codArt
                    + TRAD(QStringLiteral(" qui n'existe plus !")));
        DBG_MANQ->setText(col_manq::Article, r, l.codArt);
        DBG_MANQ->setText(col_manq::Libelle, r, l.libelle);
        DBG_MANQ->setText(col_manq::Besoin, r, Jour(l.besoin));
        DBG_MANQ->setText(col_manq::Quantite, r, quantite(l.quantite));
        DBG_MANQ->setText(col_manq::Affaire, r, l.affaire);
        DBG_MANQ->setText(col_manq::DateCde, r, Jour(l.dateCde));
        DBG_MANQ->setText(col_manq::Fournisseur, r, l.fournisseur);
        // The order-date cell alone turns red; the rest of the row keeps its colours.
        if (l.retard) {
            DBG_MANQ->grid()->setBackColor(col_manq::DateCde, r, QColor(255, 0, 0));
            DBG_MANQ->grid()->setForeColor(col_manq::DateCde, r, QColor(255, 255, 255));
        }
        // A row outside the filter is hidden, not skipped, so row r still stands for group r - 1.
        DBG_MANQ->setRowHidden(r, !requirements::Rangee_Visible(l, Limite_Critiques));
    }
    // Reached even after a data base error, since both reads are caught above; without it the grid
    // would stay frozen.
    DBG_MANQ->setRedraw(true);
}

// Rounds for display only. With Par_NbrDec at 3, 0.0949999999 shows as 0.095.
QString FMAT::quantite(double valeur) const
{
    // A sum of quantities carries the binary remainders of its terms (0,0949999999):
    // shown at the stock's decimals, as the stock shows them.
    return shell::Texte_Nombre(shell::Arrondi(valeur, m_stock.Parametres.Par_NbrDec));
}

// Called once, by the constructor. With purchasing closed the grid stays empty without a message,
// while a failed read is told.
void FMAT::chargeCommandes()
{
    DBG_CdeUtil->setMaxRows(0);
    if (!m_bases.achat.isOpen())
        return;
    QList<purchase::Ligne_En_Cours> lignes;
    try {
        // Two data bases take part: the local one names the articles whose available stock is
        // exceeded, and the purchasing one gives their open lines.
        lignes = purchase::Lignes_En_Cours(m_bases.achat, requirements::Articles_Dispo_Depasse(m_bases.locale));
    } catch (const db::Error &e) {
        ui::msg(e.userMessage());
        return;
    }
    DBG_CdeUtil->setMaxRows(int(lignes.size()));
    // Compares with the line before only, so it relies on the lines of one article coming
    // together: A, A, B shows A, a blank, B, while A, B, A would show A twice.
    QString dernier;
    for (int r = 1; r <= lignes.size(); ++r) {
        const purchase::Ligne_En_Cours &l = lignes.at(r - 1);
        // An article's code shows on its first line only.
        if (l.codArt != dernier) {
            DBG_CdeUtil->setText(1, r, l.codArt);
            dernier = l.codArt;
        }
        DBG_CdeUtil->setText(2, r, l.libArt);
        DBG_CdeUtil->setText(3, r, l.codFourn);
        DBG_CdeUtil->setText(4, r, l.numCmde);
        DBG_CdeUtil->setText(5, r, Jour(l.datCmde));
        DBG_CdeUtil->setText(6, r, quantite(l.qte));
        DBG_CdeUtil->setText(7, r, quantite(l.qteLivr));
        DBG_CdeUtil->setText(8, r, Jour(l.datLivrSouh));
    }
}

void FMAT::Critiques()
{
    // Switched before the reload, which reads it. The reload looks every article up again, so the
    // messages about articles that no longer exist come back at each switch.
    Limite_Critiques = !Limite_Critiques;
    chargeManques();
    Cmd_crit->setText(Limite_Critiques ? QStringLiteral("Tous les manques") : QStringLiteral("Limiter aux critiques"));
}

// Only shows or hides the panel: the orders are those read when the window opened.
void FMAT::Cdes_En_Cours()
{
    if (FRM_CdeUtil->isVisible()) {
        FRM_CdeUtil->hide();
        return;
    }
    FRM_CdeUtil->show();
    DBG_CdeUtil->setFocus();
}

void FMAT::Imprimer()
{
    tools::Imprime_Liste(DBG_MANQ);
    if (FRM_CdeUtil->isVisible())
        tools::Imprime_Liste(DBG_CdeUtil);
}

void FMAT::Creation_DA()
{
    if (!users::Controle_Ecriture(Niveau_Acces))
        return;
    // The button's state also tells that requests were already made from this window, so a second
    // run stops here before the question is asked.
    if (!m_bases.achat.isOpen() || !Cmd_DA->isEnabled())
        return;
    if (!ui::askYesNo(TRAD(QStringLiteral("Confirmez-vous la création des demandes d'achat ?"))))
        return;
    requirements::Resultat_DA resultat;
    {
        const ui::BusyPointer attente;
        resultat =
            requirements::Genere_DA(m_bases, requirements::Parametres_DA_Programme(m_etat.Parametres, m_stock.Parametres));
    }
    // On an error the button stays enabled, so the creation can be tried again.
    if (resultat.erreur.isEmpty()) {
        // With nombre at 3 and dejaDemandees at 2, the untranslated message reads "3 DA créées"
        // and, on a second line, "2 DA déjà créées depuis la fenêtre des manquants".
        QString texte = QString::number(resultat.nombre) + TRAD(QStringLiteral(" DA créées"));
        // Those of an earlier "Créer DA" on this schedule, from here or another station.
        if (resultat.dejaDemandees > 0)
            texte += QStringLiteral("\r\n") + QString::number(resultat.dejaDemandees)
                     + TRAD(QStringLiteral(" DA déjà créées depuis la fenêtre des manquants"));
        ui::msg(texte);
        // These shortages are now requests: asked again, they would be requested twice.
        // The next shortage computation opens a new window.
        Cmd_DA->setEnabled(false);
    }
    // Called after success and after an error alike, with the whole result.
    requirements::Annonce_DA(resultat);
}

} // namespace workbench
