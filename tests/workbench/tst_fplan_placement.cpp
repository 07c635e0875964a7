// Where the planning window opens on a 1024 x 768 screen whose windows have frames: under
// the menu window, its shortcut row included, wherever the menu window stands, and within
// the screen. The program runs on
// its own screen, set before the application starts (see main).

#include "app/stock_run.h"
#include "planfixture.h"
#include "platform/frenchlocale.h"
#include "shell/etat.h"
#include "shell/menupla.h"
#include "shell/registre_fenetres.h"
#include "support/fenetre.h"
#include "support/runstate.h"
#include "workbench/fenetres.h"
#include "workbench/fplan.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace workbench;

class tst_fplan_placement : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui::installFrench(*qApp); }

    // Where the start puts the menu window, or lower when a panel of the desktop holds the
    // top of the screen.
    void underTheMenuWindow_data()
    {
        QTest::addColumn<int>("panneau"); // pixels
        QTest::newRow("menu at the top") << 0;
        QTest::newRow("menu under a panel") << 30;
    }
    void underTheMenuWindow()
    {
        QFETCH(int, panneau);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), QSize(1024, 768));
        fixture::PlanFixture family;
        fixture::RunState etat(family);
        QVERIFY(family.ouvre());
        family.fabriques({"A100"});
        family.ligne(QStringLiteral("A100"), QStringLiteral("B0012"), 0, 5);

        // The menu window as the start places it.
        workbench::Enregistrer_Fenetres(app::Stock_Run());
        shell::MENUPLA menu(etat.vue());
        QVERIFY(fixture::montre(&menu));
        shell::Reglages.Top_Fenetres = menu.Geometrie_Demarrage();
        menu.move(0, panneau);
        QTRY_COMPARE(menu.frameGeometry().topLeft(), QPoint(0, panneau));

        menu.entree(QStringLiteral("M_PLANN_PREV"))->trigger();
        QPointer<FPLAN> w = qobject_cast<FPLAN *>(shell::Instance_Fenetre(QStringLiteral("M_PLANN_PREV")));
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w.data()));
        QTRY_VERIFY(!w->En_Chargement);
        const QToolButton *raccourci = menu.bouton(QStringLiteral("CMD_M_PLANN"));
        QVERIFY(raccourci->isVisible());
        const int basRaccourci = raccourci->mapToGlobal(QPoint(0, raccourci->height())).y();

        const QRect cadre = w->frameGeometry();
        QVERIFY2(cadre.top() > menu.frameGeometry().bottom(),
                 qPrintable(QStringLiteral("top %1, menu bottom %2").arg(cadre.top()).arg(menu.frameGeometry().bottom())));
        QVERIFY(cadre.top() > basRaccourci);
        QVERIFY2(QGuiApplication::primaryScreen()->geometry().contains(cadre),
                 qPrintable(QStringLiteral("%1,%2 %3 x %4").arg(cadre.x()).arg(cadre.y()).arg(cadre.width()).arg(cadre.height())));
        w->Cmd_Quitter->click();
        QTRY_VERIFY(!w);
    }
};

int main(int argc, char *argv[])
{
    // A screen of 1024 x 768 at 96 dpi, whose windows get frames as a window manager's.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("ecran.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(R"({"windowFrameMargins": true, "screens": [{"name": "ecran", "x": 0, "y": 0, "width": 1024,
                   "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    tst_fplan_placement test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fplan_placement.moc"
