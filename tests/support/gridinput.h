#pragma once
// A grid driven as a user would drive it, for the window tests.

#include "platform/gridview.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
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

} // namespace fixture
