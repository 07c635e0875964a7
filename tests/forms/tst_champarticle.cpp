// The article field driven as a user would: Enter looks the code up, F4 and the list
// button open the list, a pick comes back to the field that opened the list, a code
// composed meanwhile is taken on getting the focus, leaving the changed field is told.

#include "forms/champarticle.h"
#include "forms/listechoix.h"
#include "platform/gridview.h"
#include "support/promptsscope.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace forms;

namespace {

// Builds a small window around two ChampArticle objects that share one list, then drives it with
// simulated keys, clicks and focus changes. Liste reads its rows from a temporary database, while
// the lookup and composition callbacks are stubs inside Fenetre, so a test can steer them through
// compose and read back familles. The database is created once for the run; init and cleanup give
// each test row a new window and a new prompts scope. The tests then check texts, labels, focus,
// the changed flag and emitted signals.
class Liste : public ListeChoix {
public:
    Liste(const db::Database &base, QWidget *parent) : ListeChoix("Liste", "Articles", parent)
    {
        // The order by code matters to the expected rows: after an unknown ART2 the list must
        // stand on ART3, the next code.
        lier(base, "SELECT Code, Libelle FROM ARTICLES ORDER BY Code", {{"Code", "Code"}, {"Libelle", "Libellé"}});
    }
};

// A window with two article fields over one list, and a field after them.
struct Fenetre {
    // Must stay ahead of suivant, whose initializer already uses its address. It owns the widgets
    // created with it as parent.
    QWidget w;
    QLineEdit *code[2];
    QPushButton *bouton[2];
    QLineEdit *libelle[2];
    QLineEdit *suivant = new QLineEdit(&w);
    Liste *liste;
    ChampArticle *champ[2];
    QStringList familles;        // the texts that Enter composed
    std::optional<QString> compose; // the code the composition left

    explicit Fenetre(const db::Database &base)
    {
        auto *layout = new QHBoxLayout(&w);
        for (int i = 0; i < 2; ++i) {
            code[i] = new QLineEdit(&w);
            bouton[i] = new QPushButton("...", &w);
            libelle[i] = new QLineEdit(&w);
            for (QWidget *c : QList<QWidget *>{code[i], bouton[i], libelle[i]})
                layout->addWidget(c);
        }
        layout->addWidget(suivant);
        liste = new Liste(base, &w);
        // The callbacks capture this, so a Fenetre must stay at one address while its fields live;
        // the test holds it through a unique_ptr.
        const RechercheArticle recherche{
            [](const QString &c) -> std::optional<QString> {
                // ART1 alone is known here, though the table also holds ART3 and BOL, so the
                // labels Bride and Bol can come only from the list.
                if (c.compare("ART1", Qt::CaseInsensitive) == 0)
                    return QString("Arbre");
                return std::nullopt;
            },
            [this](const QString &t) {
                if (t != "FAM")
                    return false;
                familles << t;
                // Hands the code over once: exchange leaves compose empty, so a later focus finds
                // nothing to take.
                return true;
            },
            [this] { return std::exchange(compose, std::nullopt); }};
        for (int i = 0; i < 2; ++i)
            champ[i] = new ChampArticle(code[i], bouton[i], libelle[i], liste, recherche);
        w.resize(900, 400);
    }
};

} // namespace

