/*
 * Builds a repeatable order table and the pieces needed to list it. fillOrders creates and fills
 * TOFA; bindOrderList then shows it through ListQuery and orderColumns, so the table has to exist
 * first. Fields are taken by position, which ties the table's field order, the INSERT values and
 * the column list together.
 */
#pragma once
// The list of orders that the grid benchmarks open: a TOFA table of many rows, its
// columns and its query.
#include "platform/database.h"
#include "platform/gridsource.h"
#include "platform/gridtypes.h"
#include "platform/gridview.h"

#include <QDate>

namespace bench {

// The sort keys are those of the NDX_DatBes index; the order number settles ties within a date, so
// the row order is fixed.
inline const QString ListQuery = QStringLiteral("SELECT * FROM TOFA ORDER BY OFA_DatBes, OFA_NumOF");

inline void fillOrders(const db::Database &base, int rows)
{
    base.createTable({QStringLiteral("TOFA"),
                      {db::text(QStringLiteral("OFA_NumOF"), 10), db::text(QStringLiteral("OFA_CodArt"), 20),
                       db::text(QStringLiteral("OFA_LibArt"), 40), db::dbl(QStringLiteral("OFA_Qte")),
                       db::date(QStringLiteral("OFA_DatBes")), db::longField(QStringLiteral("OFA_Etat")),
                       db::boolean(QStringLiteral("OFA_Lance")), db::text(QStringLiteral("OFA_Note"), 50)},
                      {db::primaryKey({QStringLiteral("OFA_NumOF")}),
                       db::index(QStringLiteral("NDX_DatBes"), {QStringLiteral("OFA_DatBes"), QStringLiteral("OFA_NumOF")})}});
    db::Transaction tx(base);
    const QDate first(2024, 1, 1);
    // Dates cycle over 900 days, so rows 0, 900 and 1800 all fall on 1 January 2024 and list
    // together. As 900 is a multiple of 50, 4 and 3, they also share quantity 0.5, state 0 and a
    // set flag, but not the article.
    for (int i = 0; i < rows; ++i)
        base.execute(QStringLiteral("INSERT INTO TOFA VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {QStringLiteral("OF%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("ART%1").arg(i % 997),
                      QStringLiteral("Article numéro %1").arg(i % 997), double(i % 50) + 0.5, first.addDays(i % 900),
                      i % 4, i % 3 == 0, QStringLiteral("Remarque %1").arg(i)});
    tx.commit();
}

// Same order as the TOFA fields: bench/listpeers.h puts header c above query field c.
inline QList<grid::Column> orderColumns()
{
    using namespace grid;
    return {textColumn(QStringLiteral("N° OF"), QStringLiteral("OFA_NumOF"), 10),
            textColumn(QStringLiteral("Article"), QStringLiteral("OFA_CodArt"), 20),
            textColumn(QStringLiteral("Libellé"), QStringLiteral("OFA_LibArt"), 40, 25),
            numberColumn(QStringLiteral("Quantité"), QStringLiteral("OFA_Qte"), 3),
            dateColumn(QStringLiteral("Besoin"), QStringLiteral("OFA_DatBes")),
            integerColumn(QStringLiteral("État"), QStringLiteral("OFA_Etat")),
            checkColumn(QStringLiteral("Lancé"), QStringLiteral("OFA_Lance")),
            textColumn(QStringLiteral("Remarque"), QStringLiteral("OFA_Note"), 50, 20)};
}

// The order list on the platform grid, sized and bound as a list window shows it.
inline void bindOrderList(grid::GridView &g, const db::Database &base, int width = 1000, int height = 600)
{
    g.setColumns(orderColumns());
    g.resize(width, height);
    g.bind(std::make_shared<grid::RecordSource>(base, ListQuery));
}

} // namespace bench
