// The pick lists of the routing editor: jumps by letter or digit, picks, colours.

#include "gammefixture.h"
#include "platform/gridview.h"
#include "techdata/listechoix.h"

#include <QSignalSpy>
#include <QTest>

using namespace techdata;

// Table tests pin down the two plain functions behind the jump, Ligne_Saut for the row and
// Caractere_Saut for the character of a key. After them, lists() drives the real widgets over a
// fixture database with key clicks: a jump moves the current code, Return picks it, Escape closes
// the list.
class tst_listechoix : public QObject {
    Q_OBJECT

private slots:
    void jump_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("row");
        // Rows count from 1: "0" sorts before A1 and gives row 1, while "Z", after D, stays on the
        // last row, 3, and does not run on to 4.
        QTest::newRow("before all") << "0" << 1;
        QTest::newRow("exact") << "B" << 2;
        QTest::newRow("between") << "c" << 3;
        QTest::newRow("past the last") << "Z" << 3;
    }
    void jump()
    {
        QFETCH(QString, start);
        QFETCH(int, row);
        QCOMPARE(Ligne_Saut({"A1", "B", "D"}, start), row);
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("lettersOnly");
        QTest::addColumn<QString>("character");
        QTest::newRow("letter") << int('K') << false << "K";
        QTest::newRow("digit") << int('7') << false << "7";
        // Key codes are not character codes: 99 as a character would be the letter c, but as a key
        // it has to give 3.
        QTest::newRow("keypad digit") << 99 << false << "3";
        QTest::newRow("digit in the section list") << int('7') << true << "";
        QTest::newRow("sign") << 190 << false << "";
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(bool, lettersOnly);
        QFETCH(QString, character);
        const QChar c = Caractere_Saut(key, lettersOnly);
        // A null QChar made into a QString is one character long, so it is turned into an empty
        // string to match the table.
        QCOMPARE(c.isNull() ? QString() : QString(c), character);
    }

    void lists()
    {
        fixture::GammeFamily f;
        f.bases.plan.execute("INSERT INTO TGAM (TGAM_CodArt, TGAM_VarGam, TGAM_NumOpe, TGAM_CodSec) "
                             "VALUES ('ART2', '01', 10, 'A')");
        // Declared before the lists so that it is destroyed after them; a parent going first would
        // delete children that live on the stack.
        QWidget parent;
        ListeArticles articles(f.bases.stock, f.bases.plan, &parent);
        QCOMPARE(articles.grille()->maxRows(), 3);
        QVERIFY(!articles.enBleu(1));
        QVERIFY(articles.enBleu(2)); // a routing under any index
        QCOMPARE(articles.grille()->grid()->foreColor(1, 2), QColor(0, 0, 255));
        articles.ouvrir();
        // A spy records only what is emitted after it is made, so it comes before the keys.
        QSignalSpy picks(&articles, &ListeChoix::choisi);
        QTest::keyClick(articles.grille(), Qt::Key_F);
        QCOMPARE(articles.codeCourant(), QString("FORF"));
        QTest::keyClick(articles.grille(), Qt::Key_Return);
        QCOMPARE(picks.size(), 1);
        QCOMPARE(picks.first().at(1).toString(), QString("Forfait"));

        ListeSections sections(f.bases.plan, &parent);
        sections.ouvrir();
        QTest::keyClick(sections.grille(), Qt::Key_B);
        QCOMPARE(sections.codeCourant(), QString("B"));
        QSignalSpy closed(&sections, &ListeChoix::ferme);
        QTest::keyClick(sections.grille(), Qt::Key_Escape);
        QCOMPARE(closed.size(), 1);
        QVERIFY(sections.isHidden());

        ListeFournisseurs sans({}, &parent); // purchasing not configured: an empty list
        QCOMPARE(sans.grille()->maxRows(), 0);
        ListeFournisseurs fournisseurs(f.bases.achat, &parent);
        QCOMPARE(fournisseurs.grille()->maxRows(), 1);
    }
};

QTEST_MAIN(tst_listechoix)
#include "tst_listechoix.moc"
