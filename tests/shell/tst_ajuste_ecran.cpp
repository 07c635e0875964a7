/*
 * Checks how windows and their controls are sized and placed for the screen, mostly in twips. The
 * rules are tested first as plain calculations with data rows: the bar's width, the scaling
 * factor, the new geometry of a control, the grid columns and the position under the bar. Two
 * further tests run real widgets through Ajuste_Ecran and Place_Sous_Menu, which depend on the
 * menu window registered beforehand, and the second also on the shared Reglages. Each of these two
 * tests withdraws or restores what it set. A screen height of 9000 twips is the reference, on
 * which nothing is scaled.
 */
#include "shell/geometrie_menu.h"
#include "shell/ajuste_ecran.h"
#include "shell/etat.h"
#include "shell/twips.h"
#include "shell/registre_fenetres.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <QTest>

using namespace shell;

// Lets controls_data keep a Genre in a data column; the macro must stand at global scope.
Q_DECLARE_METATYPE(shell::Genre)

namespace {

// The bar on a 1280 x 1024 px screen at 96 dpi, as the start sizes it.
MesuresEcran ecran(double largeur, double hauteur)
{
    MesuresEcran m;
    m.ecranLargeur = largeur;
    m.ecranHauteur = hauteur;
    // The bar's width comes from the function under test, which menuGeometry checks against plain
    // numbers. The height is a fixed 600, so windows are expected to start at 601.
    m.menuLargeur = Largeur_Menu(largeur);
    m.menuHauteur = 600;
    return m;
}

} // namespace

class tst_ajuste_ecran : public QObject {
    Q_OBJECT
private slots:
    void twipsPerPixel();
    void menuGeometry_data();
    void menuGeometry();
    void adjustment_data();
    void adjustment();
    void controls_data();
    void controls();
    void columnFactor_data();
    void columnFactor();
    void placementUnderTheBar_data();
    void placementUnderTheBar();
    void windowPlacedAndScaled();
    void widerWindowStaysReachable();
    void centredWindowFitsTheScreen_data();
    void centredWindowFitsTheScreen();
};

// An inch has 1440 twips, so a pixel is 1440 / dpi of them, taken from the vertical resolution.
void tst_ajuste_ecran::twipsPerPixel()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    const double dpi = screen->logicalDotsPerInchY();
    QCOMPARE(Twips_Par_Pixel(), 1440.0 / dpi);
    // The plain numbers hold only at 96 dpi, where a pixel is 15 twips: 12000 / 15 = 800 and 600 x
    // 15 = 9000. At other resolutions only the formula and the round trip are checked.
    if (qFuzzyCompare(dpi, 96.0)) {
        QCOMPARE(Twips_Par_Pixel(), 15.0);
        QCOMPARE(Twips_Vers_Pixels(12000), 800);
        QCOMPARE(Pixels_Vers_Twips(600), 9000.0);
    }
    // The conversion to pixels must not lose one by truncation when twips per pixel is not a whole
    // number.
    QCOMPARE(Twips_Vers_Pixels(Pixels_Vers_Twips(317)), 317);
}

// A 12000-twip screen gives the bar its full width; the other two rows both leave 2445 twips free,
// 19200 - 16755 and 11985 - 9540. The top of the windows depends on the height alone: 0 at the
// reference 9000, otherwise just below the bar.
void tst_ajuste_ecran::menuGeometry_data()
{
    QTest::addColumn<double>("ecranLargeur");
    QTest::addColumn<double>("ecranHauteur");
    QTest::addColumn<double>("menuLargeur");
    QTest::addColumn<int>("topFenetres");
    QTest::newRow("reference screen") << 12000.0 << 9000.0 << 12000.0 << 0;
    QTest::newRow("1280 x 1024") << 19200.0 << 15360.0 << 16755.0 << 601;
    QTest::newRow("narrower") << 11985.0 << 9000.0 << 9540.0 << 0;
}

