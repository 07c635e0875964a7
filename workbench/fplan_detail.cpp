// The plan grid's side views and its job filter: the line detail (the scheduled load of
// one line, day by day), the open-orders view of a line's components, and the filter
// that keeps the rows of one job. The filter is a condition of the grid's query, so a
// long plan is never walked row by row.

#include "workbench/fplan.h"

#include "forms/controles.h"
#include "platform/gridsource.h"
#include "platform/gridview.h"
#include "platform/keycodes.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "requirements/en_cours_composants.h"
#include "scheduling/charge_planifiee.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "workbench/vuegrilleplan.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace workbench {

using namespace col_pla;
using shell::TRAD;

namespace {

// An empty list means either that nothing is on order or that there is no purchasing data base to
// ask: the caller cannot tell them apart. A failed read is not caught here; it rises through
// Montre_Commandes to the click handler, which tells it.
QList<purchase::Reste_A_Livrer> commandesEnCours(const shell::VueEtat &etat, const db::Database &achat,
                                                 const QString &codArt)
{
    // Without a purchasing data base no component is on order.
    if (etat.Chemins.Chemin_Achat.isEmpty() || !achat.isOpen())
        return {};
    return purchase::Lit_Restes_A_Livrer(achat, codArt);
}

// Lowering the frame as well as hiding it takes it off the top of its siblings' stacking order.
void fermeCadre(QFrame *cadre)
{
    cadre->hide();
    cadre->lower();
}

} // namespace

// Needs FRM1_DET, Frm_Cdes and DBG_PLA already created. The widgets made here have their frame as
// parent, so they are destroyed with it.
void FPLAN::construireDetail()
{
    // Both frames lie over the plan grid: opaque, or the grid shows through them.
    for (QFrame *cadre : {FRM1_DET, Frm_Cdes}) {
        cadre->setFrameShape(QFrame::Panel);
        cadre->setFrameShadow(QFrame::Raised);
        cadre->setAutoFillBackground(true);
    }
    DBG_PLADET = new grid::GridView(FRM1_DET);
    DBG_PLADET->setObjectName(QStringLiteral("DBG_PLADET"));
    grid::Column jour = grid::textColumn(QStringLiteral("Date"), QStringLiteral("TPLA_DETAIL_DATE"), 0, 10);
    jour.type = grid::CellType::Date;
    DBG_PLADET->setColumns({jour, grid::textColumn(QStringLiteral("Section"), QStringLiteral("TPLA_DETAIL_CODSEC"), 0, 7),
                            grid::textColumn(QStringLiteral(" "), QStringLiteral("TSEC_LibSec"), 0, 22),
                            grid::numberColumn(QStringLiteral("Charge en H"), QStringLiteral("TPLA_DETAIL_DUREE"), 4, 10)});
    DBG_PLADET->setProtect(true);
    // The frame takes its size from its contents when shown: room for every column, the
    // section labels whole.
    DBG_PLADET->setMinimumSize(DBG_PLADET->columnsWidth(), 240);
    Cmd_CloseDet = forms::Bouton(FRM1_DET, QStringLiteral("Cmd_CloseDet"), QStringLiteral("Fermer"),
                                 QStringLiteral("Fermer la fenêtre"));
    auto *titre = new QLabel(FRM1_DET);
    titre->setObjectName(QStringLiteral("CTL_Titre_Det"));
    auto *det = new QVBoxLayout(FRM1_DET);
    det->addWidget(titre);
    det->addWidget(DBG_PLADET, 1);
    det->addWidget(Cmd_CloseDet, 0, Qt::AlignRight);
    // Zeroing the key marks it as used, as toucheGrille does for the plan grid. Escape arrives
    // here because Montre_Detail gives this grid the focus.
    connect(DBG_PLADET, &grid::GridView::keyDown, this, [this](int *touche, Qt::KeyboardModifiers) {
        if (*touche == keys::Escape) {
            *touche = 0;
            FRM1_DET->hide();
        }
    });
    connect(Cmd_CloseDet, &QPushButton::clicked, this, [this] { FRM1_DET->hide(); });

    DBG_Cdes = new grid::GridView(Frm_Cdes);
    DBG_Cdes->setObjectName(QStringLiteral("DBG_Cdes"));
    const auto quantite = [](const QString &titre) { return grid::numberColumn(titre, {}, 3, 10); };
    // Unlike those of DBG_PLADET, these columns name no query field: the grid is not bound to a
    // query, and Montre_Commandes writes its cells by number, 1 to 8 in this order. A column added
    // or moved here must be moved there too.
    DBG_Cdes->setColumns({grid::textColumn(QStringLiteral("Article"), {}, 0, 14),
                          grid::textColumn(QStringLiteral("Commande"), {}, 0, 12),
                          grid::textColumn(QStringLiteral("du"), {}, 0, 10), quantite(QStringLiteral("Reste à livrer")),
                          grid::textColumn(QStringLiteral("le"), {}, 0, 10), quantite(QStringLiteral("En stock")),
                          quantite(QStringLiteral("Dispo.")), quantite(QStringLiteral("Besoin"))});
    DBG_Cdes->setProtect(true);
    DBG_Cdes->setMinimumSize(DBG_Cdes->columnsWidth(), 200);
    Cmd_CloseCdes = forms::Bouton(Frm_Cdes, QStringLiteral("Cmd_CloseCdes"), QStringLiteral("Fermer"),
                                  QStringLiteral("Fermer la fenêtre"));
    auto *cdes = new QVBoxLayout(Frm_Cdes);
    cdes->addWidget(new QLabel(QStringLiteral("En cours de commandes"), Frm_Cdes));
    cdes->addWidget(DBG_Cdes, 1);
    cdes->addWidget(Cmd_CloseCdes, 0, Qt::AlignRight);
    connect(Cmd_CloseCdes, &QPushButton::clicked, this, [this] { fermeCadre(Frm_Cdes); });

    // Rows count from 1, so a click above the first line opens nothing. Both views read data
    // bases, and an exception must not escape into Qt's event loop: failures of either one are
    // caught and told here.
    connect(DBG_PLA, &grid::GridView::click, this, [this](int c, int r) {
        if (r < 1 || (c != Col_Detail && c != Col_DelaiComp))
            return;
        try {
            if (c == Col_Detail)
                Montre_Detail(DBG_PLA->grid()->cell(Col_Compteur, r).toLongLong(), r);
            else
                Montre_Commandes(DBG_PLA->text(Col_CodArt, r), shell::Val_Num(DBG_PLA->text(Col_Qte, r)));
        } catch (const std::exception &e) {
            // A db::Error has a text meant for the user; other exceptions have only what(), read
            // as UTF-8.
            const auto *erreur = dynamic_cast<const db::Error *>(&e);
            ui::msg(QStringLiteral("DBG_PLA_CLICK : ") + (erreur ? erreur->userMessage() : QString::fromUtf8(e.what())));
        }
    });
}

