/*
 * Exercises the administration of profiles on a fresh ProfileTables base: creating and deleting
 * them, their passwords in TZPR, their menu rights in TZMN and their field rights in TZCH. A test
 * scripts the answers to the prompts before the call, then checks the messages shown and the rows
 * left. Rows are read through the module's own functions or directly by compter() and acces(),
 * which show what is really stored. m_scope provides the prompts; tests that need more install
 * their own subclass of ScriptedPrompts in their place.
 */
#include "profiletables.h"

#include "platform/dberror.h"
#include "platform/scriptedprompts.h"
#include "support/promptsscope.h"
#include "shell/entrees_menu.h"
#include "users/mot_de_passe.h"
#include "users/profils.h"

#include <QTest>

#include <functional>

using namespace users;

namespace {

// Counts the rows of a table, or of one profile in it. arg() replaces each %1, so "TZPR" gives
// both the table and its column TZPR_PROFIL; the profile itself is bound as a parameter.
qint64 compter(const db::Database &base, const QString &table, const QString &profil = {})
{
    if (profil.isEmpty())
        return base.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLong();
    return base.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %1_PROFIL = ?").arg(table), {profil}).toLong();
}

// Gives the right as stored, where Lire_Droits_Menu() also works out what to display under a
// hidden menu.
qint64 acces(const db::Database &base, const QString &profil, const QString &entree)
{
    return base.scalar(QStringLiteral("SELECT TZMN_ACCES FROM TZMN WHERE TZMN_PROFIL = ? AND TZMN_NOM = ?"),
                       {profil, entree})
        .toLong();
}

// Scripted prompts that let another station write while a box is shown.
class PendantLaBoite : public ui::ScriptedPrompts {
public:
    explicit PendantLaBoite(std::function<void()> poste2) : m_poste2(std::move(poste2)) {}
    QString refus; // what the other station was told, if it was refused

protected:
    // The other station writes first, then the scripted answer is given, so its write falls while
    // the caller is still waiting for the box. Its error is caught here, or it would pass through
    // the function under test and look like a failure of that function.
    ui::Answer showMessage(const QString &text, ui::Buttons buttons, ui::Icon icon, const QString &title) override
    {
        try {
            m_poste2();
        } catch (const db::Error &e) {
            refus = e.description();
        }
        return ScriptedPrompts::showMessage(text, buttons, icon, title);
    }

private:
    std::function<void()> m_poste2;
};

// Scripted prompts that also keep the text each input box opened with.
class Saisies : public ui::ScriptedPrompts {
public:
    // One text per box, in the order shown: the first is what the box opens with, the second what
    // it offers after a refusal.
    QStringList initiales;

protected:
    std::optional<QString> showInput(const QString &prompt, const QString &title, const QString &initial) override
    {
        initiales.append(initial);
        return ScriptedPrompts::showInput(prompt, title, initial);
    }
};

} // namespace

class tst_profils : public QObject {
    Q_OBJECT

    std::optional<fixture::PromptsScope> m_scope;

private slots:
    // A new scope per test, so that answers left over and texts recorded by one test do not reach
    // the next.
    void init() { m_scope.emplace(); }
    void cleanup() { m_scope.reset(); }

    void nouveauProfilComplet()
    {
        ProfileTables t;
        // The blanks around the name are dropped and its letter case is kept. The reads below use
        // "CHEF" and "chef" in turn, so finding a profile ignores case.
        m_scope->prompts->type(QStringLiteral("  chef  "));
        QCOMPARE(Nouveau_Profil(t.base()), QStringLiteral("chef"));
        QCOMPARE(m_scope->prompts->texts(), QStringList{msgprofil::Nom});

        const QList<MotDePasse> mots = Lire_Mots_De_Passe(t.base(), QStringLiteral("CHEF"));
        QCOMPARE(mots.size(), 1);
        // A new profile starts with one password, RUVO, and a note that is a single blank, not an
        // empty text.
        QCOMPARE(mots.first().clair, QStringLiteral("RUVO"));
        QCOMPARE(mots.first().code, qint64(Code_MDP(QStringLiteral("RUVO"))));
        QCOMPARE(mots.first().note, QStringLiteral(" "));

        // One right at 2 per entry that is not a separator, top-level menus included.
        const QStringList entrees = Entrees_Avec_Droits();
        QVERIFY(entrees.contains(QStringLiteral("M_PLANN")));
        QVERIFY(entrees.contains(QStringLiteral("M_QUIT")));
        QVERIFY(!entrees.contains(QStringLiteral("M_SEPAR2")));
        // Counted from the menu itself and not written as a figure, so that adding a menu entry
        // does not break the test.
        int attendues = 0;
        for (const shell::EntreeMenu &e : shell::Entrees_Menu())
            attendues += e.ouverture != shell::Ouverture::Separateur;
        QCOMPARE(entrees.size(), attendues);
        const QList<DroitMenu> droits = Lire_Droits_Menu(t.base(), QStringLiteral("chef"));
        QCOMPARE(droits.size(), attendues);
        for (int i = 0; i < droits.size(); ++i) {
            // The rights come back in the order of Entrees_Avec_Droits(), so the two lists can be
            // compared by index.
            QCOMPARE(droits.at(i).nom, entrees.at(i));
            QCOMPARE(droits.at(i).acces, 2);
        }
    }

