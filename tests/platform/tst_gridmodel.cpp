// The grid's rows and cells without a view: unbound rows, marks, locks and colours; a
// bound list read lazily and written back row by row or all at once, a refused write kept
// for retry.
#include "platform/database.h"
#include "platform/dberror.h"
#include "platform/gridfixture.h"
#include "platform/gridmodel.h"

#include <QAbstractItemModelTester>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

using namespace grid;

using namespace gridfixture;

namespace {

// Counts the statements run on a data base's connection while it lives.
class StatementCount {
public:
    explicit StatementCount(const db::Database &base)
        : m_handle(*static_cast<sqlite3 *const *>(base.connection().driver()->handle().data()))
    {
        sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, &StatementCount::traced, this);
    }
    ~StatementCount() { sqlite3_trace_v2(m_handle, 0, nullptr, nullptr); }
    int count = 0;

private:
    static int traced(unsigned, void *self, void *, void *)
    {
        ++static_cast<StatementCount *>(self)->count;
        return 0;
    }
    sqlite3 *m_handle;
};

QStringList codes(const QList<SourceRow> &rows)
{
    QStringList c;
    for (const SourceRow &r : rows)
        c << r.values.value(0).toString();
    return c;
}

} // namespace

class tst_gridmodel : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_fileNo = 0;

    db::Database sections(int rows)
    {
        return gridfixture::sections(m_dir, QStringLiteral("plan%1.db").arg(++m_fileNo), rows);
    }

    std::shared_ptr<RecordSource> source(const db::Database &base)
    {
        return std::make_shared<RecordSource>(base, QStringLiteral("SELECT * FROM TSEC ORDER BY TSEC_CodSec"));
    }

