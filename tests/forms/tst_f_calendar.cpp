// The date picker: its place beside the field, what it writes into a text box or the
// active grid cell, Escape, and the shared open flag.
#include "platform/gridfixture.h"
#include "platform/gridview.h"
#include "forms/f_calendar.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QTest>

using namespace forms;
using grid::GridView;

class tst_f_calendar : public QObject {
    Q_OBJECT

    // A window with a date field inside a frame, the field having the focus.
    struct Form {
        QWidget window;
        QFrame *frame = new QFrame(&window);
        QLineEdit *field = new QLineEdit(frame);
        Form()
        {
            window.setGeometry(120, 90, 500, 300);
            frame->setGeometry(40, 30, 300, 200);
            field->setGeometry(15, 20, 90, 22);
            field->setText(QStringLiteral("01/01/2020"));
            window.show();
            window.activateWindow();
            field->setFocus();
        }
    };

private slots:
    void cleanup() { Marque_Calendrier_Ouvert(false); }

    void placement_data()
    {
        QTest::addColumn<bool>("grid");
        QTest::addColumn<QRect>("target");
        QTest::addColumn<QPoint>("expected");
        const QSize screen(1024, 768), picker(269, 237);
        Q_UNUSED(screen);
        Q_UNUSED(picker);
        QTest::newRow("right of the field") << false << QRect(100, 100, 80, 20) << QPoint(180, 100);
        QTest::newRow("near the right edge: to the left") << false << QRect(900, 100, 80, 20) << QPoint(631, 100);
        QTest::newRow("near the bottom: bottoms level") << false << QRect(100, 700, 80, 20) << QPoint(180, 483);
        QTest::newRow("near both edges") << false << QRect(900, 700, 80, 20) << QPoint(631, 483);
        QTest::newRow("grid: centred by the window's size") << true << QRect(900, 700, 80, 20) << QPoint(265, 181);
    }
    void placement()
    {
        QFETCH(bool, grid);
        QFETCH(QRect, target);
        QTEST(Place_Calendrier(grid, target, QSize(800, 600), QSize(269, 237), QSize(1024, 768)), "expected");
    }

    void opensBesideTheFieldInsideItsFrame()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        F_CALENDAR picker(&form.window);
        QCOMPARE(picker.target(), form.field);
        const QPoint field = form.window.geometry().topLeft() + QPoint(40 + 15, 30 + 20);
        const QSize screen = form.window.screen()->size();
        QCOMPARE(picker.pos(), Place_Calendrier(false, QRect(field, form.field->size()), form.window.size(),
                                                picker.size(), screen));
    }

    void picking_data()
    {
        QTest::addColumn<int>("key"); // 0: a click on a date
        QTest::addColumn<bool>("written");
        QTest::newRow("click") << 0 << true;
        QTest::newRow("enter") << int(Qt::Key_Return) << true;
        QTest::newRow("escape") << int(Qt::Key_Escape) << false;
    }
    void picking()
    {
        QFETCH(int, key);
        QFETCH(bool, written);
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        Marque_Calendrier_Ouvert(true);
        F_CALENDAR picker(&form.window);
        picker.show();
        QCOMPARE(picker.CAL->selectedDate(), QDate::currentDate()); // whatever the field holds
        QDate expected = QDate::currentDate();
        if (key == 0) {
            expected = QDate(2026, 3, 4);
            picker.pick(expected);
        } else {
            QTest::keyClick(picker.CAL, Qt::Key(key));
        }
        QCOMPARE(Calendrier_Est_Ouvert(), false);
        QVERIFY(!picker.isVisible());
        QCOMPARE(form.field->text(), written ? expected.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("01/01/2020"));
        QLocale::setDefault(QLocale::c());
    }

    void gridCellReceivesTheDate()
    {
        GridView g;
        g.setColumns(gridfixture::sectionColumns());
        g.setMaxRows(2);
        g.resize(600, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.activateWindow();
        g.setFocus();
        QVERIFY(g.setActiveCell(5, 2));
        F_CALENDAR picker(&g);
        QCOMPARE(picker.target(), &g);
        QCOMPARE(picker.pos(), QPoint((g.width() - picker.width()) / 2, (g.height() - picker.height()) / 2));
        picker.pick(QDate(2026, 7, 14));
        QCOMPARE(g.text(5, 2), QStringLiteral("14/07/2026"));
        QVERIFY(g.grid()->rowChanged(2));
    }

    void f4OpensThePickerModal_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("written");
        QTest::newRow("enter") << int(Qt::Key_Return) << true;
        QTest::newRow("escape") << int(Qt::Key_Escape) << false;
    }
    void f4OpensThePickerModal()
    {
        QFETCH(int, key);
        QFETCH(bool, written);
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        Calendrier_F4(form.field);
        bool flagWhileOpen = false;
        QTimer::singleShot(0, this, [&] {
            auto *picker = qobject_cast<F_CALENDAR *>(QApplication::activeModalWidget());
            QVERIFY(picker);
            flagWhileOpen = Calendrier_Est_Ouvert();
            QTest::keyClick(picker->CAL, Qt::Key(key));
        });
        QTest::keyClick(form.field, Qt::Key_F4);
        QCOMPARE(flagWhileOpen, true);
        QCOMPARE(Calendrier_Est_Ouvert(), false);
        QCOMPARE(form.field->text() != QStringLiteral("01/01/2020"), written);
    }

    void f4InAGridDateColumn()
    {
        GridView g;
        g.setColumns(gridfixture::sectionColumns());
        g.setMaxRows(2);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.activateWindow();
        g.setFocus();
        Calendrier_F4(&g);
        QVERIFY(g.setActiveCell(2, 1)); // not a date column: F4 is left to the grid
        QTest::keyClick(&g, Qt::Key_F4);
        QCOMPARE(Calendrier_Est_Ouvert(), false);
        QVERIFY(g.setActiveCell(5, 1));
        QTimer::singleShot(0, this, [] {
            auto *picker = qobject_cast<F_CALENDAR *>(QApplication::activeModalWidget());
            QVERIFY(picker);
            QTest::keyClick(picker->CAL, Qt::Key_Return);
        });
        QTest::keyClick(&g, Qt::Key_F4);
        QCOMPARE(g.text(5, 1), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
        QCOMPARE(Calendrier_Est_Ouvert(), false);
    }

    // In French the day names ("sam.") and the dates show whole.
    void frenchDayNamesShowWhole()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        F_CALENDAR picker;
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        const auto *view = picker.CAL->findChild<QTableView *>();
        QVERIFY(view);
        const QAbstractItemModel *model = view->model();
        QStringList names;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex header = model->index(0, c);
            const QString name = model->data(header).toString();
            QFont font = view->font();
            if (const QVariant f = model->data(header, Qt::FontRole); f.isValid())
                font = f.value<QFont>();
            names << name;
            // The cell's text is drawn inside a margin of a few pixels each side.
            QVERIFY2(view->visualRect(header).width() >= QFontMetrics(font).horizontalAdvance(name) + 6,
                     qPrintable(QStringLiteral("%1: %2 px").arg(name).arg(view->visualRect(header).width())));
        }
        QLocale::setDefault(before);
        QVERIFY2(names.contains(QStringLiteral("sam.")), qPrintable(names.join(u' ')));
    }
};

QTEST_MAIN(tst_f_calendar)
#include "tst_f_calendar.moc"
