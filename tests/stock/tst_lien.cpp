// The links of a bill of materials: those of one parent and index in the order of the key,
// and their validity on a day, both bounds included, an empty bound open.

#include "support/stocksession.h"
#include "stock/lien.h"

#include <QTest>

using namespace stock;

// Each test builds its own data: the two tests on links write TLIEN rows through a session of
// their own and read them back, while validite works on a Lien in memory and opens no base.
class tst_lien : public QObject {
    Q_OBJECT

private slots:
    void liensDuPere()
    {
        fixture::StockSession f;
        // The post is a db::Value and not a text like the codes, so that a row can hold Null as
        // well as an empty text.
        const auto lien = [](const char *pere, const char *var, const char *fils, const db::Value &poste, double qte) {
            return fixture::Champs{{"TLIEN_PERE", pere}, {"TLIEN_VARPERE", var},   {"TLIEN_FILS", fils},
                                   {"TLIEN_VARFILS", "00"}, {"TLIEN_Poste", poste}, {"TLIEN_QteUni", qte}};
        };
        // The rows are written out of key order, so a correct order can't come from the insertion.
        // C differs by index and D by parent, and both must stay out; E is stored under "p" and
        // must be found for "P".
        f.insert(f.stockPath(), "TLIEN",
                 QList<fixture::Champs>{lien("P", "00", "B", "20", 1), lien("P", "00", "A", "", 2),
                                        lien("P", "01", "C", "", 3), lien("Q", "00", "D", "", 4),
                                        lien("P", "00", "B", "10", 5), lien("p", "00", "E", db::Value(), 6)});
        QStringList lus;
        for (const Lien &l : Liens_Nomenclature(f.open(f.stockPath()), "P", "00"))
            lus << l.fils + '|' + l.poste + '|' + QString::number(l.qteUni);
        // B comes twice: the post decides between the two, "10" before "20". E's Null post reads
        // as an empty text, like A's.
        QCOMPARE(lus, (QStringList{"A||2", "B|10|5", "B|20|1", "E||6"}));
        QVERIFY(Liens_Nomenclature(f.open(f.stockPath()), "P", "02").isEmpty());
    }

    // The bills of several parents at once, every index, codes ignoring case, in key
    // order; parents without links give none.
    void nomenclaturesDesArticles()
    {
        fixture::StockSession f;
        const auto lien = [](const char *pere, const char *var, const char *fils) {
            return fixture::Champs{{"TLIEN_PERE", pere}, {"TLIEN_VARPERE", var}, {"TLIEN_FILS", fils},
                                   {"TLIEN_VARFILS", "00"}, {"TLIEN_Poste", "1"}, {"TLIEN_QteUni", 1.0}};
        };
        // P/01 is written before P/00 and B before A, so parents, indexes and components all have
        // to be sorted. R has links but isn't asked for.
        f.insert(f.stockPath(), "TLIEN",
                 QList<fixture::Champs>{lien("P", "01", "C"), lien("P", "00", "B"), lien("Q'1", "00", "D"),
                                        lien("R", "00", "E"), lien("P", "00", "A")});
        QStringList lus;
        // "p" must find the rows of "P", the quote in "Q'1" must not end an SQL text early, and S
        // has no row at all.
        for (const Nomenclature &n : Nomenclatures_Des_Articles(f.open(f.stockPath()), {"p", "Q'1", "S"})) {
            QStringList fils;
            for (const Lien &l : n.liens)
                fils << l.fils;
            lus << n.pere + '/' + n.varPere + ':' + fils.join(',');
        }
        QCOMPARE(lus, (QStringList{"P/00:A,B", "P/01:C", "Q'1/00:D"}));
    }

    void validite_data()
    {
        QTest::addColumn<QDate>("debut");
        QTest::addColumn<QDate>("fin");
        QTest::addColumn<bool>("valide");
        // The same day is written out in validite: change both together, or the bounds no longer
        // fall on, just before or just after the day tested.
        const QDate jour(2024, 3, 15);
        QTest::newRow("no bounds") << QDate() << QDate() << true;
        QTest::newRow("starts that day") << jour << QDate() << true;
        QTest::newRow("starts the day after") << jour.addDays(1) << QDate() << false;
        QTest::newRow("ends that day") << QDate() << jour << true;
        QTest::newRow("ended the day before") << QDate() << jour.addDays(-1) << false;
        QTest::newRow("that day only") << jour << jour << true;
    }
    void validite()
    {
        QFETCH(QDate, debut);
        QFETCH(QDate, fin);
        QFETCH(bool, valide);
        // Only the two bounds are set, so the expected result depends on nothing else in the link.
        Lien l;
        l.debApplic = debut;
        l.finApplic = fin;
        QCOMPARE(Lien_Valide(l, QDate(2024, 3, 15)), valide);
    }
};

// No test here makes a widget, so the application runs without a GUI.
QTEST_GUILESS_MAIN(tst_lien)
#include "tst_lien.moc"
