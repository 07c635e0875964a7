/*
 * Checks the rules that turn stored rights into levels, where 0 hides, 1 is read-only and 2 is
 * full access. The tests follow a right from the menu entry to the window's level, then to the
 * level of a control in it, then to the measure taken on that control, and last to the refusal of
 * a write. The window-level and writing tests go through the menu marks, the session and the
 * prompts, which are global, so they are put back after each test.
 */
#include "platform/scriptedprompts.h"
#include "shell/marquesmenu.h"
#include "shell/etat.h"
#include "users/droits.h"

#include <QTest>

using namespace users;

// Both enums travel through test data columns as variants, which needs them declared as metatypes,
// with their full names and outside any namespace.
Q_DECLARE_METATYPE(users::GenreDroit)
Q_DECLARE_METATYPE(users::Mesure)

class tst_droits : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after each data row as well as after each plain test, so a mark or a
    // profile set for one row does not reach the next.
    void cleanup()
    {
        shell::Marques_Menu().effacer();
        shell::Session = {};
        ui::setPrompts(nullptr);
    }

    void controlLevel_data();
    void controlLevel();
    void measure_data();
    void measure();
    void windowLevel_data();
    void windowLevel();
    void writingRefusedBelowFull();
};

void tst_droits::controlLevel_data()
{
    QTest::addColumn<short>("fenetre");
    QTest::addColumn<bool>("ligne");
    QTest::addColumn<qint64>("droit");
    QTest::addColumn<short>("niveau");
    QTest::newRow("no row: the window's level") << short(2) << false << qint64(0) << short(2);
    QTest::newRow("no row, read-only window") << short(1) << false << qint64(0) << short(1);
    QTest::newRow("hidden") << short(2) << true << qint64(0) << short(0);
    QTest::newRow("read-only") << short(2) << true << qint64(1) << short(1);
    // The lower of the two levels wins: a window at 1 with a control right of 2 gives 1.
    QTest::newRow("window caps the control") << short(1) << true << qint64(2) << short(1);
    QTest::newRow("above 2 acts as 2") << short(2) << true << qint64(7) << short(2);
    // A negative right passes through as it is, without being raised to 0 or capped by the window;
    // measure() expects no measure for it.
    QTest::newRow("negative leaves it alone") << short(1) << true << qint64(-1) << short(-1);
}

void tst_droits::controlLevel()
{
    QFETCH(short, fenetre);
    QFETCH(bool, ligne);
    QFETCH(qint64, droit);
    // A null pointer stands for a control without a stored right, so the 0 in the first two rows
    // is not read as "hidden".
    QTEST(Niveau_Controle(fenetre, ligne ? &droit : nullptr), "niveau");
}

void tst_droits::measure_data()
{
    QTest::addColumn<users::GenreDroit>("genre");
    QTest::addColumn<short>("niveau");
    QTest::addColumn<bool>("tagVide");
    QTest::addColumn<users::Mesure>("mesure");
    QTest::newRow("hidden, tagged") << GenreDroit::Texte << short(0) << false << Mesure::Cacher;
    // Without a tag a control at level 0 is left as it is, whereas a text box or a combo at level
    // 1 is restricted even without one.
    QTest::newRow("hidden, no tag") << GenreDroit::Texte << short(0) << true << Mesure::Aucune;
    QTest::newRow("text box read-only") << GenreDroit::Texte << short(1) << true << Mesure::Verrouiller;
    QTest::newRow("combo read-only") << GenreDroit::Choix << short(1) << true << Mesure::Desactiver;
    QTest::newRow("button with tag") << GenreDroit::Bouton << short(1) << false << Mesure::Desactiver;
    QTest::newRow("button without tag") << GenreDroit::Bouton << short(1) << true << Mesure::Aucune;
    QTest::newRow("grid with tag") << GenreDroit::Grille << short(1) << false << Mesure::Verrouiller;
    QTest::newRow("grid without tag") << GenreDroit::Grille << short(1) << true << Mesure::Aucune;
    QTest::newRow("label") << GenreDroit::Autre << short(1) << false << Mesure::Aucune;
    QTest::newRow("full") << GenreDroit::Texte << short(2) << false << Mesure::Aucune;
    QTest::newRow("negative") << GenreDroit::Texte << short(-1) << false << Mesure::Aucune;
}

