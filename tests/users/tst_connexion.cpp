/*
 * Checks the log-in from the profile tables to the state it leaves behind. Controle_MDP decides
 * whether a log-in window is needed and hands a Connexion to a callback, which here plays a list
 * of tries in place of the user. The outcome is read from the returned results, from the messages
 * caught by the scripted prompts, and from the shared shell::Session and menu marks. Since that
 * state is global, it is reset around each test. Some tests build a Connexion directly, to examine
 * single tries without the window.
 */
#include "profiletables.h"

#include "platform/dberror.h"
#include "platform/scriptedprompts.h"
#include "shell/marquesmenu.h"
#include "shell/etat.h"
#include "users/profils_demo.h"
#include "users/connexion.h"
#include "users/mot_de_passe.h"
#include "users/profils.h"

#include <QTest>

using namespace users;
using Resultat = Connexion::Resultat;

using Essais = QList<QPair<QString, QString>>;
// Lets the expected results of tries_data() travel in a column of their own.
Q_DECLARE_METATYPE(QList<users::Connexion::Resultat>)

namespace {

const QString Incorrecte = QStringLiteral("Identification incorrecte");
const QString Refuse = QStringLiteral("Accès refusé");
const QString QuatreLettres = QStringLiteral("4 lettres majuscules pour le mot de passe !");
const QString Impossible = QStringLiteral("Controle du mot de passe impossible : Base de données inaccessible");

} // namespace

class tst_connexion : public QObject {
    Q_OBJECT

    std::shared_ptr<ui::ScriptedPrompts> m_prompts;

    // The log-in window as a user fills it: one (profile, password) pair per Enter, until
    // the window would close.
    static FenetreConnexion saisies(const QList<QPair<QString, QString>> &essais, QList<Resultat> *resultats,
                                    QStringList *libelles = nullptr)
    {
        // The list of tries is captured by copy, so a temporary may be passed. The two result
        // lists are captured as pointers and must outlive the call to Controle_MDP.
        return [=](Connexion &connexion) {
            for (const auto &[profil, motDePasse] : essais) {
                const Resultat r = connexion.essayer(profil, motDePasse);
                resultats->append(r);
                // The label is read after the try, so it already announces the next one: after a
                // first wrong password it says " 2ème essai".
                if (libelles)
                    libelles->append(connexion.libelleEssai());
                // Only these two results close the window. After the others the next pair is
                // typed, and when the pairs run out the function returns as if the user had closed
                // the window.
                if (r == Resultat::Accepte || r == Resultat::Refuse)
                    return;
            }
        };
    }

private slots:
    // Session and menu marks belong to the whole process. A profile left over from an earlier test
    // would make Controle_MDP refuse at once, and leftover marks would falsify the checks on
    // visible entries.
    void init()
    {
        m_prompts = std::make_shared<ui::ScriptedPrompts>();
        ui::setPrompts(m_prompts);
        shell::Session = {};
        shell::Chemins.Code_Appli = 3;
        shell::Marques_Menu().effacer();
    }
    void cleanup()
    {
        ui::setPrompts(nullptr);
        shell::Session = {};
        shell::Marques_Menu().effacer();
    }

    void noProfileRunsAsStar();
    void closedBaseRefused();
    void unreadableProfileTableRefused();
    void profileAlreadyCurrentRefused();
    void tries_data();
    void tries();
    void windowClosedWithoutTry();
    void menuMarksOfTheProfile();
    void profileWithoutMenuRows();
    void apostropheInProfile();
    void damagedStoredCode();
    void unreadableTableShowsTheDataError_data();
    void unreadableTableShowsTheDataError();
    void demoProfiles_data();
    void demoProfiles();
    void namesCompareAsTheAdministrationDoes_data();
    void namesCompareAsTheAdministrationDoes();
};

// With an empty TZPR there is nobody to identify: access is granted under the profile "*", without
// a window or a message.
void tst_connexion::noProfileRunsAsStar()
{
    ProfileTables t;
    bool fenetreMontree = false;
    QVERIFY(Controle_MDP(t.base(), shell::Session, shell::Chemins.Code_Appli, [&](Connexion &) { fenetreMontree = true; }));
    QVERIFY(!fenetreMontree);
    QCOMPARE(shell::Session.Profil_Courant, QStringLiteral("*"));
    QVERIFY(shell::Session.Connexion_OK);
    QVERIFY(m_prompts->shown().isEmpty());
}

