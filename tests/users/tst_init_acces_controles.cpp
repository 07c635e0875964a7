/*
 * Checks how Init_Acces_Controles limits a window's controls from two sources: the level of its
 * menu entry in the global menu marks, and the field rights stored in TZCH under the window's
 * object name. A test fills a ProfileTables, may put a mark on M_OPER, builds a Fenetre, makes the
 * call and looks at the widgets. The levels used are 0 for hidden, 1 for read only and 2 for full
 * access, and the call returns the level of the window itself. The current profile and the marks
 * are global, so they are reset around each test.
 */
#include "profiletables.h"

#include "shell/marquesmenu.h"
#include "shell/etat.h"
#include "shell/traduction.h"
#include "users/init_acces_controles.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace users;

namespace {

// The operators window as the rights see it: tagged and untagged controls of each kind.
struct Fenetre {
    // Parent of the controls made by controle(): it deletes them with itself, so plain pointers to
    // them are enough.
    QWidget w;
    QLineEdit *nom;
    QLabel *etiquette;
    QLabel *etiquetteBis;
    QComboBox *section;
    QPushButton *enregistrer;
    QPushButton *sansTag;
    QTableView *grille;
    QTableView *grilleSansTag;
    // Shared by both grids. Declared after w, it is destroyed before them, and a Qt view lets go
    // of a model that is destroyed.
    QStandardItemModel modele{2, 2};

    template <typename T>
    T *controle(const char *nom, const QString &tag = {})
    {
        auto *c = new T(&w);
        c->setObjectName(QLatin1String(nom));
        // An untagged control does not get the property at all, which is the case the sansTag
        // widgets stand for.
        if (!tag.isEmpty())
            c->setProperty(shell::Propriete_Tag, tag);
        return c;
    }

    Fenetre()
    {
        // The tests store their field rights under this object name; rights stored under another
        // name, such as FSEC, must not act on this window.
        w.setObjectName(QStringLiteral("FOPE"));
        w.setWindowTitle(QStringLiteral("Table des opérateurs"));
        // The order of creation matters: this label comes before LBL_NOM2 among the children of w,
        // and hiddenFieldAndItsLabel() expects the first match to be the one hidden.
        etiquette = controle<QLabel>("LBL_NOM");
        etiquette->setText(QStringLiteral("Nom de l'opérateur"));
        etiquetteBis = controle<QLabel>("LBL_NOM2");
        // Differs from the tag of CTX_NOM by letter case alone, so both labels would match it;
        // this is the one that has to stay.
        etiquetteBis->setText(QStringLiteral("NOM DE L'OPÉRATEUR"));
        nom = controle<QLineEdit>("CTX_NOM", QStringLiteral("nom de l'opérateur"));
        section = controle<QComboBox>("CBO_SEC", QStringLiteral("Section"));
        enregistrer = controle<QPushButton>("CMD_ENR", QStringLiteral("Enregistrer"));
        sansTag = controle<QPushButton>("CMD_LIBRE");
        grille = controle<QTableView>("GRD_OPE", QStringLiteral("Grille de saisie"));
        grille->setModel(&modele);
        grilleSansTag = controle<QTableView>("GRD_LIBRE");
        grilleSansTag->setModel(&modele);
    }

    // True while nothing has been limited. It asks isHidden() and not isVisible(), because a child
    // of a window that was never shown is not visible even when nobody hid it.
    bool intact() const
    {
        return !nom->isReadOnly() && !nom->isHidden() && section->isEnabled() && enregistrer->isEnabled()
            && grille->editTriggers() != QAbstractItemView::NoEditTriggers && !etiquette->isHidden();
    }
};

} // namespace

class tst_init_acces_controles : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        shell::Session.Profil_Courant = QStringLiteral("LECTEUR");
        shell::Chemins.Code_Appli = 3;
        // A mark left by an earlier test would lower the level of the window; with no mark on
        // M_OPER the tests expect 2.
        shell::Marques_Menu().effacer();
    }
    void cleanup()
    {
        shell::Session = {};
        shell::Marques_Menu().effacer();
    }

    void starProfileTouchesNothing();
    void readOnlyEntry();
    void hiddenFieldAndItsLabel();
    void untaggedNeverHidden();
    void windowLevelCapsField();
    void negativeRightLeavesControl();
    void otherProfileGiven();
    void rightOutlivesWindowStates_data();
    void rightOutlivesWindowStates();
    void missingTableReachesCaller();
};

