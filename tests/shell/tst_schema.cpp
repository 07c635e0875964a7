// The declarations of the family's data bases: consistent, named by the family's rules,
// and created as declared.

#include "demo/familybuilder.h"
#include "shell/schema.h"
#include "shell/schema_commune.h"
#include "shell/schema_locale.h"
#include "shell/schema_chemins.h"
#include "shell/schema_plan.h"
#include "shell/schema_achat.h"
#include "shell/schema_notes.h"
#include "shell/schema_stock.h"
#include "shell/schema_trad.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace db;

namespace {

// Lets the data rows name a module by text. An unknown name gives an empty list, which
// declarations() refuses, while a plain loop over it would check nothing and pass.
QList<TableDef> moduleTables(const QString &module)
{
    if (module == "plan")
        return schema::planTables();
    if (module == "stock")
        return schema::stockTables();
    if (module == "common")
        return schema::commonTables();
    if (module == "purchase")
        return schema::purchaseTables();
    if (module == "path")
        return schema::pathTables();
    if (module == "trad")
        return schema::tradTables();
    if (module == "relnotes")
        return schema::relnotesTables();
    return {};
}

bool isTemplate(const TableDef &table) { return table.name.startsWith("TMP_"); }

// The pointer leads into the list passed in, so the caller must keep that list alive and unchanged
// while using it. Null when no table has the name, whatever its case.
const TableDef *findTable(const QList<TableDef> &tables, const QString &name)
{
    for (const TableDef &table : tables)
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return &table;
    return nullptr;
}

bool hasField(const TableDef &table, const QString &name)
{
    for (const FieldDef &field : table.fields)
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// An index field may carry its sort direction; the five characters cut off are the blank and DESC,
// so "X DESC" gives "X".
QString keyField(const QString &indexField)
{
    QString name = indexField;
    if (name.endsWith(" DESC", Qt::CaseInsensitive))
        name.chop(5);
    return name;
}

// The prefix that every field of a table carries: the table's name and "_", or the short
// prefix of a few tables; empty where the fields carry none.
QString fieldPrefix(const TableDef &table)
{
    // The exceptions to the rule: a field of TPLA_DISP starts with TDISP_, not TPLA_DISP_. An
    // empty prefix makes the later startsWith test true for any field name.
    static const QHash<QString, QString> own{{"TPLA_DISP", "TDISP_"}, {"TTRAD", "T_"},
                                             {"TSAIHEU", ""}, {"TNUMAPPLI", ""}, {"TEVOLUTION", ""}};
    if (isTemplate(table))
        return {};
    // A table that is not in the list takes its own name, so TPLA gives TPLA_ as in TPLA_CodArt.
    return own.value(table.name, table.name + "_");
}

// Checks one index of a table; returns the first fault found, empty when sound.
QString indexFault(const TableDef &table, const IndexDef &index)
{
    // Catches both cases: a primary index under another name, and an index called PrimaryKey
    // without the flag. The two tests that follow can then go by the flag alone.
    if (index.primary != (index.name == "PrimaryKey"))
        return "primary flag and name disagree";
    if (index.primary && !index.unique)
        return "primary key not unique";
    if (!index.primary && !index.name.startsWith("NDX_") && !index.name.startsWith("NTX_"))
        return "name is neither PrimaryKey nor NDX_/NTX_";
    if (index.fields.isEmpty())
        return "no field";
    // Names are compared without direction and in capitals, so a field listed once plainly and
    // once with DESC counts as twice.
    QSet<QString> seen;
    for (const QString &field : index.fields) {
        const QString name = keyField(field);
        if (!hasField(table, name))
            return "unknown field " + name;
        if (seen.contains(name.toUpper()))
            return "field twice: " + name;
        seen.insert(name.toUpper());
    }
    return {};
}

bool defaultFits(const FieldDef &field)
{
    const QVariant &v = field.defaultValue;
    // No default declared, which suits any type, including those refused at the end of the switch.
    if (!v.isValid())
        return true;
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo:
        return v.typeId() == QMetaType::QString;
    case FieldType::Boolean:
        return v.typeId() == QMetaType::Bool;
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
        // The three whole number types must hold their default as a plain int; a 64-bit value or a
        // text would be refused.
        return v.typeId() == QMetaType::Int;
    case FieldType::Single:
    case FieldType::Double:
    case FieldType::Currency:
        // Here the question is only whether the value's type converts to double, so a default
        // written as a whole number, such as 0, also fits.
        return v.canConvert<double>();
    default:
        // The remaining types, such as Counter, may declare no default at all.
        return false;
    }
}

} // namespace

