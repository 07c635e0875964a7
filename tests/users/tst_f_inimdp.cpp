/*
 * Drives the window that manages profiles, their passwords, their menu rights and their rights on
 * single fields. A test typically fills a base with two profiles, opens the window on it, types
 * into its grids or presses its buttons, then compares the grids, the recorded messages and the
 * rows read back from the base. Leaving a cell is the usual moment at which an entry is checked
 * and written, so the tests type and then move. The field rights need another window already
 * shown, since that is the one they protect. Prompts and run state are built anew for each test.
 */
#include "profiletables.h"

#include "platform/gridview.h"
#include "platform/scriptedprompts.h"
#include "shell/etat.h"
#include "shell/traduction.h"
#include "shell/registre_fenetres.h"
#include "support/runstate.h"
#include "support/verrouposte.h"
#include "users/init_acces_controles.h"
#include "users/f_inimdp_avance.h"
#include "users/mot_de_passe.h"
#include "users/profils.h"
#include "users/f_inimdp.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace users;

namespace {

const QString Choisir =
    QStringLiteral("Vous devez préalablement activer l'élément du menu que vous désirez paramétrer.");

// The two demo-like profiles: ADMIN with RUVO and every right, LECTEUR likewise.
struct Profils : ProfileTables {
    Profils()
    {
        // The tests rely on the grid showing ADMIN in row 1 and LECTEUR in row 2. Both start with
        // the password RUVO and with access 2 on every menu entry, which later counts of "anything
        // other than 2" depend on.
        Creer_Profil(base(), QStringLiteral("ADMIN"));
        Creer_Profil(base(), QStringLiteral("LECTEUR"));
    }
    QList<qint64> codes(const QString &profil) const
    {
        // The codes come from the base and not from the grid, so a test sees what was really
        // written. A password is compared through its code, as Code_MDP gives it.
        QList<qint64> c;
        for (const MotDePasse &m : Lire_Mots_De_Passe(base(), profil))
            c.append(m.code);
        return c;
    }
    qint64 acces(const QString &entree) const
    {
        // Only ADMIN's row is read; what happens to LECTEUR has to be checked by another query.
        return base()
            .scalar(QStringLiteral("SELECT TZMN_ACCES FROM TZMN WHERE TZMN_PROFIL = 'ADMIN' AND TZMN_NOM = ?"), {entree})
            .toLong();
    }
};

// A window to protect, as the operators table would present itself to the rights.
QWidget *fenetreOperateurs()
{
    // The caller owns the window returned, and the window owns its controls, so deleting it is
    // enough.
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("FOPE"));
    w->setWindowTitle(QStringLiteral("Table des opérateurs"));
    auto *nom = new QLineEdit(w);
    nom->setObjectName(QStringLiteral("CTX_NOM"));
    nom->setProperty(shell::Propriete_Tag, QStringLiteral("Nom"));
    // This box has no tag on purpose: the list of controls that can be protected is expected to
    // show two rows, the tagged box and the tagged button, and to leave this one out.
    auto *libre = new QLineEdit(w);
    libre->setObjectName(QStringLiteral("CTX_LIBRE"));
    auto *enr = new QPushButton(w);
    enr->setObjectName(QStringLiteral("CMD_ENR"));
    enr->setProperty(shell::Propriete_Tag, QStringLiteral("Enregistrer"));
    return w;
}

int ligneDe(grid::GridView *g, int col, const QString &texte)
{
    // Grid rows count from 1, so -1 cannot be mistaken for a row. The first match wins, and
    // callers look up a row by text so as not to depend on the order of the grid.
    for (int r = 1; r <= g->maxRows(); ++r)
        if (g->text(col, r) == texte)
            return r;
    return -1;
}

} // namespace

class tst_f_inimdp : public QObject {
    Q_OBJECT

    std::shared_ptr<ui::ScriptedPrompts> m_prompts;
    // An optional lets the state be built in init() and destroyed in cleanup(), once per test or
    // data row, instead of living as long as the test object.
    std::optional<fixture::RunState> m_etat;

    // Types into a cell and leaves it for another, as the user would; false when refused.
    static bool saisir(grid::GridView *g, int col, int row, const QString &texte, int versCol, int versRow)
    {
        // The last move is the one that has the entry checked and written, so its result is the
        // result of the whole. The target must be another cell, but it may be in the same row: a
        // password in column 1 is written on moving to column 2.
        g->setActiveCell(col, row);
        g->grid()->editText(col, row, texte);
        return g->setActiveCell(versCol, versRow);
    }

private slots:
    void initTestCase() { Suivre_Fenetres_Chargees(); }
    void init()
    {
        // The test keeps its own share of the prompts: it queues the answers and reads the
        // messages through the same object that the windows use.
        m_prompts = std::make_shared<ui::ScriptedPrompts>();
        ui::setPrompts(m_prompts);
        m_etat.emplace();
    }
    void cleanup()
    {
        // Undone in the reverse order of init(), so the run state goes while the prompts are still
        // in place.
        m_etat.reset();
        ui::setPrompts(nullptr);
    }

