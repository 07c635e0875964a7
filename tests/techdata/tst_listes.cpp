// The pick lists of the routing editor: picks, jumps, colours.

#include "gammefixture.h"
#include "platform/gridview.h"
#include "support/promptsscope.h"
#include "techdata/listes.h"
#include "tools/boutons_filtre.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace techdata;
using forms::ListeChoix;

// Two tests work on list widgets filled from a fixture database. The first drives the article,
// section and supplier lists by keyboard and checks the current code, the pick and the closing.
// The second clicks the four filter buttons in turn on one article list, so each step starts from
// the rows and the active cell left by the one before.
class tst_listes : public QObject {
    Q_OBJECT

private slots:
    void lists()
    {
        fixture::GammeFamily f;
        // The routing goes in before the list is built, so that ART2, on row 2, has one when the
        // colours are checked; ART1 has none and stays plain.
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
        // Argument 1 of the signal carries the label of the picked row, not its code.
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

    // The four buttons under the article list: select, sort, search, restore.
    void boutonsFiltre()
    {
        fixture::GammeFamily f;
        fixture::PromptsScope scope;
        QWidget parent;
        ListeArticles articles(f.bases.stock, f.bases.plan, &parent);
        tools::BoutonsFiltre *boutons = articles.boutons();
        // A second call gives back the same buttons, so the pointer kept here stays the one in
        // use.
        QCOMPARE(articles.boutons(), boutons);
        QCOMPARE(boutons->Cmd_Op_ListeArti[3]->toolTip(), QString("Restauration de la liste initiale"));
        articles.ouvrir();
        QVERIFY(boutons->isVisibleTo(&articles));
        auto *g = articles.grille();
        // Reads column 1 from row 1 down at the time of the call, so it shows the rows and their
        // order after each click.
        auto codes = [g] {
            QStringList c;
            for (int r = 1; r <= g->maxRows(); ++r)
                c << g->text(1, r);
            return c.join(' ');
        };
        // The column comes first, then the row: the active column 2 makes the label the field the
        // buttons work on, as the prompt's "(Libellé)" confirms.
        QVERIFY(g->setActiveCell(2, 1));
        // The answer is queued before the click, because click() returns only once the prompt has
        // been answered. Lower case and the trailing blank still have to find Forfait.
        scope.prompts->type(QStringLiteral("fo "));
        boutons->Cmd_Op_ListeArti[0]->click();
        QCOMPARE(scope.prompts->shown().last().text, QString("Critère de sélection (Libellé) : "));
        QCOMPARE(codes(), QString("FORF"));
        boutons->Cmd_Op_ListeArti[3]->click();
        QCOMPARE(codes(), QString("ART1 ART2 FORF"));
        QVERIFY(g->setActiveCell(2, 1));
        // The text is found inside the label: "ide" ends Bride, so the search lands on ART2 and
        // stays in column 2.
        scope.prompts->type(QStringLiteral("ide"));
        boutons->Cmd_Op_ListeArti[1]->click();
        QCOMPARE(articles.codeCourant(), QString("ART2"));
        QCOMPARE(g->activeCol(), 2);
        QVERIFY(g->setActiveCell(2, 1));
        boutons->Cmd_Op_ListeArti[2]->click();
        // Label order and code order are the same for these three rows, so the codes alone could
        // not show that a sort took place; the record source does.
        QVERIFY(g->recordSource().endsWith(" Order by TARTI_LIBART"));
        QCOMPARE(codes(), QString("ART1 ART2 FORF")); // Arbre, Bride, Forfait
        QCOMPARE(scope.prompts->unscripted(), 0);
    }
};

QTEST_MAIN(tst_listes)
#include "tst_listes.moc"