private slots:
    void unboundRowsAndCells()
    {
        GridModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.setColumns(sectionColumns());
        m.setMaxRows(3);
        QCOMPARE(m.rowCount(), 3);
        m.setText(1, 1, QStringLiteral("A"));
        m.setText(3, 1, QStringLiteral("1234,5"));
        m.setText(5, 1, QStringLiteral("03/02/2026"));
        QCOMPARE(m.text(3, 1), QStringLiteral("1 234.50")); // group blanks shown
        QCOMPARE(m.value(5, 1), QStringLiteral("2026-02-03"));
        QCOMPARE(Qt::Alignment(m.data(m.index(0, 2), Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight); // numbers to the right
        QVERIFY(!m.rowChanged(1)); // the program's own writes carry no mark
        m.insertBlankRow(1);
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.text(1, 2), QStringLiteral("A"));
        QVERIFY(m.rowIsEmpty(1));
        m.deleteRow(1, false);
        QCOMPARE(m.text(1, 1), QStringLiteral("A"));
        QCOMPARE(m.rowCount(), 3);
        m.setMaxRows(1);
        QCOMPARE(m.rowCount(), 1);
    }

    void editTextChecksAndMarks_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text cut to its length") << 1 << QStringLiteral("ABCD") << true << QStringLiteral("ABC");
        QTest::newRow("number with comma") << 3 << QStringLiteral("12,3") << true << QStringLiteral("12.30");
        QTest::newRow("number text refused") << 3 << QStringLiteral("abc") << false << QString();
        QTest::newRow("number out of range") << 3 << QStringLiteral("999999999") << false << QString();
        QTest::newRow("whole number") << 4 << QStringLiteral("42") << true << QStringLiteral("42");
        QTest::newRow("date") << 5 << QStringLiteral("1/2/26") << true << QStringLiteral("01/02/2026");
        QTest::newRow("date that does not exist") << 5 << QStringLiteral("31/02/2026") << false << QString();
        QTest::newRow("check box") << 6 << QStringLiteral("1") << true << QStringLiteral("1");
    }
    void editTextChecksAndMarks()
    {
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        QFETCH(QString, shown);
        GridModel m;
        m.setColumns(sectionColumns());
        m.setMaxRows(2);
        QSignalSpy edited(&m, &GridModel::cellEdited);
        QCOMPARE(m.editText(col, 2, typed), taken);
        QCOMPARE(m.rowChanged(2), taken);
        QCOMPARE(m.cellChanged(col, 2), taken);
        QCOMPARE(m.changeMade(), taken);
        QCOMPARE(edited.size(), taken ? 1 : 0);
        if (taken)
            QCOMPARE(m.text(col, 2), shown);
        // The same text again is no edit.
        edited.clear();
        m.editText(col, 2, typed);
        QCOMPARE(edited.size(), 0);
    }

    // A column that keeps no more decimals than it shows refuses a number typed with more,
    // so that it never holds a value other than the one shown; other columns take it.
    void exactDecimalsRefusesMoreDecimals_data()
    {
        QTest::addColumn<bool>("exact");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("shown");
        QTest::newRow("three decimals") << true << QStringLiteral("1,555") << false << QString();
        QTest::newRow("three decimals, point") << true << QStringLiteral("1.555") << false << QString();
        QTest::newRow("two decimals") << true << QStringLiteral("1,55") << true << QStringLiteral("1.55");
        QTest::newRow("trailing zero") << true << QStringLiteral("1,550") << true << QStringLiteral("1.55");
        QTest::newRow("whole, grouped") << true << QStringLiteral("12 345") << true << QStringLiteral("12 345.00");
        QTest::newRow("exponent with decimals") << true << QStringLiteral("1555e-3") << false << QString();
        QTest::newRow("negative") << true << QStringLiteral("-0,125") << false << QString();
        QTest::newRow("column not exact") << false << QStringLiteral("1,555") << true << QStringLiteral("1.55");
    }
    void exactDecimalsRefusesMoreDecimals()
    {
        QFETCH(bool, exact);
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        QFETCH(QString, shown);
        GridModel m;
        QList<Column> columns = sectionColumns();
        columns[2].exactDecimals = exact;
        m.setColumns(columns);
        m.setMaxRows(1);
        m.setText(3, 1, QStringLiteral("8"));
        QCOMPARE(m.editText(3, 1, typed), taken);
        QCOMPARE(m.text(3, 1), taken ? shown : QStringLiteral("8.00"));
        QCOMPARE(m.rowChanged(1), taken);
        // The program's own text is not the user's: it is never refused for its decimals.
        m.setText(3, 1, QStringLiteral("2.125"));
        QCOMPARE(m.cell(3, 1).toDouble(), 2.125);
    }

    // A column's own rule refuses a typed number as its settings would: nothing taken, no
    // mark, no edit reported. An emptied cell is not judged by it.
    void admitsRefusesWhatItsRuleRefuses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("admitted") << QStringLiteral("5") << true;
        QTest::newRow("zero") << QStringLiteral("0") << true;
        QTest::newRow("refused by the rule") << QStringLiteral("-5") << false;
        QTest::newRow("emptied") << QString() << true;
    }
    void admitsRefusesWhatItsRuleRefuses()
    {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        GridModel m;
        QList<Column> columns = sectionColumns();
        columns[2].admits = [](double v) { return v >= 0; };
        m.setColumns(columns);
        m.setMaxRows(1);
        m.setText(3, 1, QStringLiteral("8"));
        QSignalSpy edited(&m, &GridModel::cellEdited);
        QCOMPARE(m.editText(3, 1, typed), taken);
        QCOMPARE(m.cell(3, 1).isValid() ? m.cell(3, 1).toDouble() : -1.0,
                 taken ? (typed.isEmpty() ? -1.0 : typed.toDouble()) : 8.0);
        QCOMPARE(m.rowChanged(1), taken);
        QCOMPARE(edited.size(), taken ? 1 : 0);
        // The program's own value is not the user's: the rule does not judge it.
        m.setText(3, 1, QStringLiteral("-2"));
        QCOMPARE(m.cell(3, 1).toDouble(), -2.0);
    }

    void locksColoursAndHiddenRows()
    {
        GridModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.setColumns(sectionColumns());
        m.setMaxRows(3);
        m.setLock(1, 2, true);
        QVERIFY(m.isLocked(1, 2));
        QVERIFY(!(m.flags(m.index(1, 0)) & Qt::ItemIsEditable));
        QVERIFY(!m.editText(1, 2, QStringLiteral("X")));
        m.setProtect(false);
        QVERIFY(!m.isLocked(1, 2));
        QVERIFY(m.lock(1, 2));
        m.setProtect(true);
        m.setLock(-1, 3, true);
        QVERIFY(m.isLocked(4, 3));
        m.setLock(-1, -1, false);
        QVERIFY(!m.isLocked(1, 2) && !m.isLocked(4, 3));

        m.setBackColor(2, 1, QColor(224, 224, 224));
        m.setBackColor(-1, 2, paletteColor(13));
        QCOMPARE(m.backColor(2, 1), QColor(224, 224, 224));
        QCOMPARE(m.backColor(5, 2), QColor(255, 0, 0));
        QCOMPARE(m.data(m.index(1, 4), Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
        QSignalSpy hidden(&m, &GridModel::rowHiddenChanged);
        m.setRowHidden(2, true);
        QVERIFY(m.rowHidden(2));
        QCOMPARE(hidden.size(), 1);
    }

    void boundModelPassesTheTester()
    {
        db::Database base = sections(300);
        GridModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.setColumns(sectionColumns());
        m.setFetchSize(20, 50);
        m.bind(source(base));
        while (m.canFetchMore({}))
            m.fetchMore({});
        QCOMPARE(m.rowCount(), 300);
        QVERIFY(m.editText(2, 5, QStringLiteral("X")));
        m.deleteRow(3, false);
        m.insertBlankRow(2);
        m.setMaxRows(302);
        QCOMPARE(m.rowCount(), 302);
    }

    void boundListIsReadLazily()
    {
        db::Database base = sections(1000);
        GridModel m;
        m.setColumns(sectionColumns());
        m.setFetchSize(40, 100);
        QList<int> filled;
        m.setRowFill([&](int row) {
            filled << row;
            if (m.text(1, row) == QLatin1String("S02"))
                m.setBackColor(-1, row, QColor(255, 0, 0));
        });
        m.bind(source(base));
        QCOMPARE(m.rowCount(), 40);
        QVERIFY(m.canFetchMore({}));
        QVERIFY(filled.isEmpty()); // nothing is read for display yet
        QCOMPARE(m.data(m.index(1, 0)).toString(), QStringLiteral("S02"));
        QCOMPARE(filled, QList<int>{2});
        QCOMPARE(m.backColor(3, 2), QColor(255, 0, 0));
        QVERIFY(!m.rowChanged(2)); // what the fill sets is no edit
        m.fetchMore({});
        QCOMPARE(m.rowCount(), 140);
        QCOMPARE(m.maxRows(), 1000);
        QVERIFY(!m.canFetchMore({}));
        QCOMPARE(filled.size(), 1);
        QCOMPARE(m.text(2, 1000),
                 base.scalar(QStringLiteral("SELECT TSEC_LibSec FROM TSEC ORDER BY TSEC_CodSec DESC LIMIT 1")).toString());
    }

    // The header of a row with edits not yet written carries the changed mark, whatever
    // the header shows, until the row is written; print reads the plain header.
    void changedRowIsMarkedInItsHeader_data()
    {
        QTest::addColumn<std::optional<QString>>("header"); // nothing: the row number
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("marked");
        const QString mark = GridModel::changedMark();
        QTest::newRow("row number") << std::optional<QString>() << QStringLiteral("2") << QStringLiteral("2 ") + mark;
        QTest::newRow("own text") << std::optional<QString>(QStringLiteral("V")) << QStringLiteral("V")
                                  << QStringLiteral("V ") + mark;
        QTest::newRow("blank header") << std::optional<QString>(QString()) << QString() << mark;
    }
    void changedRowIsMarkedInItsHeader()
    {
        QFETCH(std::optional<QString>, header);
        QFETCH(QString, plain);
        QFETCH(QString, marked);
        db::Database base = sections(3);
        GridModel m;
        m.setColumns(sectionColumns());
        m.bind(source(base));
        if (header)
            m.setRowHeaderText(2, *header);
        QSignalSpy headers(&m, &QAbstractItemModel::headerDataChanged);
        QCOMPARE(m.headerData(1, Qt::Vertical).toString(), plain);
        QVERIFY(m.editText(2, 2, QStringLiteral("Tournage")));
        QVERIFY(m.editText(3, 2, QStringLiteral("7")));
        QCOMPARE(headers.size(), 1); // the header is redrawn once, when the row becomes changed
        QCOMPARE(m.headerData(1, Qt::Vertical).toString(), marked);
        QCOMPARE(m.headerData(1, Qt::Vertical, Qt::EditRole).toString(), plain);
        QCOMPARE(m.headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
        m.writeRow(2);
        QCOMPARE(m.headerData(1, Qt::Vertical).toString(), plain);
        m.setRowChanged(3, true); // the program's own mark shows too
        QCOMPARE(m.headerData(2, Qt::Vertical).toString(), QStringLiteral("3 ") + GridModel::changedMark());
    }

    void writesChangedNewAndDeletedRows()
    {
        db::Database base = sections(3);
        GridModel m;
        m.setColumns(sectionColumns());
        m.bind(source(base));
        QVERIFY(m.editText(2, 1, QStringLiteral("Tournage")));
        m.setText(3, 1, QStringLiteral("7.5")); // the program completes a changed row
        m.setMaxRows(5);
        QVERIFY(m.editText(1, 4, QStringLiteral("S99")));
        QVERIFY(m.editText(5, 4, QStringLiteral("15/06/2026")));
        m.setRowChanged(5, true); // a blank new row: nothing to add
        m.deleteRow(2, false);
        QCOMPARE(m.pendingDeletes().size(), 1);
        QCOMPARE(base.scalar(QStringLiteral("SELECT COUNT(*) FROM TSEC")).toLong(), 3);

        m.writeChanges();
        QVERIFY(!m.changeMade());
        QCOMPARE(base.scalar(QStringLiteral("SELECT COUNT(*) FROM TSEC")).toLong(), 3);
        QCOMPARE(base.scalar(QStringLiteral("SELECT TSEC_LibSec FROM TSEC WHERE TSEC_CodSec='S01'")).toString(),
                 QStringLiteral("Tournage"));
        QCOMPARE(base.scalar(QStringLiteral("SELECT TSEC_capa FROM TSEC WHERE TSEC_CodSec='S01'")).toDouble(), 7.5);
        QCOMPARE(base.scalar(QStringLiteral("SELECT COUNT(*) FROM TSEC WHERE TSEC_CodSec='S02'")).toLong(), 0);
        QCOMPARE(base.scalar(QStringLiteral("SELECT TSEC_Date FROM TSEC WHERE TSEC_CodSec='S99'")).toDate(),
                 QDate(2026, 6, 15));
        QVERIFY(!m.isNewRow(3)); // S99 moved up a row when S02 left
        QCOMPARE(m.text(1, 3), QStringLiteral("S99"));
    }

    void immediateDeleteRemovesAtOnce()
    {
        db::Database base = sections(2);
        GridModel m;
        m.setColumns(sectionColumns());
        m.bind(source(base));
        m.deleteRow(1, true);
        QCOMPARE(base.scalar(QStringLiteral("SELECT COUNT(*) FROM TSEC")).toLong(), 1);
        QCOMPARE(m.text(1, 1), QStringLiteral("S02"));
    }

    // A read-only grid takes no edit and writes nothing, whatever the window asks of it.
    void readOnlyWritesNothing_data()
    {
        QTest::addColumn<int>("road");
        QTest::newRow("typed cell, row written") << 0;
        QTest::newRow("new row marked, all written") << 1;
        QTest::newRow("row deleted at once") << 2;
        QTest::newRow("row deleted, deletes written") << 3;
    }
    void readOnlyWritesNothing()
    {
        QFETCH(int, road);
        db::Database base = sections(2);
        GridModel m;
        m.setColumns(sectionColumns());
        m.bind(source(base));
        const auto libelle = [&base] {
            return base.scalar(QStringLiteral("SELECT TSEC_LibSec FROM TSEC WHERE TSEC_CodSec='S01'")).toString();
        };
        const QString avant = libelle();
        m.setReadOnly(true);
        QVERIFY(!(m.flags(m.index(0, 1)) & Qt::ItemIsEditable));
        switch (road) {
        case 0:
            QVERIFY(!m.editText(2, 1, QStringLiteral("Tournage")));
            QVERIFY(!m.setData(m.index(0, 1), QStringLiteral("Tournage")));
            m.setRowChanged(1, true);
            m.writeRow(1);
            break;
        case 1:
            m.setMaxRows(3);
            m.setText(1, 3, QStringLiteral("S99"));
            m.setRowChanged(3, true);
            m.writeChanges();
            break;
        case 2:
            m.deleteRow(1, true);
            QCOMPARE(m.text(1, 1), QStringLiteral("S01"));
            break;
        default:
            m.deleteRow(2, false);
            QVERIFY(m.pendingDeletes().isEmpty());
            m.writeChanges();
            break;
        }
        QCOMPARE(base.scalar(QStringLiteral("SELECT COUNT(*) FROM TSEC")).toLong(), 2);
        QCOMPARE(libelle(), avant);
        m.setReadOnly(false);
        QVERIFY(m.editText(2, 1, QStringLiteral("Tournage")));
    }

    void refusedWriteKeepsTheRow_data()
    {
        QTest::addColumn<QString>("otherProgram"); // what another program does meanwhile
        QTest::addColumn<int>("error");
        QTest::newRow("row changed") << QStringLiteral("UPDATE TSEC SET TSEC_LibSec='Autre' WHERE TSEC_CodSec='S01'")
                                     << db::err::RecordChanged;
    }
    void refusedWriteKeepsTheRow()
    {
        QFETCH(QString, otherProgram);
        QFETCH(int, error);
        db::Database base = sections(2);
        GridModel m;
        m.setColumns(sectionColumns());
        m.bind(source(base));
        QVERIFY(m.editText(2, 1, QStringLiteral("Fraisage")));

        db::Database other = db::Database::open(base.path());
        other.execute(otherProgram);
        try {
            m.writeRow(1);
            QFAIL("the write should be refused");
        } catch (const db::Error &e) {
            QCOMPARE(e.number(), error);
        }
        QVERIFY(m.rowChanged(1));
        QCOMPARE(m.text(2, 1), QStringLiteral("Fraisage"));
        m.writeRow(1); // the retry writes knowingly over the other program's change
        QVERIFY(!m.rowChanged(1));
        QCOMPARE(base.scalar(QStringLiteral("SELECT TSEC_LibSec FROM TSEC WHERE TSEC_CodSec='S01'")).toString(),
                 QStringLiteral("Fraisage"));
    }

    // Writing all changed rows is one transaction: a refusal anywhere writes nothing, the
    // grid keeps every edit, mark and pending delete, and the retry writes them all.
    void writeChangesIsAllOrNothing_data()
    {
        QTest::addColumn<QString>("otherProgram"); // what another program does meanwhile
        QTest::addColumn<int>("error");            // 0: no refusal; -1: any refusal
        QTest::addColumn<int>("failedRow");
        QTest::addColumn<QString>("fixSql");       // run before the retry
        QTest::addColumn<QString>("fixCode");      // typed as the new row's code before the retry
        QTest::addColumn<QString>("stored");       // the table once written
        const QString written = QStringLiteral("S01 Tournage 1|S02 Section 2 2|S04 Section 4 12|S09 Nouvelle 0");
        QTest::newRow("all written") << QString() << 0 << 0 << QString() << QString() << written;
        QTest::newRow("changed row changed by another program")
            << QStringLiteral("UPDATE TSEC SET TSEC_capa = 99 WHERE TSEC_CodSec = 'S04'") << db::err::RecordChanged << 3
            << QString() << QString() << written;
        QTest::newRow("new row's key taken meanwhile")
            << QStringLiteral("INSERT INTO TSEC (TSEC_CodSec, TSEC_LibSec) VALUES ('S09', 'Autre')")
            << db::err::DuplicateKey << 4 << QString() << QStringLiteral("S10")
            << QStringLiteral("S01 Tournage 1|S02 Section 2 2|S04 Section 4 12|S09 Autre 0|S10 Nouvelle 0");
        QTest::newRow("delete refused")
            << QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON TSEC BEGIN SELECT RAISE(ABORT, 'gardé'); END")
            << -1 << 0 << QStringLiteral("DROP TRIGGER keep") << QString() << written;
    }
    void writeChangesIsAllOrNothing()
    {
        QFETCH(QString, otherProgram);
        QFETCH(int, error);
        QFETCH(int, failedRow);
        QFETCH(QString, fixSql);
        QFETCH(QString, fixCode);
        QFETCH(QString, stored);
        db::Database base = sections(4);
        const auto table = [&base] {
            QStringList rows;
            db::Query q = base.query(
                QStringLiteral("SELECT TSEC_CodSec, TSEC_LibSec, TSEC_capa FROM TSEC ORDER BY TSEC_CodSec"));
            while (q.next())
                rows << QStringLiteral("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toString()).arg(q.value(2).toDouble());
            return rows.join(QLatin1Char('|'));
        };
        GridModel m;
        m.setColumns(sectionColumns());
        m.bind(source(base));
        m.setMaxRows(5);
        QVERIFY(m.editText(2, 1, QStringLiteral("Tournage")));  // S01 changed
        QVERIFY(m.editText(1, 5, QStringLiteral("S09")));       // a new row
        QVERIFY(m.editText(2, 5, QStringLiteral("Nouvelle")));
        m.deleteRow(3, false);                                   // S03: rows below move up
        QVERIFY(m.editText(3, 3, QStringLiteral("12")));        // S04 changed

        db::Database other = db::Database::open(base.path());
        if (!otherProgram.isEmpty())
            other.execute(otherProgram);
        if (error != 0) {
            const QString before = table();
            try {
                m.writeChanges();
                QFAIL("the write should be refused");
            } catch (const db::Error &e) {
                if (error > 0)
                    QCOMPARE(e.number(), error);
            }
            QCOMPARE(m.failedRow(), failedRow);
            QCOMPARE(table(), before); // nothing written, not even the rows before the refused one
            QVERIFY(m.rowChanged(1) && m.rowChanged(3) && m.rowChanged(4) && m.isNewRow(4));
            QCOMPARE(m.text(2, 1), QStringLiteral("Tournage"));
            QCOMPARE(m.text(1, 4), QStringLiteral("S09"));
            QCOMPARE(m.pendingDeletes().size(), 1);
            QVERIFY(m.changeMade());
            if (!fixSql.isEmpty())
                other.execute(fixSql);
            if (!fixCode.isEmpty())
                QVERIFY(m.editText(1, 4, fixCode));
        }
        m.writeChanges(); // the first try, or the retry
        QCOMPARE(m.failedRow(), 0);
        QCOMPARE(table(), stored);
        QVERIFY(!m.rowChanged(1) && !m.rowChanged(3) && !m.rowChanged(4) && !m.isNewRow(4));
        QVERIFY(m.pendingDeletes().isEmpty());
        QVERIFY(!m.changeMade());
    }

    // A changed row that another program deleted meanwhile is not added again by the write
    // or by any retry: it leaves the grid, which shows the table as it is, and the write
    // says so; the other rows keep their places and edits.
    void rowDeletedMeanwhileLeavesTheGrid_data()
    {
        QTest::addColumn<bool>("all"); // writeChanges, else writeRow
        QTest::newRow("row written as it is left") << false;
        QTest::newRow("every change written") << true;
    }
    void rowDeletedMeanwhileLeavesTheGrid()
    {
        QFETCH(bool, all);
        db::Database base = sections(3);
        GridModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.setColumns(sectionColumns());
        m.bind(source(base));
        QVERIFY(m.editText(2, 2, QStringLiteral("Fraisage")));
        QVERIFY(m.editText(2, 3, QStringLiteral("Perçage")));
        db::Database other = db::Database::open(base.path());
        other.execute(QStringLiteral("DELETE FROM TSEC WHERE TSEC_CodSec = 'S02'"));
        try {
            all ? m.writeChanges() : m.writeRow(2);
            QFAIL("the write should be refused");
        } catch (const RowDeleted &e) {
            QVERIFY(e.userMessage().contains(QStringLiteral("supprimée par un autre poste")));
        }
        if (all)
            QCOMPARE(m.failedRow(), 2);
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.text(1, 2), QStringLiteral("S03"));
        QVERIFY(m.rowChanged(2)); // the edit of S03 waits for its write
        all ? m.writeChanges() : m.writeRow(2);
        const auto table = [&base] {
            QStringList rows;
            db::Query q = base.query(QStringLiteral("SELECT TSEC_CodSec, TSEC_LibSec FROM TSEC ORDER BY 1"));
            while (q.next())
                rows << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
            return rows.join(QLatin1Char('|'));
        };
        QCOMPARE(table(), QStringLiteral("S01 Section 1|S03 Perçage"));
        QVERIFY(!m.changeMade());
    }

    // The delete check runs inside the delete's own transaction, whether the row goes at
    // once or with the other changes; a text refuses the delete, which then removes nothing.
    void deleteCheckRunsInsideTheDelete_data()
    {
        QTest::addColumn<bool>("immediate");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("at once, allowed") << true << QString();
        QTest::newRow("at once, refused") << true << QStringLiteral("Utilisée ailleurs.");
        QTest::newRow("with the changes, allowed") << false << QString();
        QTest::newRow("with the changes, refused") << false << QStringLiteral("Utilisée ailleurs.");
    }
    void deleteCheckRunsInsideTheDelete()
    {
        QFETCH(bool, immediate);
        QFETCH(QString, refusal);
        db::Database base = sections(3);
        GridModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.setColumns(sectionColumns());
        m.bind(source(base));
        const qint64 s02 = m.rowId(2);
        sqlite3 *handle = *static_cast<sqlite3 *const *>(base.connection().driver()->handle().data());
        QList<qint64> checked;
        bool inside = true;
        m.setDeleteCheck([&](qint64 rowid) {
            checked << rowid;
            inside = inside && sqlite3_get_autocommit(handle) == 0; // a transaction is open
            return refusal;
        });
        const auto count = [&base] { return base.scalar(QStringLiteral("SELECT COUNT(*) FROM TSEC")).toLong(); };
        try {
            m.deleteRow(2, immediate);
            if (!immediate)
                m.writeChanges();
            QVERIFY(refusal.isEmpty());
        } catch (const DeleteRefused &e) {
            QCOMPARE(e.description(), refusal);
        }
        QCOMPARE(checked, QList<qint64>{s02});
        QVERIFY(inside);
        QCOMPARE(count(), refusal.isEmpty() ? 2 : 3);
        // Refused, the row stays in the grid, or comes back to its place when it went with the
        // changes: a retry would only be refused again.
        QCOMPARE(m.text(1, 2), refusal.isEmpty() ? QStringLiteral("S03") : QStringLiteral("S02"));
        QCOMPARE(m.rowCount(), 3);
        QVERIFY(m.pendingDeletes().isEmpty());
        if (!immediate)
            QCOMPARE(m.failedRow(), refusal.isEmpty() ? 0 : 2);
    }

    // A pending delete that its check refuses comes back as stored and is no longer pending;
    // nothing is written, and every other change waits for the retry, which writes it.
    void refusedPendingDeleteComesBack_data()
    {
        QTest::addColumn<bool>("others"); // an edited row and an allowed delete pending too
        QTest::addColumn<QString>("afterRetry");
        QTest::newRow("the delete alone") << false
                                          << QStringLiteral("S01 Section 1|S02 Section 2|S03 Section 3|S04 Section 4");
        QTest::newRow("among other changes") << true
                                             << QStringLiteral("S01 Tournage|S03 Section 3|S04 Section 4");
    }
    void refusedPendingDeleteComesBack()
    {
        QFETCH(bool, others);
        QFETCH(QString, afterRetry);
        db::Database base = sections(4);
        const auto table = [&base] {
            return base
                .scalar(QStringLiteral("SELECT GROUP_CONCAT(TSEC_CodSec || ' ' || TSEC_LibSec, '|') "
                                       "FROM (SELECT * FROM TSEC ORDER BY TSEC_CodSec)"))
                .toString();
        };
        GridModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.setColumns(sectionColumns());
        m.bind(source(base));
        const qint64 s03 = m.rowId(3);
        m.setDeleteCheck([s03](qint64 rowid) { return rowid == s03 ? QStringLiteral("Utilisée ailleurs.") : QString(); });
        if (others) {
            QVERIFY(m.editText(2, 1, QStringLiteral("Tournage")));
            m.deleteRow(2, false); // S02: S03 moves up
        }
        const int place = others ? 2 : 3;
        m.deleteRow(place, false);
        const QString before = table();
        QVERIFY_THROWS_EXCEPTION(DeleteRefused, m.writeChanges());
        QCOMPARE(table(), before);
        QCOMPARE(m.failedRow(), place);
        QCOMPARE(m.rowCount(), 4);
        QCOMPARE(m.text(1, place), QStringLiteral("S03"));
        QCOMPARE(m.rowId(place), s03);
        QVERIFY(!m.rowChanged(place));
        QCOMPARE(m.text(1, 4), others ? QString() : QStringLiteral("S04"));
        QCOMPARE(m.pendingDeletes().size(), others ? 1 : 0);
        QCOMPARE(m.rowChanged(1), others);
        QCOMPARE(m.changeMade(), others);
        m.writeChanges();
        QCOMPARE(table(), afterRetry);
        QCOMPARE(m.text(1, place), QStringLiteral("S03"));
        QVERIFY(!m.changeMade());
    }

    // A refused pending delete whose row cannot be read back stays pending: the retry,
    // refused again, brings the row back.
    void refusedDeleteUnreadStaysPending()
    {
        db::Database base = sections(3);
        GridModel m;
        m.setColumns(sectionColumns());
        m.bind(source(base));
        const qint64 s02 = m.rowId(2);
        sqlite3 *handle = *static_cast<sqlite3 *const *>(base.connection().driver()->handle().data());
        bool lectureRefusee = true;
        m.setDeleteCheck([&](qint64) {
            // From now on the table cannot be read: the row refused is not read again.
            if (lectureRefusee)
                sqlite3_set_authorizer(
                    handle,
                    [](void *, int action, const char *table, const char *, const char *, const char *) {
                        return action == SQLITE_READ && qstricmp(table, "TSEC") == 0 ? SQLITE_DENY : SQLITE_OK;
                    },
                    nullptr);
            return QStringLiteral("Utilisée ailleurs.");
        });
        m.deleteRow(2, false);
        QVERIFY_THROWS_EXCEPTION(db::Error, m.writeChanges());
        sqlite3_set_authorizer(handle, nullptr, nullptr);
        lectureRefusee = false;
        QCOMPARE(m.pendingDeletes(), QList<qint64>{s02});
        QVERIFY_THROWS_EXCEPTION(DeleteRefused, m.writeChanges());
        QVERIFY(m.pendingDeletes().isEmpty());
        QCOMPARE(m.rowId(2), s02);
        QCOMPARE(m.text(1, 2), QStringLiteral("S02"));
    }

    // The update check runs inside the write of a changed stored row, whether the row is
    // written alone or with the other changes, and not for a new row; a text refuses the
    // write, which then writes nothing, and the row keeps its cells and mark for a retry.
    void updateCheckRunsInsideTheWrite_data()
    {
        QTest::addColumn<bool>("all"); // writeChanges, else writeRow
        QTest::addColumn<QString>("refusal");
        QTest::newRow("row written, allowed") << false << QString();
        QTest::newRow("row written, refused") << false << QStringLiteral("Code utilisé ailleurs.");
        QTest::newRow("every change written, allowed") << true << QString();
        QTest::newRow("every change written, refused") << true << QStringLiteral("Code utilisé ailleurs.");
    }
    void updateCheckRunsInsideTheWrite()
    {
        QFETCH(bool, all);
        QFETCH(QString, refusal);
        db::Database base = sections(3);
        GridModel m;
        m.setColumns(sectionColumns());
        m.bind(source(base));
        const qint64 s02 = m.rowId(2);
        sqlite3 *handle = *static_cast<sqlite3 *const *>(base.connection().driver()->handle().data());
        QStringList checked; // row, rowid and the code to be written
        bool inside = true;
        m.setUpdateCheck([&](int row, qint64 rowid) {
            checked << QStringLiteral("%1 %2 %3").arg(row).arg(rowid).arg(m.value(1, row));
            inside = inside && sqlite3_get_autocommit(handle) == 0;
            return refusal;
        });
        m.setMaxRows(4);
        QVERIFY(m.editText(1, 4, QStringLiteral("S09"))); // a new row
        QVERIFY(m.editText(1, 2, QStringLiteral("S08")));
        QVERIFY(m.editText(2, 2, QStringLiteral("Fraisage")));
        const auto count = [&base](const QString &code) {
            return base.scalar(QStringLiteral("SELECT COUNT(*) FROM TSEC WHERE TSEC_CodSec = ?"), {code}).toLong();
        };
        try {
            all ? m.writeChanges() : m.writeRow(2);
            QVERIFY(refusal.isEmpty());
        } catch (const UpdateRefused &e) {
            QCOMPARE(e.description(), refusal);
        }
        QCOMPARE(checked, QStringList{QStringLiteral("2 %1 S08").arg(s02)});
        QVERIFY(inside);
        QCOMPARE(count(QStringLiteral("S08")), refusal.isEmpty() ? 1 : 0);
        QCOMPARE(count(QStringLiteral("S02")), refusal.isEmpty() ? 0 : 1);
        QCOMPARE(count(QStringLiteral("S09")), all && refusal.isEmpty() ? 1 : 0);
        QCOMPARE(m.rowChanged(2), !refusal.isEmpty());
        QCOMPARE(m.text(1, 2) + m.text(2, 2), QStringLiteral("S08Fraisage"));
        if (all)
            QCOMPARE(m.failedRow(), refusal.isEmpty() ? 0 : 2);
    }

    void duplicateKeyIsRefusedWithNothingWritten()
    {
        db::Database base = sections(1);
        GridModel m;
        m.setColumns(sectionColumns());
        m.bind(source(base));
        m.setMaxRows(2);
        QVERIFY(m.editText(1, 2, QStringLiteral("S01")));
        QVERIFY_THROWS_EXCEPTION(db::Error, m.writeRow(2));
        QVERIFY(m.rowChanged(2) && m.isNewRow(2));
        QCOMPARE(base.scalar(QStringLiteral("SELECT COUNT(*) FROM TSEC")).toLong(), 1);
        QVERIFY(m.editText(1, 2, QStringLiteral("S02")));
        m.writeRow(2);
        QCOMPARE(base.scalar(QStringLiteral("SELECT COUNT(*) FROM TSEC")).toLong(), 2);
    }

    // Counted, a long list tells its length; a row far down is read with its window
    // when shown, completed by the row fill and kept as made when the reading in order
    // reaches it. Rows deleted since the count leave the list at its end.
    void countedListShowsRowsNotRead()
    {
        db::Database base = sections(1000);
        const auto code = [&base](int row) {
            return base.scalar(QStringLiteral("SELECT TSEC_CodSec FROM TSEC ORDER BY TSEC_CodSec LIMIT 1 OFFSET ?"),
                               {row - 1}).toString();
        };
        GridModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.setColumns(sectionColumns());
        m.setFetchSize(40, 100);
        QList<int> filled;
        m.setRowFill([&](int row) {
            filled << row;
            m.setBackColor(-1, row, QColor(255, 0, 0));
        });
        m.bind(source(base));
        QCOMPARE(m.rowCount(), 40);
        m.countRows();
        QCOMPARE(m.rowCount(), 1000);
        QCOMPARE(m.fetchedRows(), 40);
        QVERIFY(!m.canFetchMore({}));

        QCOMPARE(m.data(m.index(899, 0)).toString(), code(900));
        QCOMPARE(m.text(1, 950), code(950)); // in the same window
        QCOMPARE(m.fetchedRows(), 40);
        QCOMPARE(filled.count(900), 1);
        QVERIFY(!filled.contains(899)); // rows read with it are completed only when shown
        QCOMPARE(m.backColor(2, 900), QColor(255, 0, 0));

        QVERIFY(m.editText(2, 900, QStringLiteral("Changée")));
        QCOMPARE(m.fetchedRows(), 900); // an edited row is read in order
        QCOMPARE(m.backColor(2, 900), QColor(255, 0, 0));
        QCOMPARE(filled.count(900), 1); // kept as made, not completed again
        m.writeRow(900);
        QCOMPARE(base.scalar(QStringLiteral("SELECT TSEC_LibSec FROM TSEC WHERE TSEC_CodSec = ?"), {code(900)}).toString(),
                 QStringLiteral("Changée"));

        base.execute(QStringLiteral("DELETE FROM TSEC WHERE TSEC_CodSec IN (SELECT TSEC_CodSec FROM TSEC "
                                    "ORDER BY TSEC_CodSec DESC LIMIT 10)"));
        QCOMPARE(m.maxRows(), 990);
        QCOMPARE(m.rowCount(), 990);
    }

    // The type of each field: a table's column has its declared one, through a view or a
    // subquery too; an expression named after a field of a table read takes that field's
    // (a view's own expression stays text); any other is text. Opened by its first window
    // or alone, the same.
    void fieldTypes_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("byFetch");
        QTest::addColumn<QList<db::FieldType>>("types");
        using T = db::FieldType;
        const QList<T> table{T::Text, T::Text, T::Double, T::Long, T::Date, T::Boolean};
        QTest::newRow("the table") << "SELECT * FROM TSEC ORDER BY TSEC_CodSec" << true << table;
        QTest::newRow("the table, opened alone") << "TSEC" << false << table;
        QTest::newRow("a subquery") << "SELECT TSEC_Date, TSEC_Actif FROM (SELECT * FROM TSEC)" << true
                                    << QList<T>{T::Date, T::Boolean};
        QTest::newRow("an expression named after a field")
            << "SELECT TSEC_CodSec, TSEC_capa * 2 AS TSEC_capa, 1 + 1 AS Deux FROM TSEC" << true
            << QList<T>{T::Text, T::Double, T::Text};
        QTest::newRow("a view") << "SELECT * FROM VSEC" << false << QList<T>{T::Date, T::Text};
    }
    void fieldTypes()
    {
        QFETCH(QString, sql);
        QFETCH(bool, byFetch);
        QFETCH(QList<db::FieldType>, types);
        db::Database base = sections(2);
        base.execute(QStringLiteral("CREATE VIEW VSEC AS SELECT TSEC_Date, TSEC_pcmax + 0 AS TSEC_pcmax FROM TSEC"));
        RecordSource s(base, sql);
        if (byFetch)
            QCOMPARE(s.fetch(1).size(), 1);
        else
            s.open();
        QList<db::FieldType> read;
        for (int i = 0; i < s.fields().size(); ++i)
            read << s.fieldType(i);
        QCOMPARE(read, types);
    }

    // Rows a source added itself are in the grid already: its count, its windows for
    // display, its scans and its reading in order all leave them out, wherever they sort.
    void rowsAddedAreReadOnce()
    {
        db::Database base = sections(5); // S01 .. S05
        RecordSource s(base, QStringLiteral("SELECT TSEC_CodSec FROM TSEC ORDER BY TSEC_CodSec"));
        QCOMPARE(codes(s.fetch(2)), (QStringList{"S01", "S02"}));
        s.insert({{0, db::Value(QStringLiteral("S00"))}}); // before the rows read
        s.insert({{0, db::Value(QStringLiteral("S04A"))}}); // among those still to read
        QCOMPARE(s.count(), 5);
        QCOMPARE(codes(s.peek(s.position(), 10)), (QStringList{"S03", "S04", "S05"}));
        QStringList scanned;
        s.scan(s.position(), 10, [&scanned](const SourceRow &r) {
            scanned << r.values.value(0).toString();
            return true;
        });
        QCOMPARE(scanned, (QStringList{"S03", "S04", "S05"}));
        QCOMPARE(codes(s.fetch(10)), (QStringList{"S03", "S04", "S05"}));
        QVERIFY(s.atEnd());
    }

    // Rows added after a counted list leave the rows between unread: they are shown, typed
    // into and written, visited last, dropped again, and follow the rows read in order once
    // the reading reaches the end, the written one once.
    void rowsAddedAfterCountedList()
    {
        db::Database base = sections(1000);
        GridModel m;
        QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.setColumns(sectionColumns());
        m.setFetchSize(40, 100);
        m.bind(source(base));
        m.countRows();
        m.setMaxRows(1002);
        QCOMPARE(m.rowCount(), 1002);
        QCOMPARE(m.fetchedRows(), 40);
        QVERIFY(m.known(1001) && m.isNewRow(1001) && m.rowIsEmpty(1002));
        m.setMaxRows(1001);
        QCOMPARE(m.rowCount(), 1001);
        QVERIFY(m.editText(1, 1001, QStringLiteral("Z99")));
        QCOMPARE(m.fetchedRows(), 40);
        m.writeChanges();
        QVERIFY(!m.changeMade());
        QVERIFY(!m.isNewRow(1001));
        QCOMPARE(base.scalar(QStringLiteral("SELECT COUNT(*) FROM TSEC")).toLong(), 1001);
        QCOMPARE(m.fetchedRows(), 40);
        int visites = 0;
        QString dernier;
        QVERIFY(m.forEachRow([&](int row) {
            ++visites;
            dernier = m.text(1, row);
            return true;
        }));
        QCOMPARE(visites, 1001);
        QCOMPARE(dernier, QStringLiteral("Z99"));
        QCOMPARE(m.maxRows(), 1001);
        QCOMPARE(m.text(1, 1000),
                 base.scalar(QStringLiteral("SELECT MAX(TSEC_CodSec) FROM TSEC WHERE TSEC_CodSec < 'Z'")).toString());
        QCOMPARE(m.text(1, 1001), QStringLiteral("Z99"));
        m.setMaxRows(1002); // a list read to its end grows as before
        QCOMPARE(m.rowCount(), 1002);
    }

    // Counted rows that another station deleted before they were read show empty, and
    // asking for them again reads nothing more.
    void vanishedRowsAreNotSoughtAgain()
    {
        db::Database base = sections(300);
        GridModel m;
        m.setColumns(sectionColumns());
        m.setFetchSize(40, 100);
        m.bind(source(base));
        m.countRows();
        QCOMPARE(m.rowCount(), 300);
        base.execute(QStringLiteral("DELETE FROM TSEC WHERE TSEC_CodSec IN (SELECT TSEC_CodSec FROM TSEC "
                                    "ORDER BY TSEC_CodSec DESC LIMIT 100)"));
        const auto lireTout = [&m] {
            for (int row = 201; row <= 300; ++row)
                for (int col = 1; col <= 2; ++col)
                    QVERIFY(m.text(col, row).isEmpty());
        };
        lireTout();
        StatementCount statements(base);
        lireTout();
        QCOMPARE(statements.count, 0);
    }
};

QTEST_GUILESS_MAIN(tst_gridmodel)
#include "tst_gridmodel.moc"