void tst_connexion::closedBaseRefused()
{
    // QFAIL leaves only the lambda, but the test is still recorded as failed if the window is ever
    // opened.
    QVERIFY(!Controle_MDP(db::Database(), shell::Session, shell::Chemins.Code_Appli, [](Connexion &) { QFAIL("no window without a data base"); }));
    QCOMPARE(m_prompts->texts(), QStringList{Impossible});
    QVERIFY(shell::Session.Profil_Courant.isEmpty());
}

// Without a readable profile table nobody may be given every right.
void tst_connexion::unreadableProfileTableRefused()
{
    ProfileTables t;
    // The table is dropped, not emptied, because the two cases have opposite results: an empty
    // table grants access as "*", a missing one must refuse it.
    t.base().dropTable(QStringLiteral("TZPR"));
    QVERIFY(!Controle_MDP(t.base(), shell::Session, shell::Chemins.Code_Appli, [](Connexion &) {}));
    QCOMPARE(m_prompts->texts(), QStringList{Impossible});
    QVERIFY(shell::Session.Profil_Courant.isEmpty());
    QVERIFY(!shell::Session.Connexion_OK);
}

void tst_connexion::profileAlreadyCurrentRefused()
{
    ProfileTables t;
    shell::Session.Profil_Courant = QStringLiteral("ADMIN");
    shell::Session.Connexion_OK = true;
    QVERIFY(!Controle_MDP(t.base(), shell::Session, shell::Chemins.Code_Appli, [](Connexion &) { QFAIL("no second log-in"); }));
    // The refusal also takes back the flag that was set above, and does so without any message.
    QVERIFY(!shell::Session.Connexion_OK);
    QVERIFY(m_prompts->shown().isEmpty());
}

// Each row lists the pairs typed, the final answer, the result of each try, the messages shown and
// the label after each try. Accepted tries and empty fields show no message, so the message list
// can be shorter than the list of tries.
void tst_connexion::tries_data()
{
    QTest::addColumn<Essais>("essais");
    QTest::addColumn<bool>("accepte");
    QTest::addColumn<QList<users::Connexion::Resultat>>("resultats");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("libelles");
    using P = QPair<QString, QString>;

    QTest::newRow("right password") << QList<P>{{"ATELIER", "BLEU"}} << true << QList<Resultat>{Resultat::Accepte}
                                    << QStringList{} << QStringList{""};
    QTest::newRow("small letters, profile in any case")
        << QList<P>{{"atelier", "bleu"}} << true << QList<Resultat>{Resultat::Accepte} << QStringList{}
        << QStringList{""};
    // A profile may have several rows in TZPR, each with its own password, and any of them opens
    // it.
    QTest::newRow("second password of the profile")
        << QList<P>{{"ATELIER", "ROSE"}} << true << QList<Resultat>{Resultat::Accepte} << QStringList{}
        << QStringList{""};
    // The accepted try does not advance the count, so the label stays at the second try.
    QTest::newRow("wrong then right")
        << QList<P>{{"ATELIER", "VERT"}, {"ATELIER", "BLEU"}} << true
        << QList<Resultat>{Resultat::Incorrect, Resultat::Accepte} << QStringList{Incorrecte}
        << QStringList{" 2ème essai", " 2ème essai"};
    // An unknown profile gives the same result and message as a wrong password and counts as a
    // try. The third failure gives Refuse instead of Incorrect, and the label stays at the third.
    QTest::newRow("three wrong")
        << QList<P>{{"ATELIER", "VERT"}, {"INCONNU", "BLEU"}, {"ATELIER", "ROUX"}} << false
        << QList<Resultat>{Resultat::Incorrect, Resultat::Incorrect, Resultat::Refuse}
        << QStringList{Incorrecte, Incorrecte, Refuse} << QStringList{" 2ème essai", " 3ème essai", " 3ème essai"};
    // A digit, a missing letter and an accented letter are all refused before the password is
    // compared: four letters means A to Z. The empty labels show that the count stays at the first
    // try, so three such entries do not use up the log-in.
    QTest::newRow("not four letters is no try")
        << QList<P>{{"ATELIER", "BL3U"}, {"ATELIER", "BLE"}, {"ATELIER", QString::fromUtf8("ÉBLE")},
                    {"ATELIER", "BLEU"}}
        << true
        << QList<Resultat>{Resultat::PasQuatreLettres, Resultat::PasQuatreLettres, Resultat::PasQuatreLettres,
                           Resultat::Accepte}
        << QStringList{QuatreLettres, QuatreLettres, QuatreLettres} << QStringList{"", "", "", ""};
    // Blanks alone count as an empty field. The result says which field is empty, and no message
    // is shown.
    QTest::newRow("empty fields are no try")
        << QList<P>{{"  ", "BLEU"}, {"ATELIER", " "}, {"ATELIER", "BLEU"}} << true
        << QList<Resultat>{Resultat::ProfilVide, Resultat::MotDePasseVide, Resultat::Accepte} << QStringList{}
        << QStringList{"", "", ""};
}