// The first tests look at the declarations alone, without a file. Those named family... build a
// new family in a temporary folder and compare the files with the declarations or with the rows a
// start needs.
class tst_schema : public QObject {
    Q_OBJECT

private slots:
    void declarations_data();
    void declarations();
    void templatesOnlyInPlanning();
    void workTableIndexes();
    void tradColumns_data();
    void tradColumns();
    void familyCreatesEveryDataBase_data();
    void familyCreatesEveryDataBase();
    void familyHoldsWhatAStartNeeds();
    void familyIsNotWrittenTwice();
};

void tst_schema::declarations_data()
{
    QTest::addColumn<QString>("module");
    // The list has to be exact: declarations() fails for a listed table without a primary key and
    // also for a keyed table that is not listed. A new keyed table must therefore be added here.
    QTest::addColumn<QStringList>("keyed"); // the tables that have a PrimaryKey

    QTest::newRow("plan") << "plan"
                          << QStringList{"TCAL", "TSEC", "TOPE", "TGAM", "TOFA", "THEU", "TPLA",
                                         "TPLA_DISP", "TZPR", "TZMN", "TZCH", "TSAIHEU", "TEVP"};
    QTest::newRow("stock") << "stock"
                           << QStringList{"TARTI", "TARTIS", "TLIEN", "TFAM", "TFAM_DETAIL", "TSITE"};
    QTest::newRow("common") << "common" << QStringList{"TAFS", "TAFS_DETAIL", "TCLI", "TAFF"};
    QTest::newRow("purchase") << "purchase"
                              << QStringList{"TFOU", "TTRF", "TARTI_IMPUT", "TCMD", "TCMD_DETAIL_ECH", "TSEQ"};
    QTest::newRow("path") << "path" << QStringList{"TPATH"};
    QTest::newRow("trad") << "trad" << QStringList{};
    QTest::newRow("relnotes") << "relnotes" << QStringList{"TNUMAPPLI"};
}

