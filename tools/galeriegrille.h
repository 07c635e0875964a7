#pragma once
// A window that shows what the grid does, for a developer or a test (not on the menu):
// an unbound grid with one column of every cell type, colours by RGB and palette index,
// a hidden and a locked row; and an entry grid bound to a section table that writes
// rows when left and follows the shared row rules (append, insert, select, delete with
// the question, empty rows dropped, the "*" row protected). Two buttons print the
// sheet to a PDF file and export it to a spreadsheet file in the current directory.

#include "platform/database.h"

#include <QWidget>

namespace grid {
class GridView;
}

namespace tools {

class GalerieGrille : public QWidget {
    Q_OBJECT

public:
    // Creates the table TGALLERY in base when it is missing.
    explicit GalerieGrille(const db::Database &base, QWidget *parent = nullptr);

    grid::GridView *types = nullptr; // unbound
    grid::GridView *bound = nullptr; // bound to TGALLERY

    bool printPdf(const QString &fileName);
    bool exportSheet(const QString &fileName);

private:
    void fillTypes();
    void wireRowRules();
    db::Database m_base;
};

} // namespace tools