void tst_ajuste_ecran::menuGeometry()
{
    QFETCH(double, ecranLargeur);
    QFETCH(double, ecranHauteur);
    QFETCH(double, menuLargeur);
    QCOMPARE(Largeur_Menu(ecranLargeur), menuLargeur);
    // The bar's height of 599.6 is rounded to 600 before 1 is added, giving 601; cutting off the
    // decimals would give 600.
    QTEST(Haut_Fenetres(ecranHauteur, 599.6), "topFenetres");
    // The macro box ends 75 twips short of the bar's right edge.
    QCOMPARE(Gauche_Boutons_Macro(menuLargeur, 500) + 500, menuLargeur - 75);
}

// etat is the state kept from the previous pass and resultat the one to keep for the next. -1
// stands for a window still to be placed and -2 for a minimised one; 0 and 2 are the normal and
// maximised window states.
void tst_ajuste_ecran::adjustment_data()
{
    QTest::addColumn<short>("etat");
    QTest::addColumn<bool>("minimise");
    QTest::addColumn<short>("etatFenetre");
    QTest::addColumn<double>("fenLargeur");
    QTest::addColumn<double>("ecranLargeur");
    QTest::addColumn<double>("ecranHauteur");
    QTest::addColumn<bool>("controles");
    QTest::addColumn<short>("resultat");
    QTest::addColumn<double>("r");

    const double bar43 = Largeur_Menu(19200); // 16755 on a 1280 x 960 (4:3) screen
    QTest::newRow("reference screen") << short(-1) << false << short(0) << 10000.0 << 12000.0 << 9000.0 << false
                                      << short(0) << 1.0;
    QTest::newRow("minimised") << short(0) << true << short(0) << 10000.0 << 19200.0 << 14400.0 << false
                               << short(-2) << 1.0;
    // The controls were not scaled when the window was minimised, so coming back only takes over
    // the present state, and the factor stays 1.
    QTest::newRow("back from minimised") << short(-2) << false << short(2) << 10000.0 << 19200.0 << 14400.0
                                         << false << short(2) << 1.0;
    // 17000 exceeds the bar's 16755, so the window keeps its size and its controls. The state
    // stays at -1 instead of moving on to 0.
    QTest::newRow("wider than the bar") << short(-1) << false << short(0) << 17000.0 << 19200.0 << 14400.0
                                        << false << short(-1) << 1.0;
    QTest::newRow("placed on 4:3") << short(-1) << false << short(0) << 11000.0 << 19200.0 << 14400.0 << true
                                   << short(0) << bar43 / 11000.0;
    // 1920 x 1080: the factor shrinks by (S_h / S_w) / 0.75.
    QTest::newRow("placed on 16:9") << short(-1) << false << short(0) << 11000.0 << 28800.0 << 16200.0 << true
                                    << short(0) << Largeur_Menu(28800) / 11000.0 * 16200 * 4 / (28800 * 3);
    // A window already stretched to the bar grows from the bar's width to the screen's: 19200 /
    // 16755, about 1.146.
    QTest::newRow("being maximised") << short(0) << false << short(2) << 16755.0 << 19200.0 << 14400.0 << true
                                     << short(2) << 19200.0 / bar43;
    // The inverse of the factor used when maximising. The two multiply to 1, so the controls
    // return to their former size.
    QTest::newRow("being restored") << short(2) << false << short(0) << 19200.0 << 19200.0 << 14400.0 << true
                                    << short(0) << bar43 / 19200.0;
}

void tst_ajuste_ecran::adjustment()
{
    QFETCH(short, etat);
    QFETCH(bool, minimise);
    QFETCH(short, etatFenetre);
    QFETCH(double, fenLargeur);
    QFETCH(double, ecranLargeur);
    QFETCH(double, ecranHauteur);
    QFETCH(double, r);
    const MesuresEcran m = ecran(ecranLargeur, ecranHauteur);
    const Ajustement a = Calcul_Ajustement(etat, minimise, etatFenetre, fenLargeur, 6000, m);
    QTEST(a.controles, "controles");
    QTEST(a.resultat, "resultat");
    QCOMPARE(a.r, r);
    // Placed under the bar whenever the placement runs on a screen other than the
    // reference: stretched to the bar, or at its own size when too wide for it.
    QCOMPARE(a.placer, etat == -1 && ecranHauteur != 9000);
    if (a.placer) {
        QCOMPARE(a.top, m.menuHauteur + 1);
        QCOMPARE(a.left, 0.0);
        // On 16:9 the width still fills the bar although the factor is smaller than bar over
        // window. Only the height and the controls follow the reduced factor.
        QCOMPARE(a.width, a.controles ? m.menuLargeur : fenLargeur);
        QCOMPARE(a.height, 6000 * r);
    }
}