void tst_schema::declarations()
{
    QFETCH(QString, module);
    QFETCH(QStringList, keyed);
    const QList<TableDef> tables = moduleTables(module);
    QVERIFY(!tables.isEmpty());

    // A capital T, then capitals, digits or underscores, with no underscore at the end:
    // TFAM_DETAIL passes, TFAM_ does not. The ban on a final underscore keeps the field prefix,
    // name plus "_", free of a double one.
    static const QRegularExpression tableName("^T[A-Z0-9_]*[A-Z0-9]$");
    static const QRegularExpression fieldName("^[A-Za-z][A-Za-z0-9_]*$");
    QSet<QString> tableNames;
    for (const TableDef &table : tables) {
        const QString where = module + "." + table.name;
        QVERIFY2(tableName.match(table.name).hasMatch(), qPrintable(where));
        // Compared in capitals, because names that differ only by case are the same name to
        // SQLite.
        QVERIFY2(!tableNames.contains(table.name.toUpper()), qPrintable(where + " declared twice"));
        tableNames.insert(table.name.toUpper());
        QVERIFY2(!table.fields.isEmpty(), qPrintable(where));

        const QString prefix = fieldPrefix(table);
        QSet<QString> fieldNames;
        int counters = 0;
        for (const FieldDef &field : table.fields) {
            const QString at = where + "." + field.name;
            QVERIFY2(fieldName.match(field.name).hasMatch(), qPrintable(at));
            QVERIFY2(!fieldNames.contains(field.name.toUpper()), qPrintable(at + " declared twice"));
            fieldNames.insert(field.name.toUpper());
            QVERIFY2(field.name.startsWith(prefix, Qt::CaseInsensitive), qPrintable(at + " lacks " + prefix));
            // Only text has a width, from 1 to 255. Any other type must leave it at 0, so a size
            // given to a number by mistake is caught.
            if (field.type == FieldType::Text)
                QVERIFY2(field.size >= 1 && field.size <= 255, qPrintable(at + " width"));
            else
                QVERIFY2(field.size == 0, qPrintable(at + " width on a field that is not text"));
            QVERIFY2(defaultFits(field), qPrintable(at + " default of another type"));
            if (field.type == FieldType::Counter)
                ++counters;
        }
        // A table may have one counter at most, or none.
        QVERIFY2(counters <= 1, qPrintable(where));

        QSet<QString> indexNames;
        int primaries = 0;
        for (const IndexDef &index : table.indexes) {
            // The check returns a text instead of failing by itself, so that the message can name
            // the module, table and index.
            const QString fault = indexFault(table, index);
            QVERIFY2(fault.isEmpty(), qPrintable(where + "." + index.name + ": " + fault));
            QVERIFY2(!indexNames.contains(index.name.toUpper()), qPrintable(where + "." + index.name + " twice"));
            indexNames.insert(index.name.toUpper());
            if (index.primary)
                ++primaries;
        }
        QVERIFY2(primaries <= 1, qPrintable(where));
        // Compares two yes-or-no answers, so it fails in both directions: a key that is not
        // expected and an expected key that is absent.
        QCOMPARE(primaries == 1, keyed.contains(table.name));
        // The indexes of these tables are declared apart, in workTableIndexes(), and checked in
        // their own test.
        if (isTemplate(table))
            QVERIFY2(table.indexes.isEmpty(), qPrintable(where + ": a template carries no index"));
    }
    // The loop above visits declared tables only, so a listed name that no table bears would pass
    // unseen without this.
    for (const QString &name : keyed)
        QVERIFY2(tableNames.contains(name), qPrintable(module + " lacks " + name));
}

void tst_schema::templatesOnlyInPlanning()
{
    QStringList templates;
    for (const TableDef &table : schema::planTables())
        if (isTemplate(table))
            templates << table.name;
    // Lists are compared in order, so moving a template within planTables() fails here as well as
    // adding or removing one.
    QCOMPARE(templates, (QStringList{"TMP_TRAD", "TMP_MAT", "TMP_KIT", "TMP_RECHOF", "TMP_SCH", "TMP_CHA",
                                     "TMP_IMPOF", "TMP_IMPOFT", "TMP_CAL", "TMP_DIFCONS", "TMP_HTMPS"}));
    for (const QString module : {"stock", "common", "purchase", "path", "trad", "relnotes"})
        for (const TableDef &table : moduleTables(module))
            QVERIFY2(!isTemplate(table), qPrintable(module + "." + table.name));
}

void tst_schema::workTableIndexes()
{
    // Kept in a variable because findTable() returns a pointer into it; a temporary list would be
    // gone before the pointer is used.
    const QList<TableDef> plan = schema::planTables();
    QSet<QString> indexed;
    for (const schema::IndexTravail &work : schema::workTableIndexes()) {
        const TableDef *table = findTable(plan, work.table);
        // The null test comes first, so an index on an unknown table fails with its name instead
        // of being followed through a null pointer.
        QVERIFY2(table && isTemplate(*table), qPrintable(work.table));
        const QString fault = indexFault(*table, work.index);
        QVERIFY2(fault.isEmpty(), qPrintable(work.table + "." + work.index.name + ": " + fault));
        indexed.insert(work.table);
    }
    // A set, as one table may have several indexes. The templates not named here must have none.
    QCOMPARE(indexed, (QSet<QString>{"TMP_TRAD", "TMP_KIT", "TMP_CHA", "TMP_IMPOFT", "TMP_CAL"}));
}