    // A refused name is told, then asked again with the text as typed; Cancel ends it.
    void nouveauProfilRefuse_data()
    {
        QTest::addColumn<std::optional<QString>>("saisie");
        // An optional tells two cases apart: no value is Cancel, an empty string is OK pressed on
        // an empty box.
        QTest::addColumn<QStringList>("messages");
        const QStringList nom{msgprofil::Nom};
        // A refusal makes three boxes: the name asked, the reason, the name asked again. The rows
        // with blanks, nothing or Cancel expect one box and no reason.
        QTest::newRow("existing, other case") << std::optional<QString>(QStringLiteral("admin"))
                                              << (nom + QStringList{msgprofil::Existe} + nom);
        QTest::newRow("nine characters") << std::optional<QString>(QStringLiteral("MAGASINS1"))
                                         << (nom + QStringList{msgprofil::TropLong} + nom);
        QTest::newRow("the all-rights name") << std::optional<QString>(QStringLiteral("*"))
                                             << (nom + QStringList{msgprofil::Reserve} + nom);
        QTest::newRow("blanks only") << std::optional<QString>(QStringLiteral("   ")) << nom;
        QTest::newRow("empty") << std::optional<QString>(QString()) << nom;
        QTest::newRow("cancel") << std::optional<QString>() << nom;
    }
    void nouveauProfilRefuse()
    {
        QFETCH(std::optional<QString>, saisie);
        QFETCH(QStringList, messages);
        ProfileTables t;
        t.password(QStringLiteral("ADMIN"), Code_MDP(QStringLiteral("ADMI")));
        t.menuRight(QStringLiteral("ADMIN"), QStringLiteral("M_PLANN"), 2);
        auto saisies = std::make_shared<Saisies>();
        ui::setPrompts(saisies);
        // The second answer cancels the box that comes back after a refusal. In the rows with a
        // single box it is never asked for.
        saisies->type(saisie).type(std::nullopt);
        QCOMPARE(Nouveau_Profil(t.base()), QString());
        QCOMPARE(saisies->texts(), messages);
        QCOMPARE(saisies->initiales.first(), QString());
        if (saisies->initiales.size() > 1)
            QCOMPARE(saisies->initiales.at(1), *saisie);
        // Just the two ADMIN rows written above remain, so a refused name leaves nothing behind in
        // either table.
        QCOMPARE(compter(t.base(), QStringLiteral("TZPR")), 1);
        QCOMPARE(compter(t.base(), QStringLiteral("TZMN")), 1);
    }

    // The name corrected in the box that came back is created.
    void nomCorrigeApresRefus()
    {
        ProfileTables t;
        m_scope->prompts->type(QStringLiteral("MAGASINS1")).type(QStringLiteral("MAGASIN"));
        QCOMPARE(Nouveau_Profil(t.base()), QStringLiteral("MAGASIN"));
        QCOMPARE(m_scope->prompts->texts(), (QStringList{msgprofil::Nom, msgprofil::TropLong, msgprofil::Nom}));
        QCOMPARE(Liste_Profils(t.base()), QStringList{QStringLiteral("MAGASIN")});
    }

