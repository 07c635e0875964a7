// The tools of the routing editor's bars: insertion of another routing, renumbering,
// labour cost price and work sheet.

#include "forms/champarticle.h"
#include "platform/gridview.h"
#include "platform/prompts.h"
#include "shell/filtres.h"
#include "shell/traduction.h"
#include "shell/procs_fenetres.h"
#include "stock/article.h"
#include "techdata/feuilletravail.h"
#include "techdata/fgamm.h"
#include "techdata/listes.h"
#include "techdata/prixrevient.h"
#include "techdata/renumerotation.h"
#include "users/droits.h"

#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace techdata {

using namespace grid;
using shell::TRAD;

// Wires the bars' buttons and the insertion frame to the methods that do the work. The buttons,
// the fields and FRM1_ListeArti must exist before this runs, since connect and champArticle use
// them at once.
void FGAMM::connecterOutils()
{
    connect(Cmd_Inserer, &QPushButton::clicked, this, [this] { Ouvre_Insertion(); });
    connect(Cmd_OKInserer, &QPushButton::clicked, this, [this] { Inserer_Gamme(); });
    connect(Cmd_AnnulerInserer, &QPushButton::clicked, this, [this] { fermeInsertion(); });
    // The insertion's article field shares the article list with the header's.
    forms::ChampArticle *insertion = champArticle(CTX_CodartINS, Cmd_Lst_Gam, CTX_LibartIns);
    // An article found presets index 00 and moves to the index field, where filtreInsertion
    // selects the text, so that typing replaces the preset.
    connect(insertion, &forms::ChampArticle::trouve, this, [this] {
        CTX_VarGamIns->setText(QStringLiteral("00"));
        CTX_VarGamIns->setFocus(Qt::TabFocusReason);
    });
    // Ouvre_Insertion empties only the code field and relies on this handler to drop the label of
    // the article inserted before.
    connect(CTX_CodartINS, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (t.isEmpty())
            CTX_LibartIns->clear();
    });
    connect(Cmd_Renumeroter, &QPushButton::clicked, this, [this] { Renumeroter(); });
    connect(Cmd_Calcul_PDR, &QPushButton::clicked, this, [this] { Calcul_PDR_MO(); });
    connect(Cmd_Imprimer, &QPushButton::clicked, this, [this] { Imprimer_Fiche(); });
}

// Keyboard path of the insertion frame: Enter goes from the index to OK, and on OK it inserts;
// Escape closes the frame from the three controls tested here. Returning true consumes the key;
// Enter in the article field is let through to its own handling.
bool FGAMM::filtreInsertion(QObject *objet, QEvent *event)
{
    if (objet != CTX_CodartINS && objet != CTX_VarGamIns && objet != Cmd_OKInserer)
        return false;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            fermeInsertion();
            return true;
        }
        const bool entree = shell::Est_Entree(event);
        if (objet == CTX_VarGamIns && entree) {
            Cmd_OKInserer->setFocus();
            return true;
        }
        if (objet == Cmd_OKInserer && entree) {
            Inserer_Gamme();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        // The cast gives null for the OK button, so only the two text fields are selected.
        if (auto *champ = qobject_cast<QLineEdit *>(objet))
            champ->selectAll();
    }
    return false;
}

