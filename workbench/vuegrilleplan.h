#pragma once
// The looks of the plan grid DBG_PLA on a grid view: its 16 columns and locks, and a
// delegate that paints each cell with the colours its row computes from its cells and
// its article. The articles made without an order (TARTI_PasdOF) are read once per
// binding, in one query, so a long plan costs only the rows on screen and nothing is
// stored per cell.

#include "platform/database.h"
#include "workbench/grille_plan.h"

#include <QSet>
#include <optional>

namespace grid {
class GridView;
}

namespace workbench {

// The message of a quantity the plan grid refused as typed: below 0, too large, or with
// more decimals than the column shows (decimales, the stock's) or an order holds (four).
QString Refus_Qte_Plan(int decimales);

class VueGrillePlan {
public:
    // Declares the columns on the grid and takes over its drawing; stock: where the
    // articles are read; decimales: of the stock's quantities.
    VueGrillePlan(grid::GridView *grille, const db::Database &stock, int decimales);

    Aspect_Ligne aspectLigne(int row) const;
    const Surlignage &surlignage() const { return m_surlignage; }
    void setSurlignage(const Surlignage &surlignage);
    // The row whose line detail is shown carries the marker "<" in its detail column;
    // 0: none.
    int ligneDetail() const { return m_ligneDetail; }
    void setLigneDetail(int row);
    // At every binding: the articles are read again, no job is highlighted, no row is
    // marked, and lateness is weighed against the day of the binding.
    void oublie();

private:
    bool articleSansOF(const QString &code) const;

    grid::GridView *m_grille;
    db::Database m_stock;
    mutable std::optional<QSet<QString>> m_sansOF; // codes in capitals; read at first need
    Surlignage m_surlignage;
    int m_ligneDetail = 0;
    QDate m_aujourdhui;
};

} // namespace workbench