class tst_champarticle : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed first, before the directory that holds its file is
    // removed.
    db::Database m_base;
    std::unique_ptr<fixture::PromptsScope> m_scope;
    std::unique_ptr<Fenetre> f;

    // Selecting all first makes the typed text replace the old one; an empty texte types nothing
    // and only presses Return.
    void tape(int i, const QString &texte)
    {
        f->code[i]->setFocus();
        f->code[i]->selectAll();
        QTest::keyClicks(f->code[i], texte);
        QTest::keyClick(f->code[i], Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        m_base = db::Database::create(m_dir.filePath("articles.db"));
        m_base.execute("CREATE TABLE ARTICLES (Code TEXT COLLATE NOCASE, Libelle TEXT)");
        for (const auto &[c, l] : QList<QPair<QString, QString>>{{"ART1", "Arbre"}, {"ART3", "Bride"}, {"BOL", "Bol"}})
            m_base.execute("INSERT INTO ARTICLES VALUES (?, ?)", {c, l});
    }
    void init()
    {
        m_scope = std::make_unique<fixture::PromptsScope>();
        f = std::make_unique<Fenetre>(m_base);
        f->w.show();
        f->w.activateWindow();
        // Focus is only given inside an active window, so the focus checks could fail without this
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(&f->w));
    }
    void cleanup()
    {
        // The window goes before the prompts scope, the reverse of init, so the scope still stands
        // while the widgets are destroyed.
        f.reset();
        m_scope.reset();
    }

    void enter_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("libelle");
        QTest::addColumn<bool>("trouve");
        QTest::addColumn<bool>("liste"); // opened, on the row of this code
        QTest::addColumn<QString>("ligne");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<QStringList>("familles");
        QTest::newRow("article") << "art1" << "Arbre" << true << false << "" << 0 << QStringList();
        // ART2 falls between ART1 and ART3: one beep, an emptied label, and the list on ART3.
        QTest::newRow("unknown: list at the next code")
            << "ART2" << "" << false << true << "ART3" << 1 << QStringList();
        // No code follows ZZ, so the list stands on the last row, BOL.
        QTest::newRow("past the last") << "ZZ" << "" << false << true << "BOL" << 1 << QStringList();
        // The composition callback accepts FAM, which ends the search without a beep, a list or
        // the trouve signal.
        QTest::newRow("family: the label stays") << "FAM" << "avant" << false << false << "" << 0 << QStringList{"FAM"};
        QTest::newRow("empty") << "" << "" << false << false << "" << 0 << QStringList();
    }
    void enter()
    {
        QFETCH(bool, liste);
        QFETCH(QString, ligne);
        QSignalSpy trouve(f->champ[0], &ChampArticle::trouve);
        // A known text beforehand tells a label that was emptied from one that was never touched.
        f->libelle[0]->setText("avant");
        QFETCH(QString, texte);
        tape(0, texte);
        if (!texte.isEmpty())
            QTEST(f->libelle[0]->text(), "libelle");
        QTEST(!trouve.isEmpty(), "trouve");
        QCOMPARE(f->liste->isVisible(), liste);
        if (liste) {
            QCOMPARE(f->liste->codeCourant(), ligne);
            QVERIFY(f->liste->grille()->hasFocus());
            QCOMPARE(f->liste->appelant(), f->code[0]);
        }
        QTEST(m_scope->prompts->beeps(), "beeps");
        QTEST(f->familles, "familles");
        QCOMPARE(f->code[0]->text(), texte); // the box keeps what was typed
    }

    void pickGoesBackToTheCaller_data()
    {
        QTest::addColumn<int>("champ");
        QTest::addColumn<bool>("parBouton"); // else F4
        QTest::newRow("first, F4") << 0 << false;
        QTest::newRow("second, F4") << 1 << false;
        QTest::newRow("second, button") << 1 << true;
    }
    void pickGoesBackToTheCaller()
    {
        QFETCH(int, champ);
        QFETCH(bool, parBouton);
        const int autre = 1 - champ;
        // Focus starts in the other field, so the button must make its own field the caller, not
        // the one last focused.
        f->code[autre]->setFocus();
        if (parBouton) {
            QTest::mouseClick(f->bouton[champ], Qt::LeftButton);
        } else {
            f->code[champ]->setFocus();
            QTest::keyClick(f->code[champ], Qt::Key_F4);
        }
        QVERIFY(f->liste->isVisible());
        QVERIFY(f->liste->grille()->hasFocus());
        QTest::keyClick(f->liste->grille(), Qt::Key_B);
        QTest::keyClick(f->liste->grille(), Qt::Key_Return);
        QVERIFY(!f->liste->isVisible());
        QCOMPARE(f->code[champ]->text(), QString("BOL"));
        QCOMPARE(f->libelle[champ]->text(), QString("Bol"));
        QVERIFY(f->code[champ]->hasFocus());
        QVERIFY(f->champ[champ]->modifie());
        QVERIFY(f->code[autre]->text().isEmpty());
        QVERIFY(!f->champ[autre]->modifie());
    }

    void escapeGivesTheFocusBack()
    {
        f->code[1]->setFocus();
        QTest::keyClick(f->code[1], Qt::Key_F4);
        QTest::keyClick(f->liste->grille(), Qt::Key_Escape);
        QVERIFY(!f->liste->isVisible());
        QVERIFY(f->code[1]->hasFocus());
        QVERIFY(f->code[1]->text().isEmpty());
    }

    void readOnlyFieldOpensNoList()
    {
        f->code[0]->setReadOnly(true);
        f->code[0]->setFocus();
        QTest::keyClick(f->code[0], Qt::Key_F4);
        QTest::mouseClick(f->bouton[0], Qt::LeftButton);
        QVERIFY(!f->liste->isVisible());
    }

    void focusTakesTheComposedCode()
    {
        f->compose = "ART1";
        f->code[0]->setFocus();
        QCOMPARE(f->code[0]->text(), QString("ART1"));
        // The code arrives selected, so typing next would replace it.
        QCOMPARE(f->code[0]->selectedText(), QString("ART1"));
        QVERIFY(f->champ[0]->modifie());
        QVERIFY(!f->compose);
    }

    void leavingTheChangedFieldIsTold()
    {
        QSignalSpy quitte(f->champ[0], &ChampArticle::quitte);
        f->code[0]->setFocus();
        f->suivant->setFocus();
        QCOMPARE(quitte.size(), 0); // unchanged
        f->code[0]->setFocus();
        QTest::keyClicks(f->code[0], "ART1");
        f->suivant->setFocus();
        QCOMPARE(quitte.size(), 1);
        // The flag stays until the window clears it.
        f->code[0]->setFocus();
        // Nothing was typed this time; the flag left from typing ART1 is enough to emit quitte
        // again.
        f->suivant->setFocus();
        QCOMPARE(quitte.size(), 2);
        f->champ[0]->setModifie(false);
        f->code[0]->setFocus();
        // Going to the list is not leaving.
        QTest::keyClicks(f->code[0], "X");
        // X has set the flag again, so only the move to the list keeps the count at 2.
        QTest::keyClick(f->code[0], Qt::Key_F4);
        QCOMPARE(quitte.size(), 2);
    }

    void followingTheList()
    {
        QSignalSpy quitte(f->champ[0], &ChampArticle::quitte);
        f->code[0]->setFocus();
        QTest::keyClick(f->code[0], Qt::Key_F4);
        QTest::keyClick(f->liste->grille(), Qt::Key_B);
        QVERIFY(f->code[0]->text().isEmpty()); // not following yet
        // From here a move in the list writes the current row into the field at once, without
        // Return.
        f->champ[0]->suivreListe();
        QTest::keyClick(f->liste->grille(), Qt::Key_A);
        QCOMPARE(f->code[0]->text(), QString("ART1"));
        QCOMPARE(f->libelle[0]->text(), QString("Arbre"));
        QCOMPARE(quitte.size(), 0); // the list shows
        QTest::keyClick(f->liste->grille(), Qt::Key_Escape);
        // An unknown code: the box takes the next article and is left at once.
        tape(0, "ART2");
        // Without following, enter() expects the box to keep ART2; here it takes the row the list
        // opened on.
        QCOMPARE(f->code[0]->text(), QString("ART3"));
        QCOMPARE(f->libelle[0]->text(), QString("Bride"));
        QCOMPARE(quitte.size(), 1);
        QVERIFY(f->liste->isVisible());
    }
};

QTEST_MAIN(tst_champarticle)
#include "tst_champarticle.moc"