// Keeps the renumbering step usable: characters are filtered as they are typed, an empty field
// becomes 10, and the whole value is checked when the focus leaves.
bool FGAMM::filtrePas(QObject *objet, QEvent *event)
{
    if (objet != CTX_Pas)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        CTX_Pas->selectAll();
        break;
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(event);
        if (shell::Est_Entree(event)) {
            if (CTX_Pas->text().isEmpty())
                CTX_Pas->setText(QStringLiteral("10"));
            // Moving the focus sends CTX_Pas its FocusOut, so the check below also runs after
            // Enter and can bring the cursor back.
            Cmd_Renumeroter->setFocus();
            return true;
        }
        // Keys without printable text, such as the arrows or Backspace, skip the filter and keep
        // their editing role. A code set to 0 means the character is refused, and returning true
        // keeps it out of the field.
        if (!k->text().isEmpty() && k->text().at(0).isPrint()) {
            short code = short(k->text().at(0).unicode());
            shell::Filtre_Num(code, shell::entryBoxOf(*CTX_Pas), 0);
            if (code == 0)
                return true;
        }
        break;
    }
    case QEvent::FocusOut:
        if (CTX_Pas->text().isEmpty())
            CTX_Pas->setText(QStringLiteral("10"));
        // Opening a popup or switching to another window also takes the focus away; neither ends
        // the entry, so no message is shown for them.
        if (!Pas_Renumerotation(CTX_Pas->text()) && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason &&
            static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason) {
            ui::msg(TRAD(QStringLiteral("Saisie incorrecte.")));
            CTX_Pas->setText(QStringLiteral("10"));
            CTX_Pas->setFocus();
        }
        break;
    default:
        break;
    }
    return false;
}

void FGAMM::Ouvre_Insertion()
{
    if (!users::Controle_Ecriture(Niveau_Acces))
        return;
    if (CTX_CODART_PERE->text().isEmpty()) {
        CTX_CODART_PERE->setFocus();
        return;
    }
    const QRect g = DBG_SaisieGam->geometry();
    // The frame covers the lower left of the grid: with a grid bottom at 400, it starts at 210 and
    // its 180 pixels end about ten above that edge.
    FRM_Inserer->setGeometry(g.left() + 10, g.bottom() - 190, 380, 180);
    FRM_Inserer->raise();
    FRM_Inserer->show();
    CTX_CodartINS->clear();
    CTX_CodartINS->setFocus();
}

void FGAMM::fermeInsertion()
{
    FRM_Inserer->hide();
    DBG_SaisieGam->setFocus();
}

// Copies the stored operations of another routing above the current row. Everything that can stop
// the insertion (missing field, read error, refusal by the user, no numbers available) is settled
// before the first row goes in. The result stays in the grid, unsaved.
void FGAMM::Inserer_Gamme()
{
    // Giving the grid the focus runs entreeGrille, which loads the routing shown in the header if
    // needed and sets an active row; the insertion point read further down depends on it.
    DBG_SaisieGam->setFocus();
    const QString article = CTX_CodartINS->text();
    const QString indice = CTX_VarGamIns->text();
    if (article.isEmpty() || indice.isEmpty()) {
        ui::prompts().beep();
        (article.isEmpty() ? CTX_CodartINS : CTX_VarGamIns)->setFocus();
        return;
    }
    Gamme source;
    try {
        source = Charge_Gamme(m_bases.plan, article, indice);
    } catch (const db::Error &e) {
        ui::msg(e.userMessage());
        return;
    }
    const int n = int(source.size());
    if (n == 0) {
        CTX_CodartINS->setFocus();
        ui::msg(TRAD(QStringLiteral("L'article ")) + article + TRAD(QStringLiteral(" n'a pas de gamme.")));
        DBG_SaisieGam->setChangeMade(true);
        fermeInsertion();
        return;
    }
    if (ui::prompts().message(TRAD(QStringLiteral("Vous allez incorporer ")) + QString::number(n) +
                                  TRAD(QStringLiteral(" d'opérations devant la ligne courante.")),
                              ui::Buttons::OkCancel) != ui::Answer::Ok) {
        fermeInsertion();
        return;
    }
    GridModel *g = DBG_SaisieGam->grid();
    // Row e is read just below, so an empty grid gets a first row.
    if (g->fetchedRows() == 0)
        DBG_SaisieGam->setMaxRows(1);
    const int e = qMax(1, DBG_SaisieGam->activeRow());
    // The new numbers have to fit between these two. With rows 10, 20 and 30 and the cursor on the
    // third, courant is 30 and precedent is 20; on the first row precedent is 0.
    const int courant = int(std::nearbyint(valeur(col::NumOpe, e)));
    const int precedent = e > 1 ? int(std::nearbyint(valeur(col::NumOpe, e - 1))) : 0;
    const std::optional<Insertion> numeros = Numeros_Insertion(courant, precedent, n, article);
    if (!numeros) {
        fermeInsertion();
        return;
    }
    // Each copied row goes in at row e, from the last to the first: the block ends in the
    // order of the copied routing, with ascending numbers, above the row that was current.
    for (int i = n - 1; i >= 0; --i) {
        const OperationGamme &o = source[i];
        // The marker is cleared before the row shifts down; marqueur sets it again after the loop.
        // As in insereLigne, the row count grows before the blank row goes in.
        g->setRowHeaderText(e, QString());
        DBG_SaisieGam->setMaxRows(g->fetchedRows() + 1);
        g->insertBlankRow(e);
        // The copies take the article and index of the header, not those of the routing they come
        // from.
        g->setCell(col::CodArt, e, CTX_CODART_PERE->text());
        g->setCell(col::VarGam, e, CTX_TGAM_VarGam->text());
        // With premier at 21 and three operations, the loop writes 23, 22, then 21, each pushing
        // the previous ones down, so the rows read 21, 22, 23.
        g->setCell(col::NumOpe, e, qlonglong(numeros->premier + i));
        g->setCell(col::CodSec, e, o.codSec);
        g->setCell(col::LibOpe, e, o.libOpe);
        g->setCell(col::TmpPrep, e, o.tmpPrep);
        g->setCell(col::TmpPie, e, o.tmpPie);
        g->setCell(col::Note, e, o.note);
        g->setCell(col::DureeCycle, e, o.dureeCycle.value_or(0));
        g->setCell(col::JoursCycle, e, o.joursCycle);
        g->setCell(col::CodFourn, e, o.codFourn);
        g->setRowChanged(e, true);
    }
    DBG_SaisieGam->setActiveCell(col::NumOpe, e);
    marqueur(e);
    // While this flag is set, entreeGrille does not reload the stored routing over the inserted
    // rows.
    DBG_SaisieGam->setChangeMade(true);
    fermeInsertion();
}