    // Rights left under a name without a password do not stop a profile of that name: the
    // new one gets its own rights in their place.
    void droitsRestesSousLeNom()
    {
        ProfileTables t;
        // No password is stored under any spelling of this name, so it counts as free: TZPR
        // decides whether a profile exists, not the rights.
        t.menuRight(QStringLiteral("chef"), QStringLiteral("M_PLANN"), 0);
        t.menuRight(QStringLiteral("CHEF"), QStringLiteral("M_ANCIENNE"), 1);
        t.fieldRight(QStringLiteral("Chef"), QStringLiteral("FOPE"), QStringLiteral("CTX_NOM"), 0);
        t.menuRight(QStringLiteral("AUTRE"), QStringLiteral("M_PLANN"), 0);
        m_scope->prompts->type(QStringLiteral("CHEF"));
        QCOMPARE(Nouveau_Profil(t.base()), QStringLiteral("CHEF"));
        QCOMPARE(m_scope->prompts->texts(), QStringList{msgprofil::Nom});
        // The count equals that of a plain new profile, so the old M_PLANN and M_ANCIENNE rows
        // were replaced and not added to.
        QCOMPARE(compter(t.base(), QStringLiteral("TZMN"), QStringLiteral("CHEF")), Entrees_Avec_Droits().size());
        QCOMPARE(acces(t.base(), QStringLiteral("CHEF"), QStringLiteral("M_PLANN")), 2);
        // The whole table is counted: its one row belonged to "Chef", so the clearing covers field
        // rights too and ignores letter case.
        QCOMPARE(compter(t.base(), QStringLiteral("TZCH")), 0);
        QCOMPARE(acces(t.base(), QStringLiteral("AUTRE"), QStringLiteral("M_PLANN")), 0);
    }

    // A failure half-way leaves nothing: the password row goes with the rights that failed.
    void creationToutOuRien()
    {
        ProfileTables t;
        t.base().dropTable(QStringLiteral("TZMN"));
        m_scope->prompts->type(QStringLiteral("CHEF"));
        QCOMPARE(Nouveau_Profil(t.base()), QString());
        // The box for the name, then the error. Only the opening of the error is compared, because
        // the detail of the failure follows it.
        QCOMPARE(m_scope->prompts->texts().size(), 2);
        QVERIFY(m_scope->prompts->texts().at(1).startsWith(msgprofil::Creation));
        QCOMPARE(compter(t.base(), QStringLiteral("TZPR")), 0);
    }

    // Creer_Profil() shows no box: it reports a taken name by throwing DuplicateKey, and "Chef"
    // blocks "CHEF". Nothing may remain of the attempt, so TZMN is checked as well.
    void creerProfilExistant()
    {
        ProfileTables t;
        t.password(QStringLiteral("Chef"), Code_MDP(QStringLiteral("ABCD")));
        try {
            Creer_Profil(t.base(), QStringLiteral("CHEF"));
            QFAIL("an existing name was accepted");
        } catch (const db::Error &e) {
            QCOMPARE(e.number(), db::err::DuplicateKey);
        }
        QCOMPARE(compter(t.base(), QStringLiteral("TZPR")), 1);
        QCOMPARE(compter(t.base(), QStringLiteral("TZMN")), 0);
    }

    // A quote in a name is a character like any other.
    void nomAvecApostrophe()
    {
        ProfileTables t;
        Creer_Profil(t.base(), QStringLiteral("O'HARA"));
        QCOMPARE(Liste_Profils(t.base()), QStringList{QStringLiteral("O'HARA")});
        // Deleted in small letters: the name has to match in spite of its case, and the quote must
        // not end the text inside the statement.
        Supprimer_Profil(t.base(), QStringLiteral("o'hara"));
        QCOMPARE(compter(t.base(), QStringLiteral("TZPR")), 0);
        QCOMPARE(compter(t.base(), QStringLiteral("TZMN")), 0);
    }

