// Export of a long bound list: every row written, read one at a time and not kept by
// the grid, rows hidden by the row fill left out; an export stopped by the user, or with a
// cell the sheet refuses, leaves no file.
#include "platform/gridfixture.h"
#include "platform/gridview.h"
#include "platform/progress.h"
#include "support/progressstop.h"

#include <QApplication>
#include <QProcess>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace grid;

namespace {

QString sheetOf(const QString &file)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
    unzip.waitForFinished();
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

} // namespace

class tst_gridexport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    db::Database m_base;

    std::unique_ptr<GridView> grid()
    {
        auto g = std::make_unique<GridView>();
        g->setColumns(gridfixture::sectionColumns());
        g->bind(std::make_shared<RecordSource>(m_base, QStringLiteral("SELECT * FROM TSEC ORDER BY TSEC_CodSec")));
        g->resize(600, 250);
        return g;
    }

private slots:
    void initTestCase() { m_base = gridfixture::sections(m_dir, QStringLiteral("plan.db"), 3000); }

    void longListIsReadOneRowAtATime()
    {
        auto g = grid();
        connect(g.get(), &GridView::dataFill, g.get(), [&g](int row) {
            if (g->text(1, row) == QLatin1String("S2500"))
                g->setRowHidden(row, true);
        });
        g->show();
        QVERIFY(QTest::qWaitForWindowExposed(g.get()));
        const QString file = m_dir.filePath(QStringLiteral("liste.xlsx"));
        QVERIFY(g->exportToExcel(file, QStringLiteral("Feuille1")));
        QVERIFY(g->grid()->fetchedRows() < 500); // the rows written were not kept
        QCOMPARE(g->grid()->rowCount(), 3000);
        const QString sheet = sheetOf(file);
        QCOMPARE(sheet.count(QStringLiteral("<row ")), 1 + 3000 - 1); // headers, rows less the hidden one
        QVERIFY(sheet.contains(QStringLiteral("S3000")));
        QVERIFY(!sheet.contains(QStringLiteral("S2500")));
        QVERIFY(sheet.contains(QStringLiteral("S2499")));
    }

    void stoppedExportLeavesNoFile()
    {
        auto g = grid();
        fixture::ProgressStop stop;
        const QString file = m_dir.filePath(QStringLiteral("arrete.xlsx"));
        const QString log = m_dir.filePath(QStringLiteral("arrete.log"));
        QVERIFY(!g->exportToExcel(file, QStringLiteral("Feuille1"), log));
        QVERIFY2(stop.shown().startsWith(QStringLiteral("Exportation : ligne ")), qPrintable(stop.shown()));
        QVERIFY(stop.shown().endsWith(QStringLiteral(" sur 3000")));
        QVERIFY(!QFile::exists(file));
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral(".arrete*")}, QDir::Files | QDir::Hidden), QStringList());
        QFile lines(log);
        QVERIFY(lines.open(QIODevice::ReadOnly));
        QVERIFY(lines.readAll().startsWith("Export interrompu"));
    }

    // A file that cannot be written is logged in French, the library's text as a detail.
    void unwritableFileLoggedInFrench()
    {
        auto g = grid();
        const QString file = m_dir.filePath(QStringLiteral("absent/liste.xlsx"));
        const QString log = m_dir.filePath(QStringLiteral("absent.log"));
        QVERIFY(!g->exportToExcel(file, QStringLiteral("Feuille1"), log));
        QFile lines(log);
        QVERIFY(lines.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(lines.readAll());
        QVERIFY2(text.startsWith(QStringLiteral("Export impossible : le fichier ") + file + QStringLiteral(" n'a pu être écrit")),
                 qPrintable(text));
        // The library's own words (in English) only as a detail.
        QVERIFY2(text.trimmed().endsWith(u')') && text.contains(QStringLiteral("?).\n(Détail : ")), qPrintable(text));
    }

    // A text longer than a cell holds: the export fails, says which cell and why in French,
    // and leaves no file.
    void refusedCellFailsTheExport()
    {
        const db::Database base = db::Database::create(m_dir.filePath(QStringLiteral("long.db")));
        base.execute(QStringLiteral("CREATE TABLE TLONG (TLONG_Code TEXT, TLONG_Texte TEXT)"));
        base.execute(QStringLiteral("INSERT INTO TLONG VALUES ('A', 'court'), ('B', ?), ('C', 'court')"),
                     {QString(32768, QLatin1Char('x'))});
        GridView g;
        g.setColumns({textColumn(QStringLiteral("Code"), QStringLiteral("TLONG_Code"), 3),
                      textColumn(QStringLiteral("Texte"), QStringLiteral("TLONG_Texte"), 20)});
        g.bind(std::make_shared<RecordSource>(base, QStringLiteral("SELECT * FROM TLONG ORDER BY TLONG_Code")));
        const QString file = m_dir.filePath(QStringLiteral("long.xlsx"));
        const QString log = m_dir.filePath(QStringLiteral("long.log"));
        QVERIFY(!g.exportToExcel(file, QStringLiteral("Feuille1"), log));
        QVERIFY(!QFile::exists(file));
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral(".long*")}, QDir::Files | QDir::Hidden), QStringList());
        QFile lines(log);
        QVERIFY(lines.open(QIODevice::ReadOnly | QIODevice::Text));
        QCOMPARE(QString::fromUtf8(lines.readAll()),
                 QStringLiteral("Export impossible : la cellule de la ligne 3, colonne 2 n'a pu être écrite : texte de "
                                "plus de 32 767 caractères.\n"));
    }
};

QTEST_MAIN(tst_gridexport)
#include "tst_gridexport.moc"