// Each row gives a control before and after scaling by 1.5, starting from font size 8. A font of
// 12 afterwards means it was scaled, 8 that it was left alone.
void tst_ajuste_ecran::controls_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<shell::Genre>("genre");
    QTest::addColumn<bool>("ascenseurs");
    QTest::addColumn<QRectF>("avant"); // left, top, width, height
    QTest::addColumn<QRectF>("apres");
    QTest::addColumn<double>("policeApres");

    const QRectF g(1000, 600, 2000, 300);
    QTest::newRow("label") << "LBL_X" << Genre::Etiquette << false << g << QRectF(1500, 900, 3000, 450) << 12.0;
    // A text box of one line gains nothing from more height, so only its position, width and font
    // grow. With scroll bars, as in the next row, the height grows as well.
    QTest::newRow("one-line text box keeps height") << "CTX_X" << Genre::Texte << false << g
                                                    << QRectF(1500, 900, 3000, 300) << 12.0;
    QTest::newRow("text box with scroll bars") << "CTX_Y" << Genre::Texte << true << g
                                               << QRectF(1500, 900, 3000, 450) << 12.0;
    QTest::newRow("combo keeps height") << "CBO_X" << Genre::Combo << false << g << QRectF(1500, 900, 3000, 300)
                                        << 12.0;
    QTest::newRow("check box") << "CHK_X" << Genre::CaseACocher << false << g << QRectF(1500, 900, 3000, 450)
                               << 12.0;
    // Size, top and font stay. The left edge goes to 1500 + 500 = 2000, so the centre moves from
    // 2000 to 3000, which is 1.5 times as far.
    QTest::newRow("picture button moves around its centre")
        << "BTN_X" << Genre::BoutonImage << false << g << QRectF(1000 * 1.5 + 0.5 * 2000 / 2, 600, 2000, 300) << 8.0;
    QTest::newRow("button-bar picture box keeps top and height")
        << "Pic_Boutons1" << Genre::Autre << false << g << QRectF(1500, 600, 3000, 300) << 8.0;
    // The vertical counterpart of the picture button: the top becomes 900 + 75 = 975 and the
    // middle moves from 750 to 1125, with the height kept at 300. Left, width and font scale as
    // usual.
    QTest::newRow("button-bar frame stays centred")
        << "FRM_BOUTONS" << Genre::Cadre << false << g << QRectF(1500, 600 * 1.5 + 0.5 * 300 / 2, 3000, 300) << 12.0;
    QTest::newRow("line untouched") << "LIN_X" << Genre::Ligne << false << g << g << 8.0;
    // The leading Z in the name outranks the kind: a text box would otherwise be scaled.
    QTest::newRow("Z control untouched") << "ZTXT" << Genre::Texte << false << g << g << 8.0;
    // Controls are hidden by parking them far to the left. Scaling such a left edge like any other
    // would send it to -112500, so -75000 stays fixed while the rest of the geometry scales.
    QTest::newRow("parked out of sight") << "CTX_P" << Genre::Texte << false << QRectF(-75000, 600, 2000, 300)
                                         << QRectF(-75000, 900, 3000, 300) << 12.0;
    // Near the parking position it is the distance from -75000 that scales: 1000 becomes 1500, so
    // the left edge is -73500.
    QTest::newRow("parked near out of sight") << "CTX_Q" << Genre::Texte << false << QRectF(-74000, 600, 2000, 300)
                                              << QRectF(-75000 + 1000 * 1.5, 900, 3000, 300) << 12.0;
}

void tst_ajuste_ecran::controls()
{
    QFETCH(QString, nom);
    QFETCH(shell::Genre, genre);
    QFETCH(bool, ascenseurs);
    QFETCH(QRectF, avant);
    QFETCH(QRectF, apres);
    // The structure takes top before left, the other way round from QRectF, and the last value is
    // the font size. The comparison below swaps them back.
    GeometrieControle c{nom, genre, ascenseurs, avant.top(), avant.left(), avant.width(), avant.height(), 8};
    Ajuste_Controle(c, 1.5);
    QCOMPARE(QRectF(c.left, c.top, c.width, c.height), apres);
    QTEST(c.police, "policeApres");
}