    void suppression_data()
    {
        QTest::addColumn<ui::Answer>("reponse");
        QTest::addColumn<bool>("supprime");
        QTest::newRow("yes") << ui::Answer::Yes << true;
        QTest::newRow("no") << ui::Answer::No << false;
    }
    void suppression()
    {
        QFETCH(ui::Answer, reponse);
        QFETCH(bool, supprime);
        ProfileTables t;
        // Two passwords, one menu right and one field right per profile: hence the 2 for TZPR and
        // the 1 for the two other tables below. ADMIN must keep its rows whatever the answer.
        for (const QString &p : {QStringLiteral("ADMIN"), QStringLiteral("LECTEUR")}) {
            t.password(p, Code_MDP(QStringLiteral("ABCD")));
            t.password(p, Code_MDP(QStringLiteral("EFGH")));
            t.menuRight(p, QStringLiteral("M_OPER"), 1);
            t.fieldRight(p, QStringLiteral("FOPE"), QStringLiteral("CTX_NOM"), 0);
        }
        m_scope->prompts->answer(reponse);
        QCOMPARE(Demande_Suppression_Profil(t.base(), QStringLiteral("lecteur")), supprime);
        // The question repeats the name as it was passed, "lecteur", although the rows are stored
        // under LECTEUR.
        QCOMPARE(m_scope->prompts->texts(), QStringList{msgprofil::Suppression + QStringLiteral("lecteur")});
        for (const QString &table : {QStringLiteral("TZPR"), QStringLiteral("TZMN"), QStringLiteral("TZCH")}) {
            QCOMPARE(compter(t.base(), table, QStringLiteral("LECTEUR")), supprime ? 0 : (table == "TZPR" ? 2 : 1));
            QCOMPARE(compter(t.base(), table, QStringLiteral("ADMIN")), table == "TZPR" ? 2 : 1);
        }
        // The list names a profile once despite its two password rows: two names after No, one
        // after Yes.
        QCOMPARE(Liste_Profils(t.base()).size(), supprime ? 1 : 2);
    }

