// The choice of a report template: the search by prefix, Choix_Rpt with none, one or
// several templates (the chooser FCHXRPT driven as a user would), and the word-processor
// template chooser FCHXMODL.
#include "platform/gridview.h"
#include "platform/scriptedprompts.h"
#include "shell/etat.h"
#include "tools/choix_rpt.h"
#include "tools/fchxmodl.h"
#include "tools/fchxrpt.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

using namespace tools;

namespace {

void touch(const QString &path)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
}

// What the user does in the chooser once it shows.
enum class Geste { Ok, Enter, DoubleClick, Annule, Escape };

void agit(FenetreChoix &w, int row, Geste geste)
{
    grid::GridView *list = w.DBG_Liste;
    list->setFocus();
    if (geste == Geste::Annule) {
        QTest::mouseClick(w.Cmd_Annule, Qt::LeftButton);
        return;
    }
    if (geste == Geste::Escape) {
        QTest::keyClick(list, Qt::Key_Escape);
        return;
    }
    switch (geste) {
    case Geste::Ok:
        list->setActiveCell(1, row);
        QTest::mouseClick(w.Cmd_Ok, Qt::LeftButton);
        break;
    case Geste::Enter:
        list->setActiveCell(1, row);
        QTest::keyClick(list, Qt::Key_Return);
        break;
    default: {
        const QPoint centre = list->visualRect(list->model()->index(row - 1, 0)).center();
        // A double click is a click followed by the double-click event.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
    }
    }
}

} // namespace

