/*
 * Runs a template chooser whose particulars come from a DescriptionChoix. The constructor builds
 * an empty window; the caller then writes the folder and prefix into the hidden boxes and shows
 * it. Showing it searches the files, fills the list and proposes a first name, and moving through
 * the rows rewrites that name. Confirming leaves the active row's name in the box, while
 * cancelling empties it, so the caller reads the result there.
 */
#include "tools/fenetrechoix.h"

#include "platform/gridview.h"
#include "platform/keycodes.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tools {

FenetreChoix::FenetreChoix(const DescriptionChoix &description, const shell::VueEtat &etat, QWidget *parent)
    : Fenetre(etat, parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_desc(description)
{
    setObjectName(m_desc.fenetre);
    setWindowTitle(m_desc.legende);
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
    DBG_Liste->setFixedSize(300, m_desc.hauteurListe);

    m_nom = new QLineEdit(this);
    m_nom->setObjectName(m_desc.champNom);
    // This box and the prefix box stay hidden: they carry the caller's values to activation and
    // nomLigne.
    CTX_PATH = new QLineEdit(this);
    CTX_PATH->setObjectName(QStringLiteral("CTX_PATH"));
    CTX_PATH->hide();
    m_prefixe = new QLineEdit(this);
    m_prefixe->setObjectName(m_desc.champPrefixe);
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
    // The code is set to 0 before the window closes, so whoever reads it after this handler finds
    // no key.
    connect(DBG_Liste, &grid::GridView::keyDown, this, [this](int *keyCode, Qt::KeyboardModifiers) {
        if (*keyCode == keys::Enter) {
            *keyCode = 0;
            confirme();
        } else if (*keyCode == keys::Escape) {
            *keyCode = 0;
            reject();
        }
    });
    // Takes the target row from the signal; a move inside the same row, or to no row, leaves the
    // name alone.
    connect(DBG_Liste, &grid::GridView::leaveCell, this, [this](int, int row, int, int newRow, bool *) {
        if (newRow != row && newRow >= 1)
            m_nom->setText(nomLigne(texteLigne(newRow)));
    });

    adjustSize();
    Centrer_Sous_Menu();
    Traduire();
}

int FenetreChoix::nombreLignes() const
{
    return DBG_Liste->grid()->rowCount();
}

QString FenetreChoix::texteLigne(int row) const
{
    return DBG_Liste->text(1, row);
}

// Cuts by length without comparing: with the prefix "FACT", "FACT_A4.rpt" gives "_A4" and
// "FACT.rpt" gives an empty text.
QString FenetreChoix::variante(const QString &file) const
{
    QString text = file.mid(prefixe().size());
    text.chop(4);
    return text;
}

QString FenetreChoix::texteFichier(const QString &file) const
{
    const QString text = variante(file);
    return m_desc.estStandard(text) ? m_desc.standard : text;
}

// The way back from texteFichier: in FCHXRPT with the prefix "FACT", "_A4" gives "FACT_A4.RPT" and
// "*STANDARD*" gives "FACT.RPT". The folder is joined with no separator added.
QString FenetreChoix::nomLigne(const QString &text) const
{
    return (m_desc.nomAvecDossier ? CTX_PATH->text() : QString()) + prefixe() +
           (text == m_desc.standard ? QString() : text) + m_desc.extension;
}

QString FenetreChoix::prefixe() const
{
    return m_prefixe->text();
}

// The active row wins over a text typed in the name box; with no active row the box is returned as
// it stands.
void FenetreChoix::confirme()
{
    const int row = DBG_Liste->activeRow();
    if (row >= 1)
        m_nom->setText(nomLigne(texteLigne(row)));
    accept();
}

// QDialog also comes here for Escape pressed outside the list and when the window is closed.
void FenetreChoix::reject()
{
    // However the chooser is left without confirming, it chooses nothing.
    m_nom->clear();
    QDialog::reject();
}

void FenetreChoix::activation()
{
    // Drops the rows of an earlier showing before the new search.
    DBG_Liste->setMaxRows(0);
    const QStringList files = m_desc.fichiers(CTX_PATH->text(), prefixe());
    DBG_Liste->setMaxRows(int(files.size()));
    // Rows count from 1, files from 0.
    for (int row = 1; row <= files.size(); ++row)
        DBG_Liste->setText(1, row, texteFichier(files[row - 1]));
    if (!files.isEmpty())
        DBG_Liste->setActiveCell(1, 1);
    // After the first row became active, which is no move of the user's.
    const QString premier = files.value(0);
    // For a file "fact_a4.rpt" and the prefix "FACT", nomInitialFichier keeps "fact_a4.rpt";
    // otherwise the name is rebuilt from the prefix, the variant and the description's extension.
    // With no file the box is emptied.
    m_nom->setText(files.isEmpty() || m_desc.nomInitialFichier ? premier : nomLigne(texteFichier(premier)));
    if (m_desc.activation)
        m_desc.activation(this);
}

void FenetreChoix::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimized window is restored;
    // filling again then would lose the user's row.
    if (!event->spontaneous())
        activation();
}

} // namespace tools
