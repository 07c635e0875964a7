/*
 * Drives the log-in dialog with simulated keys and one mouse click, then checks the focus, the
 * labels, the scripted prompts and the global shell::Session. Each test starts from init(), which
 * builds a ProfileTables base, a Connexion on that base and on the session, and an F_MDP on that
 * Connexion. Widgets are found by object name, so the tests hang on those names and not on members
 * of F_MDP. The session, the menu marks and the prompts are global, which is why cleanup() resets
 * them.
 */
#include "profiletables.h"

#include "platform/scriptedprompts.h"
#include "shell/entreebouton.h"
#include "shell/marquesmenu.h"
#include "shell/etat.h"
#include "users/connexion.h"
#include "users/f_mdp.h"
#include "users/mot_de_passe.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace users;

// The log-in window driven as a user does, with the keyboard.
class tst_f_mdp : public QObject {
    Q_OBJECT

    std::shared_ptr<ui::ScriptedPrompts> m_prompts;
    // The Connexion is built on the base of these tables and the window on the Connexion. Members
    // are destroyed in reverse order of declaration, so this order takes the window down first.
    std::unique_ptr<ProfileTables> m_tables;
    std::unique_ptr<Connexion> m_connexion;
    std::unique_ptr<F_MDP> m_fenetre;

    // findChild() gives null when no child has the name, and the tests use the result directly: an
    // object name changed in the window must be changed here too.
    QLineEdit *champ(const char *nom) const { return m_fenetre->findChild<QLineEdit *>(QLatin1String(nom)); }
    QLabel *etiquette(const char *nom) const { return m_fenetre->findChild<QLabel *>(QLatin1String(nom)); }

    // Nothing is emptied first: the keys go in at the cursor or replace the selection, so a test
    // that types a second name in the same field calls clear() before.
    void saisir(const char *nom, const QString &texte)
    {
        QLineEdit *c = champ(nom);
        c->setFocus();
        QTest::keyClicks(c, texte);
        QTest::keyClick(c, Qt::Key_Return);
    }

private slots:
    // Enter presses a focused button, as in the program.
    void initTestCase() { shell::Installer_Entree_Boutons(); }
    void init()
    {
        m_prompts = std::make_shared<ui::ScriptedPrompts>();
        ui::setPrompts(m_prompts);
        shell::Session = {};
        m_tables = std::make_unique<ProfileTables>();
        // The table holds the number made by Code_MDP(), not the letters. The right of 1 on M_OPER
        // is the one logsIn() finds again in the menu marks.
        m_tables->password(QStringLiteral("ATELIER"), Code_MDP(QStringLiteral("BLEU")));
        m_tables->menuRight(QStringLiteral("ATELIER"), QStringLiteral("M_OPER"), 1);
        m_connexion = std::make_unique<Connexion>(m_tables->base(), shell::Session);
        m_fenetre = std::make_unique<F_MDP>(*m_connexion);
        m_fenetre->show();
        m_fenetre->activateWindow();
        // A widget has the keyboard focus only while its window is active, so without this wait
        // the hasFocus() checks could fail at random.
        QVERIFY(QTest::qWaitForWindowActive(m_fenetre.get()));
    }
    void cleanup()
    {
        // Reverse order of init(): each object goes before the one it was built on.
        m_fenetre.reset();
        m_connexion.reset();
        m_tables.reset();
        shell::Session = {};
        shell::Marques_Menu().effacer();
        ui::setPrompts(nullptr);
    }

    void layout();
    void logsIn();
    void unknownProfile();
    void unknownProfileKeepsTheFocus_data();
    void unknownProfileKeepsTheFocus();
    void wrongPasswordCountsTries();
    void unreadableRightsAreNoTry();
    void unreadableProfilesAreNoUnknownProfile();
    void abandon();
};

void tst_f_mdp::layout()
{
    QCOMPARE(m_fenetre->windowTitle(), QStringLiteral("Module VESTRAMO"));
    QCOMPARE(champ("CTX_MDP_PROFIL")->maxLength(), 8);
    QCOMPARE(champ("CTX_MDP_PSWD")->maxLength(), 4);
    QCOMPARE(champ("CTX_MDP_PSWD")->echoMode(), QLineEdit::Password);
    QVERIFY(champ("CTX_MDP_PSWD")->isEnabled());
}

