// The base of the subsystems' windows: the caption with the data folder, the placing under
// the menu bar and on the screen, the profile's rights, the translation and the print
// buttons, each read from the view the window is handed.

#include "support/fixturefamily.h"
#include "support/startsession.h"
#include "users/profiletables.h"

#include "forms/fenetre.h"
#include "shell/ajuste_ecran.h"
#include "shell/arret.h"
#include "shell/chemins.h"
#include "shell/demarrage.h"
#include "shell/etat.h"
#include "shell/marquesmenu.h"
#include "shell/ouverture_bases.h"
#include "shell/registre_fenetres.h"
#include "shell/traduction.h"
#include "shell/twips.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A window on the base, its helpers opened to the test.
template <typename Base>
class Essai : public forms::Fenetre<Base> {
public:
    explicit Essai(const shell::VueEtat &etat) : forms::Fenetre<Base>(etat) {}

    using forms::Fenetre<Base>::Traduire;
    using forms::Fenetre<Base>::Appliquer_Droits;
    using forms::Fenetre<Base>::Afficher_Dossier;
    using forms::Fenetre<Base>::Placer_Sous_Menu;
    using forms::Fenetre<Base>::Centrer_Sous_Menu;
    using forms::Fenetre<Base>::Centrer_Ecran;
    using forms::Fenetre<Base>::Poser_Boutons_Imprimer;

    QList<short> imprimes;
    void Imprimer(short mode) override { imprimes << mode; }
};

// A run's state of the test's own, apart from the program's.
struct Etat {
    shell::EtatChemins chemins;
    shell::EtatBases bases;
    shell::EtatReglages reglages;
    shell::EtatSession session;
    shell::EtatParametres parametres;

    shell::VueEtat vue() const { return {chemins, bases, reglages, session, parametres}; }
};

// The menu window that the placing measures, 800 x 29 pixels, for the life of a test.
struct Menu {
    QWidget fenetre;
    Menu()
    {
        fenetre.resize(800, 29);
        shell::Definir_Fenetre_Menu(&fenetre);
    }
    ~Menu() { shell::Definir_Fenetre_Menu(nullptr); }
};

} // namespace

