// The grid gallery driven end to end: typing a row and leaving it writes it, the row
// rules of the entry grid (append, select, delete with the question, the protected "*"
// row), print to PDF and export to a spreadsheet file that an xlsx reader opens.
// Set VESTRAMO_GALLERY_SHOW=1 to leave the window open for a look at the end.
#include "platform/gridview.h"
#include "platform/scriptedprompts.h"
#include "tools/galeriegrille.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using grid::GridView;

class tst_galeriegrille : public QObject {
    Q_OBJECT

private slots:
    void everythingInOneWindow()
    {
        auto prompts = std::make_shared<ui::ScriptedPrompts>();
        ui::setPrompts(prompts);
        QTemporaryDir dir;
        db::Database base = db::Database::create(dir.filePath(QStringLiteral("gallery.db")));
        tools::GalerieGrille gallery(base);
        gallery.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gallery));
        gallery.activateWindow();
        GridView *g = gallery.bound;
        g->setFocus();

        // Every cell type is there; the locked row refuses edits, the hidden row is hidden.
        QCOMPARE(gallery.types->maxCols(), 8);
        QVERIFY(gallery.types->grid()->isLocked(2, 4));
        QVERIFY(gallery.types->isRowHidden(4));

        // The "*" row: code locked, the Delete key neither asks nor deletes.
        QCOMPARE(g->text(1, 1), QStringLiteral("*"));
        QTRY_VERIFY(g->grid()->isLocked(1, 1));
        QVERIFY(g->setActiveCell(2, 1));
        QTest::keyClick(g, Qt::Key_Delete);
        QCOMPARE(prompts->shown().size(), 0);

        // Down on the last filled row appends a row; typing a code and leaving writes it.
        QVERIFY(g->setActiveCell(1, 1));
        QTest::keyClick(g, Qt::Key_Down);
        QCOMPARE(g->maxRows(), 2);
        QCOMPARE(g->activeRow(), 2);
        QTRY_VERIFY(g->editMode());
        auto *line = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(line);
        QTest::keyClicks(line, QStringLiteral("TOUR"));
        QTest::keyClick(line, Qt::Key_Tab);
        QTRY_VERIFY(g->editMode());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Tournage"));
        QVERIFY(g->setActiveCell(1, 1));
        QCOMPARE(base.scalar(QStringLiteral("SELECT G_Lib FROM TGALLERY WHERE G_Code='TOUR'")).toString(),
                 QStringLiteral("Tournage"));

        // A click on the row header selects the row; Delete asks and deletes on Yes.
        QHeaderView *header = g->verticalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->width() / 2, header->sectionViewportPosition(1) + header->sectionSize(1) / 2));
        QVERIFY(g->isBlockSelected());
        prompts->answer(ui::Answer::Yes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
        QCOMPARE(prompts->texts(), QStringList{QStringLiteral("Confirmez-vous la suppression?")});
        QCOMPARE(base.scalar(QStringLiteral("SELECT COUNT(*) FROM TGALLERY")).toLong(), 1);

        const QString pdf = dir.filePath(QStringLiteral("Grille liee.pdf"));
        QVERIFY(gallery.printPdf(pdf));
        QVERIFY(QFileInfo(pdf).size() > 1000);
        const QString xlsx = dir.filePath(QStringLiteral("Grille liee.XLS"));
        QVERIFY(gallery.exportSheet(xlsx));
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-l"), xlsx});
        QVERIFY(unzip.waitForFinished());
        QCOMPARE(unzip.exitCode(), 0);
        QVERIFY(unzip.readAllStandardOutput().contains("xl/worksheets/sheet1.xml"));

        if (qEnvironmentVariableIntValue("VESTRAMO_GALLERY_SHOW")) {
            ui::setPrompts(nullptr);
            QTest::qWait(600000);
        }
        ui::setPrompts(nullptr);
    }
};

QTEST_MAIN(tst_galeriegrille)
#include "tst_galeriegrille.moc"