    void ouverture_data()
    {
        QTest::addColumn<QString>("courant");
        QTest::addColumn<QString>("titre");
        // With every right no profile is named in the title, yet the window still opens on ADMIN,
        // the first row of the profiles.
        QTest::newRow("all rights") << "*" << "Initialisation des mots de passe";
        QTest::newRow("logged in") << "ADMIN" << "Initialisation des mots de passe (Profil actif: ADMIN)";
    }
    void ouverture()
    {
        QFETCH(QString, courant);
        QFETCH(QString, titre);
        m_etat->setProfile(courant);
        Profils t;
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        QCOMPARE(f.windowTitle(), titre);
        QCOMPARE(f.DBG_PRF->maxRows(), 2);
        QCOMPARE(f.DBG_PRF->text(1, 1), QStringLiteral("ADMIN"));
        QCOMPARE(f.profil(), QStringLiteral("ADMIN"));
        QCOMPARE(f.DBG_MDP->maxRows(), 1);
        QCOMPARE(f.DBG_MDP->text(1, 1), QStringLiteral("RUVO"));
        QCOMPARE(f.DBG_AUT->maxRows(), Entrees_Avec_Droits().size());
        QCOMPARE(f.DBG_AUT->text(1, 1), QStringLiteral("Planification"));
        // A sub-entry is shown under its parent, indented by four spaces. Its name for the base is
        // in column 3, which is why other tests search there.
        QCOMPARE(f.DBG_AUT->text(1, 2), QStringLiteral("    Simulation / lancement (standard)"));
        QVERIFY(m_prompts->texts().isEmpty());
    }

    // Another workstation deleted the profile meanwhile: the selection stays where it was.
    void profilDisparu()
    {
        Profils t;
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        // The window is already filled, so row 2 still shows LECTEUR after the base has lost it.
        // The move to that row is what brings the loss to light.
        Supprimer_Profil(t.base(), QStringLiteral("LECTEUR"));
        f.DBG_PRF->setActiveCell(1, 2);
        QCOMPARE(m_prompts->texts(), QStringList{msgprofil::Acces});
        QCOMPARE(f.profil(), QStringLiteral("ADMIN"));
        QCOMPARE(f.DBG_MDP->text(1, 1), QStringLiteral("RUVO"));
    }

    void baseFermee()
    {
        // No base has been opened here, so no window comes back and the user is told why.
        QCOMPARE(Ouvrir_F_INIMDP(shell::Vue_Etat()), nullptr);
        QCOMPARE(m_prompts->texts(), QStringList{QStringLiteral("X_mabd ouverte requise")});
    }

    void enregistrement()
    {
        Enregistrer_Fenetres();
        QVERIFY(shell::Fenetre_Disponible(QStringLiteral("M_SECUR")));
    }

    void motDePasseRefuse_data()
    {
        QTest::addColumn<QString>("saisie");
        // Each row breaks the rule of four plain letters in its own way: "ab1d" has the length but
        // a digit, "abc" is one letter short, and "ÉCRU" has four letters of which one is
        // accented.
        QTest::newRow("digit") << "ab1d";
        QTest::newRow("three letters") << "abc";
        QTest::newRow("digits") << "1234";
        QTest::newRow("accented") << QStringLiteral("ÉCRU");
    }
    void motDePasseRefuse()
    {
        QFETCH(QString, saisie);
        Profils t;
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        // A refusal has three effects checked here: the cursor stays in column 1, one message
        // appears, and the base still holds the code of RUVO alone.
        QVERIFY(!saisir(f.DBG_MDP, 1, 1, saisie, 2, 1));
        QCOMPARE(f.DBG_MDP->activeCol(), 1);
        QCOMPARE(m_prompts->texts(), QStringList{msgprofil::QuatreLettres});
        QCOMPARE(t.codes(QStringLiteral("ADMIN")), QList<qint64>{Code_MDP(QStringLiteral("RUVO"))});
    }

