// The welcome window: its picture chosen from the ini settings, the reference height it
// sets, and its place under the menu bar at the end of the start.

#include "shell/geometrie_menu.h"
#include "shell/etat.h"
#include "shell/twips.h"
#include "shell/facceuil.h"

#include <QLabel>
#include <QPainter>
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

    // The picture is drawn stretched to the label, and smooth: what the user sees stays
    // within a level of the area-averaged scaling, shrunk or enlarged.
    void pictureStretchedSmoothly_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("shrunk") << QSize(330, 250);
        QTest::newRow("enlarged") << QSize(1100, 900);
    }
    void pictureStretchedSmoothly()
    {
        QFETCH(QSize, size);
        // Shades and sharp edges, where a scaling without filtering shows.
        QImage picture(400, 300, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 255 / 400, y * 255 / 300, (x / 7 + y / 5) % 2 ? 220 : 30));
        Reglages.Mire_Plan = m_dir.path() + "/degrade.png";
        QVERIFY(picture.save(Reglages.Mire_Plan));
        FAcceuil w(Vue_Etat());
        w.resize(size);
        const QImage shown = w.image()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(shown.size(), size);
        const QImage reference = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        qint64 difference = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const QRgb a = shown.pixel(x, y), b = reference.pixel(x, y);
                difference += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
            }
        const double mean = double(difference) / (3.0 * size.width() * size.height());
        QVERIFY2(mean < 1, qPrintable(QString::number(mean)));
    }

    // Drawn a band of rows at a time, the picture is the very one stretched at once: the
    // same pixels, whatever the height.
    void pictureSameAsStretchedAtOnce_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("part"); // painted again alone; empty: the whole picture
        QTest::newRow("one band") << QSize(300, 50) << QRect();
        QTest::newRow("bands and a part") << QSize(530, 411) << QRect();
        QTest::newRow("screen") << QSize(1280, 984) << QRect();
        QTest::newRow("rows uncovered") << QSize(530, 411) << QRect(0, 101, 530, 150);
        QTest::newRow("a part uncovered") << QSize(530, 411) << QRect(37, 101, 205, 150);
    }
    void pictureSameAsStretchedAtOnce()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, part);
        QImage picture(400, 300, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 255 / 400, (x * y) % 256, (x / 7 + y / 5) % 2 ? 220 : 30));
        Reglages.Mire_Plan = m_dir.path() + "/bandes.png";
        QVERIFY(picture.save(Reglages.Mire_Plan));
        FAcceuil w(Vue_Etat());
        w.resize(size);
        const QImage shown = w.image()->grab(part.isEmpty() ? QRect(QPoint(), size) : part)
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);

        QImage atOnce(size, QImage::Format_RGB32);
        QPainter p(&atOnce);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(atOnce.rect(), QPixmap(Reglages.Mire_Plan));
        p.end();
        QCOMPARE(shown, part.isEmpty() ? atOnce : atOnce.copy(part));
    }

    // A picture with transparent parts shows the window's background through them; an
    // opaque one covers it.
    void backgroundThroughTransparentParts_data()
    {
        QTest::addColumn<bool>("transparent");
        QTest::newRow("transparent") << true;
        QTest::newRow("opaque") << false;
    }
    void backgroundThroughTransparentParts()
    {
        QFETCH(bool, transparent);
        QImage picture(40, 30, QImage::Format_ARGB32);
        picture.fill(transparent ? QColor(0, 0, 0, 0) : QColor(Qt::darkGreen));
        Reglages.Mire_Plan = m_dir.path() + (transparent ? "/vide.png" : "/vert.png");
        QVERIFY(picture.save(Reglages.Mire_Plan));
        FAcceuil w(Vue_Etat());
        w.resize(200, 100);
        const QImage shown = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRgb expected = transparent ? w.palette().color(QPalette::Window).rgb() : QColor(Qt::darkGreen).rgb();
        for (const QPoint &at : {QPoint(0, 0), QPoint(100, 50), QPoint(199, 99)})
            QCOMPARE(QColor(shown.pixel(at)), QColor(expected));
    }

    // Shipped, and opaque without an alpha channel: it loads straight into the screen's
    // format, with no pass to find out that it is opaque.
    void builtInPictureIsShipped()
    {
        const QImage picture(Image_Accueil_Integree());
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.format(), QImage::Format_RGB32);
    }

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