bool FGAMM::gammeEnregistree()
{
    if (CTX_CODART_PERE->text().isEmpty()) {
        CTX_CODART_PERE->setFocus();
        return false;
    }
    if (shell::Saisie_Modifiee(this)) {
        DBG_SaisieGam->setFocus();
        ui::msg(TRAD(QStringLiteral("Annulez ou enregistrez d'abord votre saisie")));
        return false;
    }
    return true;
}

// Writes the new numbers into the grid first, so that the user confirms them on screen, then saves
// or cancels. Since gammeEnregistree lets no pending edit through, Annuler gives up nothing but
// the new numbers.
void FGAMM::Renumeroter()
{
    if (!users::Controle_Ecriture(Niveau_Acces))
        return;
    if (CTX_Pas->text().isEmpty())
        CTX_Pas->setText(QStringLiteral("10"));
    const std::optional<int> pas = Pas_Renumerotation(CTX_Pas->text());
    if (!pas) {
        ui::msg(TRAD(QStringLiteral("Saisie incorrecte.")));
        CTX_Pas->setText(QStringLiteral("10"));
        return;
    }
    if (!gammeEnregistree())
        return;
    GridModel *g = DBG_SaisieGam->grid();
    // One entry per grid row, so index r - 1 stands for row r. Hidden rows and rows without a
    // section are listed too, but not marked for numbering, and they keep their number.
    QList<LigneNumero> lignes;
    for (int r = 1; r <= g->fetchedRows(); ++r)
        lignes.append({int(std::nearbyint(valeur(col::NumOpe, r))),
                       !g->rowHidden(r) && !g->text(col::CodSec, r).trimmed().isEmpty()});
    // Checked before anything changes: no number beyond the field, none met twice.
    const std::optional<QList<int>> numeros = Numeros_Renumerotation(lignes, *pas);
    if (!numeros)
        return;
    for (int r = 1; r <= g->fetchedRows(); ++r)
        if (lignes[r - 1].numerotee) {
            g->setCell(col::NumOpe, r, qlonglong(numeros->at(r - 1)));
            g->setRowChanged(r, true);
        }
    // Flagged before the grid takes the focus, for entreeGrille may reload a grid without changes.
    DBG_SaisieGam->setChangeMade(true);
    DBG_SaisieGam->setFocus();
    if (ui::prompts().message(TRAD(QStringLiteral("Confirmez la renumérotation des n° d'opération.")),
                              ui::Buttons::OkCancel) != ui::Answer::Ok) {
        Annuler();
        return;
    }
    // The routing is rewritten whole in one transaction; a failure leaves it as stored.
    if (!Enregistrer())
        Annuler();
}

