// The search of the grid tools: criteria by cell type and the row found from a row on.

#include "support/fixturefamily.h"
#include "platform/dberror.h"
#include "platform/gridsource.h"
#include "tools/recherche.h"

#include <QTest>

using namespace tools;
using M = ModeRecherche;

// The data tables below hold db::Value cells. QTest stores cells through Qt's meta-type system, so
// the type has to be declared before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(db::Value)

class tst_recherche : public QObject {
    Q_OBJECT

private slots:
    // Each row builds one criterion from a cell type, a mode and the typed text, then tries it on
    // one field. The rows show which types heed the mode: text (1) and number as text (13) do,
    // while numbers (2, 3), dates (0) and check boxes (10) compare whole values even when the mode
    // is NImporteOu.
    void satisfait_data()
    {
        QTest::addColumn<int>("type");
        // The mode travels as an int and is cast back in satisfait(), so the enum itself needs no
        // meta-type declaration.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<db::Value>("champ");
        QTest::addColumn<bool>("attendu");
        const int entier = int(M::ChampEntier), debut = int(M::DebutChamp), partout = int(M::NImporteOu);
        QTest::newRow("whole field, case aside") << 1 << entier << "abc" << db::Value("ABC") << true;
        QTest::newRow("whole field, longer") << 1 << entier << "abc" << db::Value("ABCD") << false;
        QTest::newRow("beginning") << 1 << debut << "vis" << db::Value("Vis M6") << true;
        QTest::newRow("beginning, elsewhere") << 1 << debut << "M6" << db::Value("Vis M6") << false;
        // The typed text has seven characters and the field six: a beginning longer than the field
        // must count as no match, even though the whole field agrees with it.
        QTest::newRow("beginning, longer than field") << 1 << debut << "Vis M6x" << db::Value("Vis M6") << false;
        QTest::newRow("anywhere") << 1 << partout << "m6" << db::Value("Vis M6") << true;
        QTest::newRow("apostrophe") << 1 << partout << "o'bri" << db::Value("O'Brien") << true;
        // The typed value is not trimmed: four characters cannot be found in a field of three.
        QTest::newRow("trailing blank kept") << 1 << partout << "Vis " << db::Value("Vis") << false;
        QTest::newRow("text, null") << 1 << partout << "a" << db::Value() << false;
        // An empty search text is found in a field that holds something, but not in an empty one,
        // as the next row shows.
        QTest::newRow("anywhere, nothing typed") << 1 << partout << "" << db::Value("a") << true;
        QTest::newRow("anywhere, nothing in an empty field") << 1 << partout << "" << db::Value("") << false;
        // The number type 13 is searched as text, a number field read with the comma.
        QTest::newRow("number type as text") << 13 << entier << "1,5" << db::Value(1.5) << true;
        // The field 1.25 reads as "1,25", and "1.2" still matches its beginning, so the point
        // typed has to be taken as a comma before the texts are compared.
        QTest::newRow("number type, point") << 13 << debut << "1.2" << db::Value(1.25) << true;
        QTest::newRow("float, comma") << 2 << entier << "1,5" << db::Value(1.5) << true;
        QTest::newRow("float, point") << 2 << entier << "1.5" << db::Value(1.5) << true;
        // As text, 12 would be found inside 120. An integer column compares the numbers, so the
        // mode changes nothing here.
        QTest::newRow("integer, other") << 3 << partout << "12" << db::Value(120) << false;
        QTest::newRow("integer, as text") << 3 << partout << "12" << db::Value("12") << true;
        QTest::newRow("date") << 0 << partout << "03/02/2024" << db::Value(QDate(2024, 2, 3)) << true;
        QTest::newRow("date, two-digit year") << 0 << partout << "3/2/24" << db::Value(QDate(2024, 2, 3)) << true;
        QTest::newRow("date, other day") << 0 << entier << "04/02/2024" << db::Value(QDate(2024, 2, 3)) << false;
        QTest::newRow("date, null") << 0 << entier << "04/02/2024" << db::Value() << false;
        QTest::newRow("check, oui") << 10 << partout << "oui" << db::Value(true) << true;
        QTest::newRow("check, vrai on false") << 10 << partout << "Vrai" << db::Value(false) << false;
        QTest::newRow("check, faux") << 10 << partout << "FAUX" << db::Value(false) << true;
        // A check field may hold a number instead of a boolean: 0 counts as unchecked.
        QTest::newRow("check, false as 0") << 10 << partout << "false" << db::Value(0) << true;
    }
    void satisfait()
    {
        QFETCH(int, type);
        QFETCH(int, mode);
        QFETCH(QString, valeur);
        QFETCH(db::Value, champ);
        QFETCH(bool, attendu);
        const auto critere = Critere_Recherche(type, M(mode), valeur);
        // A failed QVERIFY leaves the function, which protects the dereference on the next line
        // when no criterion came back.
        QVERIFY(critere);
        QCOMPARE(Satisfait(*critere, champ), attendu);
    }