// Both entries are typed in small letters: the profile must appear in capitals, and "bleu" must
// match the code stored for "BLEU".
void tst_f_mdp::logsIn()
{
    saisir("CTX_MDP_PROFIL", QStringLiteral("atelier"));
    QCOMPARE(champ("CTX_MDP_PROFIL")->text(), QStringLiteral("ATELIER"));
    QVERIFY(champ("CTX_MDP_PSWD")->hasFocus());
    QTest::keyClicks(champ("CTX_MDP_PSWD"), QStringLiteral("bleu"));
    QTest::keyClick(champ("CTX_MDP_PSWD"), Qt::Key_Return);
    QCOMPARE(m_fenetre->result(), int(QDialog::Accepted));
    QVERIFY(!m_fenetre->isVisible());
    QCOMPARE(shell::Session.Profil_Courant, QStringLiteral("ATELIER"));
    QVERIFY(shell::Session.Connexion_OK);
    // Logging in also loads the menu rights: the 1 stored for M_OPER comes out as read only.
    QVERIFY(shell::Marques_Menu().lectureSeule(QStringLiteral("M_OPER")));
    QVERIFY(m_prompts->shown().isEmpty());
}

void tst_f_mdp::unknownProfile()
{
    saisir("CTX_MDP_PROFIL", QStringLiteral("nobody"));
    QCOMPARE(etiquette("CTL_MSG")->text(), QStringLiteral("Profil inconnu !!"));
    QVERIFY(champ("CTX_MDP_PROFIL")->hasFocus());
    QVERIFY(!champ("CTX_MDP_PSWD")->isEnabled());
    // Any other key clears the message; a known profile unlocks the password again.
    QTest::keyClick(champ("CTX_MDP_PROFIL"), Qt::Key_Backspace);
    QVERIFY(etiquette("CTL_MSG")->text().isEmpty());
    // saisir() does not empty the field, so what is left of the refused name has to go first.
    champ("CTX_MDP_PROFIL")->clear();
    saisir("CTX_MDP_PROFIL", QStringLiteral("ATELIER"));
    QVERIFY(champ("CTX_MDP_PSWD")->isEnabled());
    QVERIFY(champ("CTX_MDP_PSWD")->hasFocus());
}

void tst_f_mdp::unknownProfileKeepsTheFocus_data()
{
    QTest::addColumn<Qt::Key>("touche");
    QTest::newRow("Tab") << Qt::Key_Tab;
    QTest::newRow("Maj+Tab") << Qt::Key_Backtab;
}

