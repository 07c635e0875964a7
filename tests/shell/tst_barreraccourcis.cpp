/*
 * Checks where the shortcut buttons stand in their row as they are lit and put out, and which
 * message an unknown name brings. Tests of the row's layout work on a bar of their own, while
 * those going through Allumer_Menu and Eteindre_Menu act on the one reached by Barre_Raccourcis().
 * That bar outlives a single test, so cleanup has to empty it. Messages are caught by the
 * ScriptedPrompts object installed before each test and compared as text.
 */
#include "platform/scriptedprompts.h"
#include "shell/barreraccourcis.h"

#include <QSignalSpy>
#include <QTest>

using namespace shell;

class tst_barreraccourcis : public QObject {
    Q_OBJECT

    std::shared_ptr<ui::ScriptedPrompts> m_prompts;

    // nom has to be a button the bar knows, since the pointer from bouton is followed without a
    // check.
    static double left(const BarreRaccourcis &barre, const char *nom) { return barre.bouton(QLatin1String(nom))->left; }
    static bool shown(const BarreRaccourcis &barre, const char *nom) { return barre.bouton(QLatin1String(nom))->visible; }

private slots:
    void init()
    {
        m_prompts = std::make_shared<ui::ScriptedPrompts>();
        ui::setPrompts(m_prompts);
    }
    void cleanup()
    {
        // A button left lit here would take the place at 45 that the next test expects for its own
        // first button.
        for (const auto &b : Barre_Raccourcis().boutons())
            Barre_Raccourcis().eteindre(b.nom);
        ui::setPrompts(nullptr);
    }

    void firstButtonAtGap_data();
    void firstButtonAtGap();
    void rowInOpeningOrder();
    void closingMiddleClosesGap();
    void closingRightmostMovesNothing();
    void closingHiddenButtonMovesNothing();
    void shownButtonStaysPut();
    void unknownNames_data();
    void unknownNames();
};

void tst_barreraccourcis::firstButtonAtGap_data()
{
    QTest::addColumn<QString>("nom");
    QTest::newRow("planning") << "CMD_M_PLANN";
    QTest::newRow("orders") << "CMD_M_LANC_ORFA";
    QTest::newRow("progress") << "CMD_M_LANC_AVANC";
    // Small letters must find the same button, both when it is lit and when bouton looks it up
    // afterwards.
    QTest::newRow("small letters") << "cmd_m_plann";
}

void tst_barreraccourcis::firstButtonAtGap()
{
    QFETCH(QString, nom);
    Allumer_Menu(nom);
    const BarreRaccourcis::Bouton *b = Barre_Raccourcis().bouton(nom);
    QVERIFY(b->visible);
    QCOMPARE(b->left, 45.0);
    QVERIFY(m_prompts->shown().isEmpty());
}

void tst_barreraccourcis::rowInOpeningOrder()
{
    BarreRaccourcis barre;
    // The spy has to be connected before the first allumer; it then counts one changee for each of
    // the three buttons lit.
    QSignalSpy changes(&barre, &BarreRaccourcis::changee);
    barre.allumer(QStringLiteral("CMD_M_LANC_ORFA"));
    barre.allumer(QStringLiteral("CMD_M_PLANN"));
    barre.allumer(QStringLiteral("CMD_M_LANC_AVANC"));
    const double w = BarreRaccourcis::Largeur;
    QCOMPARE(left(barre, "CMD_M_LANC_ORFA"), 45.0);
    // Counting from 0, button n stands at 45 + n * (w + 45): 45, then 90 + w, then 135 + 2w. The
    // order is that of the calls.
    QCOMPARE(left(barre, "CMD_M_PLANN"), 45 + w + 45);
    QCOMPARE(left(barre, "CMD_M_LANC_AVANC"), 45 + 2 * (w + 45));
    QCOMPARE(changes.count(), 3);
}

