// The welcome window: its picture chosen from the ini settings, the reference height it
// sets, and its place under the menu bar at the end of the start.

#include "shell/geometrie_menu.h"
#include "shell/etat.h"
#include "shell/twips.h"
#include "shell/facceuil.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace shell;

class tst_facceuil : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void cleanup()
    {
        Reglages.Mire_Active = true;
        Reglages.Mire_Plan.clear();
        Reglages.Hauteur_Ref = 0;
    }

    // Must run first: no welcome window exists yet.
    void notShownWhileAnotherWindowIsThere()
    {
        QWidget menu;
        QWidget login; // the log-in window did not unload itself
        login.show();
        QVERIFY(!Afficher_Accueil(&menu, Vue_Etat()));
        QVERIFY(!Fenetre_Accueil());
        QCOMPARE(Reglages.Hauteur_Ref, 0);
    }

    void picture_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("file"); // "<png>": a picture written for the test
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("family");
        QTest::newRow("built-in") << true << "" << true << false;
        QTest::newRow("family's picture") << true << "<png>" << true << true;
        QTest::newRow("missing file keeps the built-in") << true << "/nowhere/mire.png" << true << false;
        QTest::newRow("switched off") << false << "<png>" << false << false;
    }
    void picture()
    {
        QFETCH(bool, active);
        QFETCH(QString, file);
        QFETCH(bool, shown);
        QFETCH(bool, family);
        if (file == "<png>") {
            file = m_dir.path() + "/mire.png";
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(file));
        }
        Reglages.Mire_Active = active;
        Reglages.Mire_Plan = file;
        FAcceuil w(Vue_Etat());
        Reglages.Hauteur_Ref = w.hauteurReference();
        QCOMPARE(w.image()->objectName(), QString("Img_Acceuil"));
        QCOMPARE(w.image()->isVisibleTo(&w), shown);
        QCOMPARE(w.imageFamille(), family);
        const QPixmap pixmap = w.image()->pixmap();
        QVERIFY(!pixmap.isNull());
        QCOMPARE(pixmap.size(), family ? QSize(40, 30) : QPixmap(Image_Accueil_Integree()).size());
        QCOMPARE(Reglages.Hauteur_Ref,
                 Hauteur_Reference(Hauteur_Ecran(), Pixels_Vers_Twips(w.frameGeometry().height())));
    }

    void builtInPictureIsShipped() { QVERIFY(!QPixmap(Image_Accueil_Integree()).isNull()); }

    void placedUnderTheMenuBar()
    {
        QWidget menu;
        menu.setGeometry(0, 0, 600, 40);
        FAcceuil *w = Afficher_Accueil(&menu, Vue_Etat());
        QVERIFY(w);
        Reglages.Hauteur_Ref = w->hauteurReference();
        QCOMPARE(Fenetre_Accueil(), w);
        QVERIFY(w->isVisible());
        QVERIFY(Reglages.Hauteur_Ref > 0);
        const QRect m = menu.frameGeometry();
        QCOMPARE(w->frameGeometry().left(), m.left());
        QCOMPARE(w->frameGeometry().width(), m.width());
        QVERIFY(w->frameGeometry().top() >= m.bottom());
        QCOMPARE(w->image()->geometry(), w->rect()); // the picture fills the window
        // Shown once for the run: a second call gives the same window.
        QCOMPARE(Afficher_Accueil(&menu, Vue_Etat()), w);
        delete w;
    }
};

QTEST_MAIN(tst_facceuil)
#include "tst_facceuil.moc"
