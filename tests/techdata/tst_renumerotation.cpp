// Numbers of an inserted routing and renumbering by a step: worked out and checked
// before anything is written.

#include "platform/scriptedprompts.h"
#include "support/promptsscope.h"
#include "techdata/renumerotation.h"

#include <QTest>

using namespace techdata;

namespace {
// The %1 is filled with the number of rows of each case; the article is fixed because the test
// always passes ART2. The text is compared whole, its "\n\r" included.
const QString Insuffisant = "Le nombre de n° d'opération disponible est insuffisant pour contenir \n\r"
                            "les éléments de gamme de l'article <ART2> (%1 ligne(s)).";
}

// Three functions are run over tables: Numeros_Insertion finds the first number for a block of
// inserted rows, Pas_Renumerotation reads the step typed, and Numeros_Renumerotation gives the new
// number of each row. None of them is given a database, only numbers and texts. A refusal shows as
// an absent result, and the prompts tell which message went with it, so a fresh prompt scope is
// made for each data row.
class tst_renumerotation : public QObject {
    Q_OBJECT

    std::optional<fixture::PromptsScope> m_scope;

private slots:
    void init() { m_scope.emplace(); }
    void cleanup() { m_scope.reset(); }

    void insertion_data()
    {
        QTest::addColumn<int>("courant");
        QTest::addColumn<int>("precedent");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("premier"); // 0: refused
        // The block is set right against the current row: 40 - 3 = 37, so the new rows take 37, 38
        // and 39.
        QTest::newRow("40 after 10, three") << 40 << 10 << 3 << 37;
        // Only 39 is free between 38 and 40, and two numbers are needed.
        QTest::newRow("40 after 38, two") << 40 << 38 << 2 << 0;
        QTest::newRow("first row 10, nine") << 10 << 0 << 9 << 1;
        // 10 - 10 = 0 is not above the preceding 0, while nine rows just fit as 1 to 9.
        QTest::newRow("first row 10, ten") << 10 << 0 << 10 << 0;
        // A current number of 0 stands for the entry row, which has no number to stay below, so
        // the block follows the preceding one: 50 + 1 = 51.
        QTest::newRow("entry row after 50") << 0 << 50 << 3 << 51;
        QTest::newRow("empty grid") << 0 << 0 << 4 << 1;
        // The second row would be 32768; the next case ends exactly on 32767 and is accepted.
        QTest::newRow("past 32767") << 0 << 32766 << 2 << 0;
        QTest::newRow("up to 32767") << 0 << 32765 << 2 << 32766;
    }
    void insertion()
    {
        QFETCH(int, courant);
        QFETCH(int, precedent);
        QFETCH(int, n);
        QFETCH(int, premier);
        const std::optional<Insertion> r = Numeros_Insertion(courant, precedent, n, "ART2");
        if (premier == 0) {
            QVERIFY(!r);
            QCOMPARE(m_scope->prompts->texts(), QStringList{Insuffisant.arg(n)});
            QCOMPARE(m_scope->prompts->beeps(), 1);
        } else {
            QVERIFY(r);
            QCOMPARE(r->premier, premier);
            QVERIFY(m_scope->prompts->texts().isEmpty());
        }
    }

    void step_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("step");
        QTest::newRow("10") << "10" << 10;
        QTest::newRow("5") << " 5" << 5;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("negative") << "-5" << 0;
        QTest::newRow("too big") << "40000" << 0;
        QTest::newRow("decimal") << "2.5" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void step()
    {
        QFETCH(QString, text);
        QFETCH(int, step);
        // A 0 in the table stands for no step, since 0 is itself refused as a step.
        QCOMPARE(Pas_Renumerotation(text), step ? std::optional<int>(step) : std::nullopt);
    }

    void numbers_data()
    {
        QTest::addColumn<QList<int>>("old");
        QTest::addColumn<QList<bool>>("numbered");
        QTest::addColumn<int>("step");
        QTest::addColumn<QList<int>>("expected"); // empty: refused
        QTest::addColumn<QString>("message");
        const QList<int> five{3, 7, 25, 8, 9};
        const QList<bool> all(5, true);
        QTest::newRow("five by 10") << five << all << 10 << QList<int>{10, 20, 30, 40, 50} << "";
        QTest::newRow("five by 5") << five << all << 5 << QList<int>{5, 10, 15, 20, 25} << "";
        // The kept row still uses up its place in the count: the third stays 25 and the fourth
        // gets 4 x 10 = 40, not 30.
        QTest::newRow("third without section keeps its number")
            << five << QList<bool>{true, true, false, true, true} << 10 << QList<int>{10, 20, 25, 40, 50} << "";
        // The third row keeps 40, which is also the new number of the fourth, so the whole
        // renumbering is refused and the message names 40.
        QTest::newRow("kept number meets a new one")
            << QList<int>{3, 7, 40, 8, 9} << QList<bool>{true, true, false, true, true} << 10 << QList<int>{}
            << "Attention !! Ce n° d'opération est déjà utilisé. (40)";
        // The fourth row would already get 4 x 10000 = 40000.
        QTest::newRow("overflow") << five << all << 10000 << QList<int>{}
                                  << "Renumérotation impossible : les n° d'opération dépasseraient 32767.";
        QTest::newRow("step zero") << five << all << 0 << QList<int>{}
                                   << "Renumérotation impossible : les n° d'opération dépasseraient 32767.";
    }
    void numbers()
    {
        QFETCH(QList<int>, old);
        QFETCH(QList<bool>, numbered);
        QFETCH(int, step);
        QFETCH(QList<int>, expected);
        QFETCH(QString, message);
        QList<LigneNumero> lignes;
        for (int i = 0; i < old.size(); ++i)
            lignes.append({old[i], numbered[i]});
        const auto r = Numeros_Renumerotation(lignes, step);
        // An absent result is compared as an empty list; the message below then tells which
        // refusal it was, and must be missing on success.
        QCOMPARE(r.value_or(QList<int>{}), expected);
        QCOMPARE(m_scope->prompts->texts(), message.isEmpty() ? QStringList{} : QStringList{message});
    }
};

QTEST_GUILESS_MAIN(tst_renumerotation)
#include "tst_renumerotation.moc"
