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
    ui::msg(e.userMessage() + QStringLiteral("   err.: ") + QString::number(e.number()));
}

// Runs one step of the opening; an error is shown and the opening goes on.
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

// What the file holds, read once with its parameters: the names of its tables and of
// their indexes, in capitals; then, for the tables found there with their index, whether
// each has a first row.
struct Contenu {
    QSet<QString> tables;
    QHash<QString, QSet<QString>> indexes;
    QHash<QString, bool> premiereLigne;
};

Contenu lireContenu(const db::Database &base)
{
    Contenu contenu;
    for (const QString &table : base.tableNames())
        contenu.tables.insert(table.toUpper());
    const QHash<QString, QStringList> indexes = base.indexNames();
    for (auto it = indexes.cbegin(); it != indexes.cend(); ++it)
        for (const QString &name : it.value())
            contenu.indexes[it.key()].insert(name.toUpper());
    return contenu;
}

// Reads the first row of each table (name, index) that is there with its index, all with
// one statement where a cursor would read each table's definition first. None is taken
// as read when that fails: each is then opened by a cursor, which tells why.
void lirePremieresLignes(const db::Database &base, Contenu &contenu, const QList<std::pair<QString, QString>> &tables)
{
    QStringList lectures;
    QStringList noms;
    for (const auto &[table, index] : tables) {
        const QString nom = table.toUpper();
        if (!contenu.tables.contains(nom) || (!index.isEmpty() && !contenu.indexes.value(nom).contains(index.toUpper())))
            continue;
        lectures << QStringLiteral("(SELECT rowid FROM %1 ORDER BY rowid LIMIT 1)").arg(base.table(table));
        noms << nom;
    }
    if (noms.isEmpty())
        return;
    try {
        db::Query premieres = base.query(QStringLiteral("SELECT ") + lectures.join(QStringLiteral(", ")));
        premieres.next();
        for (int i = 0; i < noms.size(); ++i)
            contenu.premiereLigne.insert(noms.at(i), !premieres.value(i).isNull());
    } catch (const db::Error &) {
        contenu.premiereLigne.clear();
    }
}

// Checks that a table opens with its index; false, after the messages, when it cannot.
bool checkTable(const db::Database &base, const Contenu *contenu, Progression_Ouverture &fait, const QString &table,
                const QString &index, const std::function<QString()> &failure)
{
    if (fait.tables.contains(table))
        return true;
    // Read with the others: it opens as a cursor on it would.
    if (contenu && contenu->premiereLigne.contains(table.toUpper())) {
        fait.tables.insert(table);
        return true;
    }
    db::TableCursor cursor;
    step([&] { cursor = db::TableCursor(base, table); });
    if (!cursor.isOpen()) {
        ui::msg(failure());
        return false;
    }
    if (!index.isEmpty())
        step([&] { cursor.setIndex(index); });
    fait.tables.insert(table);
    return true;
}

bool checkTable(const db::Database &base, const Contenu *contenu, Progression_Ouverture &fait, const QString &table,
                const QString &index, const char *failure)
{
    return checkTable(base, contenu, fait, table, index, [failure] { return shell::TRAD(failure); });
}

// The stock parameters' fields, each applied when it has a value.
using Reglage = void (*)(ParametresStock &, const db::Value &);
constexpr std::pair<const char *, Reglage> ChampsParametres[] = {
    {"TPARA_LABIMP1", [](ParametresStock &par, const db::Value &v) { par.Par_LabImp1 = v.toString(); }},
    {"TPARA_LABIMP2", [](ParametresStock &par, const db::Value &v) { par.Par_LabImp2 = v.toString(); }},
    {"TPARA_NBRDEC", [](ParametresStock &par, const db::Value &v) { par.Par_NbrDec = short(v.toLong()); }},
    {"TPARA_GestLots", [](ParametresStock &par, const db::Value &v) { par.Par_GestLots = v.toBool(); }},
    {"TPARA_MultiEmpl", [](ParametresStock &par, const db::Value &v) { par.Multi_Empl = v.toBool(); }},
};

// The parameters read with one statement; false, having applied nothing, when the row
// cannot be read so or lacks a field (the cursor then tells why).
bool readParametersRow(const db::Database &base, ParametresStock &par)
{
    std::optional<QHash<QString, db::Value>> row;
    try {
        row = db::firstRow(base, QStringLiteral("TPARA"));
    } catch (const db::Error &) {
        return false;
    }
    if (!row)
        return true;
    for (const auto &[field, apply] : ChampsParametres)
        if (!row->contains(QString::fromLatin1(field).toUpper()))
            return false;
    for (const auto &[field, apply] : ChampsParametres)
        if (const db::Value v = row->value(QString::fromLatin1(field).toUpper()); !v.isNull())
            apply(par, v);
    return true;
}

