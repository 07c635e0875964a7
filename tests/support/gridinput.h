#pragma once
// A grid driven as a user would drive it, for the window tests.

#include "platform/gridview.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

namespace fixture {

// Types the text into a cell: the cell becomes active, its editor opens, the text
// replaces the cell's.
inline void taper(grid::GridView *g, int col, int row, const QString &texte)
{
    QVERIFY(g->setActiveCell(col, row));
    QTRY_VERIFY(g->editMode());
    auto *editeur = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editeur);
    editeur->selectAll();
    QTest::keyClicks(editeur, texte);
}

// Clicks the row's header, which selects the whole row.
inline void cliquerEnTete(grid::GridView *g, int row)
{
    QHeaderView *h = g->verticalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->width() / 2, h->sectionViewportPosition(row - 1) + h->sectionSize(row - 1) / 2));
}

// The pixels the visible columns take past the grid's room (0 or less when every column
// shows without scrolling sideways, also once the rows need the vertical scroll bar).
inline int colonnesDebordent(grid::GridView *g)
{
    int total = g->verticalHeader()->width() + 2 * g->frameWidth() + g->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < g->horizontalHeader()->count(); ++c)
        if (!g->isColumnHidden(c))
            total += g->columnWidth(c);
    return total - g->width();
}

} // namespace fixture
