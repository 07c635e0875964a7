// The date picker: its place beside the field, what it writes into a text box or the
// active grid cell, Escape, and the shared open flag.
#include "platform/gridfixture.h"
#include "platform/gridview.h"
#include "forms/f_calendar.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTest>

using namespace forms;
using grid::GridView;

// Checks of the date picker from its placing to the date it writes back. A picker aims at the
// focused field or at the grid it is given, and pick() or a key in its calendar writes the date
// there and closes it. The tests either build a picker directly or open it through F4 or the "..."
// button. Those two ways run a modal loop that blocks the test, so a zero-delay timer is queued
// first to act on the picker from inside that loop. The open flag is shared by the program and
// must be down again once a picker has closed.
class tst_f_calendar : public QObject {
    Q_OBJECT

    // A window with a date field inside a frame, the field having the focus.
    struct Form {
        // Declared first because the members below are built with it as parent. It also owns them:
        // its destructor deletes the frame and, through it, the field.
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
            // The focus is what matters to the picker tests: the picker takes the focused field as
            // its target.
            field->setFocus();
        }
    };

private slots:
    // Lowers the shared flag after each row, even when a check failed while it was still raised.
    void cleanup() { Marque_Calendrier_Ouvert(false); }

    void placement_data()
    {
        QTest::addColumn<bool>("grid");
        QTest::addColumn<QRect>("target");
        QTest::addColumn<QPoint>("expected");
        const QSize screen(1024, 768), picker(269, 237);
        Q_UNUSED(screen);
        Q_UNUSED(picker);
        // The picker's left edge touches the field's right edge, 100 + 80 = 180, and the tops are
        // level.
        QTest::newRow("right of the field") << false << QRect(100, 100, 80, 20) << QPoint(180, 100);
        // On the right it would end at 900 + 80 + 269 = 1249, beyond 1024, so its right edge meets
        // the field's left one: 900 - 269 = 631.
        QTest::newRow("near the right edge: to the left") << false << QRect(900, 100, 80, 20) << QPoint(631, 100);
        // From the field's top it would reach 700 + 237 = 937, beyond 768, so the bottoms are
        // aligned: 700 + 20 - 237 = 483.
        QTest::newRow("near the bottom: bottoms level") << false << QRect(100, 700, 80, 20) << QPoint(180, 483);
        QTest::newRow("near both edges") << false << QRect(900, 700, 80, 20) << QPoint(631, 483);
        // For a grid the target does not count. The place is half the space left in the window,
        // rounded down: (800 - 269) / 2 = 265 and (600 - 237) / 2 = 181.
        QTest::newRow("grid: centred by the window's size") << true << QRect(900, 700, 80, 20) << QPoint(265, 181);
    }
    void placement()
    {
        QFETCH(bool, grid);
        QFETCH(QRect, target);
        // The three sizes are, in order, the window's, the picker's and the screen's; swapping
        // them would still compile.
        QTEST(Place_Calendrier(grid, target, QSize(800, 600), QSize(269, 237), QSize(1024, 768)), "expected");
    }

    void opensBesideTheFieldInsideItsFrame()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        // Target and position are both settled by the constructor: they are read here without
        // showing the picker.
        F_CALENDAR picker(&form.window);
        QCOMPARE(picker.target(), form.field);
        // The field's place on the screen, summed through its parents: the window's origin, then
        // the frame's offset, then the field's own. Using field->pos() alone would miss the frame.
        const QPoint field = form.window.geometry().topLeft() + QPoint(40 + 15, 30 + 20);
        const QSize screen = form.window.screen()->size();
        // The expected place comes from the function tested above, with the picker's real size, so
        // this checks only what the picker passes to it.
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
        // The French short date is dd/MM/yyyy, the form expected in the field below.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        // Raised by hand because the picker is built directly here. Closing it must lower the flag
        // whichever way it closes, Escape included.
        Marque_Calendrier_Ouvert(true);
        F_CALENDAR picker(&form.window);
        picker.show();
        QCOMPARE(picker.CAL->selectedDate(), QDate::currentDate()); // whatever the field holds
        QDate expected = QDate::currentDate();
        if (key == 0) {
            expected = QDate(2026, 3, 4);
            // Stands in for the click, since the place of a day in the calendar changes with the
            // month shown.
            picker.pick(expected);
        } else {
            // Return takes the day already selected, which is today; Escape closes without
            // writing, so the field keeps 01/01/2020.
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
        // The column comes first, then the row: column 5 holds dates, and row 2 is the one checked
        // for a change below.
        QVERIFY(g.setActiveCell(5, 2));
        F_CALENDAR picker(&g);
        QCOMPARE(picker.target(), &g);
        QCOMPARE(picker.pos(), QPoint((g.width() - picker.width()) / 2, (g.height() - picker.height()) / 2));
        picker.pick(QDate(2026, 7, 14));
        QCOMPARE(g.text(5, 2), QStringLiteral("14/07/2026"));
        // The date must count as an edit of the row, not only as text shown in the cell.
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
        // Queued before the key press, as keyClick returns only once the modal picker has closed.
        // The timer fires in the picker's own event loop.
        QTimer::singleShot(0, this, [&] {
            auto *picker = qobject_cast<F_CALENDAR *>(QApplication::activeModalWidget());
            QVERIFY(picker);
            flagWhileOpen = Calendrier_Est_Ouvert();
            QTest::keyClick(picker->CAL, Qt::Key(key));
        });
        QTest::keyClick(form.field, Qt::Key_F4);
        QCOMPARE(flagWhileOpen, true);
        QCOMPARE(Calendrier_Est_Ouvert(), false);
        // Only whether the text changed is compared, so the date format of the current locale
        // plays no part.
        QCOMPARE(form.field->text() != QStringLiteral("01/01/2020"), written);
    }

    // The "..." beside a date box goes with its box: hidden, locked or disabled with it, and
    // its click never writes a date into the control that has the focus.
    void pickerButtonFollowsItsField_data()
    {
        QTest::addColumn<QString>("etat"); // what was done to the box
        QTest::addColumn<bool>("parF4");   // the button opens the picker by the box's F4
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("actif");
        QTest::addColumn<QString>("ecrit"); // the box's text after the click
        // Built from the default locale's short format, as the text box follows it; the grid cells
        // use dd/MM/yyyy instead.
        const QString pique = QDate(2026, 7, 14).toString(QLocale().dateFormat(QLocale::ShortFormat));
        // Each state is run for both ways of opening, so the rows come in pairs with the same
        // expectations.
        for (bool f4 : {false, true}) {
            const char *voie = f4 ? " (F4)" : "";
            QTest::addRow("free%s", voie) << "" << f4 << true << true << pique;
            // A hidden box hides its button but leaves it enabled, so the click itself has to be
            // ignored for the date to stay.
            QTest::addRow("hidden%s", voie) << "hidden" << f4 << false << true << "01/01/2020";
            // A read-only box keeps its button in view but disabled, the same as a disabled box.
            QTest::addRow("locked%s", voie) << "locked" << f4 << true << false << "01/01/2020";
            QTest::addRow("disabled%s", voie) << "disabled" << f4 << true << false << "01/01/2020";
            QTest::addRow("shown again%s", voie) << "shown again" << f4 << true << true << pique;
            QTest::addRow("unlocked again%s", voie) << "unlocked again" << f4 << true << true << pique;
        }
    }
    void pickerButtonFollowsItsField()
    {
        QFETCH(QString, etat);
        QFETCH(bool, parF4);
        Form form;
        // A second field that takes the focus before the click. It must end up empty, which shows
        // that the date goes to the button's own box.
        auto *autre = new QLineEdit(&form.window);
        autre->setGeometry(15, 250, 90, 22);
        auto *bouton = new QPushButton(QStringLiteral("..."), form.frame);
        bouton->setGeometry(110, 20, 24, 22);
        autre->show();
        bouton->show();
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        Calendrier_F4(form.field);
        // This opener sends F4 to whatever has the focus. It reaches the right box only if
        // Bouton_Calendrier moves the focus there before calling it.
        if (parF4)
            Bouton_Calendrier(bouton, form.field, [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4); });
        else
            Bouton_Calendrier(bouton, form.field);
        // The state changes come after the button was tied to its box, so the button has to follow
        // them as they happen. The "again" rows go through the change and back.
        if (etat.startsWith(QLatin1String("hidden")) || etat == QLatin1String("shown again"))
            form.field->hide();
        if (etat == QLatin1String("locked") || etat == QLatin1String("unlocked again"))
            form.field->setReadOnly(true);
        if (etat == QLatin1String("disabled"))
            form.field->setEnabled(false);
        if (etat == QLatin1String("shown again"))
            form.field->show();
        if (etat == QLatin1String("unlocked again"))
            form.field->setReadOnly(false);
        // isHidden reads the button's own state, whereas isVisible would also depend on its
        // parents being shown.
        QTEST(!bouton->isHidden(), "visible");
        QTEST(bouton->isEnabled(), "actif");

        autre->setFocus();
        bool ouvert = false;
        QTimer::singleShot(0, this, [&ouvert] {
            // When the click is ignored there is no modal widget; the cast of a null pointer gives
            // null and the timer does nothing.
            if (auto *picker = qobject_cast<F_CALENDAR *>(QApplication::activeModalWidget())) {
                ouvert = true;
                picker->pick(QDate(2026, 7, 14));
            }
        });
        // A hidden button takes the click of a shortcut or a macro all the same.
        emit bouton->clicked();
        // If no picker opened, the timer is still waiting. It runs here, while the local variable
        // it refers to still exists.
        QCoreApplication::processEvents();
        QTEST(form.field->text(), "ecrit");
        QCOMPARE(autre->text(), QString());
        QCOMPARE(Calendrier_Est_Ouvert(), false);
    }

    // A locked box keeps its date whatever opens the picker on it.
    void lockedFieldKeepsItsDate()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        Calendrier_F4(form.field);
        // Locked after F4 was installed, so the lock has to be looked at when the key is pressed
        // or the date written.
        form.field->setReadOnly(true);
        QTimer::singleShot(0, this, [] {
            if (auto *picker = qobject_cast<F_CALENDAR *>(QApplication::activeModalWidget()))
                picker->pick(QDate(2026, 7, 14));
        });
        QTest::keyClick(form.field, Qt::Key_F4);
        // Lets the timer run if F4 opened nothing. The test accepts either outcome, no picker or a
        // picker that writes nothing, as long as the text stays.
        QCoreApplication::processEvents();
        QCOMPARE(form.field->text(), QStringLiteral("01/01/2020"));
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
        // No timer is queued for this key press, because no modal loop is expected in column 2.
        QVERIFY(g.setActiveCell(2, 1)); // not a date column: F4 is left to the grid
        QTest::keyClick(&g, Qt::Key_F4);
        QCOMPARE(Calendrier_Est_Ouvert(), false);
        QVERIFY(g.setActiveCell(5, 1));
        // Queued only now, after the check on column 2, so that it meets the picker opened from
        // column 5.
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
        // Must come before the picker is built: widgets take their locale from the default one on
        // construction.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        F_CALENDAR picker;
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        // The calendar's inner table is reached by its type. Its row 0 holds the day names as
        // ordinary cells, so they can be measured like the dates.
        const auto *view = picker.CAL->findChild<QTableView *>();
        QVERIFY(view);
        const QAbstractItemModel *model = view->model();
        QStringList names;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex header = model->index(0, c);
            const QString name = model->data(header).toString();
            QFont font = view->font();
            // The header cells may carry a font of their own, wider than the view's; the width has
            // to be measured with the font actually drawn.
            if (const QVariant f = model->data(header, Qt::FontRole); f.isValid())
                font = f.value<QFont>();
            names << name;
            // The cell's text is drawn inside a margin of a few pixels each side.
            QVERIFY2(view->visualRect(header).width() >= QFontMetrics(font).horizontalAdvance(name) + 6,
                     qPrintable(QStringLiteral("%1: %2 px").arg(name).arg(view->visualRect(header).width())));
        }
        // Put back before the last check, which leaves the method at once if it fails.
        QLocale::setDefault(before);
        // Makes sure that the names measured were the French ones; the widths alone would also
        // pass for another language.
        QVERIFY2(names.contains(QStringLiteral("sam.")), qPrintable(names.join(u' ')));
    }
};

QTEST_MAIN(tst_f_calendar)
#include "tst_f_calendar.moc"
