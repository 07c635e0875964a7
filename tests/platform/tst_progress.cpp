// Long work: the busy pointer from the start, the progress window with its count once
// the work has lasted, "Annuler" where the work may stop, and the windows repainting
// meanwhile.
#include "platform/database.h"
#include "platform/progress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QLabel>
#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Counts its paints.
class Painted : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override { ++paints; }
};

} // namespace

class tst_progress : public QObject {
    Q_OBJECT

    int m_delay = 0;

private slots:
    void init() { m_delay = ui::Progress::delay(); }
    void cleanup() { ui::Progress::setDelay(m_delay); }

    void busyPointerThenWindowWithTheCount_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("shown");
        QTest::newRow("count and total") << "Exportation : ligne %1 sur %2" << qint64(40) << "Exportation : ligne 30 sur 40";
        QTest::newRow("count alone") << "Aperçu : page %1" << qint64(0) << "Aperçu : page 30";
    }
    void busyPointerThenWindowWithTheCount()
    {
        QFETCH(QString, label);
        QFETCH(qint64, total);
        ui::Progress::setDelay(60);
        {
            ui::Progress progress(label, total);
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            progress.step(1);
            QVERIFY(!progress.dialog()); // short work shows no window
            QTest::qWait(120);
            progress.step(30);
            QVERIFY(progress.dialog());
            QVERIFY(progress.dialog()->isVisible());
            QTEST(progress.dialog()->labelText(), "shown");
            QCOMPARE(progress.dialog()->findChildren<QPushButton *>().size(), 0); // not to be stopped
        }
        QVERIFY(!QApplication::overrideCursor());
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<QProgressDialog *>(w));
    }

    void cancelStopsTheWork()
    {
        ui::Progress::setDelay(0);
        ui::Progress progress(QStringLiteral("Impression : ligne %1 sur %2"), 1000, true);
        QVERIFY(progress.step(1));
        QVERIFY(progress.dialog());
        auto *annuler = progress.dialog()->findChild<QPushButton *>();
        QVERIFY(annuler);
        QCOMPARE(annuler->text(), QStringLiteral("Annuler"));
        QTimer::singleShot(0, annuler, &QPushButton::click);
        QTest::qWait(50);
        QVERIFY(!progress.step(2));
        QVERIFY(progress.cancelled());
    }

    // Work that tells its phases: each shows at once, however soon after the last, with
    // its own count and total; a pause hides the window until the next phase is told.
    void phasesShowAtOnce()
    {
        ui::Progress::setDelay(0);
        ui::Progress progress(QStringLiteral("Echelonnement"));
        ui::ProgressReport &report = progress;
        report.tell(1, QStringLiteral("Calcul : %1 sur %2"), 4);
        QVERIFY(progress.dialog());
        QVERIFY(progress.dialog()->isVisible());
        QCOMPARE(progress.dialog()->labelText(), QStringLiteral("Calcul : 0 sur 4"));
        QCOMPARE(progress.dialog()->maximum(), 1000);
        report.pause();
        QVERIFY(progress.dialog()->isHidden());
        report.tell(1, QStringLiteral("Enregistrement"));
        QVERIFY(progress.dialog()->isVisible());
        QCOMPARE(progress.dialog()->labelText(), QStringLiteral("Enregistrement"));
        QCOMPARE(progress.dialog()->maximum(), 0);
    }

    // A window of long work is drawn before the work starts: what it shows afterwards can
    // be painted at once, without the event loop.
    void shownDrawn()
    {
        QDialog window;
        auto *line = new Painted;
        line->setParent(&window);
        line->resize(10, 10);
        ui::showDrawn(&window);
        QVERIFY(window.windowHandle()->isExposed());
        const int before = line->paints;
        line->repaint();
        QCOMPARE(line->paints, before + 1);
    }

    void windowsRepaintMeanwhile()
    {
        Painted window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int before = window.paints;
        ui::Progress progress(QStringLiteral("Travail : %1"));
        QElapsedTimer busy;
        busy.start();
        for (int i = 0; busy.elapsed() < 300; ++i) {
            if (i % 1000 == 0)
                window.update();
            progress.step(i);
        }
        QVERIFY(window.paints > before);
    }

    // Work that steps its count while it holds the data bases for writing (between the
    // units of a group) draws the count, but runs no event until it lets them go: a timer
    // or a click acting then would write inside, or wait on, the work's transaction.
    void noEventWhileDataBasesHeld()
    {
        ui::Progress::setDelay(0);
        QTemporaryDir folder;
        db::Database base = db::Database::create(folder.filePath(QStringLiteral("plan.db")));
        base.execute("CREATE TABLE T (N INTEGER)");
        bool ran = false;
        ui::Progress progress(QStringLiteral("Travail : %1"), 10);
        {
            db::Transaction work(base);
            base.execute("INSERT INTO T (N) VALUES (1)");
            QTimer::singleShot(0, [&ran] { ran = true; });
            QElapsedTimer busy;
            busy.start();
            for (int i = 0; busy.elapsed() < 200; ++i)
                progress.step(i % 10);
            QVERIFY(!ran);
            QVERIFY(progress.dialog());
            work.commit();
        }
        QElapsedTimer after;
        after.start();
        while (!ran && after.elapsed() < 1000)
            progress.step(10);
        QVERIFY(ran);
    }

    // A click or a key meant for a window while the work runs acts neither then nor once
    // the work is over; afterwards the window answers again.
    void userInputRefusedMeanwhile_data()
    {
        QTest::addColumn<int>("delay"); // before the progress window shows
        QTest::newRow("before the progress window") << 100000;
        QTest::newRow("with the progress window") << 0;
    }
    void userInputRefusedMeanwhile()
    {
        QFETCH(int, delay);
        ui::Progress::setDelay(delay);
        QPushButton button(QStringLiteral("Enregistrer"));
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        int clicks = 0;
        connect(&button, &QPushButton::clicked, &button, [&clicks] { ++clicks; });
        {
            ui::Progress progress(QStringLiteral("Travail : %1"));
            QTimer::singleShot(0, &button, [&button] {
                QTest::mouseClick(&button, Qt::LeftButton);
                QTest::keyClick(&button, Qt::Key_Space);
            });
            QElapsedTimer busy;
            busy.start();
            for (int i = 0; busy.elapsed() < 200; ++i)
                progress.step(i);
        }
        QCoreApplication::processEvents();
        QCOMPARE(clicks, 0);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
    }

    // A box the work raises (a question, an error) takes its answer while the work waits.
    void boxRaisedByTheWorkIsAnswered()
    {
        ui::Progress::setDelay(0);
        ui::Progress progress(QStringLiteral("Travail : %1"));
        progress.step(1);
        QDialog box;
        box.setModal(true);
        auto *ok = new QPushButton(QStringLiteral("OK"), &box);
        int clicks = 0;
        connect(ok, &QPushButton::clicked, &box, [&clicks] { ++clicks; });
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::mouseClick(ok, Qt::LeftButton);
        QCOMPARE(clicks, 1);
        QVERIFY(box.close()); // and closes
    }

    // No window closes under the work, whether its close button or the program asks: the
    // work may be drawing from it. Once the work is over it closes again.
    void noWindowClosesMeanwhile_data()
    {
        QTest::addColumn<int>("delay"); // before the progress window shows
        QTest::addColumn<bool>("button"); // else close() from the program
        for (const auto &[when, delay] : {std::pair{"before the progress window", 100000}, {"with the progress window", 0}}) {
            QTest::newRow(qPrintable(QStringLiteral("close button, %1").arg(when))) << delay << true;
            QTest::newRow(qPrintable(QStringLiteral("close(), %1").arg(when))) << delay << false;
        }
    }
    void noWindowClosesMeanwhile()
    {
        QFETCH(int, delay);
        QFETCH(bool, button);
        ui::Progress::setDelay(delay);
        QPointer<QWidget> window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        {
            ui::Progress progress(QStringLiteral("Travail : %1"), 0, false, window);
            progress.step(1);
            if (button) { // as the window manager sends it
                QCloseEvent close;
                QCoreApplication::sendEvent(window->windowHandle(), &close);
            } else {
                QVERIFY(!window->close());
            }
            QElapsedTimer busy;
            busy.start();
            for (int i = 2; busy.elapsed() < 100; ++i)
                progress.step(i);
            QVERIFY(window);
            QVERIFY(window->isVisible());
        }
        QVERIFY(window->close());
        QTRY_VERIFY(!window);
    }
};

QTEST_MAIN(tst_progress)
#include "tst_progress.moc"
