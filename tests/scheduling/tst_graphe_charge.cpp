// The load chart: the bars of a line and their colours, the rows drawn for the lines in
// view, a schedule that leaves the chart as it was, the right click's information, the
// navigation, and the painted chart against its reference image.

#include "scheduling/graphe_charge.h"
#include "support/fixturefamily.h"

#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace scheduling;

// Feeds a chart widget with known load placements and checks what it computes, shows and paints.
// init() writes two sections and the placements of two lines, and lignes() gives the rows in view,
// so the column numbers expected in the tests follow from those day fractions. couleurs() bypasses
// the database and calls the bar computation directly, while the others load the chart through
// Affiche_Graph() first. The last test compares the painted pixels with a stored image.
class tst_graphe_charge : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::FixtureFamily> m_famille;
    db::Database m_plan;
    const QDate m_lundi{2026, 3, 2};

    // deb and fin are fractions of the day, from 0 to 1, and give the bar its position. heures is
    // stored separately and is what the information panel shows.
    void placement(qint64 ligne, const QString &sec, const QDate &jour, double deb, double fin, double heures) const
    {
        m_famille->insert(m_famille->family().planPath, QStringLiteral("TPLA_DETAIL"),
                          fixture::Champs{{"TPLA_DETAIL_NUMLIG", ligne},
                                          {"TPLA_DETAIL_CODSEC", sec},
                                          {"TPLA_DETAIL_DATE", jour},
                                          {"TPLA_DETAIL_FRACDEB", deb},
                                          {"TPLA_DETAIL_FRACFIN", fin},
                                          {"TPLA_DETAIL_DUREE", heures}});
    }
    QList<Ligne_Vue> lignes() const
    {
        return {{"ART1", "J0001", 1, m_lundi},
                {"", "", 0, {}}, // the blank entry row: no chart row
                {"ART2", "J0002", 2, m_lundi.addDays(1)},
                {"ART3", "STOCK", 3, {}}};
    }
    // The second value cuts each day into four cells. Every column number in these tests depends
    // on it: the first day is columns 1 to 4, the second 5 to 8.
    static Reglages_Graphe reglages() { return {14, 4, 240}; }

