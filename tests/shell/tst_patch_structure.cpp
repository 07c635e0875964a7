// The widening of an older planning data base's component positions: done once, at the
// start, silently, keeping the lines and their index; the positions then take their full
// width, and a file already at it, or wider, is left alone. The same for the plan lines'
// component delay held in whole days: it then keeps fractions, and the counters go on.

#include "support/startsession.h"
#include "support/tempfolder.h"
#include "shell/demarrage.h"
#include "shell/etat.h"
#include "shell/patch_structure.h"
#include "shell/schema.h"
#include "shell/schema_plan.h"

#include <QTest>

namespace {

// TOFA_MAT as this program declares it, with the position that wide.
db::TableDef lignesDeLargeur(int largeur)
{
    // The loop takes a copy of each declaration, so the width set below stays in the returned
    // table and the program's own list keeps its widths.
    for (db::TableDef t : schema::planTables()) {
        if (t.name != "TOFA_MAT")
            continue;
        for (db::FieldDef &f : t.fields)
            if (f.name == "TOFA_MAT_POSTE")
                f.size = largeur;
        return t;
    }
    // Reached only if the plan declares no TOFA_MAT; the caller would then get a table without
    // name or fields.
    return {};
}

} // namespace

// Each test prepares a planning file on its own connection, puts the file in the shared
// shell::Bases, runs the patch and reads the file again. Nothing here resets shell::Bases between
// tests, so a test has to set the members it relies on.
class tst_patch_structure : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::StartSession> m_family;

    QString plan() const { return m_family->family().planPath; }

    // The file's TOFA_MAT made that wide, with three lines (positions "010", none, Null).
    void lignesAnciennes(int largeur) const
    {
        // The table is dropped first because its replacement has the same name; the rows of the
        // old one go with it.
        db::Database base = db::Database::open(plan());
        base.dropTable("TOFA_MAT");
        schema::createTables(base, {lignesDeLargeur(largeur)});
        int n = 0;
        // Arguments in a braced list are evaluated from left to right, so ++n comes before the
        // plain n: the rows are A1 with "010" and 1, A2 with "" and 2, A3 with Null and 3. An
        // ordinary argument list would not promise that order.
        for (const db::Value &poste : {db::Value("010"), db::Value(""), db::Value()})
            base.execute("INSERT INTO TOFA_MAT VALUES ('000001', ?, ?, ?, 0, 0, 0)", {QString("A%1").arg(++n), poste, n});
    }

    QStringList lignes() const
    {
        // One text per row, rowid first, so a rebuild that renumbered the rows would show. Null is
        // written "-" to keep it apart from an empty position: the second row begins
        // 2|000001|A2||2 and the third 3|000001|A3|-|3.
        QStringList out;
        // The Database is a temporary that ends with this statement while q is read afterwards, so
        // the query must keep its connection alive by itself.
        db::Query q = db::Database::open(plan()).query("SELECT rowid, * FROM TOFA_MAT ORDER BY rowid");
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.columnCount(); ++i)
                v << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
            out << v.join('|');
        }
        return out;
    }

    int largeur() const
    {
        // Reads the width from the file, not from the declarations. A missing field gives 0, which
        // equals none of the widths expected here.
        for (const db::FieldInfo &f : db::Database::open(plan()).fields("TOFA_MAT"))
            if (f.name == "TOFA_MAT_POSTE")
                return f.size;
        return 0;
    }

    QString declaration() const { return declarationDe("TOFA_MAT"); }
    QString declarationDe(const QString &table) const
    {
        // SQLite keeps the text of the CREATE statement in sqlite_master, so comparing it before
        // and after shows whether the table's definition was rewritten.
        return db::Database::open(plan()).scalar("SELECT sql FROM sqlite_master WHERE name = ?", {table}).toString();
    }

