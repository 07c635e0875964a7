#pragma once
// A small order list for the tests of the search and sort windows: five rows of TOFA in
// a fixture family and a grid over them with a column of each type the tools tell apart.

#include "fixturefamily.h"
#include "platform/gridview.h"
#include "tools/decoupe_sql.h"
#include "tools/outil_grille.h"

namespace ofgrille {

// Columns: 1 order (text), 2 article (text), 3 quantity (float), 4 date, 5 printed (check
// box), 6 real quantity (the number type), 7 a column of the program's own.
inline QList<grid::Column> colonnes()
{
    using namespace grid;
    return {textColumn("N° OF", "TOFA_NumOF"), textColumn("Article", "TOFA_CodArt"),
            floatColumn("Qté", "TOFA_Qte", 2), dateColumn("Date", "TOFA_Date"), checkColumn("Edité", "TOFA_EDITE"),
            numberColumn("Qté réelle", "TOFA_QteReel", 2), textColumn("Note")};
}

// Orders A1..A5: articles VIS, ECROU, O'BRIEN, vis-2, RONDELLE; quantities 0.5 to 4.5;
// dates 1 to 5 January 2024; A1, A3 and A5 printed; real quantity 1.5 on A2 only.
inline void remplir(const fixture::FixtureFamily &f)
{
    QList<fixture::Champs> rows;
    const QStringList articles = {"VIS", "ECROU", "O'BRIEN", "vis-2", "RONDELLE"};
    for (int i = 0; i < articles.size(); ++i)
        rows << fixture::Champs{{"TOFA_NumOF", QStringLiteral("A%1").arg(i + 1)},
                                {"TOFA_CodArt", articles[i]},
                                {"TOFA_Qte", double(i) + 0.5},
                                {"TOFA_Date", QDate(2024, 1, i + 1)},
                                {"TOFA_EDITE", i % 2 == 0},
                                {"TOFA_QteReel", i == 1 ? db::Value(1.5) : db::Value()}};
    f.insert(f.family().planPath, "TOFA", rows);
}

inline void lier(grid::GridView &grille, const fixture::FixtureFamily &f, const QString &sql)
{
    grille.setColumns(colonnes());
    grille.bind(std::make_shared<grid::RecordSource>(f.open(f.family().planPath), sql));
}

// The grid-tool block as the dispatcher fills it for a window on the column, with the
// search window's place (0, 0 when none).
inline void bloc(grid::GridView &grille, int col, const QPoint &place = {})
{
    tools::Bloc_Outil_Grille &og = tools::Bloc_Outil();
    tools::Decoupe_SQL(grille.recordSource(), og.OG_Select, og.OG_Where, og.OG_OrderBy);
    og.OG_Grille = &grille;
    og.OG_Col = col;
    og.OG_Champ = grille.column(col).field;
    og.OG_Titre = grille.column(col).header;
    og.OG_TypeCellule = short(grille.column(col).type);
    og.OG_X = place.x();
    og.OG_Y = place.y();
}

} // namespace ofgrille
