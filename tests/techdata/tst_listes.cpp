// The pick lists of the routing editor: picks, jumps, colours.

#include "gammefixture.h"
#include "platform/gridview.h"
#include "techdata/listes.h"

#include <QSignalSpy>
#include <QTest>

using namespace techdata;
using forms::ListeChoix;

class tst_listes : public QObject {
    Q_OBJECT

private slots:
    void lists()
    {
        fixture::GammeFamily f;
        f.bases.plan.execute("INSERT INTO TGAM (TGAM_CodArt, TGAM_VarGam, TGAM_NumOpe, TGAM_CodSec) "
                             "VALUES ('ART2', '01', 10, 'A')");
        QWidget parent;
        ListeArticles articles(f.bases.stock, f.bases.plan, &parent);
        QCOMPARE(articles.grille()->maxRows(), 3);
        QVERIFY(!articles.enBleu(1));
        QVERIFY(articles.enBleu(2)); // a routing under any index
        QCOMPARE(articles.grille()->grid()->foreColor(1, 2), QColor(0, 0, 255));
        articles.ouvrir();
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

QTEST_MAIN(tst_listes)
#include "tst_listes.moc"