private slots:
    void init()
    {
        m_famille = std::make_unique<fixture::FixtureFamily>();
        m_plan = m_famille->open(m_famille->family().planPath);
        m_famille->insert(m_famille->family().planPath, QStringLiteral("TSEC"),
                          QList<fixture::Champs>{{{"TSEC_CodSec", "S1"}, {"TSEC_LibSec", "Tournage"}, {"TSEC_capa", 8.0}},
                                                 {{"TSEC_CodSec", "S2"}, {"TSEC_LibSec", "Fraisage"}, {"TSEC_capa", 8.0}}});
        placement(1, "S1", m_lundi, 0, 1, 8);
        placement(1, "S1", m_lundi.addDays(1), 0, 0.5, 4);
        placement(1, "S2", m_lundi.addDays(1), 0.5, 1, 3.5);
        // Starts a quarter into the third day and ends at three quarters: 8 columns for two days,
        // plus 2 and 3, gives the bar from 10 to 11.
        placement(1, "S1", m_lundi.addDays(2), 0.25, 0.75, 2.25);
        placement(2, "S2", m_lundi.addDays(-3), 0, 1, 8); // before the chart's first day
        placement(2, "S2", m_lundi.addDays(3), 0, 1, 8);
        placement(2, "S2", m_lundi.addDays(20), 0, 1, 8); // beyond the days shown
    }
    void cleanup()
    {
        m_plan = {};
        m_famille.reset();
    }

    void couleurs_data()
    {
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QList<int>>("couleurs");
        QTest::newRow("one section, one colour") << QStringList{"A", "A", "A"} << QList<int>{3, 3, 3};
        // The colour follows changes of section, not the section itself: A starts at 3 and comes
        // back as 5 after B.
        QTest::newRow("each change the next") << QStringList{"A", "B", "B", "A"} << QList<int>{3, 4, 4, 5};
        QTest::newRow("codes compared exactly") << QStringList{"A", "a"} << QList<int>{3, 4};
        // Eleven colours, 3 to 13, are used in turn: A to K take them all, L starts again at 3 and
        // M gets 4.
        QTest::newRow("the twelfth change comes back to 3")
            << QStringList{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M"}
            << QList<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 3, 4};
    }
    void couleurs()
    {
        QFETCH(QStringList, sections);
        QFETCH(QList<int>, couleurs);
        QList<Placement_Graphe> placements;
        // One whole-day placement per day, with a 30-day window wide enough that none of the
        // thirteen is cut off. One bar must come back per placement, even when neighbours share a
        // section, or the colour lists would differ in length.
        for (int i = 0; i < sections.size(); ++i)
            placements.append({sections.at(i), m_lundi.addDays(i), 0, 1});
        QList<int> obtenues;
        for (const Barre_Graphe &b : Barres_Ligne(placements, m_lundi, 30, 2))
            obtenues << b.couleur;
        QCOMPARE(obtenues, couleurs);
        QCOMPARE(Couleur_Graphe(3), QColor(0, 128, 0));
        QCOMPARE(Couleur_Graphe(13), QColor(128, 128, 128));
    }

    void barres()
    {
        GrapheCharge graphe;
        QVERIFY(graphe.Affiche_Graph(m_plan, lignes(), reglages()));
        QCOMPARE(graphe.Date_Debut_Graph(), m_lundi);
        QCOMPARE(graphe.lignes(), 3);
        QCOMPARE(graphe.libelle(1), QStringLiteral("J0001 ART1"));
        QCOMPARE(graphe.libelle(2), QStringLiteral("J0002 ART2"));
        // A bar runs from day * 4 + deb * 4 + 1 to day * 4 + fin * 4. The S2 half day on the
        // second day gives 4 + 2 + 1 = 7 to 4 + 4 = 8. The sections run S1, S1, S2, S1, hence
        // colours 3, 3, 4, 5.
        QCOMPARE(graphe.barres(1), (QList<Barre_Graphe>{{1, 4, 3}, {5, 6, 3}, {7, 8, 4}, {10, 11, 5}}));
        // Neither the placement before the first day nor the one past the days shown.
        QCOMPARE(graphe.barres(2), (QList<Barre_Graphe>{{13, 16, 3}}));
        QVERIFY(graphe.barres(3).isEmpty());
    }

    void sans_charge_le_graphe_reste()
    {
        GrapheCharge graphe;
        QVERIFY(graphe.Affiche_Graph(m_plan, lignes(), reglages()));
        m_famille->execute(m_famille->family().planPath, QStringLiteral("DELETE FROM TPLA_DETAIL"));
        // Passing one line instead of four makes the check meaningful: a chart that had been
        // rebuilt would no longer have three rows.
        QVERIFY(!graphe.Affiche_Graph(m_plan, lignes().mid(0, 1), reglages()));
        QCOMPARE(graphe.lignes(), 3);
        QCOMPARE(graphe.Date_Debut_Graph(), m_lundi);
        graphe.Efface();
        QCOMPARE(graphe.lignes(), 0);
    }

    void information_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("heures");
        QTest::newRow("whole day") << 2 << 1 << "S1 :Tournage" << "8";
        // Column 7 is the second day's third quarter: the S1 placement ends at its start.
        QTest::newRow("two placements touch: the first") << 7 << 1 << "S1 :Tournage" << "4";
        // Column 8 starts at three quarters of the second day, inside S2 alone. The 3.5 hours are
        // shown with a decimal comma.
        QTest::newRow("second placement") << 8 << 1 << "S2 :Fraisage" << "3,5";
        QTest::newRow("cell without placement") << 13 << 1 << "" << "";
        QTest::newRow("label column") << 0 << 1 << "" << "";
        QTest::newRow("below the last line") << 1 << 4 << "" << "";
    }
    void information()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        GrapheCharge graphe;
        graphe.resize(800, 300);
        // A child widget counts as visible only while its parents are shown, and the panel's
        // visibility is checked below.
        graphe.show();
        QVERIFY(graphe.Affiche_Graph(m_plan, lignes(), reglages()));
        graphe.infoCellule(col, row);
        // Holds for every data row: a cell without placement still shows the panel, with both
        // texts empty.
        QVERIFY(graphe.Frm_info_graph->isVisible());
        QTEST(graphe.CTX_INFO_GRAPH_LIBSEC->text(), "section");
        QTEST(graphe.CTX_INFO_GRAPH_DUREE->text(), "heures");
    }

    void navigation()
    {
        GrapheCharge graphe;
        graphe.resize(400, 300); // a few days in view: the chart can scroll
        graphe.show();
        QVERIFY(graphe.Affiche_Graph(m_plan, lignes(), reglages()));
        QCOMPARE(graphe.premierJourVisible(), m_lundi);
        QCOMPARE(graphe.semaines().first().texte, QStringLiteral("Sem. 10"));
        graphe.Cmd_sem_fwd->click();
        // One step forward from Monday 2 March lands on Sunday 8, not on Monday 9, and that Sunday
        // already reads week 11. Weeks therefore start on Sunday here, unlike ISO weeks.
        QCOMPARE(graphe.premierJourVisible(), QDate(2026, 3, 8));
        QCOMPARE(graphe.semaines().first().texte, QStringLiteral("Sem. 11"));
        graphe.Cmd_sem_back->click();
        QCOMPARE(graphe.premierJourVisible(), m_lundi);
        graphe.Cmd_mois_back->click();
        // Going back a month from the first day does not scroll past the start of the chart.
        QCOMPARE(graphe.premierJourVisible(), m_lundi);
        // A double click on a day of the day strip makes it the first visible day.
        const QPoint jour(graphe.largeurLibelles() + 2 * 4 * graphe.largeurFraction() + 3, graphe.hauteurEntete() - 4);
        // The point skips the labels and two days of four cells, then goes 3 pixels into the third
        // day, 4 pixels above the bottom of the header. It relies on the chart being scrolled back
        // to its start by the clicks above.
        QTest::mouseDClick(graphe.viewport(), Qt::LeftButton, {}, jour);
        QCOMPARE(graphe.premierJourVisible(), m_lundi.addDays(2));
    }

    // The painted chart against its reference: a few pixels may differ with the fonts.
    void image()
    {
        GrapheCharge graphe;
        graphe.resize(640, 200);
        graphe.show();
        QVERIFY(graphe.Affiche_Graph(m_plan, lignes(), reglages()));
        const QImage obtenue = graphe.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString chemin =
            qEnvironmentVariable("VESTRAMO_SOURCE_DIR") + QStringLiteral("/tests/scheduling/data/graphe_charge.png");
        // With this variable set the reference is overwritten first, so the comparison below runs
        // against the image just saved and says nothing about changes in the drawing.
        if (qEnvironmentVariableIsSet("VESTRAMO_NOUVELLE_REFERENCE"))
            QVERIFY(obtenue.save(chemin));
        QImage reference(chemin);
        QVERIFY2(!reference.isNull(), qPrintable(chemin));
        reference = reference.convertToFormat(QImage::Format_RGB32);
        // Must come before the loop, which reads both images at the same coordinates.
        QCOMPARE(obtenue.size(), reference.size());
        qint64 differents = 0;
        for (int y = 0; y < obtenue.height(); ++y)
            for (int x = 0; x < obtenue.width(); ++x) {
                const QRgb a = obtenue.pixel(x, y), b = reference.pixel(x, y);
                // The three channel differences are added up: 40 + 40 + 10 = 90 is tolerated, 40 +
                // 40 + 20 = 100 counts as a different pixel.
                if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 96)
                    ++differents;
            }
        // Up to one pixel in fifty may differ; a viewport of 640 by 200 would allow 2560.
        QVERIFY2(differents <= obtenue.width() * obtenue.height() / 50, qPrintable(QString::number(differents)));
        // The bars themselves are where the reference has them: the first day of the first
        // line in the first colour.
        const QPoint barre(graphe.largeurLibelles() + 2, graphe.hauteurEntete() + graphe.hauteurLigne() / 2);
        // The tolerance above could hide a small missing bar, so one point inside the first bar is
        // checked exactly.
        QCOMPARE(QColor(obtenue.pixel(barre)), Couleur_Graphe(3));
    }
};

// Widgets need a full QApplication, which the guiless variant does not create.
QTEST_MAIN(tst_graphe_charge)
#include "tst_graphe_charge.moc"
