/*
 * Builds an empty family that the program can start in. createFamily derives every path from the
 * root, makes the two folders, then creates the data bases one by one through createBase, which
 * writes the tables and the first rows in one transaction. The row writers all go through
 * insertRow. DBPATH.MDB and the ini file come last, after the data bases they lead to. Files made
 * before a failure stay on disk, so another attempt in the same folder is refused.
 */
#include "demo/familybuilder.h"

#include "platform/database.h"
#include "shell/schema.h"
#include "shell/schema_commune.h"
#include "shell/schema_chemins.h"
#include "shell/schema_plan.h"
#include "shell/schema_achat.h"
#include "shell/schema_notes.h"
#include "shell/schema_stock.h"
#include "shell/schema_trad.h"
#include "shell/schema_vues.h"
#include "shell/version.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace demo {

namespace {

// The program's folder sits one level below the root, which is what makes the relative path in
// Dossier_TPATH lead to the data folder.
const QString ProgramFolder = QStringLiteral("VESTRAMO");
// Must stay the folder that Dossier_TPATH names, or the rows of TPATH point to a place without
// data bases.
const QString DataFolder = QStringLiteral("DONNEES");

void makeFolder(const QString &path)
{
    // mkpath also makes missing parents and succeeds on a folder that is already there.
    if (!QDir().mkpath(path))
        throw db::Error(db::err::CannotOpen, QStringLiteral("Dossier impossible à créer : ") + path);
}

// A new data base file with the tables of one schema module and the rows fill writes,
// in one transaction through one handle: each file is opened, committed and checkpointed
// once, and a failure leaves it empty rather than half-filled.
template <typename Fill>
void createBase(const QString &path, const QList<db::TableDef> &tables, Fill &&fill)
{
    // Tested before create, so that an existing data base is refused and never written over.
    if (QFileInfo::exists(path))
        throw db::Error(db::err::CannotOpen, QStringLiteral("Une famille existe déjà : ") + path);
    // Declared before the transaction: when fill throws, the transaction is destroyed first, while
    // its handle is still open.
    const db::Database base = db::Database::create(path);
    db::Transaction t(base);
    schema::createTables(base, tables);
    fill(base);
    t.commit();
}

void createBase(const QString &path, const QList<db::TableDef> &tables)
{
    createBase(path, tables, [](const db::Database &) {});
}

// Values are bound by position, so both lists need the same length and order. Two fields a and b
// give "(a, b) VALUES (?, ?)". Table and field names go into the SQL text as they are and must
// come from the code.
void insertRow(const db::Database &base, const QString &table, const QStringList &fields, const db::Values &values)
{
    QStringList marks;
    for (qsizetype i = 0; i < fields.size(); ++i)
        marks << QStringLiteral("?");
    base.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(table, fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 values);
}

// The one parameter row of the planning data base: the program's version, switches off.
void planParameters(const db::Database &plan)
{
    QStringList fields{QStringLiteral("TPAR_Ver")};
    db::Values values{shell::Version_Texte()};
    // The fields are read from the table just created, so a switch added to the schema gets its
    // false without a change here.
    for (const db::FieldInfo &f : plan.fields(QStringLiteral("TPAR"))) {
        if (f.type == db::FieldType::Boolean) {
            fields << f.name;
            values << false;
        }
    }
    insertRow(plan, QStringLiteral("TPAR"), fields, values);
}

// The stock parameters: three decimals, no lots, no locations, no caption.
void stockParameters(const db::Database &stock)
{
    insertRow(stock, QStringLiteral("TPARA"),
              {QStringLiteral("TPARA_NBRDEC"), QStringLiteral("TPARA_GestLots"), QStringLiteral("TPARA_MultiEmpl"),
               QStringLiteral("TPARA_LABIMP1"), QStringLiteral("TPARA_LABIMP2"), QStringLiteral("TPARA_LABART1"),
               QStringLiteral("TPARA_LABART2"), QStringLiteral("TPARA_LabArt3"), QStringLiteral("TPARA_LabArt4")},
              {3, false, false, QString(), QString(), QString(), QString(), QString(), QString()});
}

void purchaseParameters(const db::Database &achat)
{
    insertRow(achat, QStringLiteral("TPAR"), {QStringLiteral("TPAR_IMPUTFOU")}, {QString()});
}

void pathRows(const db::Database &dbpath)
{
    struct Row {
        int code;
        const char *file;
        const char *product;
    };
    // The file names must match the paths set in createFamily: 1 is the stock, 2 the common data,
    // 3 the planning, 5 the purchases. BDTRAD.MDB has no row of its own.
    const Row rows[] = {
        {1, "BRUNELDA.MDB", "BRUNELDA"},
        {2, "TORQUAL.MDB", "TORQUAL"},
        {3, "VESTRAMO.MDB", "VESTRAMO"},
        {5, "SYLDANTE.MDB", "SYLDANTE"},
    };
    const QStringList fields{QStringLiteral("TPATH_CODAPPLI"), QStringLiteral("TPATH_path"),
                             QStringLiteral("TPATH_NOMMDB"), QStringLiteral("TPATH_PROD")};
    for (const Row &r : rows)
        insertRow(dbpath, QStringLiteral("TPATH"), fields,
                  {r.code, Dossier_TPATH, QString::fromLatin1(r.file), QString::fromLatin1(r.product)});
}

} // namespace