private slots:
    // Qt Test calls this before each data row as well as each plain test, so a row never sees the
    // file changed by the row before it.
    void init() { m_family = std::make_unique<fixture::StartSession>(); }
    void cleanup() { m_family.reset(); }

    void largeurs_data()
    {
        QTest::addColumn<int>("avant");
        QTest::addColumn<int>("apres");
        QTest::newRow("older file widened") << 3 << 13;
        QTest::newRow("at its width: untouched") << 13 << 13;
        // The declared width is a minimum: cutting 20 down to 13 could lose text already stored.
        QTest::newRow("wider: never narrowed") << 20 << 20;
    }
    void largeurs()
    {
        QFETCH(int, avant);
        QFETCH(int, apres);
        // The order matters: the file gets its old shape first, then its rows and declaration are
        // noted, and only then does the patch run.
        lignesAnciennes(avant);
        const QStringList stockees = lignes();
        const QString declaree = declaration();
        shell::Bases.Base_Plan = db::Database::open(plan());
        shell::Patch_Largeurs(shell::Bases.Base_Plan, shell::Bases.Base_Locale, schema::planTables());
        QCOMPARE(largeur(), apres);
        QCOMPARE(lignes(), stockees);
        // A widened table must have a new declaration, so the text is compared only in the rows
        // where the width stays the same.
        if (avant == apres)
            QCOMPARE(declaration(), declaree);
        // The whole list is compared, so an index lost in the widening fails, and so does an extra
        // one left behind.
        QCOMPARE(shell::Bases.Base_Plan.indexNames().value(QStringLiteral("TOFA_MAT")), QStringList{"NDX_OFART"});
        QCOMPARE(m_family->prompts->texts(), QStringList{});
    }

    // The time history's template, and the work file's copy of it made at this start,
    // hold the imputation of an order at its full width.
    void imputationElargie_data()
    {
        QTest::addColumn<int>("avant");
        QTest::addColumn<int>("apres");
        QTest::newRow("older template widened") << 10 << 15;
        QTest::newRow("at its width: untouched") << 15 << 15;
    }
    void imputationElargie()
    {
        QFETCH(int, avant);
        QFETCH(int, apres);
        const QString bdloc = m_family->family().programDir + "BDLOC.MDB";
        {
            // The block ends this connection before the shared one opens the same file below.
            db::Database base = db::Database::open(plan());
            // The new family already holds the template at 15, so the file is altered only for the
            // row that starts at 10.
            if (avant != 15)
                base.setFieldSize("TMP_HTMPS", "TMP_NumAffOF", avant);
            db::Database::create(bdloc, db::Durability::Scratch).close();
            // The copy is made after the narrowing, so the work file inherits the old width of 10
            // and the patch has two tables to widen.
            base.copyTablesTo({"TMP_HTMPS"}, bdloc);
        }
        shell::Bases.Base_Plan = db::Database::open(plan());
        // The work file is attached to the plan's connection, so Base_Plan has to be open before
        // it.
        shell::Bases.Base_Locale = shell::Bases.Base_Plan.attachedFile(bdloc, "locale", db::Naming::Qualified,
                                                                       db::Durability::Scratch);
        const QList<db::FieldInfo> lus =
            shell::Patch_Largeurs(shell::Bases.Base_Plan, shell::Bases.Base_Locale, schema::planTables());
        // The template's fields as read, for the structure patch: the names the file holds.
        const auto noms = [](const QList<db::FieldInfo> &champs) {
            QStringList n;
            for (const db::FieldInfo &f : champs)
                n << f.name;
            return n;
        };
        QCOMPARE(noms(lus), noms(shell::Bases.Base_Plan.fields("TMP_HTMPS")));
        // Two empty lists would also be equal above; this makes sure that the returned list holds
        // the field at stake.
        QVERIFY(noms(lus).contains("TMP_NumAffOF"));
        for (const db::Database &base : {shell::Bases.Base_Plan, shell::Bases.Base_Locale})
            for (const db::FieldInfo &f : base.fields("TMP_HTMPS"))
                if (f.name == "TMP_NumAffOF")
                    QCOMPARE(f.size, apres);
        QCOMPARE(m_family->prompts->texts(), QStringList{});
    }

    // TPLA of an older file: the component delay in whole days, two lines, a third one deleted.
    void delaisEntiers_data()
    {
        QTest::addColumn<bool>("ancien");
        QTest::newRow("older file") << true;
        QTest::newRow("current file: untouched") << false;
    }
    void delaisEntiers()
    {
        QFETCH(bool, ancien);
        {
            db::Database base = db::Database::open(plan());
            if (ancien) {
                // The table is rebuilt from the current declaration with one type changed, so the
                // delay is the only difference between the old file and a current one.
                for (db::TableDef t : schema::planTables()) {
                    if (t.name != "TPLA")
                        continue;
                    for (db::FieldDef &f : t.fields)
                        if (f.name == "TPLA_DelaiComp")
                            f.type = db::FieldType::Long;
                    base.dropTable("TPLA");
                    schema::createTables(base, {t});
                }
            }
            for (const char *code : {"A", "B", "C"})
                base.execute("INSERT INTO TPLA (TPLA_CodArt, TPLA_DelaiComp) VALUES (?, 3)", {code});
            // The counters given are 1, 2 and 3. Deleting the last line leaves 2 as the highest
            // one present while the counter itself stands at 3, which tells a counter that goes on
            // from one worked out again from the rows.
            base.execute("DELETE FROM TPLA WHERE TPLA_CodArt = 'C'");
        }
        const QString declaree = declarationDe("TPLA");
        shell::Bases.Base_Plan = db::Database::open(plan());
        shell::Patch_Types(shell::Bases.Base_Plan);
        if (!ancien)
            QCOMPARE(declarationDe("TPLA"), declaree);
        const db::Database &base = shell::Bases.Base_Plan;
        // The new line checks two things at once: 1.5 must be kept with its fraction, and the
        // counter must be 4. A conversion that lost the counter's state would give 3, the number
        // of the deleted line.
        base.execute("INSERT INTO TPLA (TPLA_CodArt, TPLA_DelaiComp) VALUES ('D', 1.5)");
        QStringList lignes;
        db::Query q = base.query("SELECT TPLA_COMPTEUR, TPLA_CodArt, TPLA_DelaiComp FROM TPLA ORDER BY TPLA_COMPTEUR");
        while (q.next())
            lignes << q.value(0).toString() + '|' + q.value(1).toString() + '|' + QString::number(q.value(2).toDouble());
        QCOMPARE(lignes, (QStringList{"1|A|3", "2|B|3", "4|D|1.5"}));
        QCOMPARE(m_family->prompts->texts(), QStringList{});
    }

    // The whole start on an older file: the positions take 13 characters and give them back.
    void demarrage()
    {
        lignesAnciennes(3);
        const QString treize = "POSTE-LONG-13";
        // The text has exactly 13 characters. Its refusal first proves that the file really holds
        // the narrow field, so the success after the start is due to the widening.
        QCOMPARE(fixture::errorOf([&] {
                     db::Database::open(plan()).execute("UPDATE TOFA_MAT SET TOFA_MAT_POSTE = ? WHERE TOFA_MAT_CODART = 'A1'",
                                                        {treize});
                 }),
                 db::err::FieldTooSmall);
        {
            // The block keeps ici alive until Demarrage has returned and ends it before the file
            // is checked.
            fixture::DossierCourant ici(m_family->programDir());
            shell::Etapes_Demarrage etapes;
            etapes.modules = QList<shell::ModuleAcces>{};
            QVERIFY(shell::Demarrage(etapes));
        }
        QCOMPARE(m_family->prompts->texts(), QStringList{});
        // Base_Plan is not assigned in this test: the update counts on the connection that the
        // start leaves open.
        shell::Bases.Base_Plan.execute("UPDATE TOFA_MAT SET TOFA_MAT_POSTE = ? WHERE TOFA_MAT_CODART = 'A1'", {treize});
        // Searching by the full text finds A1 only if all 13 characters were stored; a cut
        // position would give an empty result.
        QCOMPARE(shell::Bases.Base_Plan
                     .scalar("SELECT TOFA_MAT_CODART FROM TOFA_MAT WHERE TOFA_MAT_NUMOF = ? AND TOFA_MAT_POSTE = ?",
                             {"000001", treize})
                     .toString(),
                 QString("A1"));
        QCOMPARE(largeur(), 13);
    }
};

QTEST_GUILESS_MAIN(tst_patch_structure)
#include "tst_patch_structure.moc"
