#include "stock/ouvre_stock.h"

#include "platform/firstrow.h"
#include "platform/prompts.h"
#include "platform/tablecursor.h"
#include "shell/ouverture_bases.h"
#include "shell/schema_stock.h"
#include "shell/traduction.h"

namespace stock {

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

// Checks that a table opens with its index; false, after the messages, when it cannot.
bool checkTable(const db::Database &base, Progression_Ouverture &fait, const QString &table, const QString &index,
                const char *failure)
{
    if (fait.tables.contains(table))
        return true;
    db::TableCursor cursor;
    step([&] { cursor = db::TableCursor(base, table); });
    if (!cursor.isOpen()) {
        ui::msg(shell::TRAD(failure));
        return false;
    }
    if (!index.isEmpty())
        step([&] { cursor.setIndex(index); });
    fait.tables.insert(table);
    return true;
}

void readParameters(const db::Database &base, ParametresStock &par)
{
    par.Par_NbrDec = 3;
    par.Par_LabImp1.clear();
    par.Par_LabImp2.clear();
    db::TableCursor tpara;
    step([&] { tpara = db::TableCursor(base, QStringLiteral("TPARA"), true); });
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
        read("TPARA_LABIMP1", [&](const db::Value &v) { par.Par_LabImp1 = v.toString(); });
        read("TPARA_LABIMP2", [&](const db::Value &v) { par.Par_LabImp2 = v.toString(); });
        read("TPARA_NBRDEC", [&](const db::Value &v) { par.Par_NbrDec = short(v.toLong()); });
        read("TPARA_GestLots", [&](const db::Value &v) { par.Par_GestLots = v.toBool(); });
        read("TPARA_MultiEmpl", [&](const db::Value &v) { par.Multi_Empl = v.toBool(); });
    }
    tpara.close();
}

// The indexes declared for the stock tables that the file lacks (a file made before they
// were declared, or by the stock product without them).
void addMissingIndexes(const db::Database &base)
{
    // Read at every start: the names only, of every table at once.
    const QStringList tables = base.tableNames();
    const QHash<QString, QStringList> indexes = base.indexNames();
    for (const db::TableDef &table : schema::stockTables()) {
        if (table.indexes.isEmpty() || !tables.contains(table.name, Qt::CaseInsensitive))
            continue;
        QStringList present;
        for (const QString &name : indexes.value(table.name.toUpper()))
            present.append(name.toUpper());
        // Keys are the stock product's own: only the indexes added for reading are made.
        for (const db::IndexDef &index : table.indexes)
            if (!index.primary && !present.contains(index.name.toUpper()))
                base.createIndex(table.name, index);
    }
}

bool ouvre(const QString &chemin, const QString &fichier, db::Database &base, Contexte &c, Progression_Ouverture &fait)
{
    if (chemin.isEmpty()) {
        ui::msg(shell::TRAD("Cette fonction ne peut pas fonctionner sans BRUNELDA"));
        return false;
    }
    if (c.Ouverture_Complete)
        return true;

    if (!fait.baseLue) {
        // The start-up has opened the stock data base already; open it only when it has not.
        const QString path = chemin + fichier;
        if (!base.isOpen() || base.path() != path) {
            step([&] { base = shell::Ouvre_Base_Produit(1, path); });
            if (!base.isOpen()) {
                ui::msg(shell::TRAD("L'ouverture de la base BRUNELDA n'a pu se faire normalement"));
                return false;
            }
        }
        c.Base_Stock = base;
        readParameters(base, c.Parametres);
        step([&] { addMissingIndexes(base); });
    }

    const char *families = "L'ouverture du fichier des familles d'articles n'a pu se faire normalement";
    const bool articles = checkTable(base, fait, QStringLiteral("TARTI"), QStringLiteral("PrimaryKey"),
                                     "L'ouverture du fichier ARTICLES n'a pu se faire normalement");
    // Until the articles open, a later call opens the data base and reads it again.
    fait.baseLue = articles;
    if (!articles)
        return false;
    if (!checkTable(base, fait, QStringLiteral("TFAM"), QStringLiteral("PrimaryKey"), families))
        return false;
    if (!checkTable(base, fait, QStringLiteral("TFAM_DETAIL"), QStringLiteral("PrimaryKey"), families))
        return false;
    if (!checkTable(base, fait, QStringLiteral("TMVTS"), QString(),
                    "L'ouverture du fichier des mouvements de stock n'a pu se faire normalement"))
        return false;

    if (c.Parametres.Par_GestLots && !fait.tables.contains(QStringLiteral("TARTIS"))) {
        db::TableCursor lots;
        step([&] { lots = db::TableCursor(base, QStringLiteral("TARTIS")); });
        if (!lots.isOpen()) {
            ui::msg(shell::TRAD("La gestion du stock par lots est demandée,") + u'\r'
                    + shell::TRAD("mais la table des lots est inaccessible !"));
            return false;
        }
        step([&] { lots.setIndex(QStringLiteral("PrimaryKey")); });
        fait.tables.insert(QStringLiteral("TARTIS"));
    }

    step([&] {
        db::TableCursor sites(base, QStringLiteral("TSite"), true);
        c.Parametres.Multi_Site = sites.recordCount() > 0;
    });
    c.Ouverture_Complete = true;
    return true;
}

} // namespace

std::optional<Contexte> Ouvre_Stock(const QString &chemin, const QString &fichier, db::Database &base)
{
    Contexte c;
    c.Ouverture_Complete = false;
    Progression_Ouverture fait;
    if (!ouvre(chemin, fichier, base, c, fait))
        return std::nullopt;
    return c;
}

Ouverture_Stock::Ouverture_Stock(std::function<bool()> completer) : m_completer(std::move(completer))
{
    Ferme();
}

bool Ouverture_Stock::Ouvre(const QString &chemin, const QString &fichier, db::Database &base)
{
    return ouvre(chemin, fichier, base, m_contexte, m_fait);
}

void Ouverture_Stock::Ferme()
{
    m_contexte = Contexte();
    m_contexte.Ouverture_Complete = false;
    m_contexte.Completer_Ouverture = m_completer;
    m_fait = Progression_Ouverture();
}

bool Stock_Pret(const Contexte &c)
{
    return c.Ouverture_Complete || (c.Completer_Ouverture && c.Completer_Ouverture());
}

QHash<QString, db::Value> Lire_Parametres_Stock(const db::Database &stock)
{
    return db::firstRow(stock, QStringLiteral("TPARA")).value_or(QHash<QString, db::Value>());
}

} // namespace stock
