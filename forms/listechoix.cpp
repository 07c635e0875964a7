/*
 * Shows a pick list as a frame inside its parent window, filled from a query. lier sets the
 * columns and the source and must come first; ouvrir then places the frame, shows it and gives the
 * grid the focus, so that keys reach touche. Moving through the rows, choosing one and closing are
 * each told to the owner by a signal. A choice does not hide the list: that is left to whoever
 * receives it.
 */
#include "forms/listechoix.h"

#include "platform/gridview.h"
#include "platform/keycodes.h"

#include <QLabel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace forms {

using namespace grid;

// The codes must be in ascending order for compareText, as the first one not below debut wins.
// With A10, B20, D05, the text C gives 3; Z, past them all, also gives 3, the last row. An empty
// list gives 0.
int Ligne_Saut(const QStringList &codes, const QString &debut)
{
    for (int i = 0; i < codes.size(); ++i)
        if (db::Database::compareText(codes[i], debut) >= 0)
            return i + 1;
    return int(codes.size());
}

// A null character means the key makes no jump. The keypad digits are brought back to ordinary
// ones by their distance from Numpad0, so Numpad0 + 7 gives '7'.
QChar Caractere_Saut(int keyCode, bool lettresSeules)
{
    if (keyCode >= 'A' && keyCode <= 'Z')
        return QChar(keyCode);
    if (lettresSeules)
        return {};
    if (keyCode >= '0' && keyCode <= '9')
        return QChar(keyCode);
    if (keyCode >= keys::Numpad0 && keyCode <= keys::Numpad9)
        return QChar('0' + keyCode - keys::Numpad0);
    return {};
}

ListeChoix::ListeChoix(const QString &nom, const QString &titre, QWidget *parent) : QFrame(parent)
{
    setObjectName(nom);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    m_titre = new QLabel(titre, this);
    m_grille = new GridView(this);
    m_fermer = new QPushButton(QStringLiteral("X"), this);
    m_fermer->setFixedWidth(28);
    auto *haut = new QHBoxLayout;
    haut->addWidget(m_titre, 1);
    haut->addWidget(m_fermer);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(haut);
    layout->addWidget(m_grille);
    hide();
    connect(m_fermer, &QPushButton::clicked, this, [this] { fermer(); });
    connect(m_grille, &GridView::keyDown, this, [this](int *key, Qt::KeyboardModifiers) { touche(key); });
    connect(m_grille, &QAbstractItemView::doubleClicked, this, [this] { choisir(); });
    // This listens to the selection model the grid has now; giving the view another model would
    // replace it and silence deplace. An invalid index, when no row is current, is not announced.
    connect(m_grille->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &courant) {
                if (courant.isValid())
                    emit deplace(codeCourant(), libelleCourant());
            });
}

void ListeChoix::lier(const db::Database &base, const QString &sql, const QList<ColonneListe> &colonnes)
{
    m_base = base;
    m_sql = sql;
    QList<Column> cols;
    for (const ColonneListe &c : colonnes) {
        // A negative decimales marks a text column; 0 or more makes a number column with that many
        // decimals.
        Column col = c.decimales < 0 ? textColumn(c.titre, c.champ, 0, c.largeur)
                                     : numberColumn(c.titre, c.champ, c.decimales, c.largeur);
        col.hidden = c.cachee;
        col.locked = true;
        cols << col;
    }
    m_grille->setColumns(cols);
    relire();
}

void ListeChoix::relire()
{
    if (!m_base.isOpen()) {
        m_grille->setMaxRows(0);
        return;
    }
    // A new record source is bound each time, so the stored query can be read again without
    // calling lier.
    m_grille->bind(std::make_shared<RecordSource>(m_base, m_sql));
}