// A right of 0 for "*", a mark of 1 and another profile named in the call could each limit
// something. None does: "*" as current profile wins, even over the profile passed as argument.
void tst_init_acces_controles::starProfileTouchesNothing()
{
    ProfileTables t;
    t.fieldRight(QStringLiteral("*"), QStringLiteral("FOPE"), QStringLiteral("CTX_NOM"), 0);
    shell::Session.Profil_Courant = QStringLiteral("*");
    shell::Marques_Menu().appliquer(QStringLiteral("M_OPER"), 1);
    Fenetre f;
    QCOMPARE(Init_Acces_Controles(shell::Vue_Etat(), t.base(), &f.w, QStringLiteral("M_OPER"), QStringLiteral("LECTEUR")), short(2));
    QCOMPARE(f.w.windowTitle(), QStringLiteral("Table des opérateurs"));
    QVERIFY(f.intact());
}

void tst_init_acces_controles::readOnlyEntry()
{
    ProfileTables t;
    shell::Marques_Menu().appliquer(QStringLiteral("M_OPER"), 1);
    Fenetre f;
    // The mark was set on M_OPER and the call says m_oper: entry names match whatever their letter
    // case.
    QCOMPARE(Init_Acces_Controles(shell::Vue_Etat(), t.base(), &f.w, QStringLiteral("m_oper")), short(1));
    QCOMPARE(f.w.windowTitle(), QStringLiteral("Table des opérateurs (Lecture seule)"));
    // Read only takes a form for each kind of control: a text box refuses typing but stays
    // enabled, a combo or button is disabled, and a grid loses its edit triggers. Untagged
    // controls are left alone.
    QVERIFY(f.nom->isReadOnly());
    QVERIFY(!f.section->isEnabled());
    QVERIFY(!f.enregistrer->isEnabled());
    QVERIFY(f.sansTag->isEnabled());
    QCOMPARE(f.grille->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(f.grilleSansTag->editTriggers() != QAbstractItemView::NoEditTriggers);
    QVERIFY(!f.nom->isHidden());
}

void tst_init_acces_controles::hiddenFieldAndItsLabel()
{
    ProfileTables t;
    t.fieldRight(QStringLiteral("LECTEUR"), QStringLiteral("FOPE"), QStringLiteral("CTX_NOM"), 0);
    t.fieldRight(QStringLiteral("LECTEUR"), QStringLiteral("FSEC"), QStringLiteral("CBO_SEC"), 0); // other window
    Fenetre f;
    // A hidden field does not lower the window: the result is still 2 and the title gets no
    // suffix.
    QCOMPARE(Init_Acces_Controles(shell::Vue_Etat(), t.base(), &f.w, QStringLiteral("M_OPER")), short(2));
    QCOMPARE(f.w.windowTitle(), QStringLiteral("Table des opérateurs"));
    QVERIFY(f.nom->isHidden());
    // The first label captioned like the tag (letter case aside) goes; a second one stays.
    QVERIFY(f.etiquette->isHidden());
    QVERIFY(!f.etiquetteBis->isHidden());
    QVERIFY(!f.section->isHidden());
    QVERIFY(f.section->isEnabled());
}

// A right of 0 names the untagged button and is ignored. The right of 1 on the tagged CMD_ENR does
// act, which shows that the rights were read.
void tst_init_acces_controles::untaggedNeverHidden()
{
    ProfileTables t;
    t.fieldRight(QStringLiteral("LECTEUR"), QStringLiteral("FOPE"), QStringLiteral("CMD_LIBRE"), 0);
    t.fieldRight(QStringLiteral("LECTEUR"), QStringLiteral("FOPE"), QStringLiteral("CMD_ENR"), 1);
    Fenetre f;
    Init_Acces_Controles(shell::Vue_Etat(), t.base(), &f.w, QStringLiteral("M_OPER"));
    QVERIFY(!f.sansTag->isHidden());
    QVERIFY(!f.enregistrer->isEnabled());
}

// The lower level wins: with 1 for the window and 2 for the field, CTX_NOM is read only.
void tst_init_acces_controles::windowLevelCapsField()
{
    ProfileTables t;
    t.fieldRight(QStringLiteral("LECTEUR"), QStringLiteral("FOPE"), QStringLiteral("CTX_NOM"), 2);
    shell::Marques_Menu().appliquer(QStringLiteral("M_OPER"), 1);
    Fenetre f;
    QCOMPARE(Init_Acces_Controles(shell::Vue_Etat(), t.base(), &f.w, QStringLiteral("M_OPER")), short(1));
    QVERIFY(f.nom->isReadOnly());
}

// A right of -1 exempts a control from the window's level: CTX_NOM stays writable, while CBO_SEC,
// which has no right of its own, follows the window down to 1.
void tst_init_acces_controles::negativeRightLeavesControl()
{
    ProfileTables t;
    t.fieldRight(QStringLiteral("LECTEUR"), QStringLiteral("FOPE"), QStringLiteral("CTX_NOM"), -1);
    shell::Marques_Menu().appliquer(QStringLiteral("M_OPER"), 1);
    Fenetre f;
    Init_Acces_Controles(shell::Vue_Etat(), t.base(), &f.w, QStringLiteral("M_OPER"));
    QVERIFY(!f.nom->isReadOnly());
    QVERIFY(!f.section->isEnabled());
}

// The right belongs to CHEF and the call names "chef". The named profile replaces the current
// LECTEUR, and letter case does not count.
void tst_init_acces_controles::otherProfileGiven()
{
    ProfileTables t;
    t.fieldRight(QStringLiteral("CHEF"), QStringLiteral("FOPE"), QStringLiteral("CBO_SEC"), 1);
    Fenetre f;
    QCOMPARE(Init_Acces_Controles(shell::Vue_Etat(), t.base(), &f.w, QStringLiteral("M_OPER"), QStringLiteral("chef")), short(2));
    QVERIFY(!f.section->isEnabled());
    QVERIFY(!f.nom->isReadOnly());
}

// A field right holds whatever the window does later with its control (a toolbar enabled
// by the plan's state, a field shown by an option, unlocked for a new record); a control
// left to the window's level is the window's to change.
void tst_init_acces_controles::rightOutlivesWindowStates_data()
{
    QTest::addColumn<QString>("controle");
    QTest::addColumn<int>("droit"); // -1: no field right, the window's level only
    // Whether the limit is still there after the window has enabled and shown the control itself.
    QTest::addColumn<bool>("tenu");
    QTest::newRow("button read-only") << "CMD_ENR" << 1 << true;
    QTest::newRow("button hidden") << "CMD_ENR" << 0 << true;
    QTest::newRow("combo read-only") << "CBO_SEC" << 1 << true;
    QTest::newRow("text box read-only") << "CTX_NOM" << 1 << true;
    QTest::newRow("text box hidden") << "CTX_NOM" << 0 << true;
    QTest::newRow("window read-only") << "CMD_ENR" << -1 << false;
}

void tst_init_acces_controles::rightOutlivesWindowStates()
{
    QFETCH(QString, controle);
    QFETCH(int, droit);
    QFETCH(bool, tenu);
    ProfileTables t;
    if (droit >= 0)
        t.fieldRight(QStringLiteral("LECTEUR"), QStringLiteral("FOPE"), controle, droit);
    else
        shell::Marques_Menu().appliquer(QStringLiteral("M_OPER"), 1);
    Fenetre f;
    // Shown, unlike in the other tests, so that the show() calls below really make the control
    // visible unless something hides it again.
    f.w.show();
    Init_Acces_Controles(shell::Vue_Etat(), t.base(), &f.w, QStringLiteral("M_OPER"));
    QWidget *w = f.w.findChild<QWidget *>(controle);
    // Tells whether the control is still limited. The test for 0 must come first: a hidden text
    // box is judged by being hidden, not by being read only.
    const auto limite = [w, droit] {
        if (droit == 0)
            return w->isHidden();
        if (auto *e = qobject_cast<QLineEdit *>(w))
            return e->isReadOnly();
        return !w->isEnabled();
    };
    QVERIFY(limite());
    // The window's own states, as its handlers set them after the load.
    for (int fois = 0; fois < 2; ++fois) {
        // Done twice, because a limit put back just once would pass the first round and fail the
        // second.
        w->setEnabled(true);
        w->show();
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setReadOnly(false);
        QCOMPARE(limite(), tenu);
    }
    // A load again with the right gone gives the control back.
    if (droit >= 0) {
        // The second call finds no right and must release the control: the same three calls as
        // above now have to take effect. The row without a field right has nothing to release.
        t.base().execute(QStringLiteral("DELETE FROM TZCH"));
        Init_Acces_Controles(shell::Vue_Etat(), t.base(), &f.w, QStringLiteral("M_OPER"));
        w->setEnabled(true);
        w->show();
        if (auto *e = qobject_cast<QLineEdit *>(w))
            e->setReadOnly(false);
        QVERIFY(!limite());
    }
}

// The database error has to leave the call as it is, so the caller learns that the rights could
// not be read.
void tst_init_acces_controles::missingTableReachesCaller()
{
    ProfileTables t;
    t.base().dropTable(QStringLiteral("TZCH"));
    Fenetre f;
    QVERIFY_THROWS_EXCEPTION(db::Error, Init_Acces_Controles(shell::Vue_Etat(), t.base(), &f.w, QStringLiteral("M_OPER")));
}

QTEST_MAIN(tst_init_acces_controles)
#include "tst_init_acces_controles.moc"
