// The routing editor's loading and writing: the routing of the header shown in the grid,
// the reading and writing of a routing grid, the save (button and F10), the cancel, the
// blanking of a routing and the quit.

#include "platform/gridview.h"
#include "platform/prompts.h"
#include "shell/traduction.h"
#include "shell/procs_fenetres.h"
#include "stock/article.h"
#include "techdata/fgamm.h"
#include "techdata/listes.h"
#include "users/droits.h"

#include <QApplication>
#include <QLineEdit>
#include <cmath>

namespace techdata {

using namespace grid;
using shell::TRAD;

void FGAMM::remplirGrille(const Gamme &gamme)
{
    GridModel *g = DBG_SaisieGam->grid();
    DBG_SaisieGam->clearBlock();
    DBG_SaisieGam->setMaxRows(0);
    DBG_SaisieGam->setMaxRows(int(gamme.size()));
    for (int r = 1; r <= gamme.size(); ++r) {
        const OperationGamme &o = gamme[r - 1];
        g->setCell(col::NumOpe, r, qlonglong(o.numOpe));
        g->setCell(col::CodSec, r, o.codSec);
        g->setCell(col::LibOpe, r, o.libOpe);
        g->setCell(col::TmpPrep, r, o.tmpPrep);
        g->setCell(col::TmpPie, r, o.tmpPie);
        g->setCell(col::Note, r, o.note);
        g->setCell(col::DureeCycle, r, o.dureeCycle ? QVariant(*o.dureeCycle) : QVariant());
        g->setCell(col::JoursCycle, r, o.joursCycle);
        g->setCell(col::CodFourn, r, o.codFourn);
        g->setCell(col::CodArt, r, m_articleCharge);
        g->setCell(col::VarGam, r, m_indiceCharge);
        g->setRowChanged(r, false);
    }
}

void FGAMM::Affiche_Detail()
{
    m_articleCharge = CTX_CODART_PERE->text();
    m_indiceCharge = CTX_TGAM_VarGam->text();
    m_lecture = {};
    Section_Saisie = false; // nothing typed is pending in the routing shown
    m_celluleRefusee = {};
    Gamme gamme;
    // The label is the loaded article's, however the code came into the header (typed and
    // left, F10, composed): an unknown code leaves it empty.
    CTX_LIBART->clear();
    if (!m_articleCharge.isEmpty()) {
        try {
            gamme = Charge_Gamme(m_bases.plan, m_articleCharge, m_indiceCharge, &m_lecture);
            if (const std::optional<stock::Article> a = stock::Cherche_Article_Stock(m_bases.stock, m_articleCharge))
                CTX_LIBART->setText(a->libelle);
        } catch (const db::Error &e) {
            ui::msg(QStringLiteral("Proc. Affiche_Détail,  Erreur ") + QString::number(e.number()) +
                    QStringLiteral(" : ") + e.userMessage());
        }
    }
    remplirGrille(gamme);
    DBG_SaisieGam->setChangeMade(false);
    // The row marker follows the cursor, which a reload (after a save or a cancel) keeps.
    if (DBG_SaisieGam->maxRows() > 0) {
        if (DBG_SaisieGam->activeRow() < 1 || DBG_SaisieGam->activeRow() > DBG_SaisieGam->maxRows())
            DBG_SaisieGam->setActiveCell(col::NumOpe, 1);
        marqueur(DBG_SaisieGam->activeRow());
    }
}

double FGAMM::valeur(int column, int row) const
{
    if (row < 1 || row > DBG_SaisieGam->grid()->fetchedRows())
        return 0;
    return Valeur_Cellule(DBG_SaisieGam->grid()->value(column, row));
}

Gamme Gamme_Grille(const grid::GridModel &g)
{
    const auto valeur = [&g](int column, int row) { return Valeur_Cellule(g.value(column, row)); };
    Gamme gamme;
    const int n = g.fetchedRows();
    for (int r = 1; r <= n; ++r) {
        if (g.rowIsEmpty(r))
            continue;
        OperationGamme o;
        o.numOpe = int(std::nearbyint(qBound(-1e9, valeur(col::NumOpe, r), 1e9)));
        o.codSec = g.text(col::CodSec, r).trimmed();
        o.libOpe = g.text(col::LibOpe, r);
        o.tmpPrep = valeur(col::TmpPrep, r);
        o.tmpPie = valeur(col::TmpPie, r);
        o.note = g.text(col::Note, r);
        if (g.cell(col::DureeCycle, r).isValid() && !g.cell(col::DureeCycle, r).isNull())
            o.dureeCycle = g.cell(col::DureeCycle, r).toDouble();
        o.joursCycle = g.text(col::JoursCycle, r);
        o.codFourn = g.text(col::CodFourn, r).trimmed();
        gamme.append(o);
    }
    return gamme;
}

bool Enregistre_Grille(const BasesGamme &bases, grid::GridModel &grille, const QString &article,
                       const QString &indice, LectureGamme *lecture)
{
    const int n = grille.fetchedRows();
    if (n > 0 && std::nearbyint(Valeur_Cellule(grille.value(col::NumOpe, n))) == 0)
        grille.setMaxRows(n - 1);
    if (!Enregistre_Gamme(bases, article, indice, Gamme_Grille(grille), lecture))
        return false;
    grille.setChangeMade(false);
    return true;
}

Gamme FGAMM::Gamme_Grille() const
{
    return techdata::Gamme_Grille(*DBG_SaisieGam->grid());
}

bool FGAMM::Enregistrer()
{
    // A pick list left open would keep the focus that the save gives the grid and take
    // none of the keys meant for it: it closes first, as its Escape does, which brings the
    // cursor back to the cell it fills.
    for (forms::ListeChoix *liste : std::initializer_list<forms::ListeChoix *>{FRM1_ListeSec, Frm_Fou, FRM1_ListeArti})
        if (liste->isVisible())
            liste->fermer();
    DBG_SaisieGam->commitEditor();
    // F10 reaches here whatever the state of the save button: a read-only editor refuses.
    if (!users::Controle_Ecriture(Niveau_Acces))
        return false;
    const QString article = CTX_CODART_PERE->text();
    const QString indice = CTX_TGAM_VarGam->text();
    if (article.isEmpty()) {
        ui::msg(TRAD(QStringLiteral("Saisir le code article")));
        CTX_CODART_PERE->setFocus();
        return false;
    }
    if (indice.trimmed().isEmpty()) {
        ui::msg(TRAD(QStringLiteral("Saisir l'indice variante")));
        CTX_TGAM_VarGam->setFocus();
        return false;
    }
    // The grid holds the routing of the article and index it was loaded for: saving it
    // under another header would take it away from its own article.
    if (article.compare(m_articleCharge, Qt::CaseInsensitive) != 0 ||
        indice.compare(m_indiceCharge, Qt::CaseInsensitive) != 0) {
        if (!DBG_SaisieGam->changeMade()) {
            Affiche_Detail();
            return false;
        }
        ui::msg(TRAD(QStringLiteral("La gamme affichée est celle de l'article ")) + m_articleCharge +
                TRAD(QStringLiteral(", indice ")) + m_indiceCharge +
                TRAD(QStringLiteral(" : enregistrez-la ou annulez votre saisie avant de changer d'article.")));
        const bool modifie = m_champArticle->modifie();
        CTX_CODART_PERE->setText(m_articleCharge);
        CTX_TGAM_VarGam->setText(m_indiceCharge);
        m_champArticle->setModifie(modifie);
        try {
            const std::optional<stock::Article> a = stock::Cherche_Article_Stock(m_bases.stock, m_articleCharge);
            CTX_LIBART->setText(a ? a->libelle : QString());
        } catch (const db::Error &e) {
            ui::msg(e.userMessage());
        }
        DBG_SaisieGam->setFocus();
        return false;
    }
    // The section cell being typed holds the cursor, as leaving it would: a code typed
    // and not confirmed (an unknown one, emptied) leaves the operation without its
    // section. Rows stored without one are saved as they are.
    const int ligne = DBG_SaisieGam->activeRow();
    const QString numero = DBG_SaisieGam->text(col::NumOpe, ligne).trimmed();
    if (Section_Saisie && DBG_SaisieGam->activeCol() == col::CodSec && !numero.isEmpty() && numero != QLatin1String("0")
        && DBG_SaisieGam->text(col::CodSec, ligne).trimmed().isEmpty()) {
        ui::msg(TRAD(QStringLiteral("Saisir la section de l'opération ")) + numero);
        DBG_SaisieGam->setFocus();
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ecrit = Enregistre_Grille(m_bases, *DBG_SaisieGam->grid(), article, indice, &m_lecture);
    // Written, or changed by another station and to be reloaded: the grid shows the
    // routing as stored.
    if (ecrit || m_lecture.recharger)
        Affiche_Detail();
    QApplication::restoreOverrideCursor();
    DBG_SaisieGam->setFocus();
    return ecrit;
}

void FGAMM::Annuler()
{
    Affiche_Detail();
    DBG_SaisieGam->setChangeMade(false);
    DBG_SaisieGam->setFocus();
}

void FGAMM::Remise_A_Blanc()
{
    if (!users::Controle_Ecriture(Niveau_Acces))
        return;
    if (CTX_CODART_PERE->text().isEmpty()) {
        CTX_CODART_PERE->setFocus();
        return;
    }
    if (!ui::askYesNo(TRAD(QStringLiteral("Confirmez la remise à blanc de la gamme"))))
        return;
    const QString article = CTX_CODART_PERE->text();
    const QString indice = CTX_TGAM_VarGam->text();
    // The routing shown is blanked as it was read: one that another station changed since
    // stays, and is shown as it is now.
    const bool affichee = article.compare(m_articleCharge, Qt::CaseInsensitive) == 0
                          && indice.compare(m_indiceCharge, Qt::CaseInsensitive) == 0;
    try {
        Efface_Gamme(m_bases.plan, article, indice, affichee ? &m_lecture : nullptr);
        // The next save writes over the routing as blanked.
        Charge_Gamme(m_bases.plan, article, indice, &m_lecture);
    } catch (const db::Error &e) {
        if (e.number() != db::err::RecordChanged) {
            ui::msg(e.userMessage());
            return;
        }
        ui::msg(TRAD(QStringLiteral("La gamme de l'article ")) + article + TRAD(QStringLiteral(", indice ")) + indice
                + TRAD(QStringLiteral(" a été modifiée par un autre poste depuis que vous l'avez lue : elle n'a pas été "
                                      "remise à blanc.")));
        Affiche_Detail();
        return;
    }
    m_articleCharge = article;
    m_indiceCharge = indice;
    DBG_SaisieGam->setMaxRows(0);
}

void FGAMM::Quitter()
{
    if (shell::Saisie_Modifiee(this)) {
        ui::msg(TRAD(QStringLiteral("Annulez ou enregistrez d'abord votre saisie")));
        return;
    }
    shell::Libere_Listes(this);
    close();
}

} // namespace techdata
