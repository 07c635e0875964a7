#include "stock/fchxlots.h"

#include "forms/lignes_grille.h"
#include "platform/gridview.h"
#include "platform/keycodes.h"
#include "shell/traduction.h"
#include "shell/valeurs.h"
#include "stock/quantites.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace stock {

namespace {

QLineEdit *champVerrouille(const QString &nom, QWidget *parent)
{
    auto *champ = new QLineEdit(parent);
    champ->setObjectName(nom);
    champ->setReadOnly(true);
    champ->setFocusPolicy(Qt::NoFocus);
    return champ;
}

// The total at the stock's decimals: a total summed from several lines shows as 3,030,
// not with the binary tail of its sum. The entries are checked against this total, the
// one the user reads, so that typing it is never refused.
double totalAffiche(const ParametresStock &par, double qte)
{
    return Arrondi_Qte(qte, par.Par_NbrDec);
}

// The total as shown, with the system's separator.
QString texteTotal(const ParametresStock &par, double qte)
{
    QString texte = QString::number(totalAffiche(par, qte), 'f', par.Par_NbrDec);
    if (shell::Virgule_Decimale())
        texte.replace(u'.', u',');
    return texte;
}

// The stock's caption of the movement reference n (1 or 2), or its plain name when it has none.
QString libelleReference(const ParametresStock &par, int n)
{
    const QString &libelle = n == 1 ? par.Par_LabImp1 : par.Par_LabImp2;
    return libelle.isEmpty() ? QStringLiteral("Référence %1").arg(n) : libelle;
}

QList<grid::Column> colonnes(const ParametresStock &par)
{
    using namespace grid;
    const short dec = par.Par_NbrDec;
    QList<Column> c{textColumn(QStringLiteral("Site"), {}, 0, 8),
                    textColumn(QStringLiteral("Allée"), {}, 0, 6),
                    textColumn(QStringLiteral("Poste"), {}, 0, 6),
                    integerColumn(QStringLiteral("Lot"), {}, 6),
                    numberColumn(QStringLiteral("Stock"), {}, dec, 10),
                    numberColumn(QStringLiteral("Qté à sortir"), {}, dec, 10),
                    textColumn(libelleReference(par, 1), {}, 0, 12),
                    textColumn(libelleReference(par, 2), {}, 0, 12),
                    dateColumn(QStringLiteral("Date"))};
    for (int col = 1; col <= c.size(); ++col)
        c[col - 1].locked = col != FCHXLOTS::Col_Qte;
    return c;
}

} // namespace

FCHXLOTS::FCHXLOTS(const shell::VueEtat &etat, Tab_Lots &lots, const Sortie_A_Repartir &sortie, QWidget *parent)
    : Fenetre(etat, parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_lots(lots), m_sortie(sortie), m_saisie(lots, totalAffiche(sortie.Parametres, sortie.Qte), sortie.Parametres.Par_NbrDec)
{
    setObjectName(QStringLiteral("FCHXLOTS"));
    setWindowTitle(QStringLiteral("Choix des lots"));
    setModal(true);

    CTX_Codart = champVerrouille(QStringLiteral("CTX_Codart"), this);
    CTX_QteOut = champVerrouille(QStringLiteral("CTX_QteOut"), this);
    CTX_Site = champVerrouille(QStringLiteral("CTX_Site"), this);
    auto *entete = new QFormLayout;
    entete->addRow(QStringLiteral("Article"), CTX_Codart);
    entete->addRow(QStringLiteral("Qté totale à sortir"), CTX_QteOut);
    entete->addRow(QStringLiteral("Site"), CTX_Site);

    DBG_ChoixLot = new grid::GridView(this);
    DBG_ChoixLot->setObjectName(QStringLiteral("DBG_ChoixLot"));
    DBG_ChoixLot->setColumns(colonnes(m_sortie.Parametres));
    DBG_ChoixLot->setFixedSize(760, 300);
    DBG_ChoixLot->setFitColumns(true);

    Cmd_Terminer = new QPushButton(QStringLiteral("&Terminer (F10)"), this);
    Cmd_Terminer->setObjectName(QStringLiteral("Cmd_Terminer"));
    Cmd_Terminer->setProperty(shell::Propriete_Tag, QStringLiteral("Exécuter le déstockage dans les lots"));
    Cmd_Annuler = new QPushButton(QStringLiteral("&Annuler"), this);
    Cmd_Annuler->setObjectName(QStringLiteral("Cmd_Annuler"));
    Cmd_Annuler->setProperty(shell::Propriete_Tag, QStringLiteral("Abandon"));
    // Enter belongs to the grid, where it moves down the quantity column.
    Cmd_Terminer->setAutoDefault(false);
    Cmd_Annuler->setAutoDefault(false);
    auto *barre = new QHBoxLayout;
    barre->addWidget(Cmd_Terminer);
    barre->addStretch(1);
    barre->addWidget(Cmd_Annuler);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(entete);
    layout->addWidget(DBG_ChoixLot);
    layout->addLayout(barre);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Cmd_Terminer, &QPushButton::clicked, this, &FCHXLOTS::Terminer);
    connect(Cmd_Annuler, &QPushButton::clicked, this, &FCHXLOTS::reject);
    connect(DBG_ChoixLot, &grid::GridView::change, this, &FCHXLOTS::changement);
    connect(DBG_ChoixLot, &grid::GridView::leaveCell, this, [this](int, int, int, int, bool *cancel) {
        if (m_refus) {
            *cancel = true;
            m_refus = false;
        }
    });
    connect(DBG_ChoixLot, &grid::GridView::keyDown, this, [this](int *key, Qt::KeyboardModifiers) {
        if (*key == keys::Escape) {
            *key = 0;
            reject();
        } else if (*key == keys::Enter) {
            *key = 0;
            ligneSuivante();
        }
    });

    adjustSize();
    Centrer_Sous_Menu();
    forms::Grille_Decimales(this);
    Traduire();
    // Several exits may come in a row (a closing of several orders): the caption says
    // which one this is, by its reference.
    if (!m_sortie.IMP1.isEmpty())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + libelleReference(m_sortie.Parametres, 1) + u' '
                       + m_sortie.IMP1);
}

