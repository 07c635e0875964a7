#pragma once
// A small section table for the grid tests: a data base file in a temporary folder with
// rows "S01".."Snn" (the code field is wider than the real one, for thousands of rows),
// and the column declarations of an entry grid over it.

#include "platform/database.h"
#include "platform/gridtypes.h"

#include <QTemporaryDir>

namespace gridfixture {

inline db::TableDef sectionTable()
{
    return {QStringLiteral("TSEC"),
            {db::text(QStringLiteral("TSEC_CodSec"), 5), db::text(QStringLiteral("TSEC_LibSec"), 20),
             db::dbl(QStringLiteral("TSEC_capa")), db::longField(QStringLiteral("TSEC_pcmax")),
             db::date(QStringLiteral("TSEC_Date")), db::boolean(QStringLiteral("TSEC_Actif"))},
            {db::primaryKey({QStringLiteral("TSEC_CodSec")})}};
}

inline QList<grid::Column> sectionColumns()
{
    using namespace grid;
    return {textColumn(QStringLiteral("Code"), QStringLiteral("TSEC_CodSec"), 3),
            textColumn(QStringLiteral("Libellé"), QStringLiteral("TSEC_LibSec"), 20),
            numberColumn(QStringLiteral("Capacité"), QStringLiteral("TSEC_capa"), 2, 10, true),
            integerColumn(QStringLiteral("% max"), QStringLiteral("TSEC_pcmax")),
            dateColumn(QStringLiteral("Date"), QStringLiteral("TSEC_Date")),
            checkColumn(QStringLiteral("Actif"), QStringLiteral("TSEC_Actif"))};
}

// A new file under dir with `rows` sections (capacity = number, share 50, active).
inline db::Database sections(const QTemporaryDir &dir, const QString &name, int rows)
{
    db::Database base = db::Database::create(dir.filePath(name));
    base.createTable(sectionTable());
    db::Transaction tx(base);
    for (int i = 1; i <= rows; ++i)
        base.execute(QStringLiteral("INSERT INTO TSEC (TSEC_CodSec, TSEC_LibSec, TSEC_capa, TSEC_pcmax, TSEC_Actif) "
                                    "VALUES (?, ?, ?, ?, ?)"),
                     {QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Section %1").arg(i),
                      double(i), 50, true});
    tx.commit();
    return base;
}

} // namespace gridfixture