    void codeSaisi_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<QString>("lettres"); // empty: refused
        QTest::newRow("capitals") << "RUVO" << "RUVO";
        QTest::newRow("small letters") << "lire" << "LIRE";
        // Only the first four letters count: "abcdefg" gives the code of ABCD and is not refused
        // for its length.
        QTest::newRow("longer") << "abcdefg" << "ABCD";
        QTest::newRow("digit") << "ab1d" << "";
        QTest::newRow("three letters") << "abc" << "";
        QTest::newRow("accented") << QStringLiteral("écru") << "";
        // The blank is not skipped; leaving it out would give ABCD, and the entry would be
        // accepted.
        QTest::newRow("blank inside") << "ab cd" << "";
    }
    void codeSaisi()
    {
        QFETCH(QString, saisie);
        QFETCH(QString, lettres);
        QCOMPARE(Code_Saisi(saisie), lettres.isEmpty() ? -1 : Code_MDP(lettres));
    }

    void motsDePasse()
    {
        ProfileTables t;
        const QString chef = QStringLiteral("CHEF");
        Creer_Profil(t.base(), chef);
        const qint64 ruvo = Code_MDP(QStringLiteral("RUVO"));
        // An old code of -1 adds a password. The next call passes the code of RUVO, so that row is
        // the one changed to WXYZ.
        Ecrire_Mot_De_Passe(t.base(), chef, -1, Code_MDP(QStringLiteral("ABCD")), QStringLiteral("atelier"));
        Ecrire_Mot_De_Passe(t.base(), chef, ruvo, Code_MDP(QStringLiteral("WXYZ")), QStringLiteral("bureau"));
        QList<MotDePasse> mots = Lire_Mots_De_Passe(t.base(), chef);
        QCOMPARE(mots.size(), 2);
        // The row that became WXYZ was written first, yet ABCD leads: the list does not follow the
        // order of writing.
        QCOMPARE(mots.at(0).clair, QStringLiteral("ABCD"));
        QCOMPARE(mots.at(0).note, QStringLiteral("atelier"));
        QCOMPARE(mots.at(1).clair, QStringLiteral("WXYZ"));
        QCOMPARE(mots.at(1).note, QStringLiteral("bureau"));

        // A password the profile already has: refused by the key, nothing changed.
        QVERIFY_THROWS_EXCEPTION(db::Error, Ecrire_Mot_De_Passe(t.base(), chef, -1, Code_MDP(QStringLiteral("ABCD")), {}));
        // Changing WXYZ into ABCD would give the profile the same password twice, so a change is
        // refused just as an addition is. Both rows must survive, which the count below confirms.
        QVERIFY_THROWS_EXCEPTION(db::Error, Ecrire_Mot_De_Passe(t.base(), chef, Code_MDP(QStringLiteral("WXYZ")),
                                                                Code_MDP(QStringLiteral("ABCD")), {}));
        QCOMPARE(Lire_Mots_De_Passe(t.base(), chef).size(), 2);

        // With two passwords stored the deletion goes through without any message. That leaves
        // ABCD as the last one, so the next call returns false, shows DernierMdp and keeps the
        // row.
        QVERIFY(Supprimer_Mot_De_Passe(t.base(), chef, Code_MDP(QStringLiteral("WXYZ"))));
        QVERIFY(m_scope->prompts->texts().isEmpty());
        QVERIFY(!Supprimer_Mot_De_Passe(t.base(), chef, Code_MDP(QStringLiteral("ABCD"))));
        QCOMPARE(m_scope->prompts->texts(), QStringList{msgprofil::DernierMdp});
        QCOMPARE(Lire_Mots_De_Passe(t.base(), chef).size(), 1);
    }

    void dernierMotDePasseSansBloquerLesAutres()
    {
        // The refusal of the last password is shown once the transaction has ended: a
        // second station writes while the box waits, without waiting itself.
        ProfileTables t;
        t.password(QStringLiteral("CHEF"), Code_MDP(QStringLiteral("ABCD")));
        // A second connection to the same database file stands for the other station.
        db::Database poste2 = db::Database::open(t.base().path());
        // SQLite then gives up at once on a locked base: a lock still held by the first connection
        // would show as an error in refus and not as a delay.
        poste2.execute(QStringLiteral("PRAGMA busy_timeout = 0"));
        auto boite = std::make_shared<PendantLaBoite>([&] {
            poste2.execute(QStringLiteral("INSERT INTO TZPR (TZPR_PROFIL, TZPR_MDP, TZPR_NOTE) VALUES (?, ?, ' ')"),
                           {QStringLiteral("MAGASIN"), Code_MDP(QStringLiteral("ABCD"))});
        });
        // Takes the place of the scope's prompts, so that the insert above runs at the moment the
        // refusal is shown.
        ui::setPrompts(boite);
        QVERIFY(!Supprimer_Mot_De_Passe(t.base(), QStringLiteral("CHEF"), Code_MDP(QStringLiteral("ABCD"))));
        QCOMPARE(boite->texts(), QStringList{msgprofil::DernierMdp});
        // An empty refus means the insert met no lock; the MAGASIN row counted next proves that it
        // really ran.
        QCOMPARE(boite->refus, QString());
        QCOMPARE(compter(t.base(), QStringLiteral("TZPR"), QStringLiteral("MAGASIN")), 1);
        QCOMPARE(compter(t.base(), QStringLiteral("TZPR"), QStringLiteral("CHEF")), 1);
    }

    void doublonEnFrancais()
    {
        // A password that the profile already has: the engine's refusal reaches the user
        // in French, its own words only as the detail.
        ProfileTables t;
        t.password(QStringLiteral("CHEF"), Code_MDP(QStringLiteral("ABCD")));
        try {
            // Stored for "CHEF" and written again for "chef": the key ignores letter case, so the
            // two collide.
            Ecrire_Mot_De_Passe(t.base(), QStringLiteral("chef"), -1, Code_MDP(QStringLiteral("ABCD")), QString());
            QFAIL("the same password was written twice");
        } catch (const db::Error &e) {
            QCOMPARE(e.number(), db::err::DuplicateKey);
            QVERIFY(e.userMessage().startsWith(QStringLiteral("Cette valeur existe déjà dans la base de données ")));
            // The detail is compared with the exception's own description, so the test does not
            // depend on how the engine words its refusal.
            QVERIFY(e.userMessage().endsWith(QStringLiteral("(Détail : ") + e.description() + QLatin1Char(')')));
        }
    }

    void droitsMenuAffiches()
    {
        ProfileTables t;
        const QString p = QStringLiteral("CHEF");
        // Written out of the menu's order: shown in it.
        t.menuRight(p, QStringLiteral("M_PLANN_PREV"), 2);
        // The stored 0 hides M_PLANN, while the 2 stored for M_PLANN_PREV stays as it is: acces
        // keeps the stored value, affiche and grise carry the effect of the menu above.
        t.menuRight(p, QStringLiteral("M_PLANN"), 0);
        t.menuRight(p, QStringLiteral("M_SUIVI"), 2);
        t.menuRight(p, QStringLiteral("M_LANC_EDISUIV"), 1);
        t.menuRight(p, QStringLiteral("M_LANC_EDISERV"), 2);
        // Stands for a right whose entry the menu does not have. Such a row comes last, with no
        // label and a depth of 5.
        t.menuRight(p, QStringLiteral("M_DISPARU"), 2);
        const QList<DroitMenu> d = Lire_Droits_Menu(t.base(), p);
        QCOMPARE(d.size(), 6);
        QCOMPARE(d.at(0).libelle, QStringLiteral("Planification"));
        QCOMPARE(d.at(0).profondeur, 0);
        // The depth shows in the label itself: four blanks in front at depth 1, none at depth 0.
        QCOMPARE(d.at(1).libelle, QStringLiteral("    Simulation / lancement (standard)"));
        QCOMPARE(d.at(1).profondeur, 1);
        // Under a hidden menu: shown hidden and greyed, stored value kept.
        QCOMPARE(d.at(1).acces, 2);
        QCOMPARE(d.at(1).affiche, 0);
        QVERIFY(d.at(1).grise);
        QVERIFY(!d.at(2).grise);
        // "Liste à servir" is an entry of its menu like the one before it, not beneath it.
        QCOMPARE(d.at(4).profondeur, d.at(3).profondeur);
        QCOMPARE(d.at(5).profondeur, 5);
        QVERIFY(d.at(5).libelle.isEmpty());
        // The scope of a row is the row itself and the deeper rows that follow it, up to the first
        // that is not deeper. Row 2 takes in 3, 4 and 5; row 3 stands alone, because row 4 has the
        // same depth.
        QCOMPARE(Lignes_Portee(d, 2), (QList<int>{2, 3, 4, 5}));
        QCOMPARE(Lignes_Portee(d, 3), QList<int>{3});
    }

    void changerDroitMenu()
    {
        ProfileTables t;
        const QString p = QStringLiteral("CHEF");
        Creer_Profil(t.base(), p);
        // The 0 is written to the entries beneath M_PLANN as well, while M_SUIVI and M_LANC_ORFA,
        // in other branches, keep their 2.
        Changer_Droit_Menu(t.base(), QStringLiteral("chef"), QStringLiteral("M_PLANN"), 0);
        QCOMPARE(acces(t.base(), p, QStringLiteral("M_PLANN")), 0);
        QCOMPARE(acces(t.base(), p, QStringLiteral("M_PLANN_PREV")), 0);
        QCOMPARE(acces(t.base(), p, QStringLiteral("M_PLANN_CHAR")), 0);
        QCOMPARE(acces(t.base(), p, QStringLiteral("M_SUIVI")), 2);
        QCOMPARE(acces(t.base(), p, QStringLiteral("M_LANC_ORFA")), 2);
        // Exactly the entries beneath the hidden menu are greyed. M_PLANN itself is not, as its
        // name lacks the last underscore of the prefix.
        for (const DroitMenu &d : Lire_Droits_Menu(t.base(), p))
            QCOMPARE(d.grise, d.nom.startsWith(QLatin1String("M_PLANN_")));

        // Setting 2 goes down the branch too, so the zeros written above are undone and each entry
        // is at 2 again.
        Changer_Droit_Menu(t.base(), p, QStringLiteral("M_PLANN"), 2);
        for (const DroitMenu &d : Lire_Droits_Menu(t.base(), p)) {
            QCOMPARE(d.acces, 2);
            QVERIFY(!d.grise);
        }
        Changer_Droit_Menu(t.base(), p, QStringLiteral("M_OPER"), 1);
        QCOMPARE(acces(t.base(), p, QStringLiteral("M_OPER")), 1);
        QCOMPARE(acces(t.base(), p, QStringLiteral("M_CAL")), 2);
        // Creer_Profil() stored no right for this name: the change must fail, not add one.
        QVERIFY_THROWS_EXCEPTION(db::Error, Changer_Droit_Menu(t.base(), p, QStringLiteral("M_AUCUNE"), 0));
    }

    void accesValide_data()
    {
        QTest::addColumn<QString>("saisie");
        QTest::addColumn<bool>("valide");
        for (const char *v : {"0", "1", "2"})
            QTest::newRow(v) << QString::fromLatin1(v) << true;
        // "12" is made of valid digits but is no level, so the whole text has to be compared and
        // not just its first character.
        for (const char *v : {"3", "-1", "", "a", "12"})
            QTest::newRow(*v ? v : "empty") << QString::fromLatin1(v) << false;
    }
    void accesValide()
    {
        QFETCH(QString, saisie);
        QFETCH(bool, valide);
        QCOMPARE(Acces_Valide(saisie), valide);
    }

    void droitsChamps()
    {
        ProfileTables t;
        const QString p = QStringLiteral("CHEF"), f = QStringLiteral("FOPE");
        // Exactly 30 characters, so the A and the B added to it below are cut off and the two
        // texts become equal.
        const QString long30 = QStringLiteral("Nom de l'opérateur et prénom..");
        QVERIFY(Ajouter_Droit_Champ(t.base(), p, f, {long30 + QStringLiteral("A"), 1, QStringLiteral("CTX_NOM")}));
        // Same display text once cut to 30 characters, or the same control: not added twice.
        QVERIFY(!Ajouter_Droit_Champ(t.base(), p, f, {long30 + QStringLiteral("B"), 1, QStringLiteral("CTX_AUTRE")}));
        // The display text is new, but "ctx_nom" is the same control as CTX_NOM, since letter case
        // does not count.
        QVERIFY(!Ajouter_Droit_Champ(t.base(), p, f, {QStringLiteral("Autre"), 1, QStringLiteral("ctx_nom")}));
        QVERIFY(Ajouter_Droit_Champ(t.base(), p, f, {QStringLiteral("<Btn> Enregistrer"), 1, QStringLiteral("CMD_ENR")}));
        QList<DroitChamp> d = Lire_Droits_Champs_Fenetre(t.base(), p, f);
        QCOMPARE(d.size(), 2);
        // Added first but listed second, behind "<Btn> Enregistrer": the list does not follow the
        // order of adding.
        QCOMPARE(d.at(1).tag, long30);
        QCOMPARE(d.at(1).acces, 1);
        // Another window or profile has rights of its own.
        QVERIFY(Lire_Droits_Champs_Fenetre(t.base(), p, QStringLiteral("FSEC")).isEmpty());

        QVERIFY(Changer_Droit_Champ(t.base(), p, f, QStringLiteral("CTX_NOM"), QStringLiteral("0")));
        QCOMPARE(Lire_Droits_Champs_Fenetre(t.base(), p, f).at(1).acces, 0);
        // A level of 2 is full access, so the row is removed instead of being stored with a 2: of
        // the two rights, only the one for CMD_ENR remains.
        QVERIFY(Changer_Droit_Champ(t.base(), p, f, QStringLiteral("CTX_NOM"), QStringLiteral("2")));
        d = Lire_Droits_Champs_Fenetre(t.base(), p, f);
        QCOMPARE(d.size(), 1);
        QCOMPARE(d.at(0).nom, QStringLiteral("CMD_ENR"));
        QVERIFY(m_scope->prompts->texts().isEmpty());
    }

    void droitChampRefuse_data()
    {
        QTest::addColumn<QString>("saisie");
        for (const char *v : {"3", "-1", "x", ""})
            QTest::newRow(*v ? v : "empty") << QString::fromLatin1(v);
    }
    void droitChampRefuse()
    {
        QFETCH(QString, saisie);
        ProfileTables t;
        t.fieldRight(QStringLiteral("CHEF"), QStringLiteral("FOPE"), QStringLiteral("CTX_NOM"), 1);
        // The level arrives as typed text and is checked before anything is written: false is
        // returned, one message and one beep are given, and the stored right stays at 1.
        QVERIFY(!Changer_Droit_Champ(t.base(), QStringLiteral("CHEF"), QStringLiteral("FOPE"), QStringLiteral("CTX_NOM"),
                                     saisie));
        QCOMPARE(m_scope->prompts->texts(), QStringList{msgprofil::Niveaux});
        QCOMPARE(m_scope->prompts->beeps(), 1);
        QCOMPARE(Lire_Droits_Champs_Fenetre(t.base(), QStringLiteral("CHEF"), QStringLiteral("FOPE")).at(0).acces, 1);
    }
};

// No widget is created, since the prompts are scripted, so the tests run without a GUI
// application.
QTEST_GUILESS_MAIN(tst_profils)
#include "tst_profils.moc"