// w0 is the grid's former width and colonnes the sum of its column widths. The room between them
// decides whether the columns take the window's factor of 1.5 or are fitted to the new width.
void tst_ajuste_ecran::columnFactor_data()
{
    QTest::addColumn<double>("w0");
    QTest::addColumn<double>("colonnes");
    QTest::addColumn<double>("nouvelleLargeur");
    QTest::addColumn<double>("facteur");
    QTest::newRow("much free room: r") << 6000.0 << 3000.0 << 9000.0 << 1.5;
    // Only 250 twips were free, so the columns are fitted to the new width less 250: 8750 / 5750,
    // about 1.52, instead of 1.5.
    QTest::newRow("columns fill the grid: fill the new width") << 6000.0 << 5750.0 << 9000.0 << (9000.0 - 250) / 5750;
    // Fitting can also shrink the columns: 4750 / 5900 is about 0.81, although the factor passed
    // in is 1.5.
    QTest::newRow("narrowing factor") << 6000.0 << 5900.0 << 5000.0 << (5000.0 - 250) / 5900;
}

void tst_ajuste_ecran::columnFactor()
{
    QFETCH(double, w0);
    QFETCH(double, colonnes);
    QFETCH(double, nouvelleLargeur);
    QTEST(Facteur_Colonnes(w0, colonnes, nouvelleLargeur, 1.5), "facteur");
}

// The window is 5000 twips high, and the top is topFenetres + (hauteurRef - 5000) / diviseur.
// Under the bar that is 601 + 9000 / 2 for ordinary windows and 601 + 9000 / 4 for pick lists.
void tst_ajuste_ecran::placementUnderTheBar_data()
{
    QTest::addColumn<double>("topFenetres");
    QTest::addColumn<double>("hauteurRef");
    QTest::addColumn<double>("diviseur");
    QTest::addColumn<double>("top");
    QTest::newRow("reference screen") << 0.0 << 9000.0 << 2.0 << 2000.0;
    QTest::newRow("under the bar") << 601.0 << 14000.0 << 2.0 << 601.0 + 4500;
    QTest::newRow("pick lists: a quarter") << 601.0 << 14000.0 << 4.0 << 601.0 + 2250;
    // A reference height of 0 gives a top of -1899. The calculation itself sets no lower bound;
    // widerWindowStaysReachable checks that Place_Sous_Menu does.
    QTest::newRow("no welcome window") << 601.0 << 0.0 << 2.0 << 601.0 - 2500;
}

void tst_ajuste_ecran::placementUnderTheBar()
{
    QFETCH(double, topFenetres);
    QFETCH(double, hauteurRef);
    QFETCH(double, diviseur);
    QTEST(Top_Sous_Menu(topFenetres, hauteurRef, 5000, diviseur), "top");
    QCOMPARE(Left_Sous_Menu(16755, 6755), 5000.0);
}

// A real window on the test screen (800 x 800 pixels offscreen: 12000 twips wide, not the
// reference height): placed under the bar at its width, its controls scaled.
void tst_ajuste_ecran::windowPlacedAndScaled()
{
    if (Largeur_Ecran() != 12000 || Hauteur_Ecran() == 9000 || Twips_Par_Pixel() != 15)
        QSKIP("needs a 12000-twip-wide screen other than the reference height at 96 dpi");
    QWidget menu;
    menu.resize(800, 29);
    // The bar must be registered before Ajuste_Ecran runs, since the expected position starts
    // below its 29 pixels.
    Definir_Fenetre_Menu(&menu);
    QWidget w;
    w.resize(400, 300);
    auto *label = new QLabel(QStringLiteral("Code"), &w);
    label->setObjectName(QStringLiteral("LBL_A"));
    label->setGeometry(10, 10, 100, 20);
    QFont font = label->font();
    font.setPointSizeF(8);
    // The size is set explicitly, so the expected 16 does not depend on the platform's default
    // font.
    label->setFont(font);
    auto *fixe = new QLabel(QStringLiteral("Fixe"), &w);
    fixe->setObjectName(QStringLiteral("ZLBL"));
    fixe->setGeometry(10, 50, 100, 20);

    QCOMPARE(Ajuste_Ecran(&w, Etat_Placement), short(0));
    QCOMPARE(w.pos(), QPoint(0, Twips_Vers_Pixels(29 * 15 + 1)));
    // The bar takes the full 800 pixels and the window is 400 wide, so the factor is 2. The screen
    // is square, and the reduction for screens flatter than 4:3 does not apply.
    QCOMPARE(w.size(), QSize(800, 600));
    QCOMPARE(label->geometry(), QRect(20, 20, 200, 40));
    QCOMPARE(label->font().pointSizeF(), 16.0);
    QCOMPARE(fixe->geometry(), QRect(10, 50, 100, 20));
    // The bar is a local widget, so its registration is withdrawn before it is destroyed.
    Definir_Fenetre_Menu(nullptr);
}