class tst_choix_rpt : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<ui::ScriptedPrompts> m_prompts;

    QString folder() const { return m_dir->path() + u'/'; }
    void files(const QStringList &names)
    {
        for (const QString &name : names)
            touch(m_dir->filePath(name));
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_prompts = std::make_shared<ui::ScriptedPrompts>();
        ui::setPrompts(m_prompts);
    }
    void cleanup()
    {
        ui::setPrompts(nullptr);
        m_dir.reset();
    }

    void search()
    {
        files({"IMPOFB.rpt", "IMPOF.rpt", "impofa.RPT", "IMPSUIV.rpt", "IMPOF.txt", "XIMPOF.rpt"});
        QVERIFY(QDir(m_dir->path()).mkdir("IMPOFDIR.rpt")); // only ordinary files count
        const QStringList expected{"IMPOF.rpt", "impofa.RPT", "IMPOFB.rpt"};
        QCOMPARE(Modeles_Rpt(folder(), "IMPOF"), expected);
        QCOMPARE(Modeles_Rpt(m_dir->path(), "impof"), expected);
        QCOMPARE(Modeles_Rpt(QDir::toNativeSeparators(m_dir->path()) + "\\", "IMPOF"), expected);
        QCOMPARE(Modeles_Rpt(folder(), "IMPHTMPS"), QStringList());
    }

    void choixRpt_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<int>("row");   // 0: no chooser expected
        QTest::addColumn<int>("geste");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        const QStringList two{"IMPOF.rpt", "IMPOFA.rpt"};
        QTest::newRow("none") << QStringList{"IMPSUIV.rpt"} << 0 << 0 << "" << QStringList{"Aucun modèle d'impression trouvé"};
        QTest::newRow("one, spelt as on disk") << QStringList{"IMPOF_2.rpt", "IMPSUIV.rpt"} << 0 << 0 << "IMPOF_2.rpt" << none;
        QTest::newRow("variant by OK") << two << 2 << int(Geste::Ok) << "IMPOFA.RPT" << none;
        QTest::newRow("standard by Enter") << two << 1 << int(Geste::Enter) << "IMPOF.RPT" << none;
        QTest::newRow("variant by double click") << two << 2 << int(Geste::DoubleClick) << "IMPOFA.RPT" << none;
        QTest::newRow("cancel") << two << 2 << int(Geste::Annule) << "" << none;
        QTest::newRow("escape") << two << 2 << int(Geste::Escape) << "" << none;
    }
    void choixRpt()
    {
        QFETCH(QStringList, present);
        QFETCH(int, row);
        QFETCH(int, geste);
        QFETCH(QStringList, messages);
        files(present);

        QStringList rows;
        QString initialName;
        bool shown = false;
        QTimer::singleShot(0, this, [&] {
            auto *w = qobject_cast<FCHXRPT *>(QApplication::activeModalWidget());
            if (!w)
                return;
            shown = true;
            for (int r = 1; r <= w->nombreLignes(); ++r)
                rows << w->texteLigne(r);
            initialName = w->CTX_NOMRPT->text();
            agit(*w, row, Geste(geste));
            if (w->isVisible()) { // the gesture failed: the test must not hang
                QTest::qFail("chooser still open", __FILE__, __LINE__);
                w->hide();
            }
        });
        QTEST(Choix_Rpt(shell::Vue_Etat(), folder(), "IMPOF"), "expected");
        QCOMPARE(m_prompts->texts(), messages);
        QCOMPARE(shown, row > 0);
        if (row > 0) {
            QCOMPARE(rows, QStringList({"*STANDARD*", "A"}));
            QCOMPARE(initialName, QString("IMPOF.rpt")); // the first file, as found
        }
    }

    void chooserFollowsTheActiveRow()
    {
        files({"IMPOF.rpt", "IMPOFA.rpt", "IMPOF_2.rpt"});
        FCHXRPT w(shell::Vue_Etat());
        QCOMPARE(w.windowTitle(), QString("Choix du modèle d'impression (.rpt)"));
        w.CTX_PATH->setText(folder());
        w.CTX_PREFRPT->setText("IMPOF");
        w.show();
        QCOMPARE(w.nombreLignes(), 3);
        QCOMPARE(w.texteLigne(3), QString("_2"));
        w.DBG_Liste->setFocus();
        QTest::keyClick(w.DBG_Liste, Qt::Key_Down);
        QCOMPARE(w.CTX_NOMRPT->text(), QString("IMPOFA.RPT"));
        QTest::keyClick(w.DBG_Liste, Qt::Key_Down);
        QCOMPARE(w.CTX_NOMRPT->text(), QString("IMPOF_2.RPT"));

        // Shown again, the list is read again from the folder.
        w.hide();
        QVERIFY(QFile::remove(m_dir->filePath("IMPOFA.rpt")));
        w.show();
        QCOMPARE(w.nombreLignes(), 2);
        QCOMPARE(w.CTX_NOMRPT->text(), QString("IMPOF.rpt"));
    }

    void wordTemplates_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("geste");
        QTest::addColumn<QString>("expected"); // after the folder
        QTest::newRow("standard, no extension added") << 1 << int(Geste::Ok) << "LETTRE";
        QTest::newRow("four characters off a .dotx") << 3 << int(Geste::Enter) << "LETTREA.";
        QTest::newRow("variant of a .dot") << 4 << int(Geste::DoubleClick) << "LETTREB";
        QTest::newRow("cancel") << 4 << int(Geste::Annule) << "";
        QTest::newRow("escape") << 4 << int(Geste::Escape) << "";
    }
    void wordTemplates()
    {
        QFETCH(int, row);
        QFETCH(int, geste);
        QFETCH(QString, expected);
        files({"LETTRE.dot", "LETTRE.dotx", "LETTREA.dotx", "LETTREB.dot", "LETTREC.rpt", "AUTRE.dot"});
        FCHXMODL w(shell::Vue_Etat());
        QCOMPARE(w.windowTitle(), QString("Choix du modèle de document WORD (.dot)"));
        QVERIFY(w.CHK_PDF->isHidden());
        QVERIFY(w.Check1->isHidden());
        w.CTX_PATH->setText(folder());
        w.CTX_PREFDOT->setText("LETTRE");
        w.show();
        QCOMPARE(w.nombreLignes(), 4);
        QStringList rows;
        for (int r = 1; r <= w.nombreLignes(); ++r)
            rows << w.texteLigne(r);
        QCOMPARE(rows, QStringList({"*Standard*", "*Standard*", "A.", "B"}));
        QCOMPARE(w.CTX_NOMDOT->text(), folder() + "LETTRE");

        agit(w, row, Geste(geste));
        QVERIFY(!w.isVisible());
        QCOMPARE(w.CTX_NOMDOT->text(), expected.isEmpty() ? QString() : folder() + expected);
    }
};

QTEST_MAIN(tst_choix_rpt)
#include "tst_choix_rpt.moc"