void tst_connexion::tries()
{
    QFETCH(Essais, essais);
    QFETCH(bool, accepte);
    ProfileTables t;
    t.password(QStringLiteral("ATELIER"), Code_MDP(QStringLiteral("BLEU")));
    t.password(QStringLiteral("ATELIER"), Code_MDP(QStringLiteral("ROSE")));
    // This password belongs to another profile. The rows that type it for ATELIER show that a
    // password opens only the profile it is stored with.
    t.password(QStringLiteral("AUTRE"), Code_MDP(QStringLiteral("VERT")));

    QList<Resultat> resultats;
    QStringList libelles;
    QCOMPARE(Controle_MDP(t.base(), shell::Session, shell::Chemins.Code_Appli, saisies(essais, &resultats, &libelles)), accepte);
    QTEST(resultats, "resultats");
    QTEST(m_prompts->texts(), "messages");
    QTEST(libelles, "libelles");
    QCOMPARE(shell::Session.Connexion_OK, accepte);
    // The profile as it stood in the field.
    QCOMPARE(shell::Session.Profil_Courant, accepte ? essais.last().first : QString());
}

// Closing the window at once must refuse, and leave no current profile, although a valid profile
// exists.
void tst_connexion::windowClosedWithoutTry()
{
    ProfileTables t;
    t.password(QStringLiteral("ATELIER"), Code_MDP(QStringLiteral("BLEU")));
    QVERIFY(!Controle_MDP(t.base(), shell::Session, shell::Chemins.Code_Appli, [](Connexion &) {}));
    QVERIFY(shell::Session.Profil_Courant.isEmpty());
}

void tst_connexion::menuMarksOfTheProfile()
{
    ProfileTables t;
    t.password(QStringLiteral("ATELIER"), Code_MDP(QStringLiteral("BLEU")));
    // The checks below show what the access numbers do: 0 hides the entry, 1 marks it read-only
    // with "*RO*", and 2 leaves it without a mark.
    t.menuRight(QStringLiteral("ATELIER"), QStringLiteral("M_UTIL"), 0);
    t.menuRight(QStringLiteral("ATELIER"), QStringLiteral("M_OPER"), 1);
    t.menuRight(QStringLiteral("ATELIER"), QStringLiteral("M_PARAM"), 2);
    // A right for an entry that the menu does not have must not disturb the log-in.
    t.menuRight(QStringLiteral("ATELIER"), QStringLiteral("M_NULLEPART"), 0); // names no entry
    t.menuRight(QStringLiteral("AUTRE"), QStringLiteral("M_SECTION"), 0);

    QList<Resultat> resultats;
    QVERIFY(Controle_MDP(t.base(), shell::Session, shell::Chemins.Code_Appli, saisies({{QStringLiteral("ATELIER"), QStringLiteral("BLEU")}}, &resultats)));
    const shell::MarquesMenu &marques = shell::Marques_Menu();
    QVERIFY(!marques.visible(QStringLiteral("M_UTIL")));
    // No row names M_SECUR: it disappears along with M_UTIL.
    QVERIFY(!marques.visible(QStringLiteral("M_SECUR")));
    QCOMPARE(marques.tag(QStringLiteral("M_OPER")), QStringLiteral("*RO*"));
    QVERIFY(marques.tag(QStringLiteral("M_PARAM")).isEmpty());
    // Hidden only by the row of AUTRE, which must not affect ATELIER.
    QVERIFY(marques.visible(QStringLiteral("M_SECTION")));
}