// A window wider than the bar, and taller than the room under it, is placed from the
// screen's left edge and under the bar, never beyond them.
void tst_ajuste_ecran::widerWindowStaysReachable()
{
    QWidget menu;
    menu.resize(800, 29);
    Definir_Fenetre_Menu(&menu);
    // Reglages is shared by the whole program, so a copy is kept and put back at the end.
    const EtatReglages avant = Reglages;
    Reglages.Top_Fenetres = 600;
    Reglages.Hauteur_Ref = 9000;
    QWidget w;
    w.resize(900, 700);
    // At 15 twips a pixel the window is 13500 wide and 10500 high. Plain centring would give a
    // left of (12000 - 13500) / 2 = -750 and a top of 600 + (9000 - 10500) / 2 = -150, so both
    // limits come into play.
    Place_Sous_Menu(&w, Reglages, 2);
    QCOMPARE(w.x(), 0);
    QCOMPARE(w.y(), Twips_Vers_Pixels(600));
    Reglages = avant;
    Definir_Fenetre_Menu(nullptr);
}

// A window of 1108 x 650 pixels with its frame, centred at its design size, on the screens
// the program meets: never wider than the screen, never over the bar (bottom edge 59).
void tst_ajuste_ecran::centredWindowFitsTheScreen_data()
{
    QTest::addColumn<QRect>("ecran");
    QTest::addColumn<int>("basMenu");
    QTest::addColumn<QRect>("cadre");
    QTest::newRow("1024x768: narrowed, under the bar") << QRect(0, 0, 1024, 768) << 59 << QRect(0, 60, 1024, 650);
    // Plain centring applies when it stays clear of the bar: (1280 - 1108) / 2 = 86 and (1024 -
    // 650) / 2 = 187.
    QTest::newRow("1280x1024: centred") << QRect(0, 0, 1280, 1024) << 59 << QRect(86, 187, 1108, 650);
    QTest::newRow("1920x1080: centred") << QRect(0, 0, 1920, 1080) << 59 << QRect(406, 215, 1108, 650);
    QTest::newRow("800x600: shortened too") << QRect(0, 0, 800, 600) << 59 << QRect(0, 60, 800, 540);
    // -1 stands for no bar. The centred top (768 - 650) / 2 = 59 is then kept, whereas a bar
    // ending at 59 pushes the window to 60.
    QTest::newRow("no bar") << QRect(0, 0, 1024, 768) << -1 << QRect(0, 59, 1024, 650);
    // The usable area starts at 30, so centring counts from there: 30 + (994 - 650) / 2 = 202. The
    // bar's bottom edge lies above the area and changes nothing.
    QTest::newRow("panel at the top") << QRect(0, 30, 1280, 994) << 20 << QRect(86, 202, 1108, 650);
}

void tst_ajuste_ecran::centredWindowFitsTheScreen()
{
    QFETCH(QRect, ecran);
    QFETCH(int, basMenu);
    QTEST(Cadre_Centre_Ecran(QSize(1108, 650), ecran, basMenu), "cadre");
}

// These tests create real widgets and ask for the primary screen, so they need the full
// application and a platform plugin, unlike the tests started without a GUI.
QTEST_MAIN(tst_ajuste_ecran)
#include "tst_ajuste_ecran.moc"
