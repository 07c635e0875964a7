/*
 * Runs a modal list of files whose result is left in the name box. The caller fills the folder and
 * prefix boxes before showing the window; showEvent then calls activation, which asks the derived
 * class for the files and fills the rows. Moving in the list rewrites the name through nomLigne,
 * confirme settles it from the active row, and reject clears it. Derived constructors finish with
 * chargement.
 */
#include "tools/reportchooserbase.h"

#include "platform/gridview.h"
#include "platform/keycodes.h"
#include "shell/screenfit.h"
#include "shell/translation.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tools {

FenetreChoix::FenetreChoix(QWidget *parent, const QString &caption, int listHeight)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(caption);
    setModal(true);

    DBG_Liste = new grid::GridView(this);
    DBG_Liste->setObjectName(QStringLiteral("DBG_Liste"));
    DBG_Liste->setColumns({grid::textColumn(QString(), QString(), 0, 30)});
    DBG_Liste->setProtect(true);
    DBG_Liste->setLock(-1, -1, true);
    DBG_Liste->horizontalHeader()->hide();
    DBG_Liste->verticalHeader()->hide();
    DBG_Liste->horizontalHeader()->setStretchLastSection(true);
    DBG_Liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG_Liste->setSelectionMode(QAbstractItemView::SingleSelection);
    DBG_Liste->setFixedSize(300, listHeight);

    m_nom = new QLineEdit(this);
    CTX_PATH = new QLineEdit(this);
    CTX_PATH->setObjectName(QStringLiteral("CTX_PATH"));
    CTX_PATH->hide();
    m_prefixe = new QLineEdit(this);
    m_prefixe->hide();

    Cmd_Ok = new QPushButton(QStringLiteral("OK"), this);
    Cmd_Ok->setObjectName(QStringLiteral("Cmd_Ok"));
    Cmd_Annule = new QPushButton(QStringLiteral("Annuler"), this);
    Cmd_Annule->setObjectName(QStringLiteral("Cmd_Annule"));
    // Enter belongs to the list, which confirms its active row.
    Cmd_Ok->setAutoDefault(false);
    Cmd_Annule->setAutoDefault(false);

    auto *bar = new QHBoxLayout;
    bar->addWidget(Cmd_Ok);
    bar->addStretch(1);
    bar->addWidget(Cmd_Annule);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBG_Liste);
    layout->addWidget(m_nom);
    layout->addLayout(bar);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed single border

    connect(Cmd_Ok, &QPushButton::clicked, this, &FenetreChoix::confirme);
    connect(Cmd_Annule, &QPushButton::clicked, this, &FenetreChoix::reject);
    connect(DBG_Liste, &QAbstractItemView::doubleClicked, this, &FenetreChoix::confirme);
    // The key arrives by pointer and is set to 0 once used, so that the grid has nothing left to
    // act on after the dialog closes.
    connect(DBG_Liste, &grid::GridView::keyDown, this, [this](int *keyCode, Qt::KeyboardModifiers) {
        if (*keyCode == keys::Enter) {
            *keyCode = 0;
            confirme();
        } else if (*keyCode == keys::Escape) {
            *keyCode = 0;
            reject();
        }
    });
    // The name follows a change of row only; a new row below 1 is no file row and leaves the name
    // alone.
    connect(DBG_Liste, &grid::GridView::leaveCell, this, [this](int, int row, int, int newRow, bool *) {
        if (newRow != row && newRow >= 1)
            m_nom->setText(nomLigne(texteLigne(newRow)));
    });
}

void FenetreChoix::chargement()
{
    // The size is settled first, so that the window is placed with its final dimensions.
    adjustSize();
    shell::Place_Sous_Menu(this);
    shell::Trad_Form(this);
}

int FenetreChoix::nombreLignes() const
{
    return DBG_Liste->grid()->rowCount();
}

QString FenetreChoix::texteLigne(int row) const
{
    return DBG_Liste->text(1, row);
}

QString FenetreChoix::variante(const QString &file) const
{
    // With the prefix "FACT", "FACT_A.rpt" becomes "_A.rpt", then "_A". The cut goes by length
    // alone, so the file must begin with the prefix and have a three-letter extension.
    QString text = file.mid(prefixe().size());
    text.chop(4);
    return text;
}

QString FenetreChoix::prefixe() const
{
    return m_prefixe->text();
}

void FenetreChoix::confirme()
{
    // The active row wins over whatever the name box holds. With an empty list there is no such
    // row, and the box is accepted as it stands.
    const int row = DBG_Liste->activeRow();
    if (row >= 1)
        m_nom->setText(nomLigne(texteLigne(row)));
    accept();
}

void FenetreChoix::reject()
{
    // However the chooser is left without confirming, it chooses nothing.
    m_nom->clear();
    QDialog::reject();
}

void FenetreChoix::activation()
{
    // Emptied before the search, so that no row of an earlier showing remains.
    DBG_Liste->setMaxRows(0);
    const QStringList files = fichiers();
    DBG_Liste->setMaxRows(int(files.size()));
    for (int row = 1; row <= files.size(); ++row)
        DBG_Liste->setText(1, row, texteFichier(files[row - 1]));
    if (!files.isEmpty())
        DBG_Liste->setActiveCell(1, 1);
    // After the first row became active, which is no move of the user's.
    m_nom->setText(nomInitial(files));
}

void FenetreChoix::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // filling again then would lose the user's row.
    if (!event->spontaneous())
        activation();
}

} // namespace tools
