// The light filter of the article lists: its queries, then each action on a bound list
// with the answers scripted.

#include "support/fixturefamily.h"
#include "platform/gridview.h"
#include "support/promptsscope.h"
#include "tools/filtre_grille.h"

#include <QTest>

using namespace tools;

namespace {

// Shows type F only, so a row of type A in a later result proves that this condition was dropped.
// Its capital WHERE and ORDER BY also tell it from a query the filter has rewritten with Where and
// Order by.
const QString initiale = QStringLiteral("SELECT TARTI_CODART, TARTI_LIBART FROM TARTI WHERE TARTI_TYPE = 'F' "
                                        "ORDER BY TARTI_CODART");

} // namespace

// The table-driven test checks the two functions that build the query text, with no data base. The
// others bind a grid to a small article table and call Filtre_Grille with an action number: 0
// selects, 1 searches, 2 sorts, 3 restores. Each action works on the column of the active cell, so
// the tests place that cell first.
class tst_filtre_grille : public QObject {
    Q_OBJECT

private slots:
    void sources_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<QString>("source");
        const QString s = "SELECT TARTI_CODART, TARTI_LIBART FROM TARTI";
        // The length given to Left is that of the value: 3 for VIS.
        QTest::newRow("select") << 0 << "" << "VIS"
                                << s + " Where Left(TARTI_LIBART, 3) = 'VIS' Order by TARTI_CODART";
        QTest::newRow("select replaces the condition")
            << 0 << "TARTI_TYPE = 'F'" << "Vis" << s + " Where Left(TARTI_LIBART, 3) = 'Vis' Order by TARTI_CODART";
        // Left of length 0 gives an empty text, so the condition holds for any label that is not
        // null.
        QTest::newRow("select, empty") << 0 << "" << "" << s + " Where Left(TARTI_LIBART, 0) = '' Order by TARTI_CODART";
        // The length counts the characters typed, 3 for O'B, and not the doubled apostrophe of the
        // literal.
        QTest::newRow("select, apostrophe")
            << 0 << "" << "O'B" << s + " Where Left(TARTI_LIBART, 3) = 'O''B' Order by TARTI_CODART";
        // With no condition, two blanks are left before Order by; the comparison is exact, so they
        // count.
        QTest::newRow("sort") << 2 << "" << "" << s + "  Order by TARTI_LIBART";
        QTest::newRow("sort keeps the condition")
            << 2 << "TARTI_TYPE = 'F'" << "" << s + " Where TARTI_TYPE = 'F' Order by TARTI_LIBART";
    }
    void sources()
    {
        QFETCH(int, action);
        QFETCH(QString, where);
        QFETCH(QString, valeur);
        QFETCH(QString, source);
        const QString s = "SELECT TARTI_CODART, TARTI_LIBART FROM TARTI";
        // The selection is handed no condition, which is why it replaces the one in force; the
        // sort is handed one and puts it back. The column where therefore matters only to the
        // sort, and valeur only to the selection.
        QCOMPARE(action == 0 ? Source_Selection_Filtre(s, "TARTI_LIBART", valeur, "TARTI_CODART")
                             : Source_Classement_Filtre(s, where, "TARTI_LIBART"),
                 source);
    }

    void actions()
    {
        fixture::FixtureFamily f;
        fixture::PromptsScope scope;
        const QString stock = f.family().stockPath;
        // B1 is the only row of type A and B2 the only one without a label: B1 appears when the
        // type condition is gone, B2 disappears when the label is compared.
        f.insert(stock, "TARTI",
                 QList<fixture::Champs>{{{"TARTI_CODART", "A1"}, {"TARTI_LIBART", "Vis M6"}, {"TARTI_TYPE", "F"}},
                                        {{"TARTI_CODART", "A2"}, {"TARTI_LIBART", "Ecrou"}, {"TARTI_TYPE", "F"}},
                                        {{"TARTI_CODART", "A3"}, {"TARTI_LIBART", "O'Brien vis"}, {"TARTI_TYPE", "F"}},
                                        {{"TARTI_CODART", "A4"}, {"TARTI_LIBART", "vis M8"}, {"TARTI_TYPE", "F"}},
                                        {{"TARTI_CODART", "B1"}, {"TARTI_LIBART", "Visserie"}, {"TARTI_TYPE", "A"}},
                                        {{"TARTI_CODART", "B2"}, {"TARTI_TYPE", "F"}}});
        grid::GridView liste;
        liste.setColumns({grid::textColumn("Code article", "TARTI_CODART"), grid::textColumn("Libellé", "TARTI_LIBART")});
        liste.bind(std::make_shared<grid::RecordSource>(f.open(stock), initiale));
        // Six rows are inserted; B1 is left out by its type.
        QCOMPARE(liste.maxRows(), 5);
        auto codes = [&] {
            QStringList c;
            for (int r = 1; r <= liste.maxRows(); ++r)
                c << liste.text(1, r);
            return c.join(' ');
        };
        auto &p = *scope.prompts;

        // Restore on a list never changed: the active cell only.
        QVERIFY(liste.setActiveCell(2, 2));
        Filtre_Grille(&liste, 3);
        // The first call keeps the list's query in the Tag property, and a later restore goes back
        // to it.
        QCOMPARE(liste.property("Tag").toString(), initiale);
        QCOMPARE(liste.recordSource(), initiale);
        QCOMPARE(liste.activeCol(), 2);
        QCOMPARE(liste.activeRow(), 2);

        // Rows beginning with the trimmed answer, whatever the case, over every type.
        p.type(QStringLiteral("  vis "));
        Filtre_Grille(&liste, 0);
        QCOMPARE(p.shown().last().text, QString("Critère de sélection (Libellé) : "));
        QCOMPARE(p.shown().last().title, QString());
        QCOMPARE(liste.recordSource(), "SELECT TARTI_CODART, TARTI_LIBART FROM TARTI Where Left(TARTI_LIBART, 3) = "
                                       "'vis' Order by TARTI_CODART");
        // B1 is there because the type condition was replaced; A3 is not, since its "vis" is at
        // the end of the label.
        QCOMPARE(codes(), QString("A1 A4 B1"));
        QCOMPARE(liste.activeCol(), 2);
        QVERIFY(liste.redraw());

        // Sort keeps the condition; a second sort replaces the order.
        Filtre_Grille(&liste, 2);
        // The sort ignores case: by character codes Visserie would come before vis M8.
        QCOMPARE(codes(), QString("A1 A4 B1")); // Vis M6, vis M8, Visserie
        // With column 1 active, the next sort takes the article code as its key.
        QVERIFY(liste.setActiveCell(1, 1));
        Filtre_Grille(&liste, 2);
        QVERIFY(liste.recordSource().endsWith(" Order by TARTI_CODART"));

        // An apostrophe goes in doubled.
        p.type(QStringLiteral("O'Brien"));
        QVERIFY(liste.setActiveCell(2, 1));
        Filtre_Grille(&liste, 0);
        QCOMPARE(codes(), QString("A3"));

        // An empty answer, or Cancel, keeps the rows that have a value.
        p.type(std::nullopt);
        Filtre_Grille(&liste, 0);
        QCOMPARE(codes(), QString("A1 A2 A3 A4 B1"));

        // Restore: the first query again.
        Filtre_Grille(&liste, 3);
        QCOMPARE(liste.recordSource(), initiale);
        // B2 is back and B1 out, as the type condition is in force again.
        QCOMPARE(codes(), QString("A1 A2 A3 A4 B2"));

        // Search: the first row containing the answer as typed, blanks kept; no match moves nothing.
        QVERIFY(liste.setActiveCell(2, 1));
        p.type(QStringLiteral("M8"));
        Filtre_Grille(&liste, 1);
        QCOMPARE(p.shown().last().text, QString("Expression à rechercher (Libellé) : "));
        // A4, "vis M8", is the fourth row in code order.
        QCOMPARE(liste.activeRow(), 4);
        p.type(QStringLiteral("vis "));
        Filtre_Grille(&liste, 1);
        // Row 4 was active and contains "vis " too, yet row 1 is chosen: the search takes the
        // first match from the top, and "Vis M6" matches whatever the case.
        QCOMPARE(liste.activeRow(), 1);
        p.type(QStringLiteral("introuvable"));
        Filtre_Grille(&liste, 1);
        QCOMPARE(liste.activeRow(), 1);
        QCOMPARE(liste.activeCol(), 2);
        // Searching moves the active cell only; the query is not rewritten.
        QCOMPARE(liste.recordSource(), initiale);
        QCOMPARE(p.unscripted(), 0);
        // Three selections and three searches ask for a value; sorting and restoring ask for
        // nothing.
        QCOMPARE(p.shown().size(), 6); // the six input boxes, no message
    }

    // A value typed stays one quoted value when the list's query is split again: a sort
    // after a selection on "… ORDER BY …" keeps that selection.
    void valeurTapeeResteUneValeur()
    {
        fixture::FixtureFamily f;
        fixture::PromptsScope scope;
        const QString stock = f.family().stockPath;
        f.insert(stock, "TARTI",
                 QList<fixture::Champs>{{{"TARTI_CODART", "A1"}, {"TARTI_LIBART", "Vis ORDER BY 2"}, {"TARTI_TYPE", "F"}},
                                        {{"TARTI_CODART", "A2"}, {"TARTI_LIBART", "Ecrou WHERE"}, {"TARTI_TYPE", "F"}}});
        grid::GridView liste;
        liste.setColumns({grid::textColumn("Code article", "TARTI_CODART"), grid::textColumn("Libellé", "TARTI_LIBART")});
        liste.bind(std::make_shared<grid::RecordSource>(f.open(stock), initiale));
        QVERIFY(liste.setActiveCell(2, 1));
        scope.prompts->type(QStringLiteral("Vis ORDER BY"));
        Filtre_Grille(&liste, 0);
        QCOMPARE(liste.maxRows(), 1);
        Filtre_Grille(&liste, 2);
        // The split returns the condition in capitals. The typed text has 12 characters, the
        // length still matches, and the comparison ignores case, so A1 is still found.
        QCOMPARE(liste.recordSource(), "SELECT TARTI_CODART, TARTI_LIBART FROM TARTI Where LEFT(TARTI_LIBART, 12) = "
                                       "'VIS ORDER BY' Order by TARTI_LIBART");
        QCOMPARE(liste.maxRows(), 1);
        QCOMPARE(liste.text(1, 1), QStringLiteral("A1"));
        QCOMPARE(scope.prompts->shown().size(), 1); // the input box, no message
    }

    // A query the data base refuses leaves the list as it was and says so.
    void refusee()
    {
        fixture::FixtureFamily f;
        fixture::PromptsScope scope;
        const QString stock = f.family().stockPath;
        f.insert(stock, "TARTI", fixture::Champs{{"TARTI_CODART", "A1"}, {"TARTI_LIBART", "Vis"}, {"TARTI_TYPE", "F"}});
        grid::GridView liste;
        liste.setColumns({grid::textColumn("Code article", "TARTI_CODART"), grid::textColumn("Libellé", "TARTI_LIBART")});
        liste.bind(std::make_shared<grid::RecordSource>(f.open(stock), initiale));
        // A Tag already set is taken as the first query and not replaced, so the restore runs a
        // query on a table that does not exist.
        liste.setProperty("Tag", "SELECT * FROM TABSENTE ORDER BY X");
        QVERIFY(liste.setActiveCell(2, 1));
        Filtre_Grille(&liste, 3);
        QCOMPARE(liste.recordSource(), initiale);
        QCOMPARE(liste.maxRows(), 1);
        QCOMPARE(liste.activeCol(), 2);
        // Drawing must be on again after a failure too, not only after a successful action.
        QVERIFY(liste.redraw());
        QCOMPARE(scope.prompts->shown().size(), 1);
        QVERIFY(scope.prompts->shown().first().text.contains("TABSENTE"));
    }

    // A column of the program's own has no field to work on: refused, as by the tools.
    void colonneSansChamp()
    {
        fixture::FixtureFamily f;
        fixture::PromptsScope scope;
        f.insert(f.family().stockPath, "TARTI", fixture::Champs{{"TARTI_CODART", "A1"}, {"TARTI_TYPE", "F"}});
        grid::GridView liste;
        // Built without a field name: this column has a caption but nothing to sort on.
        liste.setColumns({grid::textColumn("Code article", "TARTI_CODART"), grid::textColumn("Repère")});
        liste.bind(std::make_shared<grid::RecordSource>(f.open(f.family().stockPath), initiale));
        QVERIFY(liste.setActiveCell(2, 1));
        // The sort asks for no value, so the only text recorded is the refusal.
        Filtre_Grille(&liste, 2);
        QCOMPARE(liste.recordSource(), initiale);
        QCOMPARE(scope.prompts->beeps(), 1);
        QCOMPARE(scope.prompts->texts(), QStringList{"Opération impossible sur cette colonne."});
    }
};

// QTEST_MAIN creates the application object, without which no grid widget could be built.
QTEST_MAIN(tst_filtre_grille)
#include "tst_filtre_grille.moc"