void tst_barreraccourcis::closingMiddleClosesGap()
{
    BarreRaccourcis barre;
    barre.allumer(QStringLiteral("CMD_M_LANC_ORFA"));
    barre.allumer(QStringLiteral("CMD_M_PLANN"));
    barre.allumer(QStringLiteral("CMD_M_LANC_AVANC"));
    barre.eteindre(QStringLiteral("CMD_M_PLANN"));
    QVERIFY(!shown(barre, "CMD_M_PLANN"));
    QCOMPARE(left(barre, "CMD_M_LANC_ORFA"), 45.0);
    // The last button moves from 135 + 2w to 90 + w, that is by the width of the closed button and
    // one gap.
    QCOMPARE(left(barre, "CMD_M_LANC_AVANC"), 45 + BarreRaccourcis::Largeur + 45);
    // Opened again, it comes last.
    barre.allumer(QStringLiteral("CMD_M_PLANN"));
    QCOMPARE(left(barre, "CMD_M_PLANN"), 45 + 2 * (BarreRaccourcis::Largeur + 45));
}

void tst_barreraccourcis::closingRightmostMovesNothing()
{
    BarreRaccourcis barre;
    barre.allumer(QStringLiteral("CMD_M_PLANN"));
    barre.allumer(QStringLiteral("CMD_M_LANC_AVANC"));
    barre.eteindre(QStringLiteral("CMD_M_LANC_AVANC"));
    QCOMPARE(left(barre, "CMD_M_PLANN"), 45.0);
    QVERIFY(!shown(barre, "CMD_M_LANC_AVANC"));
}

// A button put out twice must not pull the others left a second time.
void tst_barreraccourcis::closingHiddenButtonMovesNothing()
{
    BarreRaccourcis barre;
    barre.allumer(QStringLiteral("CMD_M_PLANN"));
    barre.allumer(QStringLiteral("CMD_M_LANC_ORFA"));
    barre.allumer(QStringLiteral("CMD_M_LANC_AVANC"));
    barre.eteindre(QStringLiteral("CMD_M_PLANN"));
    // Positions are noted after the first closing, so the comparison below sees the effect of the
    // second one alone.
    const double orfa = left(barre, "CMD_M_LANC_ORFA");
    const double avanc = left(barre, "CMD_M_LANC_AVANC");
    // A known button that is already hidden still gives true.
    QVERIFY(barre.eteindre(QStringLiteral("CMD_M_PLANN")));
    QCOMPARE(left(barre, "CMD_M_LANC_ORFA"), orfa);
    QCOMPARE(left(barre, "CMD_M_LANC_AVANC"), avanc);
}

void tst_barreraccourcis::shownButtonStaysPut()
{
    BarreRaccourcis barre;
    barre.allumer(QStringLiteral("CMD_M_PLANN"));
    barre.allumer(QStringLiteral("CMD_M_LANC_ORFA"));
    // Lighting a visible button again must not send it to the end of the row, where it would stand
    // at 90 + w with the other one pulled back to 45.
    barre.allumer(QStringLiteral("CMD_M_PLANN"));
    QCOMPARE(left(barre, "CMD_M_PLANN"), 45.0);
    QCOMPARE(left(barre, "CMD_M_LANC_ORFA"), 45 + BarreRaccourcis::Largeur + 45);
}

void tst_barreraccourcis::unknownNames_data()
{
    QTest::addColumn<bool>("allumer");
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QString>("message");
    // The message names the procedure called and repeats the name in the letters it was given, as
    // "cmd_x" below shows.
    QTest::newRow("on, menu entry") << true << "M_PLANN_PREV"
                                    << "Procédure Allumer_Menu : Nom de contrôle inconnu M_PLANN_PREV";
    QTest::newRow("on, no such button") << true << "CMD_M_Rien"
                                        << "Procédure Allumer_Menu : Nom de contrôle inconnu CMD_M_Rien";
    QTest::newRow("off, no such button") << false << "cmd_x"
                                         << "Procédure Eteindre_Menu : Nom de contrôle inconnu cmd_x";
}

void tst_barreraccourcis::unknownNames()
{
    QFETCH(bool, allumer);
    QFETCH(QString, nom);
    QFETCH(QString, message);
    // One button is lit beforehand to show that an unknown name leaves the row as it was.
    Allumer_Menu(QStringLiteral("CMD_M_PLANN"));
    if (allumer)
        Allumer_Menu(nom);
    else
        Eteindre_Menu(nom);
    QCOMPARE(m_prompts->texts(), QStringList{message});
    QCOMPARE(Barre_Raccourcis().bouton(QStringLiteral("CMD_M_PLANN"))->left, 45.0);
}

QTEST_GUILESS_MAIN(tst_barreraccourcis)
#include "tst_barreraccourcis.moc"