class tst_fenetre : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        shell::Session = {};
        shell::Marques_Menu().effacer();
    }

    void captionWithFolder_data()
    {
        QTest::addColumn<QString>("dossier");
        QTest::addColumn<QString>("legende");
        QTest::addColumn<QString>("attendue");
        const QString blancs(20, u' ');
        QTest::newRow("folder") << "DONNEES" << "Gestion du calendrier" << "Gestion du calendrier" + blancs + "DONNEES";
        QTest::newRow("no folder: the blanks still") << "" << "Gestion du calendrier" << "Gestion du calendrier" + blancs;
        QTest::newRow("after the read-only mark") << "PLAN" << "Table des sections (Lecture seule)"
                                                  << "Table des sections (Lecture seule)" + blancs + "PLAN";
    }
    void captionWithFolder()
    {
        QFETCH(QString, dossier);
        QFETCH(QString, legende);
        Etat etat;
        etat.chemins.Nom_Dossier = dossier;
        Essai<QWidget> w(etat.vue());
        w.setWindowTitle(QStringLiteral("ignorée"));
        w.Afficher_Dossier(legende);
        QTEST(w.windowTitle(), "attendue");
        QTEST(forms::Legende_Dossier(legende, dossier), "attendue");
    }

    // Centred on the menu's width, in the band under the bar that the view's settings
    // give; a window taller than the band keeps its top under the bar.
    void centredUnderTheMenu_data()
    {
        QTest::addColumn<int>("hauteur");   // pixels
        QTest::addColumn<double>("diviseur");
        QTest::addColumn<int>("top");       // twips
        QTest::newRow("centred") << 300 << 2.0 << 600 + (9000 - 4500) / 2;
        QTest::newRow("a pick list, higher up") << 300 << 4.0 << 600 + (9000 - 4500) / 4;
        QTest::newRow("taller than the band") << 700 << 2.0 << 600;
    }
    void centredUnderTheMenu()
    {
        if (shell::Twips_Par_Pixel() != 15)
            QSKIP("needs 96 dpi");
        QFETCH(int, hauteur);
        QFETCH(double, diviseur);
        QFETCH(int, top);
        const Menu menu;
        Etat etat;
        etat.reglages.Top_Fenetres = 600;
        etat.reglages.Hauteur_Ref = 9000;
        Essai<QDialog> w(etat.vue());
        w.resize(400, hauteur);
        w.Centrer_Sous_Menu(diviseur);
        QCOMPARE(w.pos(), QPoint(200, shell::Twips_Vers_Pixels(top)));
    }

    // A large window takes the bar's width under it; a small one is centred on the
    // screen at its design size.
    void placedUnderTheMenuOrOnTheScreen()
    {
        if (shell::Largeur_Ecran() != 12000 || shell::Hauteur_Ecran() == 9000 || shell::Twips_Par_Pixel() != 15)
            QSKIP("needs a 12000-twip-wide screen other than the reference height at 96 dpi");
        const Menu menu;
        Etat etat;
        Essai<QWidget> grande(etat.vue());
        grande.resize(400, 300);
        QCOMPARE(grande.Placer_Sous_Menu(shell::Etat_Placement), short(0));
        QCOMPARE(grande.pos(), QPoint(0, shell::Twips_Vers_Pixels(29 * 15 + 1)));
        QCOMPARE(grande.width(), 800);

        Essai<QDialog> petite(etat.vue());
        petite.Centrer_Ecran(QSize(300, 200));
        QCOMPARE(petite.size(), QSize(300, 200));
        QCOMPARE(petite.minimumSize(), petite.maximumSize());
    }

    // The level of the profile on the window's entry: full touches nothing; read-only marks
    // the caption and disables the tagged button; a field right of 0 hides its field.
    void rightsLevel_data()
    {
        QTest::addColumn<QString>("profil");
        QTest::addColumn<bool>("lectureSeule"); // the entry is marked read-only
        QTest::addColumn<int>("droitChamp");     // TZCH right of CTX_NOM; -1: no row
        QTest::addColumn<short>("niveau");
        QTest::addColumn<QString>("legende");
        QTest::addColumn<bool>("boutonActif");
        QTest::addColumn<bool>("champVisible");
        QTest::newRow("every right") << "*" << true << 0 << short(2) << "Table" << true << true;
        QTest::newRow("full") << "LECTEUR" << false << -1 << short(2) << "Table" << true << true;
        QTest::newRow("read-only") << "LECTEUR" << true << -1 << short(1) << "Table (Lecture seule)" << false << true;
        QTest::newRow("field hidden") << "LECTEUR" << false << 0 << short(2) << "Table" << true << false;
    }
    void rightsLevel()
    {
        QFETCH(QString, profil);
        QFETCH(bool, lectureSeule);
        QFETCH(int, droitChamp);
        ProfileTables t;
        Etat etat;
        etat.session.Profil_Courant = profil;
        etat.chemins.Code_Appli = 3;
        if (lectureSeule)
            shell::Marques_Menu().appliquer(QStringLiteral("M_OPER"), 1);
        if (droitChamp >= 0)
            t.fieldRight(profil, QStringLiteral("FOPE"), QStringLiteral("CTX_NOM"), droitChamp);
        Essai<QWidget> w(etat.vue());
        w.setObjectName(QStringLiteral("FOPE"));
        w.setWindowTitle(QStringLiteral("Table"));
        auto *bouton = new QPushButton(&w);
        bouton->setObjectName(QStringLiteral("CMD_ENR"));
        bouton->setProperty(shell::Propriete_Tag, QStringLiteral("Enregistrer"));
        auto *champ = new QLineEdit(&w);
        champ->setObjectName(QStringLiteral("CTX_NOM"));
        champ->setProperty(shell::Propriete_Tag, QStringLiteral("Nom"));

        QTEST(w.Appliquer_Droits(t.base(), QStringLiteral("M_OPER")), "niveau");
        QTEST(w.Niveau_Acces, "niveau");
        QTEST(w.windowTitle(), "legende");
        QTEST(bouton->isEnabled(), "boutonActif");
        QTEST(!champ->isHidden(), "champVisible");
    }

    // The texts of the window in the language of the run, or as they are without one.
    void translation_data()
    {
        QTest::addColumn<QString>("langue");
        QTest::addColumn<QString>("legende");
        QTest::addColumn<QString>("etiquette");
        QTest::newRow("none") << "LANGUE=0" << "Fenêtre" << "Bonjour";
        QTest::newRow("language 1") << "LANGUE=1" << "Window" << "Hello";
    }
    void translation()
    {
        QFETCH(QString, langue);
        fixture::StartSession famille;
        famille.insert(famille.family().tradPath, "TTRAD",
                       QList<fixture::Champs>{{{"T_VALEUR", "Bonjour"}, {"T_TRAD1", "Hello"}, {"T_TRAD2", "Czesc"}},
                                              {{"T_VALEUR", "Fenêtre"}, {"T_TRAD1", "Window"}, {"T_TRAD2", "Okno"}}});
        const fixture::DossierCourant ici(famille.programDir());
        famille.writeIni({langue});
        try {
            shell::Chemins.Code_Appli = 3;
            shell::Chemins.Liste_Applis = {3, 1, 2, 5};
            shell::Init_Path();
            QVERIFY(shell::Ouverture_Bases({}));
        } catch (const shell::ArretProgramme &) {
            QFAIL("the start stopped");
        }
        Essai<QWidget> w(shell::Vue_Etat());
        w.setWindowTitle(QStringLiteral("Fenêtre"));
        auto *etiquette = new QLabel(QStringLiteral("Bonjour"), &w);
        w.Traduire();
        QTEST(w.windowTitle(), "legende");
        QTEST(etiquette->text(), "etiquette");
    }

    // Each of the three buttons hands its print mode to the window's Imprimer.
    void printButtons_data()
    {
        QTest::addColumn<int>("bouton");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("texte");
        QTest::newRow("preview") << 0 << "Cmd_Imprimer_0" << "Aperçu";
        QTest::newRow("default printer") << 1 << "Cmd_Imprimer_1" << "Imprimer";
        QTest::newRow("printer dialog") << 2 << "Cmd_Imprimer_2" << "Imprimer...";
    }
    void printButtons()
    {
        QFETCH(int, bouton);
        Etat etat;
        Essai<QDialog> w(etat.vue());
        auto *ligne = new QHBoxLayout(&w);
        const QList<QPushButton *> boutons = w.Poser_Boutons_Imprimer(ligne);
        QCOMPARE(boutons.size(), 3);
        QCOMPARE(ligne->count(), 3);
        QPushButton *b = boutons.at(bouton);
        QTEST(b->objectName(), "nom");
        QTEST(b->text(), "texte");
        QCOMPARE(b->parentWidget(), &w);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(w.imprimes, QList<short>{short(bouton)});
    }
};

QTEST_MAIN(tst_fenetre)
#include "tst_fenetre.moc"
