/*
 * Builds the modal window that sorts the grid tools' list and applies the sort on a click. The
 * constructor takes the list and its title from the shared block given by Bloc_Outil, so the block
 * must be filled before the window is created. The click reads the block's query parts, has
 * Requete_Classement make the new order list and query, writes the order back to the block and
 * gives the query to the list.
 */
#include "tools/fclasse.h"

#include "forms/controles.h"
#include "platform/dberror.h"
#include "platform/gridview.h"
#include "platform/progress.h"
#include "platform/prompts.h"
#include "shell/traduction.h"
#include "tools/classement.h"
#include "tools/fenetre_outil.h"
#include "tools/outil_grille.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace tools {

FCLASSE::FCLASSE(const shell::VueEtat &etat, QWidget *parent) : Fenetre(etat, parent), m_grille(Bloc_Outil().OG_Grille)
{
    setObjectName(QStringLiteral("FCLASSE"));
    Prepare_Fenetre_Outil(this);
    FND_LabelClasser =
        forms::Etiquette(this, QStringLiteral("FND_LabelClasser"), QStringLiteral("Ordre de classement:"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(FND_LabelClasser, 0, 0);
    const QStringList options = {QStringLiteral("croissant"), QStringLiteral("décroissant")};
    // The index carries the meaning: 0 is ascending, 1 descending, and classer tests button 1
    // alone.
    for (int i = 0; i < 2; ++i) {
        FND3_OPTClasser[i] = new QRadioButton(options[i], this);
        FND3_OPTClasser[i]->setObjectName(QStringLiteral("FND3_OPTClasser_%1").arg(i));
        Entree_Tab(FND3_OPTClasser[i]);
        layout->addWidget(FND3_OPTClasser[i], 0 + i, 1, 1, 2);
    }
    FND3_OPTClasser[0]->setChecked(true);
    CHK_TYPTRI = new QCheckBox(QStringLiteral("Affiner le classement"), this);
    CHK_TYPTRI->setObjectName(QStringLiteral("CHK_TYPTRI"));
    layout->addWidget(CHK_TYPTRI, 2, 1, 1, 2);
    Cmd_GoClasser = forms::Bouton(this, QStringLiteral("Cmd_GoClasser"), QStringLiteral("&Classer"));
    Cmd_FinClasser = Bouton_Fermer_Outil(this, "Cmd_FinClasser");
    layout->addWidget(Cmd_GoClasser, 3, 1);
    layout->addWidget(Cmd_FinClasser, 3, 2, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Gras_Hors_Focus(Cmd_GoClasser);
    connect(Cmd_GoClasser, &QPushButton::clicked, this, &FCLASSE::classer);
    connect(Cmd_FinClasser, &QPushButton::clicked, this, &QDialog::reject);

    adjustSize();
    Centrer_Sous_Menu();
    Traduire();
    // Composed after Traduire with just the fixed words going through TRAD, so the list's own
    // title is kept as it is.
    setWindowTitle(shell::TRAD(QStringLiteral("Classer sur [")) + Bloc_Outil().OG_Titre + QLatin1Char(']'));
}

// Closes the window in every case, also after a refused query, once the user has read the message.
void FCLASSE::classer()
{
    Bloc_Outil_Grille &og = Bloc_Outil();
    const Classement c = Requete_Classement(og.OG_Select, og.OG_Where, og.OG_OrderBy, og.OG_Champ,
                                            FND3_OPTClasser[1]->isChecked(), CHK_TYPTRI->isChecked());
    og.OG_OrderBy = c.orderBy;
    // Without a change the list is not read again and keeps its rows.
    if (c.change) {
        const ui::BusyPointer sablier;
        try {
            m_grille->setRecordSource(c.requete);
        } catch (const db::Error &e) {
            // The list keeps its query and rows.
            ui::msg(QStringLiteral("CLASSER (ERR. %1): ").arg(e.number()) + e.userMessage());
        }
    }
    accept();
}

} // namespace tools
