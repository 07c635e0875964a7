#include "stock/ouvre_stock.h"

#include "platform/prompts.h"
#include "shell/etat.h"
#include "shell/ouverture_bases.h"
#include "shell/demarrage.h"
#include "shell/schema_stock.h"
#include "stock/st_param.h"
#include "shell/traduction.h"

namespace stock {

using namespace shell;

namespace {

void showError(const db::Error &e)
{
    ui::msg(e.description() + QStringLiteral("   err.: ") + QString::number(e.number()));
}

// Runs one statement of the opening; an error is shown and the opening goes on.
template <typename F>
bool step(F &&f)
{
    try {
        f();
        return true;
    } catch (const db::Error &e) {
        showError(e);
        return false;
    }
}

// Opens a shared cursor with its index; false, after the messages, when the table cannot
// be opened.
bool openCursor(db::TableCursor &cursor, const QString &table, const QString &index, const char *failure)
{
    if (cursor.isOpen())
        return true;
    step([&] { cursor = db::TableCursor(Bases.Base_Stock, table); });
    if (!cursor.isOpen()) {
        ui::msg(TRAD(failure));
        return false;
    }
    if (!index.isEmpty())
        step([&] { cursor.setIndex(index); });
    return true;
}

void readParameters()
{
    Stock.Par_NbrDec = 3;
    Stock.Par_LabImp1.clear();
    Stock.Par_LabImp2.clear();
    db::TableCursor tpara;
    step([&] { tpara = db::TableCursor(Bases.Base_Stock, QStringLiteral("TPARA"), true); });
    if (!tpara.isOpen())
        return;
    bool hasRow = false;
    step([&] { hasRow = tpara.recordCount() > 0; });
    if (hasRow) {
        step([&] { tpara.moveFirst(); });
        auto read = [&](const char *field, auto apply) {
            step([&] {
                const db::Value v = tpara.field(QLatin1String(field));
                if (!v.isNull())
                    apply(v);
            });
        };
        read("TPARA_LABIMP1", [](const db::Value &v) { Stock.Par_LabImp1 = v.toString(); });
        read("TPARA_LABIMP2", [](const db::Value &v) { Stock.Par_LabImp2 = v.toString(); });
        read("TPARA_NBRDEC", [](const db::Value &v) { Stock.Par_NbrDec = short(v.toLong()); });
        read("TPARA_GestLots", [](const db::Value &v) { Stock.Par_GestLots = v.toBool(); });
        read("TPARA_MultiEmpl", [](const db::Value &v) { Stock.Multi_Empl = v.toBool(); });
    }
    tpara.close();
}

// The indexes declared for the stock tables that the file lacks (a file made before they
// were declared, or by the stock product without them).
void addMissingIndexes()
{
    // Read at every start: the names only, of every table at once.
    const QStringList tables = Bases.Base_Stock.tableNames();
    const QHash<QString, QStringList> indexes = Bases.Base_Stock.indexNames();
    for (const db::TableDef &table : schema::stockTables()) {
        if (table.indexes.isEmpty() || !tables.contains(table.name, Qt::CaseInsensitive))
            continue;
        QStringList present;
        for (const QString &name : indexes.value(table.name.toUpper()))
            present.append(name.toUpper());
        // Keys are the stock product's own: only the indexes added for reading are made.
        for (const db::IndexDef &index : table.indexes)
            if (!index.primary && !present.contains(index.name.toUpper()))
                Bases.Base_Stock.createIndex(table.name, index);
    }
}

} // namespace

bool Ouvre_Stock()
{
    shell::Inscrire_Fin_Execution(Ferme_Stock);
    if (Chemins.Chemin_Stock.isEmpty()) {
        ui::msg(TRAD("Cette fonction ne peut pas fonctionner sans BRUNELDA"));
        return false;
    }
    if (Stock.Ouverture_Complete)
        return true;

    // A first opening; a later one only opens again the cursors that failed.
    if (!Stock.Table_TARTI.isOpen()) {
        // The start-up has opened the stock data base already; open it only when it has not.
        const QString path = Chemins.Chemin_Stock + Chemins.Fichier_Stock;
        if (!Bases.Base_Stock.isOpen() || Bases.Base_Stock.path() != path) {
            step([&] { Bases.Base_Stock = Ouvre_Base_Produit(1, path); });
            if (!Bases.Base_Stock.isOpen()) {
                ui::msg(TRAD("L'ouverture de la base BRUNELDA n'a pu se faire normalement"));
                return false;
            }
        }
        readParameters();
        step(addMissingIndexes);
    }

    const char *families = "L'ouverture du fichier des familles d'articles n'a pu se faire normalement";
    if (!openCursor(Stock.Table_TARTI, QStringLiteral("TARTI"), QStringLiteral("PrimaryKey"),
                    "L'ouverture du fichier ARTICLES n'a pu se faire normalement"))
        return false;
    if (!openCursor(Stock.Table_TFAM, QStringLiteral("TFAM"), QStringLiteral("PrimaryKey"), families))
        return false;
    if (!openCursor(Stock.Table_TFAM_DETAIL, QStringLiteral("TFAM_DETAIL"), QStringLiteral("PrimaryKey"), families))
        return false;
    if (!openCursor(Stock.Table_TMVTS, QStringLiteral("TMVTS"), QString(),
                    "L'ouverture du fichier des mouvements de stock n'a pu se faire normalement"))
        return false;

    if (Stock.Par_GestLots && !Stock.Table_TARTIS.isOpen()) {
        step([&] { Stock.Table_TARTIS = db::TableCursor(Bases.Base_Stock, QStringLiteral("TARTIS")); });
        if (!Stock.Table_TARTIS.isOpen()) {
            ui::msg(TRAD("La gestion du stock par lots est demandée,") + u'\r'
                    + TRAD("mais la table des lots est inaccessible !"));
            return false;
        }
        step([&] { Stock.Table_TARTIS.setIndex(QStringLiteral("PrimaryKey")); });
    } else if (!Stock.Par_GestLots) {
        Stock.Table_TARTIS.close();
    }

    step([&] {
        db::TableCursor sites(Bases.Base_Stock, QStringLiteral("TSite"), true);
        Stock.Multi_Site = sites.recordCount() > 0;
    });
    Stock.Ouverture_Complete = true;
    return true;
}

QHash<QString, db::Value> Lire_Parametres_Stock(const db::Database &stock)
{
    db::Query q = stock.query(QStringLiteral("SELECT * FROM TPARA LIMIT 1"));
    return q.next() ? q.fieldsByName() : QHash<QString, db::Value>();
}

void Ferme_Stock()
{
    Stock = EtatStock();
    ST_Param = Bloc_Stock(); // its cursors would keep the stock file open
}

} // namespace stock