    void motDePasseAccepte_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QString>("stocke");
        // An entry is put in capitals and cut to four letters before it is stored: "lire" gives
        // LIRE and "abcdefg" gives ABCD. Being too long is therefore accepted, while being too
        // short is not.
        QTest::newRow("small letters") << "lire" << "LIRE";
        QTest::newRow("longer") << "abcdefg" << "ABCD";
    }
    void motDePasseAccepte()
    {
        QFETCH(QString, saisie);
        QFETCH(QString, stocke);
        Profils t;
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        QVERIFY(saisir(f.DBG_MDP, 1, 1, saisie, 2, 1));
        QCOMPARE(f.DBG_MDP->text(1, 1), stocke);
        QCOMPARE(t.codes(QStringLiteral("ADMIN")), QList<qint64>{Code_MDP(stocke)});
        // Both profiles begin with the same password, so a write that looked only at the old code
        // and not at the profile would change LECTEUR too.
        QCOMPARE(t.codes(QStringLiteral("LECTEUR")), QList<qint64>{Code_MDP(QStringLiteral("RUVO"))});
        QVERIFY(m_prompts->texts().isEmpty());
    }

    void nouveauMotDePasse()
    {
        Profils t;
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        // Enter in the note, the column after the password, of the last row opens a new empty row
        // and puts the cursor in it.
        f.DBG_MDP->setActiveCell(2, 1);
        QVERIFY(f.DBG_MDP->handleKey(13, {}));
        QCOMPARE(f.DBG_MDP->maxRows(), 2);
        QCOMPARE(f.DBG_MDP->activeRow(), 2);
        QVERIFY(saisir(f.DBG_MDP, 1, 2, QStringLiteral("neuf"), 2, 2));
        QCOMPARE(t.codes(QStringLiteral("ADMIN")).size(), 2);
        // Columns 3 and 4 carry the code and the profile of the row. They must be filled once the
        // row is written, not only when the grid is loaded.
        QCOMPARE(f.DBG_MDP->text(3, 2), QString::number(Code_MDP(QStringLiteral("NEUF"))));
        QCOMPARE(f.DBG_MDP->text(4, 2), QStringLiteral("ADMIN"));

        // A password the profile already has: the key refuses it, the cursor stays.
        f.DBG_MDP->handleKey(13, {});
        // The entry becomes RUVO, the password in row 1, so the comparison with existing ones does
        // not depend on the case typed.
        QVERIFY(!saisir(f.DBG_MDP, 1, 3, QStringLiteral("ruvo"), 2, 3));
        QCOMPARE(m_prompts->texts().size(), 1);
        QCOMPARE(t.codes(QStringLiteral("ADMIN")).size(), 2);
    }

    void ligneVide()
    {
        Profils t;
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        // The empty row is opened in the same way as for a new password, but nothing is typed in
        // it before it is left.
        f.DBG_MDP->setActiveCell(2, 1);
        f.DBG_MDP->handleKey(13, {});
        QCOMPARE(f.DBG_MDP->maxRows(), 2);
        // Up from the empty last row drops it; nothing is written.
        QVERIFY(f.DBG_MDP->setActiveCell(1, 1));
        QCOMPARE(f.DBG_MDP->maxRows(), 1);
        QCOMPARE(t.codes(QStringLiteral("ADMIN")).size(), 1);
        QVERIFY(m_prompts->texts().isEmpty());
    }

    void suppressionMotDePasse()
    {
        Profils t;
        // With -1 in third place the call adds a password instead of replacing one: the grid
        // opened next has two rows.
        Ecrire_Mot_De_Passe(t.base(), QStringLiteral("ADMIN"), -1, Code_MDP(QStringLiteral("ABCD")), {});
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        QCOMPARE(f.DBG_MDP->maxRows(), 2);
        // The row is searched for, as nothing here fixes whether ABCD comes before or after RUVO.
        const int abcd = ligneDe(f.DBG_MDP, 1, QStringLiteral("ABCD"));
        f.DBG_MDP->setActiveCell(1, abcd);
        // The block covers the row from column 0 to column 4, and key 46 then deletes the selected
        // row.
        f.DBG_MDP->selectBlock(0, abcd, 4, abcd);
        QVERIFY(f.DBG_MDP->handleKey(46, {}));
        QCOMPARE(f.DBG_MDP->maxRows(), 1);
        QCOMPARE(t.codes(QStringLiteral("ADMIN")), QList<qint64>{Code_MDP(QStringLiteral("RUVO"))});

        // The last one stays.
        f.DBG_MDP->setActiveCell(1, 1);
        f.DBG_MDP->selectBlock(0, 1, 4, 1);
        f.DBG_MDP->handleKey(46, {});
        QCOMPARE(m_prompts->texts(), QStringList{msgprofil::DernierMdp});
        QCOMPARE(t.codes(QStringLiteral("ADMIN")).size(), 1);
        // A refused deletion also clears the selection, so the row does not stay marked for
        // another press of the key.
        QVERIFY(!f.DBG_MDP->isBlockSelected());
    }

    void droitsMenu()
    {
        Profils t;
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        const int plann = ligneDe(f.DBG_AUT, 3, QStringLiteral("M_PLANN"));
        const int prev = ligneDe(f.DBG_AUT, 3, QStringLiteral("M_PLANN_PREV"));
        const int suivi = ligneDe(f.DBG_AUT, 3, QStringLiteral("M_SUIVI"));
        // Closing a parent entry closes what is under it: M_PLANN at 0 brings M_PLANN_PREV to 0 in
        // the base and in the grid, and locks its cell. M_SUIVI, which is outside that branch,
        // keeps 2 and stays open to typing.
        QVERIFY(saisir(f.DBG_AUT, 2, plann, QStringLiteral("0"), 2, suivi));
        QCOMPARE(t.acces(QStringLiteral("M_PLANN")), 0);
        QCOMPARE(t.acces(QStringLiteral("M_PLANN_PREV")), 0);
        QCOMPARE(t.acces(QStringLiteral("M_SUIVI")), 2);
        QCOMPARE(f.DBG_AUT->text(2, prev), QStringLiteral("0"));
        QVERIFY(f.DBG_AUT->grid()->isLocked(2, prev));
        QVERIFY(!f.DBG_AUT->grid()->isLocked(2, suivi));

        // Giving the parent 2 again restores the child to 2 and unlocks it.
        QVERIFY(saisir(f.DBG_AUT, 2, plann, QStringLiteral("2"), 2, suivi));
        QCOMPARE(t.acces(QStringLiteral("M_PLANN_PREV")), 2);
        QCOMPARE(f.DBG_AUT->text(2, prev), QStringLiteral("2"));
        QVERIFY(!f.DBG_AUT->grid()->isLocked(2, prev));
        // The rights of the other profile are untouched.
        QCOMPARE(t.base().scalar(QStringLiteral("SELECT COUNT(*) FROM TZMN WHERE TZMN_ACCES <> 2")).toLong(), 0);
    }

    // Another station holds the file while a right is changed: one message says nothing
    // was written, and the grid shows what the file holds; once free, the change writes.
    void droitMenuNonEcrit()
    {
        Profils t;
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        const int plann = ligneDe(f.DBG_AUT, 3, QStringLiteral("M_PLANN"));
        const int prev = ligneDe(f.DBG_AUT, 3, QStringLiteral("M_PLANN_PREV"));
        const int suivi = ligneDe(f.DBG_AUT, 3, QStringLiteral("M_SUIVI"));
        {
            // The lock lasts as long as this object, so the inner braces decide when the base is
            // free again. The check of tenu() makes sure that the write below really meets a lock.
            const fixture::Verrou_Poste verrou(t.base().path(), fixture::Verrou_Poste::Sorte::Ecriture);
            QVERIFY(verrou.tenu());
            // The move succeeds although the write fails: a busy base does not hold the cursor in
            // the cell, unlike an invalid access. The 0 typed gives way to the stored 2.
            QVERIFY(saisir(f.DBG_AUT, 2, plann, QStringLiteral("0"), 2, suivi));
        }
        QCOMPARE(m_prompts->texts().size(), 1);
        QVERIFY(m_prompts->texts().first().contains(QStringLiteral("occupée par un autre poste")));
        QCOMPARE(t.acces(QStringLiteral("M_PLANN")), 2);
        QCOMPARE(f.DBG_AUT->text(2, plann), QStringLiteral("2"));
        QCOMPARE(f.DBG_AUT->text(2, prev), QStringLiteral("2"));
        QVERIFY(!f.DBG_AUT->grid()->isLocked(2, prev));

        QVERIFY(saisir(f.DBG_AUT, 2, plann, QStringLiteral("0"), 2, suivi));
        QCOMPARE(t.acces(QStringLiteral("M_PLANN_PREV")), 0);
        QCOMPARE(f.DBG_AUT->text(2, prev), QStringLiteral("0"));
        // Still one message: the second attempt, with the lock gone, added none.
        QCOMPARE(m_prompts->texts().size(), 1);
    }

    void accesRefuse_data()
    {
        QTest::addColumn<QString>("saisie");
        // Only 0, 1 and 2 are levels, and an emptied cell is refused like a wrong one instead of
        // being taken as 0.
        QTest::newRow("3") << "3";
        QTest::newRow("letter") << "a";
        QTest::newRow("empty") << "";
    }
    void accesRefuse()
    {
        QFETCH(QString, saisie);
        Profils t;
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        QVERIFY(!saisir(f.DBG_AUT, 2, 1, saisie, 2, 2));
        QCOMPARE(f.DBG_AUT->activeRow(), 1);
        QCOMPARE(m_prompts->texts(), QStringList{msgprofil::Niveaux});
        QCOMPARE(m_prompts->beeps(), 1);
        QCOMPARE(t.base().scalar(QStringLiteral("SELECT COUNT(*) FROM TZMN WHERE TZMN_ACCES <> 2")).toLong(), 0);
    }

    void nouveauProfil_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("profils");
        // The last column is the number of profiles expected, starting from two. The name is asked
        // for once when it is accepted, and once more after each refusal.
        QTest::newRow("new") << "chef" << QStringList{msgprofil::Nom} << 3;
        // A refused name is asked again (here cancelled).
        QTest::newRow("existing") << "Lecteur" << QStringList{msgprofil::Nom, msgprofil::Existe, msgprofil::Nom} << 2;
        // The name has ten letters and is refused whole, not shortened as a password would be.
        QTest::newRow("too long") << "MAGASINIER"
                                  << QStringList{msgprofil::Nom, msgprofil::TropLong, msgprofil::Nom} << 2;
    }
    void nouveauProfil()
    {
        QFETCH(QString, saisie);
        QFETCH(QStringList, messages);
        QFETCH(int, profils);
        Profils t;
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        const qint64 droits = t.base().scalar(QStringLiteral("SELECT COUNT(*) FROM TZMN")).toLong();
        // The second answer cancels the prompt. Without it a refused name, which is asked for
        // again, would find no answer waiting; an accepted name does not reach it.
        m_prompts->type(saisie).type(std::nullopt);
        f.Cmd_ADD_Click();
        QCOMPARE(m_prompts->texts(), messages);
        QCOMPARE(f.DBG_PRF->maxRows(), profils);
        QCOMPARE(Liste_Profils(t.base()).size(), profils);
        // A new profile receives one right per menu entry. For "chef" the count grows by (3 - 2)
        // times the number of entries, and for a refused name by (2 - 2), that is nothing.
        QCOMPARE(t.base().scalar(QStringLiteral("SELECT COUNT(*) FROM TZMN")).toLong(),
                 droits + (profils - 2) * Entrees_Avec_Droits().size());
        // Adding a profile does not select it: the window stays on ADMIN.
        QCOMPARE(f.profil(), QStringLiteral("ADMIN"));
    }

    void suppressionProfil()
    {
        Profils t;
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        QVERIFY(f.DBG_PRF->setActiveCell(1, 2));
        QCOMPARE(f.profil(), QStringLiteral("LECTEUR"));
        // The answer must be queued before the key is pressed, because the confirmation is asked
        // while the key is being handled.
        m_prompts->answer(ui::Answer::Yes);
        QVERIFY(f.DBG_PRF->handleKey(46, {}));
        QCOMPARE(m_prompts->texts(), QStringList{msgprofil::Suppression + QStringLiteral("LECTEUR")});
        QCOMPARE(f.DBG_PRF->maxRows(), 1);
        // The selected row has gone, so the window has to fall back on a profile that remains, and
        // not keep the deleted name.
        QCOMPARE(f.profil(), QStringLiteral("ADMIN"));

        // The last profile gone, every grid is empty.
        m_prompts->answer(ui::Answer::Yes);
        f.DBG_PRF->setActiveCell(1, 1);
        f.DBG_PRF->handleKey(46, {});
        QCOMPARE(f.DBG_PRF->maxRows(), 0);
        QCOMPARE(f.DBG_MDP->maxRows(), 0);
        QCOMPARE(f.DBG_AUT->maxRows(), 0);
        // The count has no filter on the profile: deleting each one also removed its menu rights.
        QCOMPARE(t.base().scalar(QStringLiteral("SELECT COUNT(*) FROM TZMN")).toLong(), 0);
        // Without a profile, "Avancé" only sends the user to the new-profile button.
        f.Cmd_avance_Click();
        // The two texts are the two confirmations, one per deletion; "Avancé" adds no message of
        // its own.
        QCOMPARE(m_prompts->texts().size(), 2);
    }

    // Only a window still open can be protected: neither one closed since (the log-in box
    // is kept once closed) nor the welcome picture behind the windows.
    void avanceSansFenetre_data()
    {
        QTest::addColumn<QString>("autre"); // the window shown before, "" none
        QTest::addColumn<bool>("fermee");   // and closed again
        QTest::newRow("none") << QString() << false;
        QTest::newRow("closed window") << "FOPE" << true;
        QTest::newRow("welcome picture") << "FAcceuil" << false;
    }
    void avanceSansFenetre()
    {
        QFETCH(QString, autre);
        QFETCH(bool, fermee);
        Profils t;
        std::unique_ptr<QWidget> avant;
        if (!autre.isEmpty()) {
            avant.reset(fenetreOperateurs());
            // The same window serves for each case and only its object name changes, so the
            // welcome picture can be left out on the strength of that name alone.
            avant->setObjectName(autre);
            avant->setWindowTitle({});
            avant->show();
            if (fermee)
                avant->hide();
        }
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        f.show();
        f.Cmd_avance_Click();
        QCOMPARE(m_prompts->texts(), QStringList{Choisir});
        QVERIFY(f.avance()->Frm_avance->isHidden() && f.avance()->FRM_ChoixChp->isHidden());
    }

    void droitsChamps()
    {
        Profils t;
        // Shown before the rights window, so that it is the window to protect when "Avancé" is
        // pressed. Declared before it as well, it is destroyed after it and stays valid
        // throughout.
        std::unique_ptr<QWidget> fope(fenetreOperateurs());
        fope->show();
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        f.show();
        f.Cmd_avance_Click();
        DroitsChamps *a = f.avance();
        QCOMPARE(a->fenetreProtegee(), QStringLiteral("FOPE"));
        QVERIFY(a->Frm_avance->isVisible());
        QVERIFY(!f.Frm_menus->isVisible());
        QCOMPARE(a->FRM_ChoixChp->title(), QStringLiteral("Protection de : Table des opérateurs"));
        // The untagged box is missing, and a button is told apart by the prefix "<Btn>" before its
        // tag.
        QCOMPARE(a->DBG_ListeChp->maxRows(), 2);
        QCOMPARE(a->DBG_ListeChp->text(1, 1), QStringLiteral("Nom"));
        QCOMPARE(a->DBG_ListeChp->text(1, 2), QStringLiteral("<Btn> Enregistrer"));

        // A double click on a control adds it, a second one finds its row.
        QAbstractItemView *liste = a->DBG_ListeChp;
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // Model indexes count from 0 while grid cells count from 1, so (0, 0) is the cell that
        // text(1, 1) reads.
        const QPoint centre = liste->visualRect(liste->model()->index(0, 0)).center();
        // (The test library's double click comes without the press that precedes it.)
        for (int fois = 0; fois < 2; ++fois) {
            QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, centre);
            QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, centre);
            QCOMPARE(a->DBG_CHP->maxRows(), 1);
        }
        a->Ajouter_Champ(2);
        QCOMPARE(a->DBG_CHP->maxRows(), 2);
        QList<DroitChamp> d = Lire_Droits_Champs_Fenetre(t.base(), QStringLiteral("ADMIN"), QStringLiteral("FOPE"));
        QCOMPARE(d.size(), 2);
        // The rights do not come back in the order they were added: the box was added first but is
        // read second, after the button.
        QCOMPARE(d.at(1).nom, QStringLiteral("CTX_NOM"));
        // A control that has just been added starts at 1, read-only, before anything is typed.
        QCOMPARE(d.at(1).acces, 1);

        // In the grid of field rights the object name is in column 5; column 1 holds the text
        // shown to the user and column 2 the access.
        const int nom = ligneDe(a->DBG_CHP, 5, QStringLiteral("CTX_NOM"));
        QVERIFY(!saisir(a->DBG_CHP, 2, nom, QStringLiteral("7"), 1, nom));
        QCOMPARE(m_prompts->texts(), QStringList{msgprofil::Niveaux});
        QVERIFY(saisir(a->DBG_CHP, 2, nom, QStringLiteral("0"), 1, nom));
        QCOMPARE(Lire_Droits_Champs_Fenetre(t.base(), QStringLiteral("ADMIN"), QStringLiteral("FOPE")).at(1).acces, 0);
        // Full access is the same as having no right stored, so typing 2 removes the row from the
        // base and from the grid. Pending events are run before the rows are counted.
        QVERIFY(saisir(a->DBG_CHP, 2, nom, QStringLiteral("2"), 1, nom));
        QCoreApplication::processEvents();
        QCOMPARE(a->DBG_CHP->maxRows(), 1);
        d = Lire_Droits_Champs_Fenetre(t.base(), QStringLiteral("ADMIN"), QStringLiteral("FOPE"));
        QCOMPARE(d.size(), 1);
        QCOMPARE(d.at(0).nom, QStringLiteral("CMD_ENR"));

        a->Fermer();
        QVERIFY(f.Frm_menus->isVisible());
        QVERIFY(a->FRM_ChoixChp->isHidden());
    }

    // "Voir le résultat" builds the protected window again from its menu entry.
    void voirResultat()
    {
        Profils t;
        shell::Enregistrer_Fenetre(QStringLiteral("M_OPER"), [](const shell::VueEtat &) { return fenetreOperateurs(); });
        // The guarded pointer becomes null when the window is destroyed, which is how the test
        // knows that the old one was replaced and not just shown again.
        QPointer<QWidget> avant = shell::Ouvrir_Fenetre(shell::Vue_Etat(), QStringLiteral("M_OPER"));
        QVERIFY(avant);
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        f.show();
        f.Cmd_avance_Click();
        QCOMPARE(f.avance()->fenetreProtegee(), QStringLiteral("FOPE"));
        f.avance()->Voir_Resultat();
        QVERIFY(!avant);
        QWidget *apres = shell::Instance_Fenetre(QStringLiteral("M_OPER"));
        QVERIFY(apres);
        QVERIFY(apres->isVisible());
        // The reopened window is the test's to delete. Once it is gone, the second call must
        // neither fail nor open another one.
        delete apres;
        // Closed meanwhile: nothing happens.
        f.avance()->Voir_Resultat();
        QVERIFY(!shell::Instance_Fenetre(QStringLiteral("M_OPER")));
    }

    // The field right set here takes effect when the protected window is built again: its
    // tagged grid, read-only for the profile logged in, no longer lets a cell be edited.
    void voirResultatGrilleProtegee()
    {
        Profils t;
        // The field rights are written for ADMIN, so ADMIN must also be the profile logged in for
        // them to act on the rebuilt window.
        m_etat->setProfile(QStringLiteral("ADMIN"));
        // The function registered below is called again later, so it captures its own copy of the
        // base and not a reference to a local.
        const db::Database base = t.base();
        shell::Enregistrer_Fenetre(QStringLiteral("M_OPER"), [base](const shell::VueEtat &) {
            QWidget *w = fenetreOperateurs();
            auto *g = new grid::GridView(w);
            g->setObjectName(QStringLiteral("GRD_OPE"));
            g->setProperty(shell::Propriete_Tag, QStringLiteral("Grille de saisie"));
            g->setColumns({grid::textColumn(QStringLiteral("Code"))});
            g->setMaxRows(1);
            g->setEditModePermanent(true);
            // The rights are applied last, once the grid exists, has its tag and is in permanent
            // edit mode. Applied earlier, they would miss the grid, or the setting above would
            // come after them.
            Init_Acces_Controles(shell::Vue_Etat(), base, w, QStringLiteral("M_OPER"));
            return w;
        });
        QVERIFY(shell::Ouvrir_Fenetre(shell::Vue_Etat(), QStringLiteral("M_OPER")));
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        f.show();
        f.Cmd_avance_Click();
        const int ligne = ligneDe(f.avance()->DBG_ListeChp, 2, QStringLiteral("GRD_OPE"));
        QVERIFY(ligne > 0);
        // The right is left at its starting value of 1, which for a tagged grid means locked cells
        // and no permanent edit mode.
        f.avance()->Ajouter_Champ(ligne);
        f.avance()->Voir_Resultat();
        QWidget *apres = shell::Instance_Fenetre(QStringLiteral("M_OPER"));
        QVERIFY(apres);
        auto *g = apres->findChild<grid::GridView *>(QStringLiteral("GRD_OPE"));
        QVERIFY(g->grid()->isLocked(1, 1));
        QVERIFY(!g->editModePermanent());
        delete apres;
    }

    // Once a row is written its changed mark goes; a refused row keeps it.
    void marqueEffaceeUneFoisEcrite()
    {
        Profils t;
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        QVERIFY(!saisir(f.DBG_MDP, 1, 1, QStringLiteral("ab1d"), 2, 1));
        QVERIFY(f.DBG_MDP->grid()->rowChanged(1));
        QVERIFY(saisir(f.DBG_MDP, 1, 1, QStringLiteral("lire"), 2, 1));
        QVERIFY(!f.DBG_MDP->grid()->rowChanged(1));
        // A note is written in the same way as a password, on leaving its cell, here for column 1
        // of the same row.
        QVERIFY(saisir(f.DBG_MDP, 2, 1, QStringLiteral("atelier"), 1, 1));
        QVERIFY(!f.DBG_MDP->grid()->rowChanged(1));
        QCOMPARE(Lire_Mots_De_Passe(t.base(), QStringLiteral("ADMIN")).first().note, QStringLiteral("atelier"));

        const int plann = ligneDe(f.DBG_AUT, 3, QStringLiteral("M_PLANN"));
        QVERIFY(saisir(f.DBG_AUT, 2, plann, QStringLiteral("1"), 2, plann + 1));
        QCOMPARE(t.acces(QStringLiteral("M_PLANN")), 1);
        // Every row is looked at, not only the one typed in, because a change to a parent entry
        // also rewrites the rows under it.
        for (int r = 1; r <= f.DBG_AUT->maxRows(); ++r)
            QVERIFY2(!f.DBG_AUT->grid()->rowChanged(r), qPrintable(QString::number(r)));
    }

    // The access typed is written on Enter, also in the last row, where Enter leaves no cell.
    void accesEcritSurEntree()
    {
        Profils t;
        std::unique_ptr<QWidget> fope(fenetreOperateurs());
        fope->show();
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        f.show();
        f.Cmd_avance_Click();
        DroitsChamps *a = f.avance();
        a->Ajouter_Champ(1);
        QCOMPARE(a->DBG_CHP->maxRows(), 1);
        // The grid has this single row, so it is also the last and Enter has no row below to go
        // to. The write cannot depend on a change of cell.
        a->DBG_CHP->setActiveCell(2, 1);
        a->DBG_CHP->grid()->editText(2, 1, QStringLiteral("0"));
        QVERIFY(a->DBG_CHP->handleKey(13, {}));
        QCOMPARE(Lire_Droits_Champs_Fenetre(t.base(), QStringLiteral("ADMIN"), QStringLiteral("FOPE")).at(0).acces, 0);
        QVERIFY(!a->DBG_CHP->grid()->rowChanged(1));

        // A refused access keeps the cursor in its cell and writes nothing.
        a->DBG_CHP->grid()->editText(2, 1, QStringLiteral("5"));
        // The key counts as handled in both cases, so its result does not tell a refusal from a
        // write; the message, the column and the stored 0 do.
        QVERIFY(a->DBG_CHP->handleKey(13, {}));
        QCOMPARE(m_prompts->texts(), QStringList{msgprofil::Niveaux});
        QCOMPARE(a->DBG_CHP->activeCol(), 2);
        QCOMPARE(Lire_Droits_Champs_Fenetre(t.base(), QStringLiteral("ADMIN"), QStringLiteral("FOPE")).at(0).acces, 0);
    }

    // "Voir le résultat" shows the access as typed, even when its cell was not left.
    void voirResultatAvecLaSaisie_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<bool>("rouverte");
        QTest::addColumn<bool>("nomVisible");
        QTest::addColumn<QStringList>("messages");
        // 0 hides the box in the rebuilt window, and 2 removes its right so that it shows
        // normally. 9 is refused, so the window is not rebuilt and the old one, where the box is
        // still visible, stays.
        QTest::newRow("invisible") << "0" << true << false << QStringList{};
        QTest::newRow("full access") << "2" << true << true << QStringList{};
        QTest::newRow("refused") << "9" << false << true << QStringList{msgprofil::Niveaux};
    }
    void voirResultatAvecLaSaisie()
    {
        QFETCH(QString, saisie);
        QFETCH(bool, rouverte);
        QFETCH(bool, nomVisible);
        Profils t;
        m_etat->setProfile(QStringLiteral("ADMIN"));
        const db::Database base = t.base();
        shell::Enregistrer_Fenetre(QStringLiteral("M_OPER"), [base](const shell::VueEtat &) {
            QWidget *w = fenetreOperateurs();
            Init_Acces_Controles(shell::Vue_Etat(), base, w, QStringLiteral("M_OPER"));
            return w;
        });
        QPointer<QWidget> avant = shell::Ouvrir_Fenetre(shell::Vue_Etat(), QStringLiteral("M_OPER"));
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        f.show();
        f.Cmd_avance_Click();
        DroitsChamps *a = f.avance();
        a->Ajouter_Champ(ligneDe(a->DBG_ListeChp, 2, QStringLiteral("CTX_NOM")));
        QCoreApplication::processEvents();
        a->DBG_CHP->setActiveCell(2, 1);
        // The cell is not left after typing, so the entry is still pending when the result is
        // asked for.
        a->DBG_CHP->grid()->editText(2, 1, saisie);
        a->Voir_Resultat();
        QTEST(m_prompts->texts(), "messages");
        // The old window must be gone when it was rebuilt, and still be there when the entry was
        // refused.
        QCOMPARE(avant.isNull(), rouverte);
        QWidget *apres = shell::Instance_Fenetre(QStringLiteral("M_OPER"));
        QVERIFY(apres);
        // isHidden() looks at the box's own state, whereas isVisible() would also depend on the
        // windows around it.
        QCOMPARE(!apres->findChild<QLineEdit *>(QStringLiteral("CTX_NOM"))->isHidden(), nomVisible);
        delete apres;
    }

    // The access column shows whole beside the control's text, header included.
    void colonneAccesVisible()
    {
        Profils t;
        std::unique_ptr<QWidget> fope(fenetreOperateurs());
        fope->show();
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        f.show();
        // Column widths and cell rectangles mean something only once the window is on screen and
        // laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.Cmd_avance_Click();
        DroitsChamps *a = f.avance();
        a->Ajouter_Champ(1);
        a->Ajouter_Champ(2);
        QCoreApplication::processEvents();
        grid::GridView *g = a->DBG_CHP;
        // Model column 1 is the access, grid column 2.
        const QRect cellule = g->visualRect(g->model()->index(0, 1));
        // An empty rectangle would mean a cell without any size, so it is ruled out before asking
        // whether the cell lies inside the visible area.
        QVERIFY(!cellule.isEmpty());
        QVERIFY2(g->viewport()->rect().contains(cellule),
                 qPrintable(QStringLiteral("%1 in %2").arg(cellule.right()).arg(g->viewport()->width())));
        // The width is compared with the header text measured in the header's own font, so the
        // test follows the platform's fonts instead of a fixed number of pixels.
        const int entete = g->horizontalHeader()->fontMetrics().horizontalAdvance(QStringLiteral("Accès"));
        QVERIFY(g->columnWidth(1) > entete);
        QVERIFY(g->columnWidth(0) > g->columnWidth(1));

        // So does the access of the menu rights.
        a->Fermer();
        QCoreApplication::processEvents();
        const QRect menu = f.DBG_AUT->visualRect(f.DBG_AUT->model()->index(0, 1));
        QVERIFY(f.DBG_AUT->viewport()->rect().contains(menu));
    }

    // With the field rights shown beside them, the grids of the window show every column
    // without scrolling sideways.
    void avanceSansDefilement()
    {
        Profils t;
        std::unique_ptr<QWidget> fope(fenetreOperateurs());
        fope->show();
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.Cmd_avance_Click();
        DroitsChamps *a = f.avance();
        // The layout is tested with a field right in its grid, not with an empty one.
        a->Ajouter_Champ(1);
        QCoreApplication::processEvents();
        // A horizontal scroll bar whose maximum is 0 has nowhere to go, which means that the
        // columns all fit. On failure the name of the grid is printed.
        for (grid::GridView *g : {f.DBG_MDP, a->DBG_CHP, a->DBG_ListeChp})
            QVERIFY2(g->horizontalScrollBar()->maximum() == 0, qPrintable(g->objectName()));
    }

    // A user typing a password and pressing Enter.
    void saisieClavier()
    {
        Profils t;
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.DBG_MDP->setFocus();
        f.DBG_MDP->setActiveCell(1, 1);
        // The editor may open only after events have run, so the test waits for it before looking
        // for the widget that has the focus.
        QTRY_VERIFY(f.DBG_MDP->editMode());
        QWidget *editeur = QApplication::focusWidget();
        QVERIFY(editeur);
        // The old password is selected so that typing replaces it. With RUVO left in place, the
        // new letters would be added to it and the cut to four would not give MDPX.
        if (auto *ligne = qobject_cast<QLineEdit *>(editeur))
            ligne->selectAll();
        QTest::keyClicks(editeur, QStringLiteral("mdpx"));
        QTest::keyClick(editeur, Qt::Key_Return);
        // Enter validates the password and moves on to the note in column 2. The wait is for that
        // move, after which the base can be read.
        QTRY_COMPARE(f.DBG_MDP->activeCol(), 2);
        QCOMPARE(t.codes(QStringLiteral("ADMIN")), QList<qint64>{Code_MDP(QStringLiteral("MDPX"))});
    }

    // A password or a note typed, then "Quitter" pressed at once: what is typed is written
    // as when its cell is left; a password refused keeps the window open on it.
    void quitterApresSaisie_data()
    {
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QString>("mdp");  // ADMIN's password afterwards
        QTest::addColumn<QString>("note"); // and its note
        QTest::addColumn<QStringList>("messages");
        // A note that has not been touched is read back as a single space, not as an empty text.
        QTest::newRow("password") << 1 << "mdpx" << "MDPX" << " " << QStringList{};
        // The apostrophe must reach the base as part of the note and not end the text in the
        // query.
        QTest::newRow("note") << 2 << "Chef d'atelier" << "RUVO" << "Chef d'atelier" << QStringList{};
        QTest::newRow("password refused") << 1 << "md1x" << "RUVO" << " " << QStringList{msgprofil::QuatreLettres};
    }
    void quitterApresSaisie()
    {
        QFETCH(int, colonne);
        QFETCH(QString, saisie);
        QFETCH(QString, mdp);
        QFETCH(QString, note);
        Profils t;
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.DBG_MDP->setFocus();
        f.DBG_MDP->setActiveCell(colonne, 1);
        QTRY_VERIFY(f.DBG_MDP->editMode());
        QWidget *editeur = QApplication::focusWidget();
        QVERIFY(editeur);
        if (auto *ligne = qobject_cast<QLineEdit *>(editeur))
            ligne->selectAll();
        QTest::keyClicks(editeur, saisie);
        // The click comes while the editor is still open, without Enter or a move before it, so
        // the button itself has to bring the entry to the grid and have it checked.
        QTest::mouseClick(f.Cmd_Quitter, Qt::LeftButton);
        QTEST(m_prompts->texts(), "messages");
        const QList<MotDePasse> mots = Lire_Mots_De_Passe(t.base(), QStringLiteral("ADMIN"));
        QCOMPARE(mots.size(), 1);
        QCOMPARE(mots.first().clair, mdp);
        QCOMPARE(mots.first().note, note);
        // The window closes when the entry was written and stays open when a message refused it,
        // so that the user can correct it.
        QCOMPARE(f.isVisible(), !m_prompts->texts().isEmpty());
    }

    // An access typed in the field rights, then "Fermer" or "Quitter" pressed at once.
    void accesChampAvantDeFermer_data()
    {
        QTest::addColumn<bool>("quitter"); // else "Fermer"
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<int>("acces"); // stored afterwards
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("close, invisible") << false << "0" << 0 << QStringList{};
        QTest::newRow("quit, invisible") << true << "0" << 0 << QStringList{};
        // The 1 expected is the starting access of the control just added: the refused 9 has
        // changed nothing.
        QTest::newRow("close, refused") << false << "9" << 1 << QStringList{msgprofil::Niveaux};
        QTest::newRow("quit, refused") << true << "9" << 1 << QStringList{msgprofil::Niveaux};
    }
    void accesChampAvantDeFermer()
    {
        QFETCH(bool, quitter);
        QFETCH(QString, saisie);
        QFETCH(int, acces);
        Profils t;
        std::unique_ptr<QWidget> fope(fenetreOperateurs());
        fope->show();
        F_INIMDP f(shell::Vue_Etat(), t.base(), {});
        f.show();
        f.Cmd_avance_Click();
        DroitsChamps *a = f.avance();
        a->Ajouter_Champ(ligneDe(a->DBG_ListeChp, 2, QStringLiteral("CTX_NOM")));
        QCoreApplication::processEvents();
        a->DBG_CHP->setActiveCell(2, 1);
        a->DBG_CHP->grid()->editText(2, 1, saisie);
        QTest::mouseClick(quitter ? f.Cmd_Quitter : a->Cmd_close_avance, Qt::LeftButton);
        QTEST(m_prompts->texts(), "messages");
        QCOMPARE(Lire_Droits_Champs_Fenetre(t.base(), QStringLiteral("ADMIN"), QStringLiteral("FOPE")).at(0).acces,
                 acces);
        const bool refuse = !m_prompts->texts().isEmpty();
        // "Fermer" leaves the window open in any case, and "Quitter" only after a refusal:
        // quitting with "0" closes it, quitting with "9" does not.
        QCOMPARE(f.isVisible(), !quitter || refuse);
        // The panel stays only after a refusal, whichever button was pressed. When "Quitter"
        // succeeds it is no longer visible because the window around it has closed.
        QCOMPARE(a->Frm_avance->isVisible(), refuse);
    }
};

// These tests show real widgets and send them keys and clicks, so they need the main function that
// creates a full application.
QTEST_MAIN(tst_f_inimdp)
#include "tst_f_inimdp.moc"