void readParameters(const db::Database &base, ParametresStock &par)
{
    par.Par_NbrDec = 3;
    par.Par_LabImp1.clear();
    par.Par_LabImp2.clear();
    if (readParametersRow(base, par))
        return;
    db::TableCursor tpara;
    step([&] { tpara = db::TableCursor(base, QStringLiteral("TPARA"), true); });
    if (!tpara.isOpen())
        return;
    bool hasRow = false;
    step([&] { hasRow = tpara.recordCount() > 0; });
    if (hasRow) {
        step([&] { tpara.moveFirst(); });
        for (const auto &[field, apply] : ChampsParametres)
            step([&] {
                const db::Value v = tpara.field(QLatin1String(field));
                if (!v.isNull())
                    apply(par, v);
            });
    }
    tpara.close();
}

// The indexes declared for the stock tables that the file lacks (a file made before they
// were declared, or by the stock product without them).
QList<std::pair<QString, db::IndexDef>> missingIndexes(const Contenu &contenu)
{
    QList<std::pair<QString, db::IndexDef>> missing;
    for (const db::TableDef &table : schema::stockTables()) {
        if (table.indexes.isEmpty() || !contenu.tables.contains(table.name.toUpper()))
            continue;
        const QSet<QString> present = contenu.indexes.value(table.name.toUpper());
        // Keys are the stock product's own: only the indexes added for reading are made.
        for (const db::IndexDef &index : table.indexes)
            if (!index.primary && !present.contains(index.name.toUpper()))
                missing.append({table.name, index});
    }
    return missing;
}

// Whether the sites table has a row.
bool hasSites(const Contenu *contenu, const db::Database &base)
{
    if (contenu && contenu->premiereLigne.contains(QStringLiteral("TSITE")))
        return contenu->premiereLigne.value(QStringLiteral("TSITE"));
    db::TableCursor sites(base, QStringLiteral("TSite"), true);
    return sites.recordCount() > 0;
}

bool ouvre(const QString &chemin, const QString &fichier, db::Database &base, Contexte &c, Progression_Ouverture &fait)
{
    if (chemin.isEmpty()) {
        ui::msg(shell::TRAD("Cette fonction ne peut pas fonctionner sans BRUNELDA"));
        return false;
    }
    if (c.Ouverture_Complete)
        return true;

    // The opening's reads under one lock of the file rather than one each; a message
    // shown meanwhile lets it go first.
    std::optional<db::ReadTransaction> lecture;
    std::optional<Contenu> contenu;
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
        try {
            lecture.emplace(base);
        } catch (const db::Error &) {
            // read one lock per statement
        }
        readParameters(base, c.Parametres);
        step([&] {
            contenu = lireContenu(base);
            const QList<std::pair<QString, db::IndexDef>> missing = missingIndexes(*contenu);
            if (missing.isEmpty())
                return;
            lecture.reset(); // written outside the reads
            for (const auto &[table, index] : missing) {
                base.createIndex(table, index);
                contenu->indexes[table.toUpper()].insert(index.name.toUpper());
            }
        });
        if (contenu) {
            const QString key = QStringLiteral("PrimaryKey");
            QList<std::pair<QString, QString>> tables = {{QStringLiteral("TARTI"), key},
                                                         {QStringLiteral("TFAM"), key},
                                                         {QStringLiteral("TFAM_DETAIL"), key},
                                                         {QStringLiteral("TMVTS"), QString()},
                                                         {QStringLiteral("TSite"), QString()}};
            if (c.Parametres.Par_GestLots)
                tables.append({QStringLiteral("TARTIS"), key});
            lirePremieresLignes(base, *contenu, tables);
        }
    }
    lecture.reset(); // let go before the checks' messages
    const Contenu *lu = contenu ? &*contenu : nullptr;

    const char *families = "L'ouverture du fichier des familles d'articles n'a pu se faire normalement";
    const bool articles = checkTable(base, lu, fait, QStringLiteral("TARTI"), QStringLiteral("PrimaryKey"),
                                     "L'ouverture du fichier ARTICLES n'a pu se faire normalement");
    // Until the articles open, a later call opens the data base and reads it again.
    fait.baseLue = articles;
    if (!articles)
        return false;
    if (!checkTable(base, lu, fait, QStringLiteral("TFAM"), QStringLiteral("PrimaryKey"), families))
        return false;
    if (!checkTable(base, lu, fait, QStringLiteral("TFAM_DETAIL"), QStringLiteral("PrimaryKey"), families))
        return false;
    if (!checkTable(base, lu, fait, QStringLiteral("TMVTS"), QString(),
                    "L'ouverture du fichier des mouvements de stock n'a pu se faire normalement"))
        return false;

    if (c.Parametres.Par_GestLots
        && !checkTable(base, lu, fait, QStringLiteral("TARTIS"), QStringLiteral("PrimaryKey"), [] {
               return shell::TRAD("La gestion du stock par lots est demandée,") + u'\r'
                      + shell::TRAD("mais la table des lots est inaccessible !");
           }))
        return false;

    step([&] { c.Parametres.Multi_Site = hasSites(lu, base); });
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