QSize ListeChoix::tailleUtile() const
{
    // Every column whole, a dozen rows, the scroll bar and the title line.
    const int largeur = m_grille->verticalHeader()->width() + m_grille->horizontalHeader()->length()
                        + m_grille->verticalScrollBar()->sizeHint().width() + 2 * m_grille->frameWidth() + 12;
    const int hauteur = m_grille->horizontalHeader()->height() + 12 * m_grille->verticalHeader()->defaultSectionSize()
                        + 2 * m_grille->frameWidth() + m_fermer->sizeHint().height() + 16
                        + (m_sousListe ? m_sousListe->sizeHint().height() + layout()->spacing() : 0);
    return {qMax(largeur, 300), hauteur};
}

// Grows the frame to its useful size but never beyond the window, then puts it under pres, or
// above when it would pass the bottom. In a window 400 high, a list of 250 for a field at 300, 20
// high, would start at 322 and end at 571, so it is moved to end at 298 and starts at 49.
void ListeChoix::placer(QWidget *pres)
{
    QWidget *fenetre = parentWidget();
    QRect r = geometry();
    r.setSize(r.size().expandedTo(tailleUtile()));
    if (fenetre) {
        r.setSize(r.size().boundedTo(fenetre->size()));
        if (pres) {
            const QPoint sous = pres->mapTo(fenetre, QPoint(0, pres->height() + 2));
            r.moveTopLeft(sous);
            if (r.bottom() >= fenetre->height())
                r.moveBottom(pres->mapTo(fenetre, QPoint(0, 0)).y() - 2);
        }
        // The size was cut to the window's above, so the upper limits here cannot fall below 0, as
        // qBound requires.
        r.moveLeft(qBound(0, r.left(), fenetre->width() - r.width()));
        r.moveTop(qBound(0, r.top(), fenetre->height() - r.height()));
    }
    setGeometry(r);
}

void ListeChoix::ajouterSousListe(QWidget *rangee)
{
    m_sousListe = rangee;
    // The layout makes the row a child of this frame, which then owns it.
    layout()->addWidget(rangee);
}

void ListeChoix::ouvrir(QWidget *pres)
{
    placer(pres);
    raise();
    show();
    m_grille->setFocus();
    // A row already active is kept; otherwise the first one is taken, so that Enter has something
    // to choose.
    if (m_grille->activeRow() < 1 && m_grille->maxRows() > 0)
        m_grille->setActiveCell(1, 1);
}

// Jumps by the first column, so the query has to sort on it. An empty grid gives row 0 and nothing
// moves.
void ListeChoix::positionner(const QString &debut)
{
    QStringList codes;
    const int n = m_grille->maxRows();
    for (int r = 1; r <= n; ++r)
        codes << m_grille->text(1, r);
    const int ligne = Ligne_Saut(codes, debut);
    if (ligne > 0) {
        m_grille->setActiveCell(1, ligne);
        // The model counts rows from 0, the grid from 1.
        m_grille->scrollTo(m_grille->model()->index(ligne - 1, 0));
    }
}

QString ListeChoix::codeCourant() const
{
    return m_grille->activeRow() > 0 ? m_grille->text(1, m_grille->activeRow()) : QString();
}

// The label is read from column 2 and the code from column 1, so the columns given to lier must
// start in that order, hidden ones included.
QString ListeChoix::libelleCourant() const
{
    return m_grille->activeRow() > 0 ? m_grille->text(2, m_grille->activeRow()) : QString();
}

void ListeChoix::fermer()
{
    hide();
    emit ferme();
}

void ListeChoix::choisir()
{
    if (m_grille->activeRow() < 1)
        return;
    emit choisi(codeCourant(), libelleCourant());
}

void ListeChoix::touche(int *keyCode)
{
    if (*keyCode == keys::Enter) {
        *keyCode = 0;
        choisir();
        return;
    }
    if (*keyCode == keys::Escape) {
        *keyCode = 0;
        fermer();
        return;
    }
    // A key that makes no jump keeps its code and is left to the grid.
    const QChar c = Caractere_Saut(*keyCode, m_lettresSeules);
    if (!c.isNull()) {
        *keyCode = 0;
        positionner(QString(c));
    }
}

} // namespace forms