// Rights only restrict: a profile without rows in TZMN sees the menu whole, and with nothing
// read-only.
void tst_connexion::profileWithoutMenuRows()
{
    ProfileTables t;
    t.password(QStringLiteral("ATELIER"), Code_MDP(QStringLiteral("BLEU")));
    QList<Resultat> resultats;
    QVERIFY(Controle_MDP(t.base(), shell::Session, shell::Chemins.Code_Appli, saisies({{QStringLiteral("ATELIER"), QStringLiteral("BLEU")}}, &resultats)));
    QVERIFY(shell::Marques_Menu().visible(QStringLiteral("M_SECUR")));
    QVERIFY(!shell::Marques_Menu().lectureSeule(QStringLiteral("M_OPER")));
}

// Names and passwords reach the data base as values: an apostrophe neither fails nor
// matches another profile.
void tst_connexion::apostropheInProfile()
{
    ProfileTables t;
    t.password(QStringLiteral("O'NEIL"), Code_MDP(QStringLiteral("BLEU")));
    // Built without Controle_MDP, so no window is involved; an accepted try still writes the
    // profile into the session passed here.
    Connexion connexion(t.base(), shell::Session);
    QCOMPARE(connexion.profilExiste(QStringLiteral("o'neil")), std::optional<bool>(true));
    // Placed in the SQL text itself, this name would turn the condition into one that holds for
    // every row. Passed as a value, it is just a name that no profile has.
    QCOMPARE(connexion.profilExiste(QStringLiteral("X' OR '1'='1")), std::optional<bool>(false));
    QCOMPARE(connexion.essayer(QStringLiteral("X' OR '1'='1"), QStringLiteral("BLEU")), Resultat::Incorrect);
    QCOMPARE(connexion.essayer(QStringLiteral("O'NEIL"), QStringLiteral("BLEU")), Resultat::Accepte);
    QCOMPARE(shell::Session.Profil_Courant, QStringLiteral("O'NEIL"));
}

// A stored number that no password gives matches no typed password.
void tst_connexion::damagedStoredCode()
{
    ProfileTables t;
    t.password(QStringLiteral("ABIME"), 12);
    t.password(QStringLiteral("ABIME"), -1);
    QVERIFY(Decode_MDP(12).isEmpty());
    Connexion connexion(t.base(), shell::Session);
    // The profile is found because its rows exist, even though neither stored number leads to a
    // password.
    QCOMPARE(connexion.profilExiste(QStringLiteral("ABIME")), std::optional<bool>(true));
    QCOMPARE(connexion.essayer(QStringLiteral("ABIME"), QStringLiteral("AAAA")), Resultat::Incorrect);
    QVERIFY(!connexion.acceptee());
}

// A table that cannot be read says nothing of the password typed: its data error is shown,
// the try is not counted and the log-in is not granted.
void tst_connexion::unreadableTableShowsTheDataError_data()
{
    QTest::addColumn<QString>("table");
    // The password is right in this case; only the menu rights are missing. The log-in must still
    // fail, because an accepted profile without its marks would see the whole menu.
    QTest::newRow("menu rights") << "TZMN";
    QTest::newRow("passwords") << "TZPR";
}

void tst_connexion::unreadableTableShowsTheDataError()
{
    QFETCH(QString, table);
    ProfileTables t;
    t.password(QStringLiteral("ATELIER"), Code_MDP(QStringLiteral("BLEU")));
    // Built while the tables are still complete, so the failure occurs in the try itself and not
    // on construction.
    Connexion connexion(t.base(), shell::Session);
    t.base().dropTable(table);
    QString erreur;
    try {
        // Provokes the same missing-table error on purpose to learn its message, so the test need
        // not fix the wording of the data layer.
        t.base().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    } catch (const db::Error &e) {
        erreur = e.userMessage();
    }
    // Makes sure the query did throw; otherwise the messages below would be compared with an empty
    // text.
    QVERIFY(!erreur.isEmpty());

    // Three rounds, because three wrong passwords would end in Refuse. Here the count must still
    // be 1 after the third.
    for (int fois = 1; fois <= 3; ++fois) {
        QCOMPARE(connexion.essayer(QStringLiteral("ATELIER"), QStringLiteral("BLEU")), Resultat::DonneesIllisibles);
        // The prompts keep earlier messages, so round n expects n copies of the error.
        QCOMPARE(m_prompts->texts(), QStringList(fois, erreur));
        QCOMPARE(connexion.essai(), 1);
        QVERIFY(connexion.libelleEssai().isEmpty());
    }
    QVERIFY(!connexion.acceptee());
    QVERIFY(shell::Session.Profil_Courant.isEmpty());
    QVERIFY(!shell::Session.Connexion_OK);
    // The failed log-in leaves the menu as init() left it, with no mark half applied.
    QVERIFY(shell::Marques_Menu().visible(QStringLiteral("M_SECUR")));
}

