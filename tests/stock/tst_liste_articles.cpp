// The article pick list in each window's form: its names, the articles it lists, what a
// form does to its rows and a list that cannot be read.
#include "platform/gridview.h"
#include "stock/article.h"
#include "stock/contexte.h"
#include "stock/liste_articles.h"
#include "support/fixturefamily.h"
#include "support/promptsscope.h"
#include "tools/boutons_filtre.h"

#include <QPushButton>
#include <QTest>

using namespace stock;

// Lets a form travel as a column of test data through addColumn and QFETCH. The macro belongs
// outside any namespace, hence the qualified name, and ahead of the first use of the type as a
// column.
Q_DECLARE_METATYPE(stock::Forme_Liste_Articles)

class tst_liste_articles : public QObject {
    Q_OBJECT

    // A bought article with a supplier, a manufactured one and a raw material.
    struct Famille : fixture::FixtureFamily {
        Famille()
        {
            // All three articles have a supplier, so a supplier cell that reads empty is the
            // list's doing and not a gap in the data. MAT gets no economic quantity.
            insert(family().stockPath, QStringLiteral("TARTI"),
                   QList<fixture::Champs>{{{"TARTI_CODART", "ACH"}, {"TARTI_LIBART", "Acheté"}, {"TARTI_TYPE", "A"},
                                  {"TARTI_FOURN", "F1"}, {"TARTI_QTEECO", 5.0}},
                                 {{"TARTI_CODART", "FAB"}, {"TARTI_LIBART", "Fabriqué"}, {"TARTI_TYPE", "F"},
                                  {"TARTI_FOURN", "F2"}, {"TARTI_QTEECO", 12.0}},
                                 {{"TARTI_CODART", "MAT"}, {"TARTI_LIBART", "Matière"}, {"TARTI_TYPE", "M"},
                                  {"TARTI_FOURN", "F3"}}});
            stock = open(family().stockPath);
        }
        // The base the lists read. It belongs to the fixture, which each test declares first so
        // that it outlives the list and its parent.
        db::Database stock;
    };

    // The codes as displayed, from column 1 of the grid. Rows count from 1 to maxRows() included,
    // so an empty grid gives an empty list.
    static QStringList codes(const ListeArticles &l)
    {
        QStringList c;
        for (int r = 1; r <= l.grille()->maxRows(); ++r)
            c << l.grille()->text(1, r);
        return c;
    }

private slots:
    void formes_data()
    {
        // A row holds a form, the names expected for the list and its close button, the codes
        // shown, and whether the filter buttons exist as soon as the list is built.
        QTest::addColumn<Forme_Liste_Articles>("forme");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("fermer");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<bool>("boutons");
        QTest::newRow("plan") << Forme_Articles_Plan(ParametresStock().Par_NbrDec) << "FRM1_ListeArti" << "Cmd_Fermer_ListeArti"
                              << QStringList{"FAB"} << true;
        // The one form here that shows bought articles and raw materials too, in the order of the
        // code.
        QTest::newRow("order") << Forme_Articles_OF("Couleur", {}, ParametresStock().Par_NbrDec) << "FRM1_ListeArti" << "Cmd_FermerArti"
                               << QStringList{"ACH", "FAB", "MAT"} << true;
        // The one form whose list starts without filter buttons.
        QTest::newRow("routing") << Forme_Articles_Gammes() << "FRM1_ListeArti" << "Cmd_Fermer_Arti"
                                 << QStringList{"FAB"} << false;
        // This form takes its query and both names from the caller, so the names expected are the
        // ones passed in.
        QTest::newRow("code and label") << Forme_Articles_Code(Requete_Articles_Fabriques, "Frm_listearti",
                                                               "Cmd_FermerListeArti")
                                        << "Frm_listearti" << "Cmd_FermerListeArti" << QStringList{"FAB"} << true;
    }
    void formes()
    {
        QFETCH(Forme_Liste_Articles, forme);
        Famille f;
        QWidget parent;
        // Declared after its parent and so destroyed before it: a parent that went first would
        // delete a child that lives on the stack.
        ListeArticles liste(f.stock, forme, &parent);
        QTEST(liste.objectName(), "nom");
        QTEST(liste.boutonFermer()->objectName(), "fermer");
        // The grid has the same name in every form, so it needs no column.
        QCOMPARE(liste.grille()->objectName(), QStringLiteral("DBG_ListeArti"));
        QTEST(codes(liste), "codes");
        // This search must come before the call to boutons(), which makes the buttons when there
        // are none: the other way round, the routing row would find them and fail.
        QTEST(liste.findChild<tools::BoutonsFiltre *>() != nullptr, "boutons");
        tools::BoutonsFiltre *boutons = liste.boutons(); // made at the first call otherwise
        QVERIFY(boutons);
        // A second call must hand back the same buttons, not a new set.
        QCOMPARE(liste.boutons(), boutons);
    }

    // The order window's list shows the supplier of bought articles only.
    void fournisseurDesAchetes()
    {
        Famille f;
        QWidget parent;
        ListeArticles liste(f.stock, Forme_Articles_OF({}, {}, ParametresStock().Par_NbrDec), &parent);
        QCOMPARE(codes(liste), (QStringList{"ACH", "FAB", "MAT"}));
        // Column 7 is the supplier. The codes checked above fix the rows: 1 is ACH, 2 is FAB and 3
        // is MAT, whose stored F2 and F3 must not show.
        QCOMPARE(liste.grille()->text(7, 1), QStringLiteral("F1"));
        QCOMPARE(liste.grille()->text(7, 2), QString());
        QCOMPARE(liste.grille()->text(7, 3), QString());
    }

    // The planning window takes the active row's article with its economic quantity.
    void articlePlanCourant()
    {
        Famille f;
        QWidget parent;
        ListeArticles liste(f.stock, Forme_Articles_Plan(ParametresStock().Par_NbrDec), &parent);
        // The article is taken from the active row, so one must be active first. FAB is the only
        // article of this form, hence row 1.
        QVERIFY(liste.grille()->setActiveCell(1, 1));
        const std::optional<Article_Plan> a = Article_Plan_Courant(liste);
        // A failed check leaves the test here, so the lines below never read an empty optional.
        QVERIFY(a);
        QCOMPARE(a->code, QStringLiteral("FAB"));
        QCOMPARE(a->libelle, QStringLiteral("Fabriqué"));
        QCOMPARE(a->qteEco, 12.0);
    }

    // Unreadable (no article table): the printing windows' list opens empty, the order
    // window's tells the error.
    void illisible()
    {
        Famille f;
        // Dropped through the same database object the lists are given, before either of them is
        // built.
        f.stock.execute(QStringLiteral("DROP TABLE TARTI"));
        QWidget parent;
        ListeArticles vide(f.stock, Forme_Articles_Code(Requete_Articles_Fabriques, "FRM1_ListeArti", "Cmd_Fermer"),
                           &parent);
        QCOMPARE(vide.grille()->maxRows(), 0);
        // The constructor itself must throw: the list is a temporary and nothing else is called on
        // it.
        QVERIFY_THROWS_EXCEPTION(db::Error, ListeArticles(f.stock, Forme_Articles_OF({}, {}, ParametresStock().Par_NbrDec), &parent));
    }
};

// The tests build widgets, which need a full QApplication.
QTEST_MAIN(tst_liste_articles)
#include "tst_liste_articles.moc"