void FGAMM::Calcul_PDR_MO()
{
    // Takes in the cell still being typed. It has to come before the result is shown, because a
    // changed cell clears CTX_VALMO. Unlike renumbering and printing, the calculation accepts
    // unsaved rows.
    DBG_SaisieGam->commitEditor();
    QList<LignePDR> lignes;
    GridModel *g = DBG_SaisieGam->grid();
    for (int r = 1; r <= g->fetchedRows(); ++r)
        lignes.append({g->text(col::CodSec, r).trimmed(), g->value(col::TmpPrep, r), g->value(col::TmpPie, r)});
    // When the result has neither a text nor a request to clear, the field keeps what it showed.
    const ResultatPDR r = Demande_PDR_MO(m_bases.plan, lignes);
    if (r.texte)
        CTX_VALMO->setText(*r.texte);
    else if (r.vider)
        CTX_VALMO->clear();
}

QList<LigneFeuille> FGAMM::Feuille_Travail() const
{
    QList<LigneOperation> lignes;
    const GridModel *g = DBG_SaisieGam->grid();
    for (int r = 1; r <= g->fetchedRows(); ++r)
        lignes.append({g->value(col::NumOpe, r), g->text(col::CodSec, r), g->text(col::LibOpe, r),
                       g->value(col::TmpPrep, r), g->value(col::TmpPie, r), g->text(col::Note, r),
                       g->value(col::DureeCycle, r)});
    // The grid holds the routing of the article loaded, whatever the header shows now.
    const std::optional<stock::Article> article = stock::Cherche_Article_Stock(m_bases.stock, m_articleCharge);
    // An article not found in stock gives an empty label and does not stop the sheet.
    return Lignes_Feuille_Travail(m_bases.plan, m_articleCharge, article ? article->libelle : QString(),
                                  m_indiceCharge, lignes, QDate::currentDate());
}

void FGAMM::Imprimer_Fiche()
{
    // Cleared first, so that a print refused or failed does not leave the path of an earlier file.
    m_dernierPdf.clear();
    if (!gammeEnregistree())
        return;
    try {
        // The stored routing is read again only to see that it has operations; the sheet itself is
        // built from the grid, which gammeEnregistree has just found without unsaved changes.
        if (Charge_Gamme(m_bases.plan, m_articleCharge, m_indiceCharge).isEmpty()) {
            CTX_CODART_PERE->setFocus();
            return;
        }
        const QList<LigneFeuille> feuille = Feuille_Travail();
        DBG_SaisieGam->setFocus();
        m_dernierPdf = Imprime_Feuille_Travail(feuille, m_articleCharge);
        // A path comes back when the sheet went to a file for want of a printer, and the user is
        // told where it is.
        if (!m_dernierPdf.isEmpty())
            ui::msg(TRAD(QStringLiteral("Aucune imprimante : la fiche de travaux est dans le fichier ")) + m_dernierPdf);
    } catch (const std::exception &e) {
        // One handler serves both kinds of failure: a database error has a message meant for the
        // user, any other exception shows its own text.
        const auto *d = dynamic_cast<const db::Error *>(&e);
        ui::msg(d ? d->userMessage() : QString::fromUtf8(e.what()));
    }
}

} // namespace techdata
