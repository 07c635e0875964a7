/*
 * Lists the macros it is given by name and keeps the key text of the one picked. A double click
 * and the Enter key both end in choisit, which stores the text and accepts the dialog; the caller
 * then reads it through Macro_Choisie. Table rows and m_macros share the same index, so the table
 * must not be sorted or filtered on its own.
 */
#include "tools/fselmacro.h"

#include "forms/controles.h"
#include "shell/ajuste_ecran.h"
#include "shell/trad_form.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tools {

FSELMACRO::FSELMACRO(const QList<Macro> &macros, QWidget *parent) : QDialog(parent), m_macros(macros)
{
    setObjectName(QStringLiteral("FSELMACRO"));
    setWindowTitle(QStringLiteral("Selectionnez la macro à exécuter :"));
    auto *colonne = new QVBoxLayout(this);
    DBG_LSTMAC = new QTableWidget(int(macros.size()), 1, this);
    DBG_LSTMAC->setObjectName(QStringLiteral("DBG_LSTMAC"));
    DBG_LSTMAC->setHorizontalHeaderLabels({QStringLiteral("Nom de la Macro")});
    DBG_LSTMAC->horizontalHeader()->setStretchLastSection(true);
    DBG_LSTMAC->verticalHeader()->hide();
    DBG_LSTMAC->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBG_LSTMAC->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG_LSTMAC->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int i = 0; i < macros.size(); ++i)
        DBG_LSTMAC->setItem(i, 0, new QTableWidgetItem(macros.at(i).nom));
    // The filter sees Enter before the table does, so the key cannot reach the dialog's default
    // button handling.
    DBG_LSTMAC->installEventFilter(this);
    connect(DBG_LSTMAC, &QTableWidget::cellDoubleClicked, this, [this] { choisit(); });
    colonne->addWidget(DBG_LSTMAC);
    Cmd_Quitter = forms::Bouton(this, QStringLiteral("Cmd_Quitter"), QStringLiteral("Quitter"), QStringLiteral("Créer"));
    connect(Cmd_Quitter, &QPushButton::clicked, this, &QDialog::reject);
    colonne->addWidget(Cmd_Quitter, 0, Qt::AlignRight);
    shell::Trad_Form(this);
    shell::Centre_Ecran(this, QSize(320, 260));
}

void FSELMACRO::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus and a current row are set at each showing, so Enter works at once on the first macro.
    DBG_LSTMAC->setFocus();
    if (DBG_LSTMAC->rowCount() > 0)
        DBG_LSTMAC->setCurrentCell(0, 0);
}

void FSELMACRO::choisit()
{
    const int ligne = DBG_LSTMAC->currentRow();
    // With no current row, as in an empty list where currentRow() is -1, nothing is chosen and the
    // window stays open.
    if (ligne < 0 || ligne >= m_macros.size())
        return;
    m_choisie = m_macros.at(ligne).detail;
    accept();
}

bool FSELMACRO::eventFilter(QObject *objet, QEvent *event)
{
    if (objet == DBG_LSTMAC && event->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent *>(event)->key();
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
            choisit();
            return true;
        }
    }
    return QDialog::eventFilter(objet, event);
}

} // namespace tools