void tst_droits::measure()
{
    QFETCH(users::GenreDroit, genre);
    QFETCH(short, niveau);
    QFETCH(bool, tagVide);
    QTEST(Mesure_Controle(genre, niveau, tagVide), "mesure");
}

void tst_droits::windowLevel_data()
{
    QTest::addColumn<QString>("profil");
    QTest::addColumn<QString>("marquee");
    QTest::addColumn<QString>("cle");
    QTest::addColumn<QString>("fenetre");
    QTest::addColumn<short>("niveau");
    QTest::newRow("marked entry") << "LECTEUR" << "M_OPER" << "M_OPER" << QString() << short(1);
    QTest::newRow("key in small letters") << "LECTEUR" << "M_OPER" << "m_oper" << QString() << short(1);
    QTest::newRow("other entry") << "LECTEUR" << "M_OPER" << "M_PARAM" << QString() << short(2);
    QTest::newRow("key naming no entry") << "LECTEUR" << "M_OPER" << "M_RIEN" << QString() << short(2);
    // M_TECHN_SEC is not the marked entry: the window FSEC leads to M_SECTION, whose mark gives 1.
    QTest::newRow("sections follow their entry") << "LECTEUR" << "M_SECTION" << "M_TECHN_SEC" << "FSEC" << short(1);
    QTest::newRow("calendar follows its entry") << "LECTEUR" << "M_CAL" << "M_TECHN_CAL" << "FCAL" << short(1);
    QTest::newRow("routings follow their entry") << "LECTEUR" << "M_GAMME" << "M_TECHN_GAMM" << "FGAMM" << short(1);
    // Two windows share the key M_TECHN_GAMM, so the window's name decides: FGAMM looks at M_GAMME
    // and FANAGAMM at M_ANAGAMMES. With only M_GAMME marked, FANAGAMM keeps 2.
    QTest::newRow("analysis not the editor's")
        << "LECTEUR" << "M_GAMME" << "M_TECHN_GAMM" << "FANAGAMM" << short(2);
    QTest::newRow("analysis follows its entry")
        << "LECTEUR" << "M_ANAGAMMES" << "M_TECHN_GAMM" << "FANAGAMM" << short(1);
    QTest::newRow("editor not the analysis's")
        << "LECTEUR" << "M_ANAGAMMES" << "M_TECHN_GAMM" << "FGAMM" << short(2);
    QTest::newRow("profile * has every right") << "*" << "M_OPER" << "M_OPER" << QString() << short(2);
}

void tst_droits::windowLevel()
{
    QFETCH(QString, profil);
    QFETCH(QString, marquee);
    QFETCH(QString, cle);
    QFETCH(QString, fenetre);
    shell::Session.Profil_Courant = profil;
    // One entry is marked with level 1, so an expected 1 means the key and window led to that
    // entry, and 2 that they did not or that the profile is exempt.
    QVERIFY(shell::Marques_Menu().appliquer(marquee, 1));
    QTEST(Niveau_Fenetre(shell::Session.Profil_Courant, cle, fenetre), "niveau");
}

// A read-only window refuses whatever asks it to write: a button, a key or a macro.
void tst_droits::writingRefusedBelowFull()
{
    auto prompts = std::make_shared<ui::ScriptedPrompts>();
    ui::setPrompts(prompts);
    QVERIFY(Controle_Ecriture(Niveau_Complet));
    QCOMPARE(prompts->beeps(), 0);
    QVERIFY(!Controle_Ecriture(Niveau_Lecture));
    QCOMPARE(prompts->beeps(), 1);
    QVERIFY(!Ecriture_Permise(Niveau_Invisible));
}

QTEST_GUILESS_MAIN(tst_droits)
#include "tst_droits.moc"