void tst_schema::tradColumns_data()
{
    QTest::addColumn<int>("languages");
    QTest::addColumn<QStringList>("fields");
    // The value column is always there, so n languages give n + 1 fields, and 0 still gives a
    // usable table.
    QTest::newRow("none") << 0 << QStringList{"T_VALEUR"};
    QTest::newRow("one") << 1 << QStringList{"T_VALEUR", "T_TRAD1"};
    QTest::newRow("default") << 3 << QStringList{"T_VALEUR", "T_TRAD1", "T_TRAD2", "T_TRAD3"};
    // Ten languages need a number of two digits in the last name, T_TRAD10.
    QTest::newRow("beyond nine") << 10
                                 << QStringList{"T_VALEUR", "T_TRAD1", "T_TRAD2", "T_TRAD3", "T_TRAD4", "T_TRAD5",
                                                "T_TRAD6", "T_TRAD7", "T_TRAD8", "T_TRAD9", "T_TRAD10"};
}

void tst_schema::tradColumns()
{
    QFETCH(int, languages);
    QFETCH(QStringList, fields);
    const QList<TableDef> tables = schema::tradTables(languages);
    // The number of languages changes the columns, never the number of tables.
    QCOMPARE(tables.size(), 1);
    QCOMPARE(tables.first().name, QString("TTRAD"));
    QStringList names;
    for (const FieldDef &field : tables.first().fields) {
        names << field.name;
        QCOMPARE(field.type, FieldType::Text);
    }
    // Compared in order: the value first, then the translations by rising number.
    QCOMPARE(names, fields);
}

void tst_schema::familyCreatesEveryDataBase_data()
{
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("file"); // under the family root
    // These paths repeat the layout that createFamily() writes; a file moved or renamed there has
    // to be changed here too.
    QTest::newRow("plan") << "plan" << "DONNEES/VESTRAMO.MDB";
    QTest::newRow("stock") << "stock" << "DONNEES/BRUNELDA.MDB";
    QTest::newRow("common") << "common" << "DONNEES/TORQUAL.MDB";
    QTest::newRow("purchase") << "purchase" << "DONNEES/SYLDANTE.MDB";
    QTest::newRow("path") << "path" << "DBPATH.MDB";
    QTest::newRow("trad") << "trad" << "DONNEES/BDTRAD.MDB";
    QTest::newRow("relnotes") << "relnotes" << "NOVRASKET.MDB";
}

// Every data base of a new family holds the declared tables, fields and indexes.
void tst_schema::familyCreatesEveryDataBase()
{
    QFETCH(QString, module);
    QFETCH(QString, file);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    demo::createFamily(dir.path());
    // The file is opened by its path under the folder, independently of the paths createFamily()
    // returns, so its place is checked as well.
    const Database base = Database::open(dir.path() + "/" + file);

    QStringList declared;
    for (const TableDef &table : moduleTables(module)) {
        declared << table.name.toUpper();
        QVERIFY2(base.hasTable(table.name), qPrintable(file + ": " + table.name));
        // The fields are left unsorted on purpose: the file must hold them in the declared order,
        // on which an INSERT without column names depends.
        QStringList wantedFields, fields;
        for (const FieldDef &f : table.fields)
            wantedFields << f.name.toUpper();
        for (const FieldInfo &f : base.fields(table.name))
            fields << f.name.toUpper();
        QCOMPARE(fields, wantedFields);
        QStringList wantedIndexes, indexes;
        // Each index becomes one text: name, a star if primary, a colon and its fields, for
        // example PRIMARYKEY*:X,Y. The order of the fields and a DESC remain part of the
        // comparison.
        for (const IndexDef &i : table.indexes)
            wantedIndexes << i.name.toUpper() + (i.primary ? "*" : "") + ":" + i.fields.join(',').toUpper();
        for (const IndexDef &i : base.indexes(table.name))
            indexes << i.name.toUpper() + (i.primary ? "*" : "") + ":" + i.fields.join(',').toUpper();
        // The order in which a file lists its indexes has no meaning, so both lists are sorted
        // before they are compared.
        wantedIndexes.sort();
        indexes.sort();
        QCOMPARE(indexes, wantedIndexes);
    }
    QStringList tables;
    for (const QString &t : base.tableNames())
        tables << t.toUpper();
    // The complete list is compared, so a table present in the file but not declared fails too.
    QCOMPARE(tables, declared);
}