// The locked password leaves nothing for Tab to reach but "Abandon": the profile keeps the
// focus, ready to be typed again, and the Enter that follows does not end the log-in.
void tst_f_mdp::unknownProfileKeepsTheFocus()
{
    QFETCH(Qt::Key, touche);
    saisir("CTX_MDP_PROFIL", QStringLiteral("nobody"));
    // The keys go to whichever widget has the focus, not to a named field. Had the focus slipped
    // to "Abandon", the Return below would press it and close the window.
    QTest::keyClick(QApplication::focusWidget(), touche);
    QCOMPARE(QApplication::focusWidget(), champ("CTX_MDP_PROFIL"));
    QCOMPARE(champ("CTX_MDP_PROFIL")->selectedText(), QStringLiteral("NOBODY"));
    QCOMPARE(etiquette("CTL_MSG")->text(), QStringLiteral("Profil inconnu !!"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(m_fenetre->isVisible());
    // 0 is also the value of QDialog::Rejected, so it is the visibility check above that shows the
    // log-in still running.
    QCOMPARE(m_fenetre->result(), 0);
    // Typed again, a known profile goes on to the password.
    champ("CTX_MDP_PROFIL")->clear();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ATELIER"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(champ("CTX_MDP_PSWD")->hasFocus());
}

// VERT uses the first try, B1EU none, ROSE the second and ROUX the third, which closes the dialog.
// Label3 announces the try to come, so it reads "2ème" after one failure.
void tst_f_mdp::wrongPasswordCountsTries()
{
    saisir("CTX_MDP_PROFIL", QStringLiteral("ATELIER"));
    saisir("CTX_MDP_PSWD", QStringLiteral("VERT"));
    QCOMPARE(m_prompts->texts(), QStringList{QStringLiteral("Identification incorrecte")});
    QCOMPARE(etiquette("Label3")->text(), QStringLiteral(" 2ème essai"));
    QVERIFY(champ("CTX_MDP_PSWD")->text().isEmpty());
    QVERIFY(champ("CTX_MDP_PROFIL")->hasFocus());
    // The digit makes this a malformed password, not a wrong one: it has a message of its own and
    // the label stays at the second try.
    saisir("CTX_MDP_PSWD", QStringLiteral("B1EU"));
    QCOMPARE(m_prompts->texts().last(), QStringLiteral("4 lettres majuscules pour le mot de passe !"));
    QCOMPARE(etiquette("Label3")->text(), QStringLiteral(" 2ème essai"));
    saisir("CTX_MDP_PSWD", QStringLiteral("ROSE"));
    QCOMPARE(etiquette("Label3")->text(), QStringLiteral(" 3ème essai"));
    saisir("CTX_MDP_PSWD", QStringLiteral("ROUX"));
    QCOMPARE(m_prompts->texts().last(), QStringLiteral("Accès refusé"));
    QCOMPARE(m_fenetre->result(), int(QDialog::Rejected));
    QVERIFY(!m_fenetre->isVisible());
    QVERIFY(!shell::Session.Connexion_OK);
    QVERIFY(shell::Session.Profil_Courant.isEmpty());
}

// The data error is shown, not "Identification incorrecte"; the try is not used and Enter
// may be pressed again.
void tst_f_mdp::unreadableRightsAreNoTry()
{
    // TZPR stays in place, so the profile and its password can still be found; it is the reading
    // of the rights that fails.
    m_tables->base().dropTable(QStringLiteral("TZMN"));
    saisir("CTX_MDP_PROFIL", QStringLiteral("ATELIER"));
    saisir("CTX_MDP_PSWD", QStringLiteral("BLEU"));
    QCOMPARE(m_prompts->texts().size(), 1);
    QVERIFY(m_prompts->texts().first().contains(QStringLiteral("TZMN")));
    QVERIFY(etiquette("Label3")->text().isEmpty());
    QVERIFY(m_fenetre->isVisible());
    QVERIFY(champ("CTX_MDP_PSWD")->hasFocus());
    // The typed password stays in the field, whereas a wrong password empties it.
    QCOMPARE(champ("CTX_MDP_PSWD")->text(), QStringLiteral("BLEU"));
    QVERIFY(!shell::Session.Connexion_OK);
}

void tst_f_mdp::unreadableProfilesAreNoUnknownProfile()
{
    // Without TZPR the search fails instead of finding no row. The password field must stay
    // enabled, since only a name known to be absent locks it.
    m_tables->base().dropTable(QStringLiteral("TZPR"));
    saisir("CTX_MDP_PROFIL", QStringLiteral("ATELIER"));
    QCOMPARE(m_prompts->texts().size(), 1);
    QVERIFY(m_prompts->texts().first().contains(QStringLiteral("TZPR")));
    QVERIFY(etiquette("CTL_MSG")->text().isEmpty());
    QVERIFY(champ("CTX_MDP_PSWD")->isEnabled());
    QVERIFY(champ("CTX_MDP_PROFIL")->hasFocus());
}

void tst_f_mdp::abandon()
{
    // No Return here: the entry is abandoned half-way, and the typed name must not stay in the
    // field.
    QTest::keyClicks(champ("CTX_MDP_PROFIL"), QStringLiteral("ATELIER"));
    QTest::mouseClick(m_fenetre->findChild<QPushButton *>(QStringLiteral("Cmd_Abandon")), Qt::LeftButton);
    QVERIFY(champ("CTX_MDP_PROFIL")->text().isEmpty());
    QVERIFY(!m_fenetre->isVisible());
    QVERIFY(!shell::Session.Connexion_OK);
}

QTEST_MAIN(tst_f_mdp)
#include "tst_f_mdp.moc"