// Shows the scheduled load of the line with this counter. The title carries the grid row, not the
// counter: a click on row 3 gives "Détail ligne 3" whatever the counter is.
void FPLAN::Montre_Detail(qint64 compteur, int r)
{
    m_vue->setLigneDetail(r);
    const scheduling::Requete_Detail requete = scheduling::Requete_Detail_Ligne(compteur);
    const QString titre = QStringLiteral("Détail ligne ") + QString::number(r);
    FRM1_DET->findChild<QLabel *>(QStringLiteral("CTL_Titre_Det"))->setText(titre);
    FRM1_DET->setWindowTitle(titre);
    DBG_PLADET->bind(std::make_shared<grid::RecordSource>(m_bases.plan, requete.sql, requete.valeurs));
    // While this frame is visible, celluleQuittee returns at once and focusGrille keeps the blank
    // row, so moving the focus to the detail neither checks nor trims the plan grid.
    montreCadre(FRM1_DET);
    DBG_PLADET->setFocus();
}

int FPLAN::marqueDetail() const
{
    return m_vue->ligneDetail();
}

// The lines are worked out before the frame is shown, so a line with no component on order gives a
// message instead of an empty grid.
void FPLAN::Montre_Commandes(const QString &article, double qte)
{
    QList<requirements::Ligne_En_Cours> lignes;
    {
        // The inner block ends the busy pointer before the message box below can open.
        const ui::BusyPointer attente;
        // The old rows go first: cells 4, 6 and 7 are written only when they have a value, and
        // would otherwise keep the figures of the line shown before.
        DBG_Cdes->setMaxRows(0);
        // The calculation asks for the orders of one component at a time through this function,
        // which keeps the choice of purchasing data base in commandesEnCours.
        lignes = requirements::En_Cours_Composants(
            m_bases.stock, article, qte, QDate::currentDate(),
            [this](const QString &codArt) { return commandesEnCours(m_etat, m_bases.achat, codArt); });
    }
    if (lignes.isEmpty()) {
        ui::msg(TRAD(QStringLiteral("Aucun composant de cette ligne n'est en cours de commande")));
        return;
    }
    grid::GridModel *m = DBG_Cdes->grid();
    DBG_Cdes->setMaxRows(int(lignes.size()));
    const QString court = QStringLiteral("dd/MM/yyyy");
    // Grid rows count from 1 and the list from 0: row 1 shows lignes.at(0).
    for (int r = 1; r <= lignes.size(); ++r) {
        const requirements::Ligne_En_Cours &l = lignes.at(r - 1);
        m->setText(1, r, l.codArt);
        m->setText(2, r, l.numCmde);
        // An invalid date gives an empty text, so a missing date leaves the cell blank.
        m->setText(3, r, l.datCmde.toString(court));
        // A missing quantity leaves the cell blank, which keeps it distinct from a real 0.
        if (l.resteALivrer)
            m->setCell(4, r, *l.resteALivrer);
        m->setText(5, r, l.datLivr.toString(court));
        if (l.enStock)
            m->setCell(6, r, *l.enStock);
        if (l.dispo)
            m->setCell(7, r, *l.dispo);
        m->setCell(8, r, l.besoin);
        m->setBackColor(8, r, l.besoinManquant ? QColor(255, 0, 0) : QColor(255, 255, 255));
    }
    m->setLock(-1, -1, true);
    montreCadre(Frm_Cdes);
}