void tst_schema::familyHoldsWhatAStartNeeds()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const demo::Family f = demo::createFamily(dir.path());

    QVERIFY(QFileInfo(f.programDir).isDir());
    // The program folder must exist but hold nothing yet.
    QVERIFY(QDir(f.programDir).isEmpty());
    QFile ini(f.iniPath);
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // Compared as bytes, so the line ends must be CR LF on every platform.
    QCOMPARE(ini.readAll(), QByteArray("MIRE=ON\r\nLANGUE=0\r\n"));

    const Database plan = Database::open(f.planPath);
    // The parameter tables hold exactly one row, which the scalar reads below rely on: with
    // several rows, the one read would be uncertain.
    QCOMPARE(plan.scalar("SELECT COUNT(*) FROM TPAR").toLong(), qint64(1));
    QCOMPARE(plan.scalar("SELECT TPAR_Ver FROM TPAR").toString(), QString("9.5"));
    // The kind is checked, not the value: the column must come back as a Boolean, neither Null nor
    // a plain number.
    QCOMPARE(plan.scalar("SELECT TPAR_ReservManu FROM TPAR").kind(), Value::Kind::Boolean);
    const Database stock = Database::open(f.stockPath);
    QCOMPARE(stock.scalar("SELECT COUNT(*) FROM TPARA").toLong(), qint64(1));
    QCOMPARE(stock.scalar("SELECT TPARA_NBRDEC FROM TPARA").toLong(), qint64(3));
    // The purchase file has a TPAR of its own, apart from the one in the plan.
    QCOMPARE(Database::open(f.achatPath).scalar("SELECT COUNT(*) FROM TPAR").toLong(), qint64(1));

    QStringList paths;
    const Database dbpath = Database::open(f.dbpathPath);
    // Sorted by code so that the list below does not depend on the order of insertion.
    Query q = dbpath.query("SELECT TPATH_CODAPPLI, TPATH_path, TPATH_NOMMDB FROM TPATH "
                                                 "ORDER BY TPATH_CODAPPLI");
    while (q.next())
        paths << q.value(0).toString() + " " + q.value(1).toString() + q.value(2).toString();
    // The stored paths are relative and use backslashes whatever the platform. There is no row for
    // code 4.
    QCOMPARE(paths, (QStringList{"1 ..\\DONNEES\\BRUNELDA.MDB", "2 ..\\DONNEES\\TORQUAL.MDB",
                                 "3 ..\\DONNEES\\VESTRAMO.MDB", "5 ..\\DONNEES\\SYLDANTE.MDB"}));

    // No demo data: the data tables are empty.
    for (const QString table : {"TSEC", "TGAM", "TOFA", "TZPR"})
        QCOMPARE(plan.scalar("SELECT COUNT(*) FROM " + table).toLong(), qint64(0));
    for (const QString table : {"TARTI", "TMVTS", "TSITE"})
        QCOMPARE(stock.scalar("SELECT COUNT(*) FROM " + table).toLong(), qint64(0));
    QCOMPARE(Database::open(f.tradPath).scalar("SELECT COUNT(*) FROM TTRAD").toLong(), qint64(0));
}

void tst_schema::familyIsNotWrittenTwice()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    demo::createFamily(dir.path());
    // The folder is the one just filled: the second call must throw a db::Error instead of writing
    // over the existing family.
    QVERIFY_THROWS_EXCEPTION(Error, demo::createFamily(dir.path()));
}

// No test here needs a widget, so a main without a graphical application is enough and no display
// is required.
QTEST_GUILESS_MAIN(tst_schema)
#include "tst_schema.moc"
