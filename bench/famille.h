#pragma once
// A planning file and its stock file in a temporary folder of their own, opened as the
// program opens a family: the stock attached to the planning connection, then Ouvre_Stock.
#include "app/stock_run.h"
#include "shell/etat.h"
#include "shell/schema_plan.h"
#include "shell/schema_stock.h"

#include <QDir>
#include <QTemporaryDir>

namespace bench {

struct Fichiers {
    db::Database plan, stock;
};

// The planning and stock files made with their tables, quantities to three decimals.
inline Fichiers Cree_Fichiers(const QString &planPath, const QString &stockPath)
{
    Fichiers f{db::Database::create(planPath), db::Database::create(stockPath)};
    for (const db::TableDef &t : schema::planTables())
        f.plan.createTable(t);
    for (const db::TableDef &t : schema::stockTables())
        f.stock.createTable(t);
    f.stock.insertRows(QStringLiteral("TPARA"), {QStringLiteral("TPARA_NBRDEC")}, {{3}});
    return f;
}

struct Famille {
    QTemporaryDir dir;
    const QString planPath = dir.filePath(QStringLiteral("PLAN.MDB"));
    const QString stockPath = dir.filePath(QStringLiteral("stock/BRUNELDA.MDB"));

    Famille() { QDir(dir.path()).mkpath(QStringLiteral("stock")); }

    bool ouvre() const
    {
        shell::Bases.Base_Plan = db::Database::open(planPath);
        shell::Bases.Base_Stock = shell::Bases.Base_Plan.attachedFile(stockPath, QStringLiteral("stock"));
        shell::Chemins.Chemin_Stock = dir.filePath(QStringLiteral("stock/"));
        shell::Chemins.Fichier_Stock = QStringLiteral("BRUNELDA.MDB");
        return app::Ouvre_Stock();
    }
};

} // namespace bench
