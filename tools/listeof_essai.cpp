/*
 * Builds a window with a row of tool buttons above a locked grid that reads the TOFA table in
 * descending order of TOFA_NUMOF. The position of a button in the row is the action code it hands
 * to outil(), so the order of the button texts must follow the constants of namespace outil. A
 * right click on the grid reaches the same tools through Brancher_Outils. A database error raised
 * by a tool ends in a message, while one raised during construction goes to the caller.
 */
#include "tools/listeof_essai.h"

#include "platform/dberror.h"
#include "platform/gridview.h"
#include "platform/prompts.h"
#include "tools/outil_grille.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace tools {

ListeOF_Essai::ListeOF_Essai(const db::Database &base, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ListeOF_Essai"));
    setWindowTitle(QStringLiteral("Liste des OF"));
    auto *barre = new QHBoxLayout;
    const QStringList textes = {QStringLiteral("Sélectionner"), QStringLiteral("Rechercher"), QStringLiteral("Classer"),
                                QStringLiteral("Imprimer"), QStringLiteral("Exporter")};
    for (short i = 0; i < textes.size(); ++i) {
        auto *bouton = new QToolButton(this);
        bouton->setObjectName(QStringLiteral("Cmd_ToolBar_%1").arg(i));
        bouton->setText(textes.at(i));
        // The lambda copies i, because the loop variable is gone by the time of a click. Button 3
        // is thus named Cmd_ToolBar_3 and calls outil(3), which is outil::Impression.
        connect(bouton, &QToolButton::clicked, this, [this, i] { outil(i); });
        barre->addWidget(bouton);
        Cmd_ToolBar << bouton;
    }
    barre->addStretch(1);

    DBG_Liste = new grid::GridView(this);
    DBG_Liste->setObjectName(QStringLiteral("DBG_Liste"));
    DBG_Liste->setToolTip(QStringLiteral("Liste des OF"));
    using namespace grid;
    DBG_Liste->setColumns({textColumn(QStringLiteral("N° OF"), QStringLiteral("TOFA_NumOF"), 6, 8),
                           dateColumn(QStringLiteral("Date"), QStringLiteral("TOFA_Date")),
                           textColumn(QStringLiteral("Article"), QStringLiteral("TOFA_CodArt"), 20, 16),
                           floatColumn(QStringLiteral("Quantité"), QStringLiteral("TOFA_Qte"), 2),
                           dateColumn(QStringLiteral("Début prévu"), QStringLiteral("TOFA_DebPrev")),
                           dateColumn(QStringLiteral("Fin prévue"), QStringLiteral("TOFA_FinPrev")),
                           textColumn(QStringLiteral("Section"), QStringLiteral("TOFA_Sec_Destin"), 3, 7),
                           checkColumn(QStringLiteral("Edité"), QStringLiteral("TOFA_EDITE")),
                           numberColumn(QStringLiteral("Qté réelle"), QStringLiteral("TOFA_QteReel"), 2),
                           textColumn(QStringLiteral("Etat"), QStringLiteral("TOFA_EtatCloture"), 1, 5)});
    DBG_Liste->setProtect(true);
    DBG_Liste->setLock(-1, -1, true);
    DBG_Liste->bind(std::make_shared<RecordSource>(base, QStringLiteral("select * from TOFA order by TOFA_NUMOF DESC")));
    Brancher_Outils(DBG_Liste);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(barre);
    layout->addWidget(DBG_Liste, 1);
    resize(1000, 600);
}

void ListeOF_Essai::outil(short action)
{
    // Qt does not support exceptions that leave a slot and pass through its event loop, so a
    // db::Error has to be caught here.
    try {
        // A print needs rows; the list gets the focus back either way.
        if (action != outil::Impression || DBG_Liste->grid()->rowCount() > 0)
            Outil_Grille(action, DBG_Liste);
        // After a print the first row becomes active, in the current column, or in column 1 when
        // none is active.
        if (action == outil::Impression && DBG_Liste->grid()->rowCount() > 0)
            DBG_Liste->setActiveCell(qMax(1, DBG_Liste->activeCol()), 1);
    } catch (const db::Error &e) {
        ui::msg(e.description());
    }
    // Standing after the catch, this also runs when the tool has failed.
    DBG_Liste->setFocus();
}

} // namespace tools