FCHXLOTS::~FCHXLOTS() = default;

void FCHXLOTS::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    qApp->installEventFilter(this);
    activation();
}

void FCHXLOTS::hideEvent(QHideEvent *event)
{
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}

bool FCHXLOTS::eventFilter(QObject *watched, QEvent *event)
{
    // The window sees its keys before its controls: F10 confirms from anywhere in it, Esc
    // cancels from the grid, its quantity's editor included (which would take Esc only to
    // close itself, the grid always typed in).
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *w = qobject_cast<QWidget *>(watched);
        if (key == Qt::Key_F10 && w && (w == this || isAncestorOf(w))) {
            Terminer();
            return true;
        }
        if (key == Qt::Key_Escape && w && DBG_ChoixLot->isAncestorOf(w)) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FCHXLOTS::activation()
{
    QApplication::restoreOverrideCursor();
    CTX_Codart->setText(m_sortie.CodArt);
    CTX_QteOut->setText(texteTotal(m_sortie.Parametres, m_sortie.Qte));
    CTX_Site->setText(m_sortie.Site);

    grid::GridView *g = DBG_ChoixLot;
    g->setEditModePermanent(false);
    g->setMaxRows(0);
    g->setMaxRows(Lignes_Grille);
    for (int i = 1; i <= m_saisie.lignes(); ++i) {
        g->setText(Col_Site, i, m_lots.Lot_Site[i]);
        g->setText(Col_Allee, i, m_lots.Lot_Allee[i]);
        g->setText(Col_Poste, i, m_lots.Lot_Poste[i]);
        g->grid()->setCell(Col_Lot, i, qlonglong(m_lots.Lot_Etat[i]));
        g->grid()->setCell(Col_Stock, i, m_saisie.stock(i));
        g->grid()->setCell(Col_Qte, i, 0.0);
        g->setText(Col_IMP1, i, m_lots.Lot_IMP1[i]);
        g->setText(Col_IMP2, i, m_lots.Lot_IMP2[i]);
        // A lot whose entry is not known carries the zero date: shown empty, as no date.
        const db::Value &date = m_lots.Lot_Date[i];
        if (!date.isNull() && date.toDate().isValid() && date.toDate() != Lot_Date_Zero)
            g->grid()->setCell(Col_Date, i, date.toDate());
    }
    // The rows past the listed lines take no quantity: it could not be booked.
    for (int i = m_saisie.lignes() + 1; i <= Lignes_Grille; ++i)
        g->setLock(-1, i, true);
    m_refus = false;
    g->setActiveCell(Col_Qte, 1);
    g->setEditModePermanent(true);
    g->setFocus();
}

// Enter takes the typing down the quantity column, the only column typed in: from the last
// listed line it stays, the quantity checked.
void FCHXLOTS::ligneSuivante()
{
    grid::GridView *g = DBG_ChoixLot;
    const int row = g->activeRow();
    if (row >= 1 && row < m_saisie.lignes())
        g->setActiveCell(Col_Qte, row + 1);
    else
        g->commitEditor();
}

QString FCHXLOTS::saisie(int row) const
{
    const QVariant v = DBG_ChoixLot->grid()->cell(Col_Qte, row);
    return v.isValid() && !v.isNull() ? QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest) : QString();
}

void FCHXLOTS::changement(int col, int row)
{
    if (col != Col_Qte || row > m_saisie.lignes() || m_saisie.accepte(row, saisie(row)))
        return;
    DBG_ChoixLot->grid()->setCell(Col_Qte, row, 0.0);
    m_refus = true;
}

void FCHXLOTS::Terminer()
{
    // A quantity the cell refused as typed is not taken for the one it held before: the
    // window waits for its correction.
    if (!DBG_ChoixLot->commitEditorOrHold())
        return;
    m_refus = false;
    QStringList saisies;
    for (int i = 1; i <= m_saisie.lignes(); ++i)
        saisies << saisie(i);
    if (m_saisie.terminer(saisies)) {
        accept();
        return;
    }
    DBG_ChoixLot->setFocus();
}

void FCHXLOTS::reject()
{
    m_saisie.annuler();
    QDialog::reject();
}

void FenetreChoixLots::choisir(Tab_Lots &lots, const Sortie_A_Repartir &sortie)
{
    FCHXLOTS fenetre(m_etat, lots, sortie, QApplication::activeWindow());
    fenetre.exec();
}

void Enregistrer_Choix_Lots(const shell::VueEtat &etat)
{
    Installer_Choix_Lots(std::make_shared<FenetreChoixLots>(etat));
}

} // namespace stock
