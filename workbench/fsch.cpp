/*
 * Fills a modal, read-only grid with the overloaded section-days held in the local work data base.
 * Everything happens in the constructor: the columns are declared, the rows are read once and
 * written cell by cell, the grid is locked, then the window is sized to its columns and
 * translated. Nothing reads the table again, so the list keeps the state it had when the window
 * opened.
 */
#include "workbench/fsch.h"

#include "forms/controles.h"
#include "forms/lignes_grille.h"
#include "platform/gridview.h"
#include "scheduling/surcharges.h"
#include "shell/twips.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace workbench {

FSCH::FSCH(const shell::VueEtat &etat, const db::Database &locale, QWidget *parent) : Fenetre(etat, parent)
{
    setObjectName(QStringLiteral("FSCH"));
    setWindowTitle(QStringLiteral("Surcharges"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    DBG_SURCH = new grid::GridView(this);
    DBG_SURCH->setObjectName(QStringLiteral("DBG_SURCH"));
    grid::Column jour = grid::textColumn(QStringLiteral("Date"), {}, 0, 10);
    jour.type = grid::CellType::Date;
    DBG_SURCH->setColumns({grid::textColumn(QStringLiteral("Section"), {}, 0, 7),
                           grid::textColumn(QStringLiteral("Libellé"), {}, 0, 20),
                           grid::numberColumn(QStringLiteral("Capacité"), {}, 2, 9), jour,
                           grid::numberColumn(QStringLiteral("Surcharge"), {}, 2, 9),
                           grid::numberColumn(QStringLiteral("Charge plan."), {}, 2, 10),
                           grid::numberColumn(QStringLiteral("Charge OF"), {}, 2, 9)});
    DBG_SURCH->setProtect(true);
    Cmd_Fermer = forms::Bouton(this, QStringLiteral("Cmd_Fermer"), QStringLiteral("Fermer"),
                               QStringLiteral("Fermer la fenêtre"));
    connect(Cmd_Fermer, &QPushButton::clicked, this, &QDialog::accept);

    // Not caught here: a db::Error leaves the constructor, and the caller gets no window.
    const QList<scheduling::Charge_Section_Jour> lignes = scheduling::Lit_Surcharges(locale);
    grid::GridModel *m = DBG_SURCH->grid();
    DBG_SURCH->setMaxRows(int(lignes.size()));
    // Grid rows and columns count from 1 and the list from 0, hence r - 1. With no overload the
    // grid has 0 rows and the loop does not run.
    for (int r = 1; r <= lignes.size(); ++r) {
        const scheduling::Charge_Section_Jour &l = lignes.at(r - 1);
        m->setText(1, r, l.codSec);
        m->setText(2, r, l.libSec);
        m->setCell(3, r, l.capa.value_or(0));
        m->setCell(4, r, l.date);
        m->setCell(5, r, scheduling::Surcharge(l).value_or(0));
        m->setCell(6, r, l.heuresPlan);
        // Absent order hours leave the cell empty, whereas an absent capacity or overload is
        // written as 0.
        if (l.heuresOF)
            m->setCell(7, r, *l.heuresOF);
    }
    m->setLock(-1, -1, true);
    forms::Grille_Decimales(this); // the decimal character of the system: a comma in French

    auto *bas = new QHBoxLayout;
    bas->addStretch(1);
    bas->addWidget(Cmd_Fermer);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBG_SURCH, 1);
    layout->addLayout(bas);
    // Wide enough for every column, the last one whole.
    DBG_SURCH->setMinimumWidth(DBG_SURCH->columnsWidth());
    const QMargins marges = layout->contentsMargins();
    // At least 11000 twips wide, more when the columns and both margins need it; the height is
    // fixed.
    const QSize taille(qMax(shell::Twips_Vers_Pixels(11000), DBG_SURCH->columnsWidth() + marges.left() + marges.right()),
                       shell::Twips_Vers_Pixels(6000));
    Centrer_Ecran(taille);
    Traduire();
    Afficher_Dossier(windowTitle());
}

} // namespace workbench