void writeIni(const Family &family, const QStringList &lines)
{
    // QSaveFile writes beside the target and replaces it on commit, so a failure leaves an earlier
    // ini file as it was.
    QSaveFile file(family.iniPath);
    if (!file.open(QIODevice::WriteOnly))
        throw db::Error(db::err::CannotOpen, file.errorString());
    for (const QString &line : lines)
        file.write(line.toLatin1() + "\r\n");
    if (!file.commit())
        throw db::Error(db::err::CannotOpen, file.errorString());
}

Family createFamily(const QString &root)
{
    Family f;
    // The closing slash lets names be appended directly: root /tmp/demo gives
    // /tmp/demo/DONNEES/VESTRAMO.MDB as planPath.
    f.root = QDir(root).absolutePath() + u'/';
    f.programDir = f.root + ProgramFolder + u'/';
    const QString data = f.root + DataFolder + u'/';
    f.planPath = data + QStringLiteral("VESTRAMO.MDB");
    f.stockPath = data + QStringLiteral("BRUNELDA.MDB");
    f.communePath = data + QStringLiteral("TORQUAL.MDB");
    f.achatPath = data + QStringLiteral("SYLDANTE.MDB");
    f.tradPath = data + QStringLiteral("BDTRAD.MDB"); // folder of the lowest TPATH code
    f.dbpathPath = f.root + QStringLiteral("DBPATH.MDB");
    f.iniPath = f.root + QStringLiteral("kalmorin.ini");
    f.relnotesPath = f.root + QStringLiteral("NOVRASKET.MDB");

    makeFolder(f.programDir);
    makeFolder(data);
    if (QFileInfo::exists(f.iniPath))
        throw db::Error(db::err::CannotOpen, QStringLiteral("Une famille existe déjà : ") + f.iniPath);

    // The views are created after the tables they read, in the same transaction.
    createBase(f.planPath, schema::planTables(), [](const db::Database &plan) {
        planParameters(plan);
        schema::createViews(plan, schema::planViews()); // the saved queries of the prints
    });
    createBase(f.stockPath, schema::stockTables(), stockParameters);
    createBase(f.communePath, schema::commonTables());
    createBase(f.achatPath, schema::purchaseTables(), purchaseParameters);
    createBase(f.tradPath, schema::tradTables(Langues_Demo));
    createBase(f.relnotesPath, schema::relnotesTables());
    createBase(f.dbpathPath, schema::pathTables(), pathRows);

    // No translation and the built-in welcome picture until the family says otherwise.
    writeIni(f, {QStringLiteral("MIRE=ON"), QStringLiteral("LANGUE=0")});
    return f;
}

} // namespace demo