void tst_connexion::demoProfiles_data()
{
    QTest::addColumn<QString>("profil");
    QTest::addColumn<QString>("motDePasse");
    QTest::addColumn<bool>("securiteVisible");
    QTest::addColumn<bool>("ordresLectureSeule");
    QTest::newRow("administrator") << "ADMIN" << "ADMI" << true << false;
    QTest::newRow("reader") << "LECTEUR" << "LIRE" << false << true;
}

void tst_connexion::demoProfiles()
{
    QFETCH(QString, profil);
    QFETCH(QString, motDePasse);
    ProfileTables t;
    // Writes the passwords and menu rights of both profiles, so the log-in below runs on the
    // demonstration data as delivered.
    Ecrire_Profils_Demo(t.base());
    QList<Resultat> resultats;
    QVERIFY(Controle_MDP(t.base(), shell::Session, shell::Chemins.Code_Appli, saisies({{profil, motDePasse}}, &resultats)));
    const shell::MarquesMenu &marques = shell::Marques_Menu();
    QTEST(marques.visible(QStringLiteral("M_SECUR")), "securiteVisible");
    QTEST(marques.lectureSeule(QStringLiteral("M_LANC_ORFA")), "ordresLectureSeule");
    // Read-only is not hidden: the reader still sees this entry, and M_QUIT stays free of marks
    // for both profiles.
    QVERIFY(marques.visible(QStringLiteral("M_LANC_ORFA")));
    QVERIFY(marques.visible(QStringLiteral("M_QUIT")));
    QVERIFY(marques.tag(QStringLiteral("M_QUIT")).isEmpty());
}

// A profile name found or not found, with its password and menu marks, as the profile
// administration finds it or not: one comparison, the data base's, for both.
void tst_connexion::namesCompareAsTheAdministrationDoes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("same");
    QTest::newRow("plain capitals") << "atelier" << "ATELIER" << true;
    QTest::newRow("accented capitals") << "élodie" << "ÉLODIE" << true;
    QTest::newRow("ligature") << "œuvre" << "ŒUVRE" << true;
    // QString::toUpper turns ß into SS, and ı in the next row into I. Comparing names in capitals
    // would therefore match both pairs, which the data base keeps apart.
    QTest::newRow("sharp s is no double S") << "straße" << "STRASSE" << false;
    QTest::newRow("dotless i is no I") << "ılker" << "ILKER" << false;
    // Case is ignored but accents are not: É matches é, and E does not.
    QTest::newRow("accent is no plain letter") << "élodie" << "ELODIE" << false;
}

void tst_connexion::namesCompareAsTheAdministrationDoes()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, same);
    ProfileTables t;
    t.password(stored, Code_MDP(QStringLiteral("BLEU")));
    t.menuRight(stored, QStringLiteral("M_UTIL"), 0);
    QCOMPARE(Profil_Existe(t.base(), typed), same);
    // The refusal text is empty when the name is free, so it must be filled exactly when the
    // profile is found.
    QCOMPARE(Refus_Nom_Profil(t.base(), typed).isEmpty(), !same);
    Connexion connexion(t.base(), shell::Session);
    QCOMPARE(connexion.profilExiste(typed), std::optional<bool>(same));
    QCOMPARE(connexion.essayer(typed, QStringLiteral("BLEU")), same ? Resultat::Accepte : Resultat::Incorrect);
    // M_UTIL is hidden only if the rights were found under the typed name as well. When the names
    // differ, the try fails and no mark is set.
    QCOMPARE(shell::Marques_Menu().visible(QStringLiteral("M_UTIL")), !same);
}

QTEST_GUILESS_MAIN(tst_connexion)
#include "tst_connexion.moc"
