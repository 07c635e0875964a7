#pragma once
// A demo family's files opened as the program opens them for planning and launching: the
// planning data base with the stock, common and purchasing data bases and the work file
// attached (holding the shortage and kit work tables, indexed), and the stock opened.

#include "app/stock_run.h"
#include "demo/familybuilder.h"
#include "shell/etat.h"
#include "shell/schema_locale.h"

#include <QFile>
#include <QFileInfo>

namespace fixture {

inline bool Ouvre_Bases_Demo(const demo::Family &famille)
{
    shell::EtatBases &b = shell::Bases;
    b.Base_Plan = db::Database::open(famille.planPath);
    b.Base_Stock = b.Base_Plan.attachedFile(famille.stockPath, QStringLiteral("stock"));
    b.Base_Commune = b.Base_Plan.attachedFile(famille.communePath, QStringLiteral("commune"));
    b.Base_Achat = b.Base_Plan.attachedFile(famille.achatPath, QStringLiteral("achat"), db::Naming::Qualified,
                                            db::Durability::Durable);
    const QString travail = famille.programDir + QStringLiteral("BDLOC.MDB");
    QFile vide(travail);
    if (!vide.open(QIODevice::WriteOnly))
        return false;
    vide.close();
    b.Base_Locale =
        b.Base_Plan.attachedFile(travail, QStringLiteral("locale"), db::Naming::Qualified, db::Durability::Scratch);
    const QStringList tables = {QStringLiteral("TMP_MAT"), QStringLiteral("TMP_KIT")};
    b.Base_Plan.copyTablesTo(tables, b.Base_Locale);
    for (const schema::IndexTravail &w : schema::workTableIndexes())
        if (tables.contains(w.table))
            b.Base_Locale.createIndex(w.table, w.index);
    const QFileInfo stock(famille.stockPath);
    shell::Chemins.Chemin_Stock = stock.absolutePath() + u'/';
    shell::Chemins.Fichier_Stock = stock.fileName();
    return app::Ouvre_Stock();
}

} // namespace fixture