// Must run after construireGrille, which creates Frm_pla, its vertical layout, DBG_PLA and
// CTL_LIBART. Adding the label to the new row takes it out of the vertical layout where it first
// stood.
void FPLAN::construireFiltre()
{
    CTL_Numaff = new QLabel(QStringLiteral("Affaire n°"), Frm_pla);
    CTL_Numaff->setObjectName(QStringLiteral("CTL_Numaff"));
    CTX_NUMAFF = new QLineEdit(Frm_pla);
    CTX_NUMAFF->setObjectName(QStringLiteral("CTX_NUMAFF"));
    CTX_NUMAFF->setReadOnly(true);
    CTX_NUMAFF->setMaximumWidth(90);
    QPalette rouge = CTX_NUMAFF->palette();
    rouge.setColor(QPalette::Text, Qt::red);
    CTX_NUMAFF->setPalette(rouge);
    CHK_Filtre = new QCheckBox(QStringLiteral("Filtrer"), Frm_pla);
    CHK_Filtre->setObjectName(QStringLiteral("CHK_Filtre"));
    // Without a filled background the green set by montreFiltre would not be painted behind the
    // box.
    CHK_Filtre->setAutoFillBackground(true);
    auto *ligne = new QHBoxLayout;
    ligne->addWidget(CTL_LIBART, 1);
    ligne->addWidget(CTL_Numaff);
    ligne->addWidget(CTX_NUMAFF);
    ligne->addWidget(CHK_Filtre);
    // The cast holds only as long as construireGrille gives Frm_pla a QVBoxLayout.
    static_cast<QVBoxLayout *>(Frm_pla->layout())->addLayout(ligne);
    // The job box follows the current line.
    connect(DBG_PLA->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        const int r = DBG_PLA->activeRow();
        CTX_NUMAFF->setText(r > 0 ? DBG_PLA->text(Col_Numaff, r) : QString());
    });
    // The signal is clicked, not toggled: setChecked does not emit it, so montreFiltre and the
    // undo in Filtre_Affaire can set the box without running the filter again.
    connect(CHK_Filtre, &QCheckBox::clicked, this, [this] { Filtre_Affaire(); });
}

// The job filter's box as the filter stands: ticked, it offers to lift it, in red on green.
void FPLAN::montreFiltre(bool coche)
{
    CHK_Filtre->setChecked(coche);
    CHK_Filtre->setText(coche ? QStringLiteral("Raz Filtre") : QStringLiteral(">> Filtrer"));
    // Starting from the application's palette, not the box's own, drops the red and green when the
    // filter is lifted.
    QPalette couleurs = QApplication::palette(CHK_Filtre);
    if (coche) {
        couleurs.setColor(QPalette::WindowText, QColor(255, 0, 0));
        couleurs.setColor(QPalette::Window, QColor(0, 255, 0));
    }
    CHK_Filtre->setPalette(couleurs);
}

void FPLAN::Filtre_Affaire()
{
    // The grid is filled again: what is typed in it is written first, or the box stays as it was.
    if (!ecritSaisie()) {
        // Qt has already changed the box when clicked arrives, so turning it over once more
        // restores its earlier state.
        CHK_Filtre->setChecked(!CHK_Filtre->isChecked());
        return;
    }
    const bool coche = CHK_Filtre->isChecked();
    montreFiltre(coche);
    DBG_PLA->setFocus();
    if (Affaire_Quittee.isEmpty() || CTX_NUMAFF->text().isEmpty())
        return;
    Affaire_Quittee = CTX_NUMAFF->text();
    // An empty job means no filter: clauseGrille then returns the plain clause, for the load chart
    // as well.
    m_filtreAffaire = coche ? Affaire_Quittee : QString();
    try {
        lieGrille();
    } catch (const db::Error &) {
        // The filter tells nothing: the grid keeps what it could read.
    }
    DBG_PLA->setFocus();
    if (DBG_PLA->grid()->rowCount() > 0)
        DBG_PLA->setActiveCell(Col_Numaff, 1);
}

} // namespace workbench