    // A value that cannot be used ends in one of two ways: a check box word that is neither yes
    // nor no gives an empty result, while a wrong date or number throws db::Error.
    void sansCritere_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<bool>("refuse"); // throws, else gives no criterion
        QTest::newRow("check, other word") << 10 << "peut-être" << false;
        QTest::newRow("check, empty") << 10 << "" << false;
        QTest::newRow("date, no such day") << 0 << "31/02/2024" << true;
        QTest::newRow("date, letters") << 0 << "abc" << true;
        // The word NULL has no special meaning in a search, unlike in the selection window, where
        // it becomes an Is Null condition on a date.
        QTest::newRow("date, null word") << 0 << "NULL" << true;
        QTest::newRow("float, letters") << 2 << "abc" << true;
        QTest::newRow("integer, both marks") << 3 << "1.000,5" << true;
    }
    void sansCritere()
    {
        QFETCH(int, type);
        QFETCH(QString, valeur);
        QFETCH(bool, refuse);
        if (refuse) {
            QVERIFY_THROWS_EXCEPTION(db::Error, Critere_Recherche(type, M::NImporteOu, valeur));
            // Without this return the call below would throw again, this time outside the macro
            // that catches it.
            return;
        }
        QVERIFY(!Critere_Recherche(type, M::NImporteOu, valeur));
    }

    // Two matches: the first, the second, none, then the first again from the top.
    void ligneSuivante()
    {
        fixture::FixtureFamily f;
        const QString plan = f.family().planPath;
        QList<fixture::Champs> rows;
        // The position in this list fixes the rest of each row: index i gives number A(i+1),
        // quantity i + 0.5 and day i+1 of January. "vis-2" at index 3 is thus row 4, with 3.5 and
        // 04/01/2024.
        const QStringList articles = {"VIS", "ECROU", "O'BRIEN", "vis-2", "RONDELLE"};
        for (int i = 0; i < articles.size(); ++i)
            rows << fixture::Champs{{"TOFA_NumOF", QStringLiteral("A%1").arg(i + 1)}, {"TOFA_CodArt", articles[i]},
                                    {"TOFA_Qte", double(i) + 0.5}, {"TOFA_Date", QDate(2024, 1, i + 1)}};
        f.insert(plan, "TOFA", rows);
        // Sorting by the number keeps the rows in the order of the list, so the expected results
        // can be counted from it.
        grid::RecordSource source(f.open(plan), "select * from TOFA order by TOFA_NUMOF");
        source.open();

        const auto vis = *Critere_Recherche(1, M::DebutChamp, "Vis");
        // The last argument is the row after which the search begins, and rows count from 1.
        // Starting at 0 finds VIS in row 1, starting at 1 skips it and finds vis-2 in row 4, and
        // starting at 4 gives 0, meaning none.
        QCOMPARE(Cherche_Ligne(source, "TOFA_CodArt", vis, 0), 1);
        QCOMPARE(Cherche_Ligne(source, "TOFA_CodArt", vis, 1), 4);
        QCOMPARE(Cherche_Ligne(source, "TOFA_CodArt", vis, 4), 0);
        QCOMPARE(Cherche_Ligne(source, "tofa_codart", *Critere_Recherche(1, M::ChampEntier, "o'brien"), 0), 3);
        QCOMPARE(Cherche_Ligne(source, "TOFA_Qte", *Critere_Recherche(2, M::ChampEntier, "3,5"), 0), 4);
        QCOMPARE(Cherche_Ligne(source, "TOFA_Date", *Critere_Recherche(0, M::ChampEntier, "05/01/24"), 0), 5);
        // A text criterion on a date column compares the date written as dd/mm/yyyy. All five rows
        // contain "/01/2024", so the result is simply the first row after row 2.
        QCOMPARE(Cherche_Ligne(source, "TOFA_Date", *Critere_Recherche(1, M::NImporteOu, "/01/2024"), 2), 3);
        // An unknown column is an error, not a search without a match, so it must throw and not
        // return 0.
        QVERIFY_THROWS_EXCEPTION(db::Error, Cherche_Ligne(source, "TOFA_Absent", vis, 0));

        // A list that cannot be written has no row identity column before its fields.
        grid::RecordSource lecture(f.open(plan), "select distinct TOFA_CodArt from TOFA order by TOFA_CodArt");
        lecture.open();
        QVERIFY(!lecture.writable());
        // The distinct articles sort as ECROU, O'BRIEN, RONDELLE, VIS, vis-2, which puts VIS in
        // row 4. A search that still allowed for an identity column would read the wrong field
        // here.
        QCOMPARE(Cherche_Ligne(lecture, "TOFA_CodArt", *Critere_Recherche(1, M::ChampEntier, "vis"), 0), 4);
    }
};

QTEST_GUILESS_MAIN(tst_recherche)
#include "tst_recherche.moc"
